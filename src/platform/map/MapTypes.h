#pragma once

#include <memory>

namespace platform {

struct Coordinate {
  double latitude = 0.0;
  double longitude = 0.0;
};

struct CoordinateSpan {
  double latitudeDelta = 0.0;
  double longitudeDelta = 0.0;
};

struct CoordinateRegion {
  Coordinate center;
  CoordinateSpan span;
};

// A pin: a plain point annotation with only a coordinate.
class PointAnnotation {
public:
  Coordinate coordinate;
};

using PointAnnotationPtr = std::shared_ptr<PointAnnotation>;

// Drag states, numbered as the platform map numbers them.
enum class DragState { None = 0, Starting = 1, Dragging = 2, Canceling = 3, Ending = 4 };

} // namespace platform
