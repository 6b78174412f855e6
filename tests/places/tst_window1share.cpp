// Open in Maps and Share on the real window and its buttons.
#include "mainwindow/Window1.h"

#include "BuildSettings.h"
#include "platform/Delay.h"
#include "platform/MessageDialogs.h"
#include "platform/UrlOpener.h"
#include "platform/map/MapView.h"
#include "platform/share/SharingServiceItems.h"
#include "platform/share/SharingServicePicker.h"
#include "platform/widgets/BoundedText.h"
#include "platform/widgets/ImageViewer.h"
#include "platform/widgets/ListBox.h"
#include "support/TestMain.h"
#include "support/TestPaths.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QUrlQuery>

namespace {
// Decodes UTF-8, so the ellipsis in an expected caption survives.
QString s(const char *text) { return QString::fromUtf8(text); }
// Both hosts come from the build settings, so the expected addresses follow the configuration.
QString host() { return QString::fromUtf8(buildsettings::mapswebhost); }
QString secondHost() { return QString::fromUtf8(buildsettings::secondmapshost); }

// Compared in full, so any change to the window's wording has to be made here as well.
const QString kMessage = QStringLiteral("The Notes has been Saved to the Clipboard. You can paste it into the text");

// Filled by position in the calls to fill(), with {} for an empty field. A member added in the
// middle would shift the values in those calls.
struct Fields {
  QString notes, date, lat, lon, place, address, country;
};
} // namespace

// Presses the real Share and Open in Maps buttons while handlers stand in for whatever would leave
// the process or block: pauses, message boxes, opened addresses and the share menu. The handlers
// record what they receive in the members below, and init() empties these before each slot and
// data row. The window itself, with its shares and picker objects, lives through the whole run.
class Window1ShareTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase();
  void init();
  void cleanupTestCase();

  void buttonsHaveTheirSymbols();
  void shareNeedsPreviewAndRows_data();
  void shareNeedsPreviewAndRows();
  void shareWithoutPosition();
  void shareWithPosition();
  void longValuesAreSharedWhole();
  void secondPressReplacesItemsAndPicker();
  void shareRecentresTheMapOnlyWithPosition();
  void openInMapsKeepsThePlaceInsideQ_data();
  void openInMapsKeepsThePlaceInsideQ();
  void openInMapsNeedsBothCoordinates_data();
  void openInMapsNeedsBothCoordinates();

private:
  void fill(const Fields &f);
  void makeShareable();
  void pressShare();

  Window1 *w = nullptr;
  QStringList messages;
  QList<QUrl> opened;
  // QPointer turns null once its menu is deleted, so a recorded menu can be tested before it is
  // used.
  QList<QPointer<QMenu>> presented;
  QList<QPoint> presentedAt;
  // What the message saw when it was shown.
  QString clipboardAtMessage;
  // -1 means that no message was shown; 0 means that the message came before any menu.
  int menusAtMessage = -1;
};

void Window1ShareTest::initTestCase() {
  // Swallows each pause requested through Delay, so the tests do not wait for it.
  platform::Delay::setHandler([](double) {});
  // Runs in place of the dialog, in the middle of the button's click. It takes a snapshot of the
  // clipboard and of the menus so far, which lets a slot check the order of steps after the click
  // has returned.
  platform::MessageDialogs::setResponder([this](const platform::MessageDialogSpec &spec) {
    messages.append(spec.message);
    clipboardAtMessage = QGuiApplication::clipboard()->text();
    menusAtMessage = static_cast<int>(presented.size());
    return platform::DialogButton::Action;
  });
  platform::UrlOpener::setHandler([this](const QUrl &url) { opened.append(url); });
  // Records the menu without popping it up; the slots trigger its actions directly.
  platform::SharingServicePicker::setPresenter([this](QMenu *menu, const QPoint &at) {
    presented.append(menu);
    presentedAt.append(at);
  });
  w = Window1::instance();
  w->show();
  QVERIFY(QTest::qWaitForWindowExposed(w));
}

void Window1ShareTest::cleanupTestCase() {
  // The window goes first, while the handlers are still in place. They capture this object, so
  // they must be removed before it is destroyed.
  delete w;
  platform::SharingServicePicker::setPresenter({});
  platform::UrlOpener::setHandler({});
  platform::MessageDialogs::setResponder({});
  platform::Delay::setHandler({});
}

