/*
 * The test shows a map window on the screen and judges it by its pixels. It waits until the server
 * has counted one request per visible tile, grabs the window and saves the picture. It then looks
 * in that picture for the pin's colour and for the satellite colour.
 */
#include "platform/map/MapView.h"
#include "support/TestPaths.h"
#include "support/TestTileServer.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

// Runs on a real X server (xvfb-run): the map in hybrid mode with a pin,
// fed by the test's tile server, grabbed from the screen.
class TestMapScreenshot : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void mapWithPin() {
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    TestTileServer server;
    server.drawGrid = true;
    QVERIFY(server.listen());
    QTemporaryDir cache;
    platform::MapView map(server.settings(cache.path()));
    map.setWindowTitle(QStringLiteral("Map"));
    map.resize(640, 400);
    map.setMapType(2);
    map.setRegion(platform::CoordinateRegion{{47.3769, 8.5417}, {0.0013371, 0.0027588}}, false);
    auto pin = std::make_shared<platform::PointAnnotation>();
    pin->coordinate = {47.3769, 8.5417};
    map.addAnnotation(pin);
    map.show();
    QVERIFY(QTest::qWaitForWindowExposed(&map));
    const int visible = int(map.visibleTileUrls().size());
    QTRY_COMPARE_WITH_TIMEOUT(server.requestCount(), visible, 20000);
    // A counted request is not yet a painted tile; the pause leaves time for the last replies to
    // arrive and be drawn.
    QTest::qWait(500);

    const QImage shot = map.screen()->grabWindow(map.winId()).toImage();
    QVERIFY(!shot.isNull());
    const QString file = TestPaths::artifactsDir() + QStringLiteral("/map-with-pin.png");
    // Saved before the colour checks, so a failed check still leaves the picture to look at.
    QVERIFY(shot.save(file));
    qInfo("screenshot: %s", qPrintable(file));

    const qreal ratio = shot.devicePixelRatio();
    // The pin's tip marks the coordinate and its head lies 24 logical pixels higher. The grab is
    // in device pixels, hence the factor: at ratio 2 the head is 48 image pixels above the tip.
    const QPointF head = (map.pointForCoordinate(pin->coordinate) - QPointF(0, 24)) * ratio;
    const QColor pinColour = shot.pixelColor(head.toPoint());
    QVERIFY2(pinColour.red() > 180 && pinColour.green() < 90, qPrintable(pinColour.name()));
    // Most of the map is the satellite layer, not the empty background.
    int satellite = 0, all = 0;
    // Sampling each seventh pixel is enough for a share: a 640 by 400 image gives 92 * 58 = 5336
    // samples, so at least 2669 must match exactly.
    for (int y = 0; y < shot.height(); y += 7)
      for (int x = 0; x < shot.width(); x += 7, ++all)
        satellite += shot.pixelColor(x, y) == TestTileServer::kSatellite ? 1 : 0;
    QVERIFY2(satellite * 2 > all, qPrintable(QStringLiteral("%1 of %2").arg(satellite).arg(all)));
  }
};

QTEST_MAIN(TestMapScreenshot)
#include "tst_mapscreenshot.moc"
