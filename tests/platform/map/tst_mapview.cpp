/*
 * Drives a MapView with synthetic mouse and wheel events against a local tile server and checks
 * what it fetches, draws and reports. init() gives each test a fresh server and an empty disk
 * cache; a test sets the server's knobs, shows a map, waits for the traffic to calm down and then
 * compares request counts, pixels or signals. Pixels are read by grabbing the widget, and the
 * server's flat tile colours tell which source was drawn. Most waits poll, because tiles and
 * region events arrive through the event loop. The projection and scale distance tests are plain
 * arithmetic and need no map.
 */
#include "platform/http/UserAgent.h"
#include "platform/image/ImageLibraries.h"
#include "platform/map/MapProjection.h"
#include "platform/map/MapView.h"
#include "platform/map/TileFetcher.h"
#include "support/RegionChecks.h"
#include "support/TestTileServer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using platform::Coordinate;
using platform::CoordinateRegion;
using platform::MapView;

// Lets addColumn and QFETCH carry these types through the test tables.
Q_DECLARE_METATYPE(platform::Coordinate)
Q_DECLARE_METATYPE(platform::CoordinateRegion)

namespace {
// Grabbing renders the widget anew, so a QTRY loop around this sees the current state on each
// poll. The offset counts from the centre: {-100, 80} in a 400 x 300 image is pixel (99, 229).
QColor centrePixel(QWidget *w, QPoint offset = {0, 0}) {
  const QImage image = w->grab().toImage();
  return image.pixelColor(image.rect().center() + offset);
}

// Each channel may be off by up to 7, so a red of 230 matches 223 to 237. Alpha is not compared.
bool near(QColor a, QColor b) {
  return std::abs(a.red() - b.red()) < 8 && std::abs(a.green() - b.green()) < 8 && std::abs(a.blue() - b.blue()) < 8;
}
} // namespace

class TestMapView : public QObject {
  Q_OBJECT

  std::unique_ptr<TestTileServer> server;
  // Shared by the maps of one test, so a second map finds the tiles a first one stored.
  std::unique_ptr<QTemporaryDir> cache;

  // The map comes back unshown, so a test can set region, type and size before the first paint
  // asks for tiles.
  std::unique_ptr<MapView> makeMap(QSize size = {400, 300}) {
    auto map = std::make_unique<MapView>(server->settings(cache->path()));
    map->resize(size);
    return map;
  }

  static void show(MapView *map) {
    map->show();
    QVERIFY(QTest::qWaitForWindowExposed(map));
  }

  // Waits until the server has seen no new request for a moment.
  void settle() {
    // No count equals -1, so at least one wait takes place. The loop ends when two counts 150 ms
    // apart agree; a server slower than that between requests would look settled.
    int last = -1;
    while (last != server->requestCount()) {
      last = server->requestCount();
      QTest::qWait(150);
    }
  }

private Q_SLOTS:
  // Tiles are decoded under the program's image allocation limit.
  void initTestCase() { platform::ImageLibraries::initialize(); }

  // Runs before each test function and each data row, which resets the request counters and server
  // knobs and drops the previous cache directory.
  void init() {
    server = std::make_unique<TestTileServer>();
    QVERIFY(server->listen());
    cache = std::make_unique<QTemporaryDir>();
  }

  void tilesFetchedPolitelyAndCached() {
    const CoordinateRegion region{{47.37, 8.54}, {0.02, 0.04}};
    auto first = makeMap();
    first->setRegion(region, false);
    show(first.get());
    const QList<QUrl> visible = first->visibleTileUrls();
    QVERIFY(!visible.isEmpty());
    // Waiting for the exact number and checking it again after settle() catches both missing tiles
    // and extra ones that come late.
    QTRY_COMPARE(server->requestCount(), int(visible.size()));
    settle();
    QCOMPARE(server->requestCount(), int(visible.size()));
    for (const TestHttpServer::Request &r : server->requests()) {
      QCOMPARE(r.headers.value("user-agent"), platform::userAgent());
      QVERIFY2(visible.contains(QUrl(server->baseUrl() + QString::fromLatin1(r.path))), r.path.constData());
    }
    QVERIFY(server->connectionCount() <= 2);
    QTRY_VERIFY(near(centrePixel(first.get(), {30, 30}), TestTileServer::kStandard));

    // A second map on the same view is served from the disk cache.
    const int before = server->requestCount();
    auto second = makeMap();
    second->setRegion(region, false);
    show(second.get());
    QTRY_VERIFY(near(centrePixel(second.get(), {30, 30}), TestTileServer::kStandard));
    // Leaves time for a request that would follow the drawing; the count must still be the one
    // from before the second map.
    QTest::qWait(200);
    QCOMPARE(server->requestCount(), before);
  }