// Qt Test calls this before each row, and shareNeedsPreviewAndRows() also calls it halfway
// through. It leaves the window's shares and picker untouched.
void Window1ShareTest::init() {
  messages.clear();
  opened.clear();
  presented.clear();
  presentedAt.clear();
  clipboardAtMessage.clear();
  menusAtMessage = -1;
  fill({});
  w->PhotoList->RemoveAllRows();
  w->imagepreview->setImage(QImage());
  // A known text, so that a share that was refused can be told from one that copied something.
  QGuiApplication::clipboard()->setText(QStringLiteral("before"));
}

void Window1ShareTest::fill(const Fields &f) {
  w->picnote->setPlainText(f.notes);
  w->DateTakenOn->setText(f.date);
  w->gpslatitude->setText(f.lat);
  w->gpslongitude->setText(f.lon);
  w->gpsplace->setText(f.place);
  w->gpsaddress->setText(f.address);
  w->gpscountry->setText(f.country);
}

// Provides the two things a share needs, a row in the list and a preview picture. The picture is
// set directly and not read from the row's path.
void Window1ShareTest::makeShareable() {
  w->addPhotoRow(QStringLiteral("a.jpg"), QStringLiteral("/nowhere/a.jpg"));
  QImage picture(40, 30, QImage::Format_RGB32);
  picture.fill(Qt::darkCyan);
  // One odd pixel on a plain ground, so that comparing pictures checks content and not just size
  // and colour.
  picture.setPixel(3, 4, qRgb(250, 10, 10));
  w->imagepreview->setImage(picture);
}

void Window1ShareTest::pressShare() {
  // A click on a disabled button would be ignored.
  w->btnshare->setEnabled(true);
  QTest::mouseClick(w->btnshare, Qt::LeftButton);
}

void Window1ShareTest::buttonsHaveTheirSymbols() {
  for (QPushButton *button : {w->openmapbtn, w->btnshare, w->btnSpeak}) {
    QVERIFY2(!button->icon().isNull(), qPrintable(button->objectName()));
    QCOMPARE(button->iconSize(), QSize(15, 15));
    QCOMPARE(button->layoutDirection(), Qt::LeftToRight);
  }
  // Keeps a picture of the window for looking at. The slot also fails if the file cannot be
  // written.
  QVERIFY(w->grab().save(TestPaths::artifactsDir() + QStringLiteral("/share-window.png")));
}

// The three incomplete combinations; the case with both present is covered by the sharing slots.
void Window1ShareTest::shareNeedsPreviewAndRows_data() {
  QTest::addColumn<bool>("preview");
  QTest::addColumn<bool>("rows");
  QTest::newRow("no preview picture") << false << true;
  QTest::newRow("empty list with a preview") << true << false;
  QTest::newRow("neither") << false << false;
}

void Window1ShareTest::shareNeedsPreviewAndRows() {
  QFETCH(bool, preview);
  QFETCH(bool, rows);
  // A share that passed leaves its objects, which a refused one must keep.
  makeShareable();
  fill({s("note"), {}, s("1.5"), s("2.5"), {}, {}, {}});
  pressShare();
  QVERIFY(w->shares && w->picker);
  // Plain pointers, kept only to compare identity later; the window still owns the objects.
  platform::SharingServiceItems *shares = w->shares.get();
  platform::SharingServicePicker *picker = w->picker.get();
  // Clears the records and the input of the successful share, so that whatever is found below
  // comes from the refused one.
  init();

  // Notes, date and position are all filled, so only the missing preview or row can be the reason
  // for refusing.
  fill({s("note"), s("today"), s("1.5"), s("2.5"), s("Rome"), {}, {}});
  if (rows)
    w->addPhotoRow(QStringLiteral("a.jpg"), QStringLiteral("/nowhere/a.jpg"));
  if (preview)
    w->imagepreview->setImage(QImage(8, 8, QImage::Format_RGB32));
  pressShare();

  QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
  QVERIFY(messages.isEmpty());
  QVERIFY(presented.isEmpty());
  // The same objects as before: a refused share has to stop before it replaces them.
  QCOMPARE(w->shares.get(), shares);
  QCOMPARE(w->picker.get(), picker);
}

