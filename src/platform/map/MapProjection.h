#pragma once

#include "platform/map/MapTypes.h"

#include <QPointF>
#include <QSizeF>

namespace platform::mercator {

// Web Mercator with 256-pixel tiles. World coordinates run from 0 to 1 on
// both axes (x eastwards from 180° W, y southwards from about 85.05° N);
// at zoom z the world is 256 * 2^z pixels wide.
inline constexpr double kTileSize = 256.0;
inline constexpr double kMaxLatitude = 85.0511287798066;
inline constexpr double kMinZoom = 0.0;
inline constexpr double kMaxZoom = 20.0;

QPointF toWorld(const Coordinate &coordinate);
Coordinate fromWorld(const QPointF &world);
double worldSize(double zoom);

// The zoom at which the span, centred on the centre, fits the viewport.
double zoomToFit(const CoordinateRegion &region, const QSizeF &viewport);

// The region that a viewport of the given size shows at a centre and zoom.
CoordinateRegion regionOf(const Coordinate &center, double zoom, const QSizeF &viewport);

// Ground metres per screen pixel at a latitude and zoom.
double metersPerPixel(double latitude, double zoom);

// The scale bar's length: the largest 1, 2 or 5 times a power of ten metres
// that fits into maxMeters.
double niceDistance(double maxMeters);

double clampLatitude(double latitude);
double wrapLongitude(double longitude);

} // namespace platform::mercator