  void animatedMoveFetchesOnlyWhereItEnds() {
    auto map = makeMap();
    map->setRegion(CoordinateRegion{{0, 0}, {60, 120}}, false);
    show(map.get());
    QTRY_VERIFY(server->requestCount() > 0);
    settle();
    // From here on requests belong to the move. It runs from a span of 60 x 120 degrees down to a
    // few thousandths of one, across many zoom levels whose tiles must not be asked for.
    const int before = server->requestCount();
    QSignalSpy spy(map.get(), &MapView::regionDidChangeAnimated);
    map->setRegion(CoordinateRegion{{47.37, 8.54}, {0.0013371, 0.0027588}}, true);
    // The second argument is the animated flag, so this waits for the end of the move and not for
    // an event left from the first setRegion.
    QTRY_VERIFY(!spy.isEmpty() && spy.last().at(1).toBool());
    settle();
    const QList<QUrl> visible = map->visibleTileUrls();
    QCOMPARE(server->requestCount() - before, int(visible.size()));
    // The earlier count doubles as the index of the first new request.
    for (qsizetype i = before; i < server->requests().size(); ++i)
      QVERIFY(visible.contains(QUrl(server->baseUrl() + QString::fromLatin1(server->requests()[i].path))));
  }

  void staleTilesAreRevalidated() {
    // Answers are stale at once, and the zero minimum below keeps the map from treating them as
    // fresh for longer.
    server->cacheControl = "max-age=0";
    platform::MapSettings settings = server->settings(cache->path());
    settings.minimumFreshSeconds = 0;
    const CoordinateRegion region{{47.37, 8.54}, {0.02, 0.04}};
    MapView first(settings);
    first.resize(300, 200);
    first.setRegion(region, false);
    first.show();
    QVERIFY(QTest::qWaitForWindowExposed(&first));
    QTRY_VERIFY(near(centrePixel(&first, {20, 20}), TestTileServer::kStandard));
    settle();
    const int fetched = server->requestCount();
    QTest::qWait(1100); // expiry dates count whole seconds

    MapView second(settings);
    second.resize(300, 200);
    second.setRegion(region, false);
    second.show();
    QVERIFY(QTest::qWaitForWindowExposed(&second));
    // At least as many 304 answers as the first map made requests. Such an answer has no body, so
    // the colour checked next has to come from the stored tile.
    QTRY_VERIFY(server->notModifiedCount() >= fetched);
    QTRY_VERIFY(near(centrePixel(&second, {20, 20}), TestTileServer::kStandard));
    for (qsizetype i = fetched; i < server->requests().size(); ++i)
      QCOMPARE(server->requests()[i].headers.value("if-none-match"), server->etag);
  }

  // Rows differ in which side limits the zoom. The opening span is 2.06 times as wide as high, the
  // view 1.88 times, so width decides. Far north a degree of latitude is drawn about 2.9 times as
  // long as one of longitude, so the equal spans are limited by height.
  void setRegionShowsTheWholeSpan_data() {
    QTest::addColumn<CoordinateRegion>("region");
    QTest::addColumn<QSize>("size");
    QTest::newRow("opening span") << CoordinateRegion{{0, 0}, {0.0213936, 0.0441409}} << QSize(471, 250);
    QTest::newRow("photo span") << CoordinateRegion{{47.37, 8.54}, {0.0013371, 0.0027588}} << QSize(471, 250);
    QTest::newRow("tall view") << CoordinateRegion{{47.37, 8.54}, {0.0013371, 0.0027588}} << QSize(200, 500);
    QTest::newRow("far north") << CoordinateRegion{{69.65, 18.96}, {0.05, 0.05}} << QSize(400, 300);
    QTest::newRow("south-west") << CoordinateRegion{{-33.86, -70.65}, {0.3, 0.1}} << QSize(400, 300);
  }