void Window1ShareTest::shareWithoutPosition() {
  makeShareable();
  // Only the longitude is given. Half a position counts as none, so the text has no coordinates
  // line and no web address is shared.
  fill({s("A day out"), s("1 June 2024"), {}, s("12.5"), s("Rome"), s("Via Roma 1"), s("Italy")});
  pressShare();

  // An empty line separates the notes from the details, and each filled field then takes one line.
  const QString text = s("A day out\n\nTaken On : 1 June 2024\nPlace : Rome\nAddress : Via Roma 1\nCountry : Italy\n");
  QCOMPARE(QGuiApplication::clipboard()->text(), text);
  QCOMPARE(messages, QStringList{kMessage});
  // The message says that the text is on the clipboard, so it must be there by the time the
  // message appears, and the menu must not have come up yet.
  QCOMPARE(clipboardAtMessage, text);
  QCOMPARE(menusAtMessage, 0);

  QVERIFY(w->shares);
  const auto &items = w->shares->items();
  QCOMPARE(items.size(), 2);
  QCOMPARE(std::get<QString>(items[0]), text);
  QCOMPARE(std::get<QImage>(items[1]), w->imagepreview->image());

  QCOMPARE(presented.size(), 1);
  QVERIFY(presented[0]);
  QCOMPARE(presented[0], QPointer<QMenu>(w->picker->menu()));
  QStringList names;
  for (QAction *action : presented[0]->actions())
    names.append(action->objectName());
  // The menu follows the items: without a web address there is no action to copy one.
  QCOMPARE(names, (QStringList{s("mail"), s("copytext"), s("copypicture")}));
}

void Window1ShareTest::shareWithPosition() {
  makeShareable();
  fill({{}, {}, s("41.902783"), s("12.496366"), s("Piazza & Co #2"), {}, s("Italy")});
  pressShare();

  // Inside the map addresses the place is percent-encoded, with the blank as %20, & as %26 and #
  // as %23, whereas the Place line keeps it as typed. With no notes the text starts at the
  // coordinates.
  const QString text = s("GPS Coordinates : 41.902783 12.496366\n"
                         "maps://?ll=41.902783,12.496366&q=Piazza%20%26%20Co%20%232\n") +
                       s("https://") + host() + s("/place?coordinate=41.902783,12.496366\n") + s("https://") +
                       secondHost() + s("/maps/place/41.902783,12.496366/@41.902783,12.496366,17z\n") +
                       s("\nPlace : Piazza & Co #2\nCountry : Italy\n");
  QCOMPARE(QGuiApplication::clipboard()->text(), text);
  QCOMPARE(messages, QStringList{kMessage});

  const auto &items = w->shares->items();
  QCOMPARE(items.size(), 3);
  QCOMPARE(std::get<QString>(items[0]), text);
  QVERIFY(std::holds_alternative<QImage>(items[1]));
  // The shared address has the form "/?ll=...&q=..." and is not one of the lines in the text.
  const QUrl address = std::get<QUrl>(items[2]);
  QCOMPARE(address.toString(QUrl::FullyEncoded),
           s("https://") + host() + s("/?ll=41.902783,12.496366&q=Piazza%20%26%20Co%20%232"));
  QCOMPARE(QUrlQuery(address).queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded), s("Piazza & Co #2"));

  // The menu comes after the message, below the moved rectangle beside the button.
  QCOMPARE(menusAtMessage, 0);
  QCOMPARE(presented.size(), 1);
  QMenu *menu = presented[0];
  QVERIFY(menu);
  const QRect b = w->btnshare->rect();
  // The rectangle is shifted by 22 and 15, and the menu opens at its lower left corner. For a
  // button 30 pixels high that is (22, 45) in the button's own coordinates.
  QCOMPARE(presentedAt[0], w->btnshare->mapToGlobal(QPoint(b.x() + 22, b.y() + 15 + b.height())));

  QStringList names, captions;
  for (QAction *action : menu->actions()) {
    names.append(action->objectName());
    captions.append(action->text());
  }
  QCOMPARE(names, (QStringList{s("mail"), s("copytext"), s("copypicture"), s("copyaddress")}));
  QCOMPARE(captions,
           (QStringList{s("Send by E-mail\u2026"), s("Copy Text"), s("Copy Picture"), s("Copy Web Address")}));

  // Each copy action overwrites the clipboard, so its result is checked before the next one is
  // triggered.
  menu->actions()[3]->trigger();
  QCOMPARE(QGuiApplication::clipboard()->text(), address.toString(QUrl::FullyEncoded));
  menu->actions()[2]->trigger();
  // The clipboard may hand the picture back in another format, and images of different formats do
  // not compare equal, so both sides are converted.
  QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
           w->imagepreview->image().convertToFormat(QImage::Format_RGB32));
  menu->actions()[1]->trigger();
  QCOMPARE(QGuiApplication::clipboard()->text(), text);
  menu->actions()[0]->trigger();
  QCOMPARE(opened.size(), 1);
  QCOMPARE(opened[0].scheme(), QStringLiteral("mailto"));
  const QString body = QUrlQuery(opened[0]).queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded);
  QString expectedBody = text + address.toString(QUrl::FullyEncoded) + s("\n");
  // The mail body is the text followed by the web address on a line of its own, with CR LF line
  // ends as mailto expects.
  QCOMPARE(body, expectedBody.replace(s("\n"), s("\r\n")));
}

