#include "about/aboutwindow.h"

#include "BuildSettings.h"
#include "about/AboutTexts.h"
#include "app/App.h"
#include "platform/AppPaths.h"
#include "platform/UrlOpener.h"
#include "platform/widgets/ImageViewer.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>

namespace {
// QPointer goes null by itself when the window is destroyed, so after a close instance() sees that
// it must make a new one and existing() returns null.
QPointer<aboutwindow> &theInstance() {
  static QPointer<aboutwindow> value;
  return value;
}

const QColor kBackground(0x42, 0x42, 0x42);

QFont systemFont(int pixelSize, bool italic = false) {
  QFont font = QApplication::font();
  // setPixelSize needs a value above 0, so 0 means keeping the application font's own size, as the
  // version label does.
  if (pixelSize > 0)
    font.setPixelSize(pixelSize);
  font.setBold(true);
  font.setItalic(italic);
  return font;
}

QString formatsText() {
  return QStringLiteral("Supports JPEG. HEIC and the following RAW Formats - Adobe RAW (DNG), Canon RAW (CR2 & CR3), "
                        "Fujifilm RAW (RAF), Hasselblad RAW (3FR), Mamiya RAW (MEF), Minolta RAW (MRW), Nikon RAW (NEF "
                        "& NRW), Olympus RAW (ORF), Pentax RAW (PEF) and Sony RAW (SR2 && ARW)");
}

// The largest picture in the file (an icon file holds several sizes).
QImage largestImage(const QString &path) {
  QImage best;
  if (path.isEmpty())
    return best;
  QImageReader reader(path);
  // The first picture is read before any jump, so a file with a single picture works too; the loop
  // ends once there is no next one.
  do {
    const QImage image = reader.read();
    // A null best counts as 0 by 0, so the first readable picture wins at once. The strict
    // comparison keeps the earlier of two pictures with equal area.
    if (!image.isNull() && image.width() * image.height() > best.width() * best.height())
      best = image;
  } while (reader.jumpToNextImage());
  return best;
}
} // namespace

aboutwindow *aboutwindow::instance() {
  if (!theInstance())
    theInstance() = new aboutwindow;
  return theInstance();
}

aboutwindow *aboutwindow::existing() { return theInstance(); }

aboutwindow::aboutwindow() : QWidget(nullptr) {
  // Closing deletes the window, which has no parent to do so, and thereby clears the pointer
  // behind instance().
  setAttribute(Qt::WA_DeleteOnClose);
  _Layout();
  CreateControls();
  ImageMBS1_Opening();
  Event_Opening();
}

