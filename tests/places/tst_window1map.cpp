/*
 * Drives the window's real map, pin and place labels while a photo is shown, the map is panned or
 * recentred, the pin is dragged and the list is cleared. Local servers answer the tile requests
 * and the reverse geocoding. One window serves the whole run, so pins, labels and flags carry over
 * from slot to slot. A photo slot calls showPhoto(), waits for the animated zoom to report its
 * region, which places the pin and may start a lookup, and then compares labels, pins and request
 * counts. Replies come from geoAnswer, which a slot replaces to get an error or a delay.
 */
#include "mainwindow/Window1.h"
#include "places/PlaceTexts.h"
#include "places/clreversegeocodercomplete.h"
#include "platform/geocoding/Geocoder.h"
#include "platform/map/MapView.h"
#include "platform/widgets/SegmentedButton.h"
#include "support/RegionChecks.h"
#include "support/TestMain.h"
#include "support/TestTileServer.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrlQuery>

using platform::Coordinate;

namespace {
// display_name has a comma after the house number while the labels are expected to read "12
// Harbour Street", so a match shows that the text was put together from the address parts.
const QByteArray kHarbour = "{\"name\":\"\",\"display_name\":\"12, Harbour Street\",\"address\":{"
                            "\"house_number\":\"12\",\"road\":\"Harbour Street\",\"city\":\"Springfield\","
                            "\"state\":\"XY\",\"postcode\":\"12345\",\"country\":\"Utopia\"}}";

} // namespace

// Qt Test runs the slots in the order they are declared. opening() expects a window without pins
// and with its first region, so it has to stay ahead of the slots that show photos.
class TestWindow1Map : public QObject {
  Q_OBJECT

  Window1 *w = nullptr;
  TestTileServer tiles;
  QTemporaryDir cache;
  std::unique_ptr<TestHttpServer> geo;
  // The server's handler looks this up at each request, so assigning a new function changes the
  // next reply without restarting the server.
  std::function<TestHttpServer::Response(const TestHttpServer::Request &)> geoAnswer;

  // A delay holds the reply back, which lets a slot reverse the order of two answers or act while
  // one is still on its way.
  static TestHttpServer::Response json(const QByteArray &body, int delayMs = 0) {
    TestHttpServer::Response r;
    r.body = body;
    r.delayMs = delayMs;
    r.headers.insert("Content-Type", "application/json");
    return r;
  }

  // Reads one number out of the request's query. A key that is absent or not a number gives 0,
  // which no compared coordinate equals.
  static double queryValue(const TestHttpServer::Request &r, const char *key) {
    return QUrlQuery(QUrl(QString::fromLatin1(r.path))).queryItemValue(QString::fromLatin1(key)).toDouble();
  }

  // Waits for the animated zoom's region event and whatever follows it.
  void settleMap() {
    // The spy sees only signals sent after this line, so call this straight after the step that
    // starts the zoom. The signal's second argument must be true, so an event from a move without
    // animation does not end the wait.
    QSignalSpy spy(w->map, &platform::MapView::regionDidChangeAnimated);
    QTRY_VERIFY(!spy.isEmpty() && spy.last().at(1).toBool());
    // The lookup starts after the region event. Without this pause the next check could find the
    // geocoder still idle and return before the request was even sent.
    QTest::qWait(100);
    QTRY_VERIFY(!w->getcoord->isGeocoding());
  }

  // Waits for the animated zoom's region event only.
  void settleMapRegion() {
    // Returns while the lookup may still be running, which a slot needs when it wants to step in
    // before the answer.
    QSignalSpy spy(w->map, &platform::MapView::regionDidChangeAnimated);
    QTRY_VERIFY(!spy.isEmpty() && spy.last().at(1).toBool());
  }