// The panel shows the start of a long value; the share and the clipboard get
// all of it, and a field given a new text since shares that text.
void Window1ShareTest::longValuesAreSharedWhole() {
  makeShareable();
  const QString notes = QString(30000, QLatin1Char('n'));
  const QString place = QString(5000, QLatin1Char('p'));
  platform::setBoundedText(w->picnote, notes);
  platform::setBoundedText(w->gpsplace, place);
  // The country first gets a long value and then a plain setText(), so sharing must not bring back
  // the long value remembered from before.
  platform::setBoundedText(w->gpscountry, QString(5000, QLatin1Char('c')));
  w->gpscountry->setText(QStringLiteral("Italy"));
  // Confirms that the widgets really show less than the full value; otherwise the comparison below
  // would prove nothing.
  QVERIFY(w->picnote->toPlainText().size() < notes.size());
  QVERIFY(w->gpsplace->text().size() < place.size());
  pressShare();

  const QString text = notes + s("\n\nPlace : ") + place + s("\nCountry : Italy\n");
  QCOMPARE(QGuiApplication::clipboard()->text(), text);
  QCOMPARE(std::get<QString>(w->shares->items()[0]), text);
}

void Window1ShareTest::secondPressReplacesItemsAndPicker() {
  makeShareable();
  fill({s("first"), {}, {}, {}, {}, {}, {}});
  pressShare();
  QVERIFY(w->shares && w->picker);
  // Only for comparing addresses: the second press replaces both objects, so these pointers must
  // not be dereferenced after it.
  const platform::SharingServiceItems *firstShares = w->shares.get();
  const platform::SharingServicePicker *firstPicker = w->picker.get();
  const QPointer<QMenu> firstMenu = w->picker->menu();

  fill({s("second"), {}, {}, {}, s("Oslo"), {}, {}});
  pressShare();
  QCOMPARE(messages, (QStringList{kMessage, kMessage}));
  QCOMPARE(presented.size(), 2);
  QVERIFY(w->shares.get() != firstShares);
  QVERIFY(w->picker.get() != firstPicker);
  // The first menu has to be deleted along with its picker and not left behind.
  QVERIFY(!firstMenu);
  QVERIFY(presented[1]);
  const QString second = s("second\n\nPlace : Oslo\n");
  QCOMPARE(QGuiApplication::clipboard()->text(), second);
  QCOMPARE(std::get<QString>(w->shares->items()[0]), second);
  QCOMPARE(std::get<QString>(w->picker->items().items()[0]), second);
}