  void setRegionShowsTheWholeSpan() {
    QFETCH(CoordinateRegion, region);
    QFETCH(QSize, size);
    auto map = makeMap(size);
    map->setRegion(region, false);
    const CoordinateRegion shown = map->region();
    QVERIFY2(regionFitsSpan(shown, region.span.latitudeDelta, region.span.longitudeDelta),
             qPrintable(QStringLiteral("%1 x %2").arg(shown.span.latitudeDelta).arg(shown.span.longitudeDelta)));
    // QCOMPARE on doubles allows a tiny relative difference. For the opening span, centred on
    // zero, that leaves no tolerance at all.
    QCOMPARE(shown.center.latitude, region.center.latitude);
    QCOMPARE(shown.center.longitude, region.center.longitude);

    // A bare coordinate centres there and keeps the zoom.
    const double zoom = map->zoomLevel();
    // A Coordinate instead of a region picks the overload without a span. The steps of 0.01 and
    // 0.02 make sure that the centre really changes.
    map->setRegion(Coordinate{region.center.latitude + 0.01, region.center.longitude - 0.02}, false);
    QCOMPARE(map->zoomLevel(), zoom);
    QCOMPARE(map->centerCoordinate().latitude, region.center.latitude + 0.01);
    QCOMPARE(map->centerCoordinate().longitude, region.center.longitude - 0.02);
  }

  // Nearer a pole than Web Mercator reaches, the region keeps the centre it
  // was given; only drawing stops at the projection's edge.
  void centreBeyondTheProjectionIsKept_data() {
    QTest::addColumn<Coordinate>("centre");
    QTest::newRow("South Pole station") << Coordinate{-89.9975, 139.2728};
    QTest::newRow("88 degrees north") << Coordinate{88.0, 10.0};
  }