  // What the detail panel does for a photo with coordinates.
  void showPhoto(double latitude, double longitude, bool ownPlace) {
    w->removepins();
    w->candoreverse = false;
    for (QLabel *l : {w->gpsaddress, w->gpscountry, w->gpsplace})
      l->clear();
    // Six decimals turn 47.3769 into "47.376900". That differs from the short form written when a
    // lookup is made, so the label's text tells which of the two paths ran.
    w->gpslatitude->setText(QString::number(latitude, 'f', 6));
    w->gpslongitude->setText(QString::number(longitude, 'f', 6));
    // Both flags have to be set before the map moves, because the region event acts on them:
    // canaddpin allows one pin to be placed and is false again afterwards, candoreverse decides
    // whether the place is looked up.
    w->canaddpin = true;
    if (ownPlace) {
      w->gpscountry->setText(QStringLiteral("Own country\n"));
      w->gpsplace->setText(QStringLiteral("Own place\n"));
      w->gpsaddress->setText(QStringLiteral("Own place\n"));
    }
    w->candoreverse = !ownPlace;
    // The jump to the photo is not animated; the zoom after it is, and its event is the one
    // settleMap() waits for.
    w->mapview->setRegion(Coordinate{latitude, longitude}, false);
    w->zoomtoregion();
  }

  void dragPin(QPoint by) {
    // The coordinate maps to a point on the map widget, and the press lands 24 pixels above it to
    // grab the pin by its head.
    const QPoint head = (w->map->pointForCoordinate(w->Pins.last()->coordinate) - QPointF(0, 24)).toPoint();
    QTest::mousePress(w->map, Qt::LeftButton, Qt::NoModifier, head);
    QTest::mouseMove(w->map, head + by / 2);
    QTest::mouseMove(w->map, head + by);
    QTest::mouseRelease(w->map, Qt::LeftButton, Qt::NoModifier, head + by);
  }

private Q_SLOTS:
  void initTestCase() {
    QVERIFY(tiles.listen());
    // Set before the window exists, so that its map starts out with the local tile server and a
    // fresh cache directory.
    platform::MapSettings::setDefaults(tiles.settings(cache.path()));
    // geoAnswer is still empty here and calling it would throw; init() fills it before the first
    // slot sends a request.
    geo = std::make_unique<TestHttpServer>([this](const TestHttpServer::Request &r) { return geoAnswer(r); });
    QVERIFY(geo->listen());
    w = Window1::instance();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // As the window's Opening event creates them.
    w->getcoord = new platform::Geocoder(w);
    w->creversegeo = std::make_unique<clreversegeocodercomplete>();
    w->getcoord->setEndpoint(QUrl(geo->baseUrl() + QStringLiteral("/reverse")));
    w->getcoord->setMinimumInterval(100);
  }

  void init() {
    // A slot may have left an error or a delayed answer behind. Waiting for the geocoder to be
    // idle keeps a late reply from changing the next slot's labels.
    geoAnswer = [](const TestHttpServer::Request &) { return json(kHarbour); };
    QTRY_VERIFY(!w->getcoord->isGeocoding());
  }

  void opening() {
    QCOMPARE(w->mapview, w->map);
    QCOMPARE(w->mapview->mapType(), 2);
    QCOMPARE(w->maptype->selectedSegmentIndex(), 2);
    QVERIFY(w->Pins.isEmpty());
    QVERIFY(w->map->annotations().isEmpty());
    QVERIFY(!w->canaddpin);
    QTRY_VERIFY(regionFitsSpan(w->mapview->region(), 0.0213936, 0.0441409));
    QCOMPARE(w->mapview->centerCoordinate().latitude, 0.0);
    QCOMPARE(w->mapview->centerCoordinate().longitude, 0.0);
    QVERIFY(w->mapview->zoomEnabled && w->mapview->showsZoomControls && w->mapview->ShowsCompass &&
            w->mapview->showsScale && w->mapview->showsPointsOfInterest && w->mapview->showsBuildings);
    QVERIFY(!w->centermap->icon().isNull());
    QVERIFY(w->maptype->segmentButton(0)->font().bold());
    QCOMPARE(w->maptype->segmentButton(0)->font().pixelSize(), 14);
    // Tiles load asynchronously, so the count is polled.
    QTRY_VERIFY(tiles.countUnder("/labels/") > 0);
  }

