#pragma once

#include "platform/map/MapTypes.h"

#include <cmath>

// The shown region holds the whole asked-for span and is no larger on at
// least one axis. Away from the equator the latitude edges are not equally
// far from the centre on screen, so the tight axis may exceed a little.
inline bool regionFitsSpan(const platform::CoordinateRegion &shown, double latDelta, double lonDelta) {
  const bool covers =
      shown.span.latitudeDelta >= latDelta * (1 - 1e-9) && shown.span.longitudeDelta >= lonDelta * (1 - 1e-9);
  const bool tight = std::abs(shown.span.latitudeDelta / latDelta - 1) < 1e-3 ||
                     std::abs(shown.span.longitudeDelta / lonDelta - 1) < 1e-6;
  return covers && tight;
}
