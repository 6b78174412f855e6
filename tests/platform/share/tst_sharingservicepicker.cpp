/*
 * Tests the share menu: the entries it offers for given items, what each one does, how a long mail
 * address is cut, and where the menu opens. Two static hooks let most cases run without a desktop:
 * a presenter receives the menu and its position, and a UrlOpener handler receives the address a
 * mail would open. The hooks are shared by all tests in the process, so cleanup() empties them
 * after each one. The last case sets no presenter and opens the real menu over a visible widget.
 */
#include "platform/share/SharingServicePicker.h"

#include "platform/UrlOpener.h"
#include "support/TestPaths.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QUrlQuery>
#include <QWidget>

using platform::SharingServiceItems;
using platform::SharingServicePicker;

namespace {
QString s(const char *text) { return QString::fromUtf8(text); }

QImage picture() {
  QImage image(6, 4, QImage::Format_RGB32);
  image.fill(Qt::yellow);
  return image;
}

// Object names identify the entries whatever their captions say. A separator is an action too, so
// one in the menu would add a name here and fail the comparison.
QStringList actionNames(QMenu *menu) {
  QStringList names;
  for (QAction *action : menu->actions())
    names.append(action->objectName());
  return names;
}
} // namespace

class SharingServicePickerTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void cleanup();
  void offersWhatTheItemsAllow_data();
  void offersWhatTheItemsAllow();
  void actionsCopyAndMail();
  void longMailBodiesAreCut();
  void menuOpensAtThePreferredEdge_data();
  void menuOpensAtThePreferredEdge();
  void realMenuOpensWithoutWaitingAndGoesWithThePicker();
};

// Runs after each test function and data row. The lambdas in the hooks refer to locals of the test
// that just ended, so one left in place would write to variables that no longer exist.
void SharingServicePickerTest::cleanup() {
  SharingServicePicker::setPresenter({});
  platform::UrlOpener::setHandler({});
}

void SharingServicePickerTest::offersWhatTheItemsAllow_data() {
  QTest::addColumn<bool>("text");
  QTest::addColumn<bool>("image");
  QTest::addColumn<bool>("url");
  QTest::addColumn<QStringList>("expected");
  QTest::newRow("text, picture, address")
      << true << true << true << QStringList{s("mail"), s("copytext"), s("copypicture"), s("copyaddress")};
  QTest::newRow("text and picture") << true << true << false << QStringList{s("mail"), s("copytext"), s("copypicture")};
  // The mail body takes texts and addresses only, so a picture alone offers no mail.
  QTest::newRow("picture only") << false << true << false << QStringList{s("copypicture")};
  QTest::newRow("address only") << false << false << true << QStringList{s("mail"), s("copyaddress")};
  // The menu must reach the presenter even when it has no entries, since the test checks the
  // pointer before the names.
  QTest::newRow("nothing") << false << false << false << QStringList{};
}

void SharingServicePickerTest::offersWhatTheItemsAllow() {
  QFETCH(bool, text);
  QFETCH(bool, image);
  QFETCH(bool, url);
  QFETCH(QStringList, expected);
  SharingServiceItems items;
  if (text)
    items.AddText(s("hello"));
  if (image)
    items.AddImage(picture());
  if (url)
    items.AddURL(s("https://maps.test/?ll=1,2&q=x"));
  QMenu *shown = nullptr;
  // The presenter is called before showRelativeToRect() returns, which is why shown can be checked
  // straight after it.
  SharingServicePicker::setPresenter([&](QMenu *menu, const QPoint &) { shown = menu; });
  QWidget view;
  SharingServicePicker picker(items);
  picker.showRelativeToRect(QRect(0, 0, 10, 10), &view, SharingServicePicker::MaxY);
  QVERIFY(shown);
  QCOMPARE(shown, picker.menu());
  QCOMPARE(actionNames(shown), expected);
}

void SharingServicePickerTest::actionsCopyAndMail() {
  QList<QUrl> opened;
  platform::UrlOpener::setHandler([&](const QUrl &url) { opened.append(url); });
  QMenu *shown = nullptr;
  SharingServicePicker::setPresenter([&](QMenu *menu, const QPoint &) { shown = menu; });

  // "&", "#", blanks and line ends all mean something in a mailto address, and the web address is
  // already percent-encoded. Each must come back unchanged after one decoding.
  const QString text = s("Notes & more\n\nPlace : Zürich #1\n");
  const QString address = s("https://maps.test/?ll=1,2&q=Z%C3%BCrich%20%231");
  SharingServiceItems items;
  items.AddText(text);
  items.AddImage(picture());
  items.AddURL(address);
  QWidget view;
  SharingServicePicker picker(items);
  picker.showRelativeToRect(QRect(0, 0, 10, 10), &view, SharingServicePicker::MaxY);
  QVERIFY(shown);
  const QList<QAction *> actions = shown->actions();
  // The indexes below follow the order mail, text, picture, address, so the count is checked
  // first.
  QCOMPARE(actions.size(), 4);

  actions[1]->trigger();
  QCOMPARE(QGuiApplication::clipboard()->text(), text);
  actions[2]->trigger();
  // QImage comparison includes the pixel format, and the clipboard may hand back another one than
  // was put in.
  QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), picture());
  actions[3]->trigger();
  QCOMPARE(QGuiApplication::clipboard()->text(), address);
  // The address goes on the clipboard as text and as a URL, for targets that take only one of
  // them.
  QCOMPARE(QGuiApplication::clipboard()->mimeData()->urls(), QList<QUrl>{QUrl(address)});

  actions[0]->trigger();
  // The three copy entries ran before with the same handler set, so a count of one also shows that
  // they opened nothing.
  QCOMPARE(opened.size(), 1);
  const QUrl mail = opened[0];
  QCOMPARE(mail, SharingServicePicker::mailAddress(items));
  QCOMPARE(mail.scheme(), s("mailto"));
  // The path of a mailto address is the recipient, which is left open.
  QCOMPARE(mail.path(), QString());
  const auto query = QUrlQuery(mail).queryItems(QUrl::FullyDecoded);
  // An unescaped "&" in the text would split the query into more items, and an unescaped "#" would
  // end it early.
  QCOMPARE(query.size(), 1);
  QCOMPARE(query[0].first, s("body"));
  // Line ends become CR LF, and the web address follows on a line of its own.
  QCOMPARE(query[0].second, s("Notes & more\r\n\r\nPlace : Zürich #1\r\n") + address + s("\r\n"));
}