  void photoWithCoordinates_data() {
    QTest::addColumn<bool>("ownPlace");
    QTest::newRow("own place fields: form A kept, no request") << true;
    QTest::newRow("no own place: form B and one request") << false;
  }

  void photoWithCoordinates() {
    QFETCH(bool, ownPlace);
    // The server's count runs on through all slots, so only the difference from here means
    // anything.
    const int requests = geo->requestCount();
    showPhoto(47.3769, 8.5417, ownPlace);
    settleMap();

    QCOMPARE(w->Pins.size(), 1);
    QCOMPARE(w->map->annotations(), w->Pins);
    QCOMPARE(w->Pins.first()->coordinate.latitude, 47.3769);
    QCOMPARE(w->Pins.first()->coordinate.longitude, 8.5417);
    QCOMPARE(w->mapview->centerCoordinate().latitude, 47.3769);
    QVERIFY(regionFitsSpan(w->mapview->region(), 0.0013371, 0.0027588));
    // Placing the pin has used up the permission; otherwise each later region change could place
    // another one.
    QVERIFY(!w->canaddpin);

    // With an own place the labels keep what showPhoto() wrote. Without one the coordinates are
    // rewritten too, from "47.376900" to "47.3769", and exactly one request goes out.
    if (ownPlace) {
      QCOMPARE(w->gpslatitude->text(), QStringLiteral("47.376900"));
      QCOMPARE(w->gpslongitude->text(), QStringLiteral("8.541700"));
      QCOMPARE(geo->requestCount(), requests);
      QCOMPARE(w->gpscountry->text(), QStringLiteral("Own country\n"));
    } else {
      QCOMPARE(w->gpslatitude->text(), QStringLiteral("47.3769"));
      QCOMPARE(w->gpslongitude->text(), QStringLiteral("8.5417"));
      QCOMPARE(geo->requestCount(), requests + 1);
      QCOMPARE(queryValue(geo->requests().last(), "lat"), 47.3769);
      QTRY_COMPARE(w->gpscountry->text(), QStringLiteral("Utopia"));
      // Traced from kHarbour: house number and road give the place; the address appends city, then
      // state and postcode. The country appears only in its own label.
      QCOMPARE(w->gpsplace->text(), QStringLiteral("12 Harbour Street"));
      QCOMPARE(w->gpsaddress->text(), QStringLiteral("12 Harbour Street, Springfield, XY 12345"));
    }
  }

  // Nearer a pole than the map's projection reaches, the fields, the pin and
  // the lookup still carry the photo's own position.
  void photoNearAPoleKeepsItsLatitude_data() {
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    // One row for each hemisphere, so a latitude clamped at either end of the projection would
    // show.
    QTest::newRow("South Pole station") << -89.9975 << 139.2728;
    QTest::newRow("88 degrees north") << 88.0 << 10.0;
  }

  void photoNearAPoleKeepsItsLatitude() {
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    const int requests = geo->requestCount();
    showPhoto(latitude, longitude, false);
    settleMap();

    QCOMPARE(w->gpslatitude->text(), places::coordinateTextB(latitude));
    QCOMPARE(w->gpslongitude->text(), places::coordinateTextB(longitude));
    QCOMPARE(w->Pins.size(), 1);
    QCOMPARE(w->Pins.first()->coordinate.latitude, latitude);
    QCOMPARE(w->Pins.first()->coordinate.longitude, longitude);
    QCOMPARE(geo->requestCount(), requests + 1);
    // QCOMPARE allows doubles only a tiny relative difference, so a latitude pulled back to the
    // projection's edge would fail here.
    QCOMPARE(queryValue(geo->requests().last(), "lat"), latitude);
    QCOMPARE(queryValue(geo->requests().last(), "lon"), longitude);
    QTRY_COMPARE(w->gpscountry->text(), QStringLiteral("Utopia"));

    // The map still draws, with the pin at its centre.
    const QPointF pin = w->map->pointForCoordinate(w->Pins.first()->coordinate);
    QVERIFY(std::abs(pin.x() - w->map->width() / 2.0) < 1e-6 && std::abs(pin.y() - w->map->height() / 2.0) < 1e-6);
    // Rejects both infinity and NaN, which a projection can yield this close to a pole.
    QVERIFY(std::isfinite(w->mapview->region().span.latitudeDelta));
    QVERIFY(!w->map->grab().isNull());
  }

