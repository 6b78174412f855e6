#pragma once

#include "platform/map/MapTypes.h"

#include <QObject>

namespace platform {

// The view that shows one annotation on the map (the default pin).
class AnnotationView : public QObject {
  Q_OBJECT
public:
  explicit AnnotationView(PointAnnotationPtr annotation, QObject *parent = nullptr)
      : QObject(parent), annotation_(std::move(annotation)) {}

  const PointAnnotationPtr &annotation() const { return annotation_; }
  bool draggable = true;

private:
  PointAnnotationPtr annotation_;
};

} // namespace platform