void aboutwindow::_Layout() {
  QPalette pal = palette();
  pal.setColor(QPalette::Window, kBackground);
  setPalette(pal);
  setAutoFillBackground(true);

  setObjectName(QStringLiteral("aboutwindow"));
  setWindowTitle(QStringLiteral("About Tavrel Viewer"));
  // A modeless dialog with the close button only, of fixed size.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(kWidth, kHeight);
  // rect() is in the window's own coordinates, so its centre is the offset from the corner to the
  // middle. For 312 by 434 that is (155, 216); on an available area of 1920 by 1080 at the origin,
  // with centre (959, 539), the window goes to (804, 323). Without a primary screen the position
  // is left alone.
  if (const QScreen *screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

void aboutwindow::CreateControls() { _CreateControls0(); }

void aboutwindow::_CreateControls0() {
  // Writes the new QLabel through the reference to the member pointer, so each member can be used
  // as soon as its call returns. The window owns the labels as their parent.
  const auto label = [this](QLabel *&out, const char *name, QRect geometry, const QString &text, const QFont &font,
                            Qt::Alignment alignment, QRgb colour, bool transparent) {
    out = new QLabel(this);
    out->setObjectName(QString::fromLatin1(name));
    QPalette pal = out->palette();
    // The colours are passed without an alpha byte. QColor::fromRgb ignores alpha in a QRgb, so
    // the text is opaque all the same.
    pal.setColor(QPalette::WindowText, QColor::fromRgb(colour));
    pal.setColor(QPalette::Text, QColor::fromRgb(colour));
    out->setPalette(pal);
    out->setGeometry(geometry);
    out->setText(text);
    out->setTextFormat(Qt::PlainText);
    out->setFont(font);
    out->setAlignment(alignment);
    out->setAutoFillBackground(!transparent);
    // A press on a control never reaches the window's background handler.
    out->setAttribute(Qt::WA_NoMousePropagation);
  };

  ImageMBS1 = new platform::ImageViewer(this);
  ImageMBS1->setObjectName(QStringLiteral("ImageMBS1"));
  ImageMBS1->setGeometry(30, 0, 250, 250);
  ImageMBS1->setAutoFillBackground(true);
  ImageMBS1->setAttribute(Qt::WA_NoMousePropagation);

  // The text is only a placeholder until Event_Opening() puts in the version number.
  label(version, "version", {226, 256, 73, 20}, QStringLiteral("version"), systemFont(0),
        Qt::AlignRight | Qt::AlignVCenter, 0xFFFFFF, true);
  label(copyright, "copyright", {0, 408, 310, 21}, QString::fromUtf8(buildsettings::copyrightLine), systemFont(11),
        Qt::AlignHCenter | Qt::AlignVCenter, 0xFFFFFF, true);
  label(contactinfo, "contactinfo", {0, 377, 310, 37},
        about::contactText(QString::fromUtf8(buildsettings::supportMail)), systemFont(11),
        Qt::AlignHCenter | Qt::AlignVCenter, 0xFFFFFF, true);
  contactinfo->setWordWrap(false);
  // Selectable text also gives the QLabel a focus policy; without one it would get no key presses
  // for the filter to catch.
  contactinfo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  contactinfo->setCursor(Qt::PointingHandCursor);
  contactinfo->installEventFilter(this);
  label(version1, "version1", {30, 256, 223, 20}, QStringLiteral("Tavrel Viewer"), systemFont(15, true),
        Qt::AlignLeft | Qt::AlignVCenter, 0xFFFFFF, true);
  label(Label1, "Label1", {10, 290, 300, 85}, formatsText(), systemFont(10), Qt::AlignHCenter | Qt::AlignTop, 0xFFFFFE,
        false);
  Label1->setWordWrap(true);

  setTabOrder(ImageMBS1, version);
  setTabOrder(version, copyright);
  setTabOrder(copyright, contactinfo);
  setTabOrder(contactinfo, version1);
  setTabOrder(version1, Label1);
}

void aboutwindow::ImageMBS1_Opening() {
  ImageMBS1->setImageFrameStyle(0);
  ImageMBS1->setImageScaling(1);
  // canonicalFilePath() is empty for a file that does not exist, and largestImage() answers an
  // empty path with a null image.
  const QFileInfo icon(QDir(platform::AppPaths::resourcesFolder()).filePath(QStringLiteral("App.icns")));
  // A missing or unreadable icon leaves the viewer empty.
  ImageMBS1->setImage(largestImage(icon.canonicalFilePath()));
}

void aboutwindow::Event_Opening() {
  version->setText(QStringLiteral("v ") + App::instance()->Copyright);
  copyright->setText(about::copyrightForYear(copyright->text(), QDate::currentDate().year()));
}

// The key's text plays no part: whichever key the filter passes on opens the mail address.
// Returning true tells the filter that the press is used up.
bool aboutwindow::contactinfo_KeyDown(const QString &) {
  platform::UrlOpener::open(QUrl(about::supportMailAddress(QString::fromUtf8(buildsettings::supportMail))));
  return true;
}

bool aboutwindow::contactinfo_MouseDown(int, int) {
  platform::UrlOpener::open(QUrl(about::supportMailAddress(QString::fromUtf8(buildsettings::supportMail))));
  return true;
}

bool aboutwindow::Event_MouseDown(int, int) {
  // Hiding is not closing, so the window is not deleted and instance() hands out the same object
  // the next time. The false result makes mousePressEvent() ignore the event.
  hide();
  return false;
}

void aboutwindow::mousePressEvent(QMouseEvent *event) {
  const QPoint at = event->position().toPoint();
  if (!Event_MouseDown(at.x(), at.y()))
    event->ignore();
}

// Sees the contact label's events before the label does. True keeps the event from the label,
// false lets the label handle it, and events of no interest go on to the base class.
bool aboutwindow::eventFilter(QObject *watched, QEvent *event) {
  if (watched == contactinfo) {
    if (event->type() == QEvent::MouseButtonPress) {
      const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
      return contactinfo_MouseDown(at.x(), at.y());
    }
    if (event->type() == QEvent::KeyPress) {
      const auto *key = static_cast<QKeyEvent *>(event);
      // A modifier pressed alone is no key yet.
      switch (key->key()) {
      case Qt::Key_Shift:
      case Qt::Key_Control:
      case Qt::Key_Meta:
      case Qt::Key_Alt:
      case Qt::Key_AltGr:
      case Qt::Key_CapsLock:
        return false;
      default:
        return contactinfo_KeyDown(key->text());
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}
