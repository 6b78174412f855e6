#include "platform/map/MapView.h"

namespace platform {

struct MapView::Private {
  CoordinateRegion region{{0, 0}, {1, 1}};
  int mapType = 0;
  QList<PointAnnotationPtr> annotations;
  std::function<AnnotationView *(MapView *, const PointAnnotationPtr &)> viewFor;
};

MapView::MapView(QWidget *parent) : QWidget(parent), d(std::make_unique<Private>()) {}

MapView::~MapView() = default;

CoordinateRegion MapView::region() const { return d->region; }

Coordinate MapView::centerCoordinate() const { return d->region.center; }

void MapView::setRegion(const CoordinateRegion &region, bool) { d->region = region; }

void MapView::setRegion(const Coordinate &center, bool) { d->region.center = center; }

int MapView::mapType() const { return d->mapType; }

void MapView::setMapType(int type) { d->mapType = type; }

void MapView::addAnnotation(const PointAnnotationPtr &annotation) { d->annotations.append(annotation); }

void MapView::removeAnnotation(const PointAnnotationPtr &annotation) { d->annotations.removeAll(annotation); }

QList<PointAnnotationPtr> MapView::annotations() const { return d->annotations; }

void MapView::setViewForAnnotationHandler(
    std::function<AnnotationView *(MapView *, const PointAnnotationPtr &)> handler) {
  d->viewFor = std::move(handler);
}

} // namespace platform
