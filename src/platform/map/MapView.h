#pragma once

#include "platform/map/AnnotationView.h"
#include "platform/map/MapTypes.h"

#include <QList>
#include <QWidget>
#include <functional>

namespace platform {



// A slippy map widget: Web Mercator, 256-pixel tiles, pins.
class MapView : public QWidget {
  Q_OBJECT
public:
  explicit MapView(QWidget *parent = nullptr);
  ~MapView() override;

  // The map control is its own view.
  MapView *View() { return this; }

  CoordinateRegion region() const;
  Coordinate centerCoordinate() const;
  void setRegion(const CoordinateRegion &region, bool animated);
  void setRegion(const Coordinate &center, bool animated);

  int mapType() const;
  void setMapType(int type); // 0 standard, 1 satellite, 2 hybrid

  bool zoomEnabled = true;
  bool showsPointsOfInterest = true;
  bool showsBuildings = true;
  bool showsZoomControls = true;
  bool ShowsCompass = true;
  bool showsScale = true;

  void addAnnotation(const PointAnnotationPtr &annotation);
  void removeAnnotation(const PointAnnotationPtr &annotation);
  QList<PointAnnotationPtr> annotations() const;

  // viewForAnnotation: the handler returns a view of its own or nullptr for
  // the default pin.
  void setViewForAnnotationHandler(std::function<AnnotationView *(MapView *, const PointAnnotationPtr &)> handler);

Q_SIGNALS:
  void Open();
  void regionDidChangeAnimated(platform::MapView *mapView, bool animated);
  void annotationViewDidChangeDragState(platform::MapView *mapView, platform::AnnotationView *view, int newState,
                                        int oldState);

private:
  struct Private;
  std::unique_ptr<Private> d;
};

} // namespace platform