  void centreBeyondTheProjectionIsKept() {
    QFETCH(Coordinate, centre);
    auto map = makeMap();
    show(map.get());
    map->setRegion(centre, false);
    QCOMPARE(map->centerCoordinate().latitude, centre.latitude);
    // Feeds the map's own centre back in, so a centre clamped on the way out would show up as a
    // wrong latitude below.
    map->setRegion(CoordinateRegion{map->region().center, {0.0013371, 0.0027588}}, true);
    // Connecting after the call loses nothing, because region events are delivered later. The
    // event of the plain setRegion above may still arrive too, hence the wait for an animated one.
    QSignalSpy spy(map.get(), &MapView::regionDidChangeAnimated);
    QTRY_VERIFY(!spy.isEmpty() && spy.last().at(1).toBool());
    const CoordinateRegion region = map->region();
    QCOMPARE(region.center.latitude, centre.latitude);
    QCOMPARE(region.center.longitude, centre.longitude);
    // Mercator's y grows without bound towards a pole, so spans or zoom worked out there unclamped
    // could turn infinite or NaN. A zoom above 15 shows that the small span was applied.
    QVERIFY(std::isfinite(region.span.latitudeDelta) && std::isfinite(region.span.longitudeDelta));
    QVERIFY(std::isfinite(map->zoomLevel()) && map->zoomLevel() > 15);
    // Drawn at the edge of the projection: the centre is still the view's centre.
    const QPointF point = map->pointForCoordinate(centre);
    QVERIFY(std::abs(point.x() - map->width() / 2.0) < 1e-6 && std::abs(point.y() - map->height() / 2.0) < 1e-6);
    QVERIFY(!map->visibleTileUrls().isEmpty());
    QTRY_VERIFY(server->requestCount() > 0);
    QVERIFY(!map->grab().isNull());

    // A pan by hand ends inside what the projection shows.
    const QPoint from(100, 100);
    QTest::mousePress(map.get(), Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(map.get(), from + QPoint(20, 0));
    QTest::mouseMove(map.get(), from + QPoint(60, 0));
    QTest::mouseRelease(map.get(), Qt::LeftButton, Qt::NoModifier, from + QPoint(60, 0));
    // Unlike setRegion, a drag derives the new centre from what is on screen, so the latitude
    // falls back within the projection. Dragging to the right brings land further west to the
    // centre, hence the smaller longitude.
    QVERIFY(std::abs(map->centerCoordinate().latitude) <= platform::mercator::kMaxLatitude);
    QVERIFY(map->centerCoordinate().longitude < centre.longitude);
  }

  // Both setRegion overloads, each with and without animation.
  void regionEventsComeAfterTheCall_data() {
    QTest::addColumn<bool>("withSpan");
    QTest::addColumn<bool>("animated");
    QTest::newRow("region") << true << false;
    QTest::newRow("region, animated") << true << true;
    QTest::newRow("coordinate") << false << false;
    QTest::newRow("coordinate, animated") << false << true;
  }

  void regionEventsComeAfterTheCall() {
    QFETCH(bool, withSpan);
    QFETCH(bool, animated);
    auto map = makeMap();
    show(map.get());
    QSignalSpy spy(map.get(), &MapView::regionDidChangeAnimated);
    const Coordinate target{51.5, -0.12};
    if (withSpan)
      map->setRegion(CoordinateRegion{target, {0.01, 0.02}}, animated);
    else
      map->setRegion(target, animated);
    // Nothing may be emitted from inside setRegion: a caller can finish its own work before a
    // handler runs. The event then needs the event loop, which QTRY_VERIFY turns.
    QCOMPARE(spy.count(), 0);
    QTRY_VERIFY(spy.count() >= 1);
    QCOMPARE(spy.last().at(0).value<MapView *>(), map.get());
    QCOMPARE(spy.last().at(1).toBool(), animated);
    QCOMPARE(map->centerCoordinate().latitude, target.latitude);
    QCOMPARE(map->centerCoordinate().longitude, target.longitude);
  }

  // Follows one pin through adding, pressing, dragging and removal. Mouse events sent by QTest are
  // handled before the call returns, so drag states can be counted right after each step without
  // waiting.
  void pinDragReportsStartAndEnd() {
    auto map = makeMap();
    map->setRegion(CoordinateRegion{{47.37, 8.54}, {0.01, 0.02}}, false);
    int asked = 0;
    map->setViewForAnnotationHandler([&asked](MapView *, const platform::PointAnnotationPtr &) {
      ++asked;
      // With null from the handler the map supplies a view of its own, which the checks below
      // expect to be draggable.
      return nullptr;
    });
    show(map.get());
    auto pin = std::make_shared<platform::PointAnnotation>();
    pin->coordinate = map->centerCoordinate();
    map->addAnnotation(pin);
    QCOMPARE(asked, 1);
    QCOMPARE(map->annotations().size(), 1);
    platform::AnnotationView *view = map->viewForAnnotation(pin);
    QVERIFY(view && view->draggable && view->annotation() == pin);

    QSignalSpy drag(map.get(), &MapView::annotationViewDidChangeDragState);
    QSignalSpy region(map.get(), &MapView::regionDidChangeAnimated);
    // Lets the region event of the setup arrive and then drops it, so the count at the end covers
    // the drag alone.
    QTest::qWait(50);
    region.clear();
    const QPointF tip = map->pointForCoordinate(pin->coordinate);
    const QPoint grab = (tip - QPointF(0, 24)).toPoint(); // the pin's head
    const QPoint delta(60, 40);
    QTest::mousePress(map.get(), Qt::LeftButton, Qt::NoModifier, grab);
    // Five pixels are still a click. The next move, 30 across and 20 down from the press, counts
    // as a drag and reports Starting.
    QTest::mouseMove(map.get(), grab + QPoint(5, 0));
    QCOMPARE(drag.count(), 0); // not yet a drag
    QTest::mouseMove(map.get(), grab + delta / 2);
    QCOMPARE(drag.count(), 1);
    QCOMPARE(drag[0].at(1).value<platform::AnnotationView *>(), view);
    QCOMPARE(drag[0].at(2).toInt(), int(platform::DragState::Starting));
    QCOMPARE(drag[0].at(3).toInt(), int(platform::DragState::None));
    QTest::mouseMove(map.get(), grab + delta);
    QTest::mouseRelease(map.get(), Qt::LeftButton, Qt::NoModifier, grab + delta);
    // The further move reported nothing by itself; the second signal is the Ending one.
    QCOMPARE(drag.count(), 2);
    QCOMPARE(drag[1].at(2).toInt(), int(platform::DragState::Ending));
    // Measured from the tip, not from the cursor: the pin keeps its distance to the point where it
    // was grabbed. A move right and down means further east and south, as checked below.
    const Coordinate expected = map->coordinateForPoint(tip + QPointF(delta));
    QVERIFY(std::abs(pin->coordinate.latitude - expected.latitude) < 1e-9);
    QVERIFY(std::abs(pin->coordinate.longitude - expected.longitude) < 1e-9);
    QVERIFY(pin->coordinate.latitude < 47.37 && pin->coordinate.longitude > 8.54);
    QCOMPARE(map->centerCoordinate().latitude, 47.37); // the map itself did not move
    QTest::qWait(50);
    QCOMPARE(region.count(), 0);

    map->removeAnnotation(pin);
    QVERIFY(map->annotations().isEmpty());
  }

  // The three region events are counted across the whole test: one for the pan, one for the zoom
  // button, one for the wheel. A step that emits twice breaks the counts of the later ones.
  void userPanAndZoom() {
    auto map = makeMap();
    map->setRegion(CoordinateRegion{{47.37, 8.54}, {0.01, 0.02}}, false);
    show(map.get());
    QTest::qWait(50);
    QSignalSpy region(map.get(), &MapView::regionDidChangeAnimated);

    // Drag the map: it pans, the event follows the release.
    const QPoint from(100, 100);
    QTest::mousePress(map.get(), Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(map.get(), from + QPoint(20, 0));
    QTest::mouseMove(map.get(), from + QPoint(80, 0));
    QTest::mouseRelease(map.get(), Qt::LeftButton, Qt::NoModifier, from + QPoint(80, 0));
    QVERIFY(map->centerCoordinate().longitude < 8.54);
    // The release itself emits nothing; the event comes through the event loop.
    QCOMPARE(region.count(), 0);
    QTRY_COMPARE(region.count(), 1);

    // The zoom button zooms in by one level, animated.
    const double zoom = map->zoomLevel();
    QTest::mouseClick(map.get(), Qt::LeftButton, Qt::NoModifier, map->zoomInButtonRect().center());
    QTRY_COMPARE(region.count(), 2);
    QVERIFY(region.last().at(1).toBool());
    QVERIFY(std::abs(map->zoomLevel() - (zoom + 1)) < 1e-9);

    // Without zoom controls the button's place is plain map.
    map->showsZoomControls = false;
    QTest::mouseClick(map.get(), Qt::LeftButton, Qt::NoModifier, map->zoomOutButtonRect().center());
    // A zoom by button is animated, so one started by mistake would need time to show in the
    // level.
    QTest::qWait(400);
    QVERIFY(std::abs(map->zoomLevel() - (zoom + 1)) < 1e-9);

    // The wheel zooms only while zoom is enabled.
    QWheelEvent wheel(QPointF(200, 150), map->mapToGlobal(QPointF(200, 150)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // The same event is sent twice, first with zoom off. Its 120 units are one notch of an
    // ordinary wheel.
    map->zoomEnabled = false;
    QApplication::sendEvent(map.get(), &wheel);
    QVERIFY(std::abs(map->zoomLevel() - (zoom + 1)) < 1e-9);
    map->zoomEnabled = true;
    QApplication::sendEvent(map.get(), &wheel);
    // The button had left the level at zoom + 1, so the notch has to add more than 0.2, and at
    // once, without animation.
    QVERIFY(map->zoomLevel() > zoom + 1.2);
    QTRY_COMPARE(region.count(), 3);
  }

  // Type 0 draws the street map, 1 the imagery, 2 the imagery with labels over it. The server
  // counts requests by path prefix, which shows that a layer is not fetched before its type is
  // chosen, and the attribution has to name each source in use.
  void mapTypeChangesTheSource() {
    auto map = makeMap();
    map->setRegion(CoordinateRegion{{47.37, 8.54}, {0.02, 0.04}}, false);
    show(map.get());
    QCOMPARE(map->mapType(), 0);
    QTRY_VERIFY(near(centrePixel(map.get(), {0, 50}), TestTileServer::kStandard));
    QCOMPARE(map->attributionText(), QStringLiteral("© OpenStreetMap contributors"));
    QCOMPARE(server->countUnder("/satellite/"), 0);

    map->setMapType(1);
    QCOMPARE(map->mapType(), 1);
    QTRY_VERIFY(near(centrePixel(map.get(), {0, 50}), TestTileServer::kSatellite));
    QVERIFY(server->countUnder("/satellite/") > 0);
    QCOMPARE(server->countUnder("/labels/"), 0);
    QCOMPARE(map->attributionText(), QStringLiteral("Imagery © Test | © OpenStreetMap contributors"));

    map->setMapType(2);
    QTRY_VERIFY(server->countUnder("/labels/") > 0);
    QCOMPARE(map->attributionText(), QStringLiteral("Imagery © Test | Labels © Test | © OpenStreetMap contributors"));
    // With type 2 the street tiles are gone from the list; each visible tile is imagery or label.
    for (const QUrl &url : map->visibleTileUrls())
      QVERIFY(url.path().startsWith(QLatin1String("/satellite/")) || url.path().startsWith(QLatin1String("/labels/")));

    map->setMapType(7); // no such type: ignored
    QCOMPARE(map->mapType(), 2);
  }

  // A big screen shows more tiles than a small window: every one it shows
  // stays in memory, or each arriving tile would push out another shown one
  // and the view would fetch without end.
  void aLargeViewKeepsEveryTileItShows() {
    // Tells the client to store nothing, so a tile pushed out of memory would have to be requested
    // again and could not come quietly from disk.
    server->cacheControl = "no-store";
    auto map = makeMap({4000, 2400});
    // Imagery plus labels: two layers make the view need more tiles than one would.
    map->setMapType(2);
    map->setRegion(CoordinateRegion{{47.37, 8.54}, {0.5, 1.0}}, false);
    show(map.get());
    const qsizetype shown = map->visibleTileUrls().size();
    QVERIFY2(shown > 128,
             qPrintable(QStringLiteral("%1 tiles in %2 x %3").arg(shown).arg(map->width()).arg(map->height())));
    QTRY_VERIFY_WITH_TIMEOUT(server->requestCount() >= shown, 30000);
    QTest::qWait(1000);
    const int loaded = server->requestCount();
    // A repaint looks up each shown tile again; one no longer in memory would raise the count.
    map->update();
    QTest::qWait(1500);
    QCOMPARE(server->requestCount(), loaded);
    // Equal numbers mean that no tile was asked for twice since the start.
    QCOMPARE(loaded, int(shown));
  }

  void neverAnsweringServerLeavesTheMapResponsive() {
    server->neverAnswer = true;
    platform::MapSettings settings = server->settings(cache->path());
    // Far longer than the test takes, so the two hanging requests do not time out and free their
    // places midway.
    settings.transferTimeoutMs = 30000;
    MapView map(settings);
    map.resize(400, 300);
    map.setRegion(CoordinateRegion{{47.37, 8.54}, {0.02, 0.04}}, false);
    map.show();
    QVERIFY(QTest::qWaitForWindowExposed(&map));
    QTRY_COMPARE(server->requestCount(), 2);
    QSignalSpy region(&map, &MapView::regionDidChangeAnimated);
    QSignalSpy drag(&map, &MapView::annotationViewDidChangeDragState);

    // The map has to move and report it while both connections are stuck.
    map.setRegion(Coordinate{48.0, 9.0}, false);
    QTRY_COMPARE(region.count(), 1);
    auto pin = std::make_shared<platform::PointAnnotation>();
    pin->coordinate = map.centerCoordinate();
    map.addAnnotation(pin);
    const QPoint head = (map.pointForCoordinate(pin->coordinate) - QPointF(0, 24)).toPoint();
    QTest::mousePress(&map, Qt::LeftButton, Qt::NoModifier, head);
    QTest::mouseMove(&map, head + QPoint(30, 0));
    QTest::mouseRelease(&map, Qt::LeftButton, Qt::NoModifier, head + QPoint(30, 0));
    QCOMPARE(drag.count(), 2);
    // A neutral background where the tiles would be, the pin drawn over it.
    QVERIFY(near(centrePixel(&map, {-100, 80}), QColor(0xE6, 0xE4, 0xE0)));
    // Only two requests ever hang; nothing more is piled on the server.
    QTest::qWait(200);
    // The new centre needs other tiles, yet they wait their turn behind the two open requests.
    QCOMPARE(server->requestCount(), 2);
    QVERIFY(server->connectionCount() <= 2);
  }

  // A server that trickles its tiles holds a connection only until the
  // deadline; the tile then counts as failed and is fetched again later.
  void tricklingTilesEndAtTheDeadline() {
    server->trickleMs = 100;
    platform::MapSettings settings = server->settings(cache->path());
    settings.transferTimeoutMs = 700;
    settings.retryFailedMs = 1500;
    MapView map(settings);
    map.resize(400, 300);
    map.setRegion(CoordinateRegion{{47.37, 8.54}, {0.02, 0.04}}, false);
    // Started before the map is shown, so the measured time cannot come out shorter than the wait
    // for the third request.
    QElapsedTimer clock;
    clock.start();
    map.show();
    QVERIFY(QTest::qWaitForWindowExposed(&map));
    const int visible = int(map.visibleTileUrls().size());
    QVERIFY(visible > 2);
    // Two at a time, each given up at the deadline, until every tile was asked for.
    QTRY_VERIFY_WITH_TIMEOUT(server->requestCount() > 2, 10000);
    // A third request needs a free place, which comes when one of the first two is given up at 700
    // ms. The bound is 50 ms lower to allow for timer slack.
    QVERIFY2(clock.elapsed() >= 650, qPrintable(QString::number(clock.elapsed())));
    QTRY_VERIFY_WITH_TIMEOUT(server->requestCount() >= visible, 20000);
    QVERIFY(near(centrePixel(&map, {-100, 80}), QColor(0xE6, 0xE4, 0xE0)));

    // Once the pause after a failure has passed, the next paint asks again.
    server->trickleMs = 0;
    // Just over the 1500 ms pause; a paint before that would not ask again for the tiles that
    // failed last.
    QTest::qWait(1600);
    map.update();
    QTRY_VERIFY(near(centrePixel(&map, {-100, 80}), TestTileServer::kStandard));
    QVERIFY(server->requestCount() > visible);
  }

  // Tiles are decoded only when their header declares at most 1024 pixels a
  // side and the answer stays within its bound; any other is a failed tile,
  // fetched again once the pause after a failure has passed.
  void outsizedTilesFailAndGoodOnesFollow_data() {
    QTest::addColumn<int>("side");
    // The rows write qint64(0), not 0, because a value's type has to match its column exactly.
    QTest::addColumn<qint64>("padding");
    QTest::addColumn<bool>("drawn");
    QTest::newRow("1024 pixels") << 1024 << qint64(0) << true;
    QTest::newRow("1025 pixels") << 1025 << qint64(0) << false;
    QTest::newRow("8000 pixels in a small file") << 8000 << qint64(0) << false;
    // The tile's own bytes come on top of the padding, so the answer is over the bound although
    // its 256 pixels a side are fine.
    QTest::newRow("answer over the bound") << 256 << platform::TileFetcher::kMaxAnswerBytes << false;
  }

  void outsizedTilesFailAndGoodOnesFollow() {
    QFETCH(int, side);
    QFETCH(qint64, padding);
    QFETCH(bool, drawn);
    server->tileSide = side;
    server->padding = padding;
    platform::MapSettings settings = server->settings(cache->path());
    settings.retryFailedMs = 1500;
    MapView map(settings);
    map.resize(400, 300);
    map.setRegion(CoordinateRegion{{47.37, 8.54}, {0.02, 0.04}}, false);
    map.show();
    QVERIFY(QTest::qWaitForWindowExposed(&map));
    const int visible = int(map.visibleTileUrls().size());
    // Holds for good and bad tiles alike, since a refused tile was requested too. What sets them
    // apart is the pixel colour below.
    QTRY_VERIFY(server->requestCount() >= visible);
    settle();
    if (drawn) {
      QTRY_VERIFY(near(centrePixel(&map, {-100, 80}), TestTileServer::kStandard));
      return;
    }
    map.update();
    QTest::qWait(100);
    // A refused tile leaves the background showing.
    QVERIFY(near(centrePixel(&map, {-100, 80}), QColor(0xE6, 0xE4, 0xE0)));

    // Good tiles are drawn once asked for again, not the refused ones from the disk cache.
    const int before = server->requestCount();
    server->tileSide = 256;
    server->padding = 0;
    QTest::qWait(1600);
    map.update();
    QTRY_VERIFY(near(centrePixel(&map, {-100, 80}), TestTileServer::kStandard));
    QTRY_VERIFY(server->requestCount() >= before + visible);
  }

  // World coordinates run from 0 to 1, x eastwards and y southwards, so the north-west corner is
  // (0, 0). Zoom 8 has 256 tiles a side: column 134 gives x = 134 / 256 = 0.5234375, and 0.5234375
  // * 360 - 180 = 8.4375 degrees.
  void projection_data() {
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::newRow("origin") << 0.0 << 0.0 << 0.5 << 0.5;
    QTest::newRow("north-west corner") << platform::mercator::kMaxLatitude << -180.0 << 0.0 << 0.0;
    QTest::newRow("south-east corner") << -platform::mercator::kMaxLatitude << 180.0 << 1.0 << 1.0;
    // The north-west corner of tile 8/134/91, as the tile scheme defines it.
    QTest::newRow("tile corner") << 46.07323062540836 << 8.4375 << 134.0 / 256 << 91.0 / 256;
  }

  void projection() {
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(double, x);
    QFETCH(double, y);
    const QPointF w = platform::mercator::toWorld({latitude, longitude});
    QVERIFY(std::abs(w.x() - x) < 1e-9 && std::abs(w.y() - y) < 1e-9);
    // The way back is checked with the same rows, so the two functions have to be inverses out to
    // the edges of the projection.
    const Coordinate back = platform::mercator::fromWorld(w);
    QVERIFY(std::abs(back.latitude - latitude) < 1e-9 && std::abs(back.longitude - longitude) < 1e-9);
  }

  // The scale's label and marks keep a light edge all round, so they read on
  // dark imagery as well as on light streets.
  void scaleReadsOnDarkImagery() {
    // Grabs the same view with and without the scale, takes the dark pixels that differ as the
    // scale's ink, and requires that no imagery touches them.
    auto map = makeMap();
    map->setMapType(1);
    map->setRegion(CoordinateRegion{{47.37, 8.54}, {0.02, 0.04}}, false);
    show(map.get());
    const QPoint belowTheScale(2, map->height() - 2);
    QTRY_VERIFY(near(map->grab().toImage().pixelColor(belowTheScale), TestTileServer::kSatellite));
    // Both grabs need the same tiles beneath, or a tile arriving in between would count as part of
    // the scale.
    settle();
    const QImage with = map->grab().toImage().convertToFormat(QImage::Format_RGB32);
    map->showsScale = false;
    const QImage without = map->grab().toImage().convertToFormat(QImage::Format_RGB32);

    // The scale's dark pixels; the bar is the row with most of them, the
    // label stands above the marks at its ends.
    QList<QPoint> dark;
    QHash<int, int> perRow;
    // The outermost pixels are skipped so that the neighbours looked up below stay inside the
    // image.
    for (int y = 1; y < with.height() - 1; ++y)
      for (int x = 1; x < with.width() - 1; ++x)
        if (with.pixel(x, y) != without.pixel(x, y) && with.pixelColor(x, y).lightness() < 80) {
          dark.append({x, y});
          ++perRow[y];
        }
    // No row chosen yet; the first one found replaces it.
    int bar = -1;
    for (auto it = perRow.cbegin(); it != perRow.cend(); ++it)
      if (bar < 0 || it.value() > perRow.value(bar))
        bar = it.key();
    // Keeps out the bar and the marks at its ends: with the bar in row 290, rows up to 282 count
    // as label. At least ten such pixels are required, or a missing label would pass unnoticed.
    const auto inLabel = std::count_if(dark.cbegin(), dark.cend(), [bar](QPoint p) { return p.y() < bar - 7; });
    QVERIFY2(inLabel >= 10, qPrintable(QString::number(inLabel)));

    // Looks at the 3 x 3 block around each dark pixel, diagonals included. One neighbour in the
    // satellite colour means a gap in the light edge.
    for (const QPoint &p : dark)
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          QVERIFY2(!near(with.pixelColor(p + QPoint(dx, dy)), TestTileServer::kSatellite),
                   qPrintable(QStringLiteral("imagery next to the scale at %1,%2 (bar at %3)")
                                  .arg(p.x() + dx)
                                  .arg(p.y() + dy)
                                  .arg(bar)));
  }

  // The expected result is the largest 1, 2 or 5 times a power of ten that does not exceed the
  // maximum: 480 gives 200 because 500 would be too long, and 0.7 gives 0.5.
  void scaleBarDistance_data() {
    QTest::addColumn<double>("maxMeters");
    QTest::addColumn<double>("meters");
    QTest::newRow("under 1") << 0.7 << 0.5;
    QTest::newRow("exact") << 200.0 << 200.0;
    QTest::newRow("between 2 and 5") << 480.0 << 200.0;
    QTest::newRow("between 5 and 10") << 9999.0 << 5000.0;
  }

  void scaleBarDistance() {
    QFETCH(double, maxMeters);
    QFETCH(double, meters);
    QCOMPARE(platform::mercator::niceDistance(maxMeters), meters);
  }
};

// Widgets need a full application object, which this macro creates before the tests run.
QTEST_MAIN(TestMapView)
#include "tst_mapview.moc"
