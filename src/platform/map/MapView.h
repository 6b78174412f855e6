#pragma once

#include "platform/map/AnnotationView.h"
#include "platform/map/MapSettings.h"
#include "platform/map/MapTypes.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <memory>

namespace platform {

// A slippy map widget: Web Mercator, 256-pixel tiles fetched asynchronously
// (never blocking), continuous zoom, drag to pan, wheel and buttons to zoom,
// a north indicator, a scale bar, the sources' attribution and pins that can
// be dragged. Every region change, programmatic or by the user, is reported
// by regionDidChangeAnimated from the event loop, after the call that made it.
class MapView : public QWidget {
  Q_OBJECT
public:
  explicit MapView(QWidget *parent = nullptr);
  // Tests hand over their own tile sources and cache folder.
  explicit MapView(const MapSettings &settings, QWidget *parent = nullptr);
  ~MapView() override;

  // The map control is its own view.
  MapView *View() { return this; }

  // The centre is the one last set, also nearer a pole than the projection
  // can draw (about 85.05°); the map then shows the projection's edge.
  CoordinateRegion region() const;
  Coordinate centerCoordinate() const;
  // The whole span fits in the view; the other axis shows more.
  void setRegion(const CoordinateRegion &region, bool animated);
  // Centres on the coordinate and keeps the zoom.
  void setRegion(const Coordinate &center, bool animated);
  double zoomLevel() const;

  int mapType() const;
  void setMapType(int type); // 0 standard, 1 satellite, 2 hybrid

  // Raster tiles carry points of interest and buildings baked in, so those
  // two flags cannot change what is drawn; the others are honoured.
  bool zoomEnabled = true;
  bool showsPointsOfInterest = true;
  bool showsBuildings = true;
  bool showsZoomControls = true;
  bool ShowsCompass = true;
  bool showsScale = true;

  void addAnnotation(const PointAnnotationPtr &annotation);
  void removeAnnotation(const PointAnnotationPtr &annotation);
  QList<PointAnnotationPtr> annotations() const;
  AnnotationView *viewForAnnotation(const PointAnnotationPtr &annotation) const;

  // viewForAnnotation: the handler returns a view of its own or nullptr for
  // the default pin.
  void setViewForAnnotationHandler(std::function<AnnotationView *(MapView *, const PointAnnotationPtr &)> handler);

  // Screen geometry, for the window and its tests.
  QPointF pointForCoordinate(const Coordinate &coordinate) const;
  Coordinate coordinateForPoint(const QPointF &point) const;
  QRect zoomInButtonRect() const;
  QRect zoomOutButtonRect() const;
  QString attributionText() const;
  QList<QUrl> visibleTileUrls() const;

  QSize sizeHint() const override { return {400, 300}; }

Q_SIGNALS:
  // Raised by the window that lays the map out, when it opens.
  void Open();
  void regionDidChangeAnimated(platform::MapView *mapView, bool animated);
  void annotationViewDidChangeDragState(platform::MapView *mapView, platform::AnnotationView *view, int newState,
                                        int oldState);

protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;
  void wheelEvent(QWheelEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;

private:
  struct Private;
  std::unique_ptr<Private> d;
};

} // namespace platform
