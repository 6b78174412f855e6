#pragma once

#include <QString>
#include <QtGlobal>

namespace platform {

// Where a map layer's tiles come from: a URL with {z}, {x} and {y}, and the
// attribution its provider asks to be shown.
struct TileSource {
  QString urlTemplate;
  QString attribution;
};

// The tile sources and the disk cache of the maps. Maps take the defaults
// when they are made; tests set defaults of their own first.
struct MapSettings {
  TileSource standard;
  TileSource satellite;
  TileSource labels;       // drawn over the satellite tiles in hybrid mode
  QString dataAttribution; // of the geocoding data, shown on every map
  QString cacheFolder;
  qint64 cacheBytes = 100 * 1024 * 1024;
  // Tiles stay fresh for the longer of this and the server's own lifetime;
  // after that they are revalidated.
  qint64 minimumFreshSeconds = 7 * 24 * 3600;
  // Each tile request ends after this long in all, however its bytes come.
  int transferTimeoutMs = 20000;
  // A tile that failed is asked for again once this long has passed.
  qint64 retryFailedMs = 30000;

  static MapSettings fromBuildSettings();
  static MapSettings defaults();
  static void setDefaults(const MapSettings &settings);
  static void resetDefaults();
};

} // namespace platform