// A body that would pass what a program can be started with is cut: the
// start of the texts, "…", and the web addresses whole.
void SharingServicePickerTest::longMailBodiesAreCut() {
  const QString address = s("https://maps.test/?ll=1,2&q=Z%C3%BCrich");
  const QString face = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units
  // The first unit takes nine characters when percent-encoded (three UTF-8 bytes), the pair twelve
  // (four bytes). 40000 UTF-16 units thus encode to 360000 and 240000 characters.
  for (const QString &unit : {QString(QChar(0x65E5)), face}) {
    QString notes;
    while (notes.size() < 40000)
      notes += unit;
    SharingServiceItems items;
    items.AddText(notes + s("\n"));
    items.AddURL(address);
    const QUrl mail = SharingServicePicker::mailAddress(items);
    QVERIFY(mail.isValid());
    const QByteArray encoded = mail.toEncoded();
    QVERIFY2(encoded.size() <= SharingServicePicker::kMailAddressBound, qPrintable(QString::number(encoded.size())));
    // The cut must not drop much more than it has to: the address ends within 64 characters of the
    // bound, where one more unit would take twelve at most.
    QVERIFY(encoded.size() > SharingServicePicker::kMailAddressBound - 64);
    const QString body = QUrlQuery(mail).queryItemValue(s("body"), QUrl::FullyDecoded);
    const QString ending = QString(QChar(0x2026)) + s("\r\n") + address + s("\r\n");
    QVERIFY(body.endsWith(ending));
    const QString kept = body.left(body.size() - ending.size());
    // What is kept is the start of the notes in whole units; an odd length for the face would mean
    // a pair cut in two.
    QVERIFY(notes.startsWith(kept) && kept.size() % unit.size() == 0);
  }
}

// The menu lies outside the rectangle, level with its top or left side: left 100 - 60 = 40, top 50
// - 40 = 10, right 100 + 80 = 180, bottom 50 + 20 = 70.
void SharingServicePickerTest::menuOpensAtThePreferredEdge_data() {
  QTest::addColumn<int>("edge");
  QTest::addColumn<QPoint>("expected");
  // A rectangle at (100, 50), 80 by 20; a menu of 60 by 40.
  QTest::newRow("left") << 0 << QPoint(40, 50);
  QTest::newRow("top") << 1 << QPoint(100, 10);
  QTest::newRow("right") << 2 << QPoint(180, 50);
  QTest::newRow("bottom") << 3 << QPoint(100, 70);
}

void SharingServicePickerTest::menuOpensAtThePreferredEdge() {
  QFETCH(int, edge);
  QFETCH(QPoint, expected);
  QCOMPARE(SharingServicePicker::menuPosition(QRect(100, 50, 80, 20), edge, QSize(60, 40)), expected);
}

void SharingServicePickerTest::realMenuOpensWithoutWaitingAndGoesWithThePicker() {
  QWidget view;
  view.resize(200, 100);
  view.show();
  QVERIFY(QTest::qWaitForWindowExposed(&view));
  SharingServiceItems items;
  items.AddText(s("hello"));
  items.AddImage(picture());
  items.AddURL(s("https://maps.test/?ll=1,2&q=x"));
  auto picker = std::make_unique<SharingServicePicker>(items);
  // This call must return while the menu is open. If it waited for the menu to close, the test
  // would stop here, as nothing closes it.
  picker->showRelativeToRect(QRect(22, 15, 97, 22), &view, SharingServicePicker::MaxY);
  const QPointer<QMenu> menu = picker->menu();
  QVERIFY(menu);
  QTRY_VERIFY(menu->isVisible());
  // The bottom edge of the rectangle is at 15 + 22 = 37 in the widget's coordinates.
  QCOMPARE(menu->pos(), view.mapToGlobal(QPoint(22, 37)));
  QVERIFY(menu->grab().save(TestPaths::artifactsDir() + QStringLiteral("/share-menu.png")));
  // No event loop runs between the reset and the check, so the menu has to be deleted at once,
  // even while open; a deferred deletion would leave the QPointer set.
  picker.reset();
  QVERIFY(!menu);
}

QTEST_MAIN(SharingServicePickerTest)
#include "tst_sharingservicepicker.moc"