void Window1ShareTest::shareRecentresTheMapOnlyWithPosition() {
  // Moving the map back onto its pin is the map's own step; where it does
  // nothing in this build there is nothing to observe.
  QVERIFY(w->map);
  const platform::Coordinate pin{59.9139, 10.7522};
  const platform::Coordinate away{10.0, 20.0};
  // Puts a single pin straight into the window's list and moves the map far away, so that being
  // centred on the pin afterwards can only come from a recentring.
  auto placePin = [&] {
    w->removepins();
    w->Pins.clear();
    auto annotation = std::make_shared<platform::PointAnnotation>();
    annotation->coordinate = pin;
    w->Pins.append(annotation);
    w->map->setRegion(away, false);
  };
  auto centredOnPin = [&] {
    const platform::Coordinate c = w->map->centerCoordinate();
    return qAbs(c.latitude - pin.latitude) < 1e-6 && qAbs(c.longitude - pin.longitude) < 1e-6;
  };
  placePin();
  w->centerthemap();
  if (!centredOnPin())
    QSKIP("Window1::centerthemap does not move the map in this build");

  makeShareable();
  // Keeps the recentring from starting a place lookup.
  w->candoreverse = false;
  placePin();
  // The longitude is missing: the share still goes through, as the one message shows, but the map
  // has to stay where it is.
  fill({s("note"), {}, s("59.9139"), {}, {}, {}, {}});
  pressShare();
  QCOMPARE(messages.size(), 1);
  QVERIFY(!centredOnPin());

  placePin();
  fill({s("note"), {}, s("59.9139"), s("10.7522"), {}, {}, {}});
  pressShare();
  QCOMPARE(messages.size(), 2);
  // Checked without waiting, so the centring has to take effect within the click.
  QVERIFY(centredOnPin());
}

// Each place holds characters that could change the address if they were passed on bare.
// Unencoded, "a&ll=0,0&q=b" would add a second ll and a second q, and "Pier #39" would be cut off
// at the hash.
void Window1ShareTest::openInMapsKeepsThePlaceInsideQ_data() {
  QTest::addColumn<QString>("place");
  QTest::addColumn<QString>("encodedQ");
  QTest::newRow("blanks") << s("Central Park West") << s("Central%20Park%20West");
  QTest::newRow("ampersand") << s("Marks & Spencer") << s("Marks%20%26%20Spencer");
  QTest::newRow("hash") << s("Pier #39") << s("Pier%20%2339");
  QTest::newRow("query-like text") << s("a&ll=0,0&q=b") << s("a%26ll%3D0%2C0%26q%3Db");
  QTest::newRow("line break") << s("Kyoto\n") << s("Kyoto%0A");
  QTest::newRow("empty place") << QString() << QString();
}

void Window1ShareTest::openInMapsKeepsThePlaceInsideQ() {
  QFETCH(QString, place);
  QFETCH(QString, encodedQ);
  fill({{}, {}, s("35.0116"), s("135.7681"), place, {}, {}});
  w->openmapbtn->setEnabled(true);
  QTest::mouseClick(w->openmapbtn, Qt::LeftButton);

  QCOMPARE(opened.size(), 1);
  const QUrl url = opened[0];
  QVERIFY(url.isValid());
  // The comma between the coordinates stays bare, while one inside the place becomes %2C.
  QCOMPARE(url.toString(QUrl::FullyEncoded), s("http://") + host() + s("/?ll=35.0116,135.7681&q=") + encodedQ);
  QCOMPARE(url.fragment(), QString());
  const auto items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
  // Exactly two items show that nothing from the place has leaked out of q; decoding must then
  // give the place back unchanged, line break included.
  QCOMPARE(items.size(), 2);
  QCOMPARE(items[0], qMakePair(s("ll"), s("35.0116,135.7681")));
  QCOMPARE(items[1], qMakePair(s("q"), place));
  QVERIFY(messages.isEmpty());
}

// A field of blanks counts as empty, so one missing coordinate is enough to stop the opening.
void Window1ShareTest::openInMapsNeedsBothCoordinates_data() {
  QTest::addColumn<QString>("lat");
  QTest::addColumn<QString>("lon");
  QTest::newRow("latitude of blanks") << s("   ") << s("135.7681");
  QTest::newRow("empty longitude") << s("35.0116") << QString();
  QTest::newRow("both empty") << QString() << QString();
}

void Window1ShareTest::openInMapsNeedsBothCoordinates() {
  QFETCH(QString, lat);
  QFETCH(QString, lon);
  // The place is filled in to show that a place alone does not open a map. The refusal is silent:
  // no message appears either.
  fill({{}, {}, lat, lon, s("Kyoto"), {}, {}});
  w->openmapbtn->setEnabled(true);
  QTest::mouseClick(w->openmapbtn, Qt::LeftButton);
  QVERIFY(opened.isEmpty());
  QVERIFY(messages.isEmpty());
}

TAVREL_TEST_MAIN(Window1ShareTest)
#include "tst_window1share.moc"