  void photoWithoutCoordinatesLeavesNoPin() {
    showPhoto(47.3769, 8.5417, true);
    settleMap();
    QCOMPARE(w->Pins.size(), 1);
    const platform::CoordinateRegion before = w->mapview->region();
    w->removepins(); // the selection; the panel then finds no coordinates
    QVERIFY(w->Pins.isEmpty());
    QVERIFY(w->map->annotations().isEmpty());
    // Gives a late region event time to put the pin back, which the last check would catch.
    QTest::qWait(100);
    QCOMPARE(w->mapview->region().center.latitude, before.center.latitude);
    QVERIFY(w->Pins.isEmpty());
  }

  void panningByHandAddsNoPin() {
    showPhoto(47.3769, 8.5417, false);
    settleMap();
    // value(0) yields a null pointer on an empty list instead of asserting, so a missing pin shows
    // up as a failed comparison further down.
    const platform::PointAnnotationPtr pin = w->Pins.value(0);
    const int requests = geo->requestCount();
    QSignalSpy spy(w->map, &platform::MapView::regionDidChangeAnimated);
    // The pin sits at the centre of the map, so a press near the corner starts a pan and not a pin
    // drag.
    const QPoint from(60, 60);
    QTest::mousePress(w->map, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(w->map, from + QPoint(30, 10));
    QTest::mouseMove(w->map, from + QPoint(90, 30));
    QTest::mouseRelease(w->map, Qt::LeftButton, Qt::NoModifier, from + QPoint(90, 30));
    QTRY_COMPARE(spy.count(), 1);
    // Dragging to the right pulls the map along, so the centre moves west and its longitude drops.
    QVERIFY(w->mapview->centerCoordinate().longitude < 8.5417);
    QCOMPARE(w->Pins.size(), 1);
    QCOMPARE(w->Pins.first(), pin);
    QCOMPARE(pin->coordinate.longitude, 8.5417);
    QCOMPARE(geo->requestCount(), requests);
  }

  void centerWithoutPinDoesNothing() {
    w->removepins();
    w->candoreverse = true;
    const Coordinate before = w->mapview->centerCoordinate();
    const double zoom = w->mapview->zoomLevel();
    QSignalSpy spy(w->map, &platform::MapView::regionDidChangeAnimated);
    // A click on a disabled button is ignored, and the slot would then pass without testing
    // anything.
    w->centermap->setEnabled(true);
    QTest::mouseClick(w->centermap, Qt::LeftButton);
    // That nothing happens cannot be polled for, so a fixed time has to pass before the spy is
    // read.
    QTest::qWait(400);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(w->mapview->centerCoordinate().latitude, before.latitude);
    QCOMPARE(w->mapview->zoomLevel(), zoom);
    QVERIFY(w->Pins.isEmpty());
    QVERIFY(!w->canaddpin);
  }

  void centerWithPinReturnsAndReplaces() {
    showPhoto(-33.8568, 151.2153, false);
    settleMap();
    const platform::PointAnnotationPtr first = w->Pins.value(0);
    w->mapview->setRegion(platform::CoordinateRegion{{-33.9, 151.3}, {0.2, 0.4}}, false);
    QTest::qWait(100);
    QCOMPARE(w->Pins.value(0), first); // no placement while disarmed
    // Emptied so that the text found later can only come from the new placement.
    w->gpslatitude->clear();
    const int requests = geo->requestCount();

    w->centermap->setEnabled(true);
    QTest::mouseClick(w->centermap, Qt::LeftButton);
    settleMap();
    QCOMPARE(w->mapview->centerCoordinate().latitude, -33.8568);
    QCOMPARE(w->mapview->centerCoordinate().longitude, 151.2153);
    QVERIFY(regionFitsSpan(w->mapview->region(), 0.0013371, 0.0027588));
    QCOMPARE(w->Pins.size(), 1);
    // The new pin has the same coordinate but is another object. Holding on to the old one keeps
    // its address from being reused, so the comparison is reliable.
    QVERIFY(w->Pins.first() != first);
    QCOMPARE(w->Pins.first()->coordinate.latitude, -33.8568);
    QCOMPARE(w->gpslatitude->text(), QStringLiteral("-33.8568"));
    QCOMPARE(geo->requestCount(), requests + 1);
  }

  void dragRewritesCoordinatesAndAsks() {
    showPhoto(47.3769, 8.5417, true); // even with the photo's own place
    settleMap();
    const int requests = geo->requestCount();
    // 70 pixels right and 45 down, hence a greater longitude and a smaller latitude.
    dragPin({70, 45});
    const Coordinate dragged = w->Pins.last()->coordinate;
    QVERIFY(dragged.latitude < 47.3769 && dragged.longitude > 8.5417);
    QCOMPARE(w->map->annotations().size(), 1);
    // Compared without waiting: the labels must already be rewritten when the button is released,
    // before the answer arrives.
    QCOMPARE(w->gpslatitude->text(), places::coordinateTextB(dragged.latitude));
    QCOMPARE(w->gpslongitude->text(), places::coordinateTextB(dragged.longitude));
    QTRY_VERIFY(!w->getcoord->isGeocoding());
    // A drag is allowed to ask more than once; what counts is that the last request carries the
    // final position.
    QVERIFY(geo->requestCount() > requests);
    QVERIFY(std::abs(queryValue(geo->requests().last(), "lat") - dragged.latitude) < 1e-6);
    QVERIFY(std::abs(queryValue(geo->requests().last(), "lon") - dragged.longitude) < 1e-6);
    QCOMPARE(w->gpscountry->text(), QStringLiteral("Utopia"));
    QCOMPARE(w->gpsaddress->text(), QStringLiteral("12 Harbour Street, Springfield, XY 12345"));
  }

  void errorAfterDragChangesNoPlace_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("HTTP 500") << 500 << QByteArray("{\"error\":\"boom\"}");
    // A good answer that runs on past the bound in blanks.
    QTest::newRow("answer over 1 MiB") << 200 << kHarbour + QByteArray(platform::Geocoder::kMaxAnswerBytes, ' ');
  }

