/*
 * Stateless Mercator arithmetic between coordinates, the 0-to-1 world square and pixels. toWorld
 * and fromWorld are inverses within the latitude limit, and worldSize turns world units into
 * pixels at a zoom. zoomToFit and regionOf build on them to go from a region to a zoom and back.
 */
#include "platform/map/MapProjection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::mercator {

namespace {
constexpr double kEarthCircumference = 40075016.686;
constexpr double kPi = std::numbers::pi;
} // namespace

double clampLatitude(double latitude) { return std::clamp(latitude, -kMaxLatitude, kMaxLatitude); }

double wrapLongitude(double longitude) {
  if (longitude >= -180.0 && longitude <= 180.0)
    return longitude;
  double wrapped = std::fmod(longitude + 180.0, 360.0);
  // fmod keeps the sign of its argument: -190 gives -10, then 350, and finally 170.
  if (wrapped < 0)
    wrapped += 360.0;
  return wrapped - 180.0;
}

QPointF toWorld(const Coordinate &coordinate) {
  const double lat = clampLatitude(coordinate.latitude) * kPi / 180.0;
  const double x = (coordinate.longitude + 180.0) / 360.0;
  // The equator maps to 0.5 and the limits to about 0 and 1. Without the clamp, the poles would
  // give infinity.
  const double y = (1.0 - std::log(std::tan(lat) + 1.0 / std::cos(lat)) / kPi) / 2.0;
  return {x, y};
}

Coordinate fromWorld(const QPointF &world) {
  const double n = kPi - 2.0 * kPi * world.y();
  Coordinate c;
  c.latitude = clampLatitude(180.0 / kPi * std::atan(std::sinh(n)));
  // Longitude is not wrapped: x = 1.25 gives 270. Callers that need the usual range apply
  // wrapLongitude.
  c.longitude = world.x() * 360.0 - 180.0;
  return c;
}

double worldSize(double zoom) { return kTileSize * std::exp2(zoom); }

double zoomToFit(const CoordinateRegion &region, const QSizeF &viewport) {
  const double width = std::max(1.0, viewport.width());
  const double height = std::max(1.0, viewport.height());
  double zoom = kMaxZoom;
  const double lonDelta = std::min(360.0, std::abs(region.span.longitudeDelta));
  // A width of 1024 pixels and a span of 90 degrees give log2(1024 * 360 / (256 * 90)) = 4.
  if (lonDelta > 0)
    zoom = std::min(zoom, std::log2(width * 360.0 / (kTileSize * lonDelta)));
  const double latDelta = std::abs(region.span.latitudeDelta);
  if (latDelta > 0) {
    // Both edges must be visible; on screen they are not equally far from the centre.
    const double centre = toWorld({region.center.latitude, 0}).y();
    const double north = toWorld({region.center.latitude + latDelta / 2, 0}).y();
    const double south = toWorld({region.center.latitude - latDelta / 2, 0}).y();
    // Twice the farther edge's distance, so that the nearer one fits as well.
    const double dy = 2 * std::max(centre - north, south - centre);
    if (dy > 0)
      zoom = std::min(zoom, std::log2(height / (kTileSize * dy)));
  }
  // A span of zero in both directions ends at the highest zoom.
  return std::clamp(zoom, kMinZoom, kMaxZoom);
}

CoordinateRegion regionOf(const Coordinate &center, double zoom, const QSizeF &viewport) {
  const double size = worldSize(zoom);
  const QPointF c = toWorld(center);
  const double halfW = viewport.width() / 2 / size;
  const double halfH = viewport.height() / 2 / size;
  const Coordinate north = fromWorld({c.x(), c.y() - halfH});
  const Coordinate south = fromWorld({c.x(), c.y() + halfH});
  CoordinateRegion r;
  r.center = center;
  r.span.latitudeDelta = north.latitude - south.latitude;
  r.span.longitudeDelta = std::min(360.0, 2 * halfW * 360.0);
  return r;
}

double metersPerPixel(double latitude, double zoom) {
  return kEarthCircumference * std::cos(clampLatitude(latitude) * kPi / 180.0) / worldSize(zoom);
}

double niceDistance(double maxMeters) {
  // Written as a negation so that NaN is caught too.
  if (!(maxMeters > 0))
    return 0;
  const double power = std::pow(10.0, std::floor(std::log10(maxMeters)));
  // For 730 the power is 100 and 500 fits; for 180 both 500 and 200 are too long, leaving 100.
  for (double step : {5.0, 2.0, 1.0}) {
    if (step * power <= maxMeters)
      return step * power;
  }
  // Reached when rounding in log10 or pow puts the power slightly above maxMeters.
  return power;
}

} // namespace platform::mercator
