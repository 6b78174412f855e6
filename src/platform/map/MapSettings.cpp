/*
 * Supplies map settings from the constants in the build settings, unless an override has been
 * stored for the whole process. Settings are returned by value, so changing or resetting the
 * override does not alter copies already handed out.
 */
#include "platform/map/MapSettings.h"

#include "BuildSettings.h"

#include <QStandardPaths>
#include <optional>

namespace platform {

namespace {
// A local static is built on first use, so it does not depend on the order in which globals are
// initialised.
std::optional<MapSettings> &overrideSettings() {
  static std::optional<MapSettings> value;
  return value;
}
} // namespace

MapSettings MapSettings::fromBuildSettings() {
  MapSettings s;
  s.standard = {QString::fromUtf8(buildsettings::tilesStandard),
                QString::fromUtf8(buildsettings::tilesStandardAttribution)};
  s.satellite = {QString::fromUtf8(buildsettings::tilesSatellite),
                 QString::fromUtf8(buildsettings::tilesSatelliteAttribution)};
  s.labels = {QString::fromUtf8(buildsettings::tilesLabels), QString::fromUtf8(buildsettings::tilesLabelsAttribution)};
  s.dataAttribution = QString::fromUtf8(buildsettings::geocoderAttribution);
  s.cacheFolder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/tiles");
  return s;
}

// Without an override the settings are built afresh on each call.
MapSettings MapSettings::defaults() { return overrideSettings() ? *overrideSettings() : fromBuildSettings(); }

void MapSettings::setDefaults(const MapSettings &settings) { overrideSettings() = settings; }

void MapSettings::resetDefaults() { overrideSettings().reset(); }

} // namespace platform
