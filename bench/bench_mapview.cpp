// Frame times of the map while it pans and zooms over tiles already in
// memory (hybrid: two layers), and the cost of the projection.
#include "platform/map/MapProjection.h"
#include "platform/map/MapView.h"
#include "support/TestTileServer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

int main(int argc, char *argv[]) {
  // Qt reads the platform name while the application object is built, so this has to come first.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  TestTileServer server;
  if (!server.listen())
    return 1;
  QTemporaryDir cache;
  platform::MapView map(server.settings(cache.path()));
  map.resize(471, 250);
  map.setMapType(2);
  map.setRegion(platform::CoordinateRegion{{47.3769, 8.5417}, {0.0013371, 0.0027588}}, false);
  map.show();
  if (!QTest::qWaitForWindowExposed(&map))
    return 1;
  const int visible = static_cast<int>(map.visibleTileUrls().size());
  QElapsedTimer waiting;
  waiting.start();
  // Waits until the server has had a request for each visible tile, or 20 seconds. A request
  // counted is not yet a tile drawn, so the pause after the loop leaves time for the last replies.
  while (server.requestCount() < visible && waiting.elapsed() < 20000)
    QTest::qWait(20);
  QTest::qWait(300);

  QImage frame(map.size(), QImage::Format_ARGB32_Premultiplied);
  constexpr int kFrames = 300;
  QElapsedTimer timer;
  timer.start();
  for (int i = 0; i < kFrames; ++i)
    map.render(&frame);
  const double still = timer.nsecsElapsed() / 1e6 / kFrames;

  // Small pans within the tiles in memory, as a drag makes them.
  const platform::Coordinate centre = map.centerCoordinate();
  timer.restart();
  for (int i = 0; i < kFrames; ++i) {
    // The centre moves north in steps up to 0.00019 degrees, about a seventh of the region's
    // height, and then jumps back, which keeps the view near the loaded tiles.
    map.setRegion(platform::Coordinate{centre.latitude + 0.00001 * (i % 20), centre.longitude}, false);
    map.render(&frame);
  }
  const double panning = timer.nsecsElapsed() / 1e6 / kFrames;

  constexpr int kPoints = 1000000;
  // Summing and printing the results keeps the compiler from dropping the loop. Latitudes run from
  // -80 to just under 80 and cancel in pairs, so an exact round trip leaves about -80.
  double sink = 0;
  timer.restart();
  for (int i = 0; i < kPoints; ++i) {
    const QPointF w = platform::mercator::toWorld({-80 + 160.0 * i / kPoints, -180 + 360.0 * i / kPoints});
    sink += platform::mercator::fromWorld(w).latitude;
  }
  const double projection = timer.nsecsElapsed() / double(kPoints);

  std::printf("map 471x250 hybrid, %d visible tiles\n", visible);
  std::printf("  still frame:      %.3f ms\n", still);
  std::printf("  panning frame:    %.3f ms\n", panning);
  std::printf("  projection round trip: %.1f ns (checksum %.3f)\n", projection, sink);
  return 0;
}