  // The dragged coordinates stay in the labels, while a failed answer must leave country, place
  // and address alone. Trailing blanks are valid JSON, so in the second row only the size can be
  // the reason for refusing.
  void errorAfterDragChangesNoPlace() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    showPhoto(47.3769, 8.5417, true);
    settleMap();
    geoAnswer = [status, body](const TestHttpServer::Request &) {
      TestHttpServer::Response r = json(body);
      r.status = status;
      return r;
    };
    dragPin({-50, 30});
    const Coordinate dragged = w->Pins.last()->coordinate;
    QTRY_VERIFY(!w->getcoord->isGeocoding());
    QCOMPARE(w->gpslatitude->text(), places::coordinateTextB(dragged.latitude));
    QCOMPARE(w->gpslongitude->text(), places::coordinateTextB(dragged.longitude));
    QCOMPARE(w->gpscountry->text(), QStringLiteral("Own country\n"));
    QCOMPARE(w->gpsplace->text(), QStringLiteral("Own place\n"));
    QCOMPARE(w->gpsaddress->text(), QStringLiteral("Own place\n"));
  }

  void lastCompletionToArriveWins() {
    geoAnswer = [](const TestHttpServer::Request &r) {
      // Latitude 1 is answered after 800 ms and latitude 2 at once, so the replies arrive in the
      // reverse order of the requests.
      const bool first = queryValue(r, "lat") == 1.0;
      return json(first ? "{\"name\":\"A\",\"address\":{\"country\":\"First\"}}"
                        : "{\"name\":\"B\",\"address\":{\"country\":\"Second\"}}",
                  first ? 800 : 0);
    };
    w->getgpsinfocoord(1, 1);
    w->getgpsinfocoord(2, 2);
    QVERIFY(w->getcoord->isGeocoding());
    QTRY_COMPARE(w->gpscountry->text(), QStringLiteral("Second"));
    QTRY_VERIFY(!w->getcoord->isGeocoding());
    // The slow first answer arrives last and overwrites.
    QCOMPARE(w->gpscountry->text(), QStringLiteral("First"));
    QCOMPARE(w->gpsplace->text(), QStringLiteral("A"));
    // The latitude label is written when a lookup is asked for, not when it is answered, so it
    // keeps the second call's value even beside the first call's place.
    QCOMPARE(w->gpslatitude->text(), QStringLiteral("2"));
  }

  // After Clear List nothing of the last photo comes back: neither the pin
  // its zoom was about to place, nor the place it asked for.
  void clearListLeavesNothingToComeBack_data() {
    QTest::addColumn<bool>("asking");
    QTest::newRow("right after the photo was shown") << false;
    QTest::newRow("while its place is asked for") << true;
  }
  void clearListLeavesNothingToComeBack() {
    QFETCH(bool, asking);
    // The answer takes 600 ms, so it is still outstanding when the list is cleared, and the 1500
    // ms wait below outlasts it.
    geoAnswer = [](const TestHttpServer::Request &) {
      return json("{\"name\":\"Late\",\"address\":{\"country\":\"Gone\"}}", 600);
    };
    showPhoto(48.8584, 2.2945, false);
    // Without this step the list is cleared before the zoom has reported its region; with it the
    // request is already on its way.
    if (asking) {
      settleMapRegion();
      QVERIFY(w->getcoord->isGeocoding());
    }
    w->clearlist();
    QTest::qWait(1500);
    QTRY_VERIFY(!w->getcoord->isGeocoding());
    QTest::qWait(100);
    for (QLabel *l : {w->gpslatitude, w->gpslongitude, w->gpsplace, w->gpscountry, w->gpsaddress})
      QVERIFY2(l->text().isEmpty(), qPrintable(l->objectName() + QLatin1String(": ") + l->text()));
    QVERIFY(w->Pins.isEmpty());
    QVERIFY(w->map->annotations().isEmpty());
  }

  void mapTypeIsTheSegmentIndex() {
    // Earlier slots may have loaded tiles of this kind, so the check is for growth.
    const int standard = tiles.countUnder("/standard/");
    QTest::mouseClick(w->maptype->segmentButton(0), Qt::LeftButton);
    QCOMPARE(w->mapview->mapType(), 0);
    QTRY_VERIFY(tiles.countUnder("/standard/") > standard);
    QTest::mouseClick(w->maptype->segmentButton(1), Qt::LeftButton);
    QCOMPARE(w->mapview->mapType(), 1);
    // Ends on segment 2, the type the window opened with.
    QTest::mouseClick(w->maptype->segmentButton(2), Qt::LeftButton);
    QCOMPARE(w->mapview->mapType(), 2);
  }
};

// The class with Q_OBJECT lives in a .cpp file, so the moc output has to be included after it.
TAVREL_TEST_MAIN(TestWindow1Map)
#include "tst_window1map.moc"
