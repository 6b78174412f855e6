/*
 * Turns the mixed items of one share into a popup menu with an entry for each kind of use the
 * items allow. The items are split by type, and each menu action captures its own copy of the
 * value it hands on, so a click does not read the share again. The position is worked out last,
 * from the finished menu, and the menu then goes either to the presenter set for the process or to
 * the screen. Each picker owns at most one menu.
 */
#include "platform/share/SharingServicePicker.h"

#include "platform/UrlOpener.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QMimeData>
#include <QWidget>
#include <algorithm>

namespace platform {

namespace {
std::function<void(QMenu *, const QPoint &)> &presenter() {
  static std::function<void(QMenu *, const QPoint &)> value;
  return value;
}

// Keeps the order of the share; get_if yields null for an item of another type, which is passed
// over.
template <typename T> QList<T> itemsOf(const SharingServiceItems &items) {
  QList<T> result;
  for (const SharingServiceItems::Item &item : items.items())
    if (const T *value = std::get_if<T>(&item))
      result.append(*value);
  return result;
}

QString addressText(const QUrl &url) { return url.toString(QUrl::FullyEncoded); }
} // namespace

SharingServicePicker::SharingServicePicker(const SharingServiceItems &items) : items_(items) {}

// The view is the menu's parent and may have deleted it already; the QPointer is null then, and
// deleting null does nothing.
SharingServicePicker::~SharingServicePicker() { delete menu_.data(); }

QMenu *SharingServicePicker::menu() const { return menu_; }

// A rect at (10, 20) of 100 x 30 and a menu of 80 x 50 give (-70, 20) left, (10, -30) above, (110,
// 20) right and (10, 50) below. Width and height are added because QRect::right() and bottom() lie
// one pixel short of the edge. An unknown edge opens below.
QPoint SharingServicePicker::menuPosition(const QRect &rect, int preferredEdge, const QSize &menuSize) {
  switch (preferredEdge) {
  case MinX:
    return {rect.left() - menuSize.width(), rect.top()};
  case MinY:
    return {rect.left(), rect.top() - menuSize.height()};
  case MaxX:
    return {rect.left() + rect.width(), rect.top()};
  default:
    return {rect.left(), rect.top() + rect.height()};
  }
}

QUrl SharingServicePicker::mailAddress(const SharingServiceItems &items) {
  auto lines = [](const auto &values, auto text) {
    QString part;
    for (const auto &value : values) {
      part += text(value);
      // The test looks at the text gathered so far, so a value that brings its own line end gets
      // no second one, and an empty value after another adds no blank line.
      if (!part.endsWith(QLatin1Char('\n')))
        part += QLatin1Char('\n');
    }
    return part;
  };
  QString texts = lines(itemsOf<QString>(items), [](const QString &t) { return t; });
  const QString addresses = lines(itemsOf<QUrl>(items), addressText);
  // Mail bodies take CRLF line ends.
  auto encoded = [](QString body) {
    body.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    // Percent encoding also covers & and #, which would otherwise end the body early. A line end
    // costs six bytes here (%0D%0A), so the bound is checked on the encoded form.
    return "mailto:?body=" + QUrl::toPercentEncoding(body);
  };
  QByteArray address = encoded(texts + addresses);
  if (address.size() > kMailAddressBound) {
    // The longest start of the texts that fits, the web addresses whole.
    qsizetype fits = 0;
    // No character takes less than a byte, so the search spans the bound at most.
    qsizetype over = std::min(texts.size(), kMailAddressBound);
    // Halves the gap between a length taken to fit and one known to be too long, until they are
    // neighbours. With 65536 as the upper end the first try is 32768.
    while (over - fits > 1) {
      const qsizetype middle = fits + (over - fits) / 2;
      if (encoded(texts.left(middle) + QChar(0x2026) + QLatin1Char('\n') + addresses).size() <= kMailAddressBound)
        fits = middle;
      else
        over = middle;
    }
    // A cut between the two halves of a surrogate pair would leave half a character, which UTF-8
    // cannot express.
    if (fits > 0 && texts.at(fits - 1).isHighSurrogate())
      --fits;
    address = encoded(texts.left(fits) + QChar(0x2026) + QLatin1Char('\n') + addresses);
  }
  return QUrl::fromEncoded(address, QUrl::StrictMode);
}

void SharingServicePicker::showRelativeToRect(const QRect &rect, QWidget *view, int preferredEdge) {
  delete menu_.data();
  menu_ = new QMenu(view);
  menu_->setObjectName(QStringLiteral("sharemenu"));

  const QList<QString> texts = itemsOf<QString>(items_);
  const QList<QImage> images = itemsOf<QImage>(items_);
  const QList<QUrl> urls = itemsOf<QUrl>(items_);

  if (!texts.isEmpty() || !urls.isEmpty()) {
    // Pictures do not go into the mail, so a share of pictures alone gets no mail entry.
    const QUrl mail = mailAddress(items_);
    QAction *action = menu_->addAction(QIcon::fromTheme(QStringLiteral("mail-send")),
                                       QString::fromUtf8("Send by E-mail\u2026"), [mail] { UrlOpener::open(mail); });
    action->setObjectName(QStringLiteral("mail"));
  }
  if (!texts.isEmpty()) {
    const QString text = texts.join(QLatin1Char('\n'));
    QAction *action = menu_->addAction(QIcon::fromTheme(QStringLiteral("edit-copy")), QStringLiteral("Copy Text"),
                                       [text] { QGuiApplication::clipboard()->setText(text); });
    action->setObjectName(QStringLiteral("copytext"));
  }
  if (!images.isEmpty()) {
    // Only the first picture can be copied, and likewise only the first web address below, while
    // the mail carries every address.
    const QImage image = images.constFirst();
    QAction *action =
        menu_->addAction(QIcon::fromTheme(QStringLiteral("image-x-generic")), QStringLiteral("Copy Picture"),
                         [image] { QGuiApplication::clipboard()->setImage(image); });
    action->setObjectName(QStringLiteral("copypicture"));
  }
  if (!urls.isEmpty()) {
    const QUrl url = urls.constFirst();
    QAction *action =
        menu_->addAction(QIcon::fromTheme(QStringLiteral("insert-link")), QStringLiteral("Copy Web Address"), [url] {
          // The clipboard takes ownership of the data. It holds the address both as a URL and as
          // plain text, so text fields can paste it too.
          auto *data = new QMimeData;
          data->setUrls({url});
          data->setText(addressText(url));
          QGuiApplication::clipboard()->setMimeData(data);
        });
    action->setObjectName(QStringLiteral("copyaddress"));
  }

  // The size hint is right only once all actions are in. Without a view the rect is taken as
  // screen coordinates.
  QPoint at = menuPosition(rect, preferredEdge, menu_->sizeHint());
  if (view)
    at = view->mapToGlobal(at);
  if (presenter()) {
    presenter()(menu_, at);
    return;
  }
  menu_->popup(at);
}

void SharingServicePicker::setPresenter(std::function<void(QMenu *, const QPoint &)> p) { presenter() = std::move(p); }

} // namespace platform
