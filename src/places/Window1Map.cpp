// The map: pin, zoom, map type, re-centring.
#include "mainwindow/Window1.h"
#include "places/PlaceTexts.h"
#include "platform/SymbolIcons.h"
#include "platform/map/MapView.h"
#include "platform/widgets/SegmentedButton.h"

#include <QLabel>
#include <QPushButton>

namespace {
constexpr double kOpeningLatitudeDelta = 0.0213936;
constexpr double kOpeningLongitudeDelta = 0.0441409;
} // namespace

// Sets mapview, which the other map methods test before use, so they do nothing to the map until
// this has run.
void Window1::map_Open() {
  mapview = map->View();
  mapview->zoomEnabled = true;
  mapview->setMapType(2);
  mapview->showsPointsOfInterest = true;
  mapview->showsBuildings = true;
  mapview->showsZoomControls = true;
  mapview->ShowsCompass = true;
  mapview->showsScale = true;
  const platform::CoordinateRegion region{mapview->region().center, {kOpeningLatitudeDelta, kOpeningLongitudeDelta}};
  // Cleared before the region is set, so that the change of region made by opening places no pin.
  canaddpin = false;
  mapview->setRegion(region, true);
}

// Places the pin at the map's centre, once for each time zoomtoregion has set canaddpin. Other
// region changes return at the first test, so moving the map leaves the pin where it is.
void Window1::map_regionDidChangeAnimated(platform::MapView *mapView, bool) {
  if (!canaddpin || !mapView)
    return;
  removepins();
  auto pin = std::make_shared<platform::PointAnnotation>();
  pin->coordinate = mapView->centerCoordinate();
  mapView->addAnnotation(pin);
  canaddpin = false;
  Pins.append(pin);
  // The pin is placed either way; candoreverse decides only whether the coordinate fields and the
  // address follow it.
  if (candoreverse) {
    const platform::Coordinate centre = mapView->centerCoordinate();
    getgpsinfocoord(centre.latitude, centre.longitude);
  }
}

void Window1::map_annotationViewDidChangeDragState(platform::MapView *, platform::AnnotationView *view, int, int) {
  if (!view || !view->annotation())
    return;
  const platform::Coordinate dragged = view->annotation()->coordinate;
  gpslatitude->setText(places::coordinateTextB(dragged.latitude));
  gpslongitude->setText(places::coordinateTextB(dragged.longitude));
  // The map carries only our one pin; with none there is nothing to look up.
  if (Pins.isEmpty())
    return;
  // The lookup uses the pin's own coordinate, and getgpsinfocoord then writes both coordinate
  // fields again from it.
  const platform::Coordinate pin = Pins.last()->coordinate;
  getgpsinfocoord(pin.latitude, pin.longitude);
}

platform::AnnotationView *Window1::map_viewForAnnotation(platform::MapView *, const platform::PointAnnotationPtr &) {
  return nullptr;
}

void Window1::maptype_Pressed(int segmentIndex) {
  if (mapview)
    mapview->setMapType(segmentIndex);
}

void Window1::maptype_Opening() {
  QFont font = maptype->font();
  font.setBold(true);
  font.setPixelSize(14);
  maptype->setSegmentFont(font);
}

void Window1::centermap_Pressed() { centerthemap(); }

void Window1::centermap_Opening() {
  centermap->setIcon(platform::SymbolIcons::icon(QStringLiteral("plus.viewfinder"), 15));
  centermap->setIconSize(QSize(15, 15));
}

void Window1::zoomtoregion() {
  if (!mapview)
    return;
  const platform::Coordinate centre = mapview->region().center;
  const platform::CoordinateRegion region{centre, {latdelta, longdelta}};
  // Set before the region changes, so that map_regionDidChangeAnimated finds it even if it is
  // called from within setRegion.
  canaddpin = true;
  mapview->setRegion(region, true);
}

// The list tells which annotations to take off the map, so it is cleared only after the loop.
void Window1::removepins() {
  if (mapview) {
    for (const platform::PointAnnotationPtr &pin : std::as_const(Pins))
      mapview->removeAnnotation(pin);
  }
  Pins.clear();
}

void Window1::centerthemap() {
  if (Pins.isEmpty() || !mapview)
    return;
  // Copied by value, because the region change below can lead to removepins, which drops the pin
  // it is read from.
  const platform::Coordinate coordinate{Pins.first()->coordinate.latitude, Pins.first()->coordinate.longitude};
  // The map must be centred first: zoomtoregion takes the centre from the map's current region and
  // changes only the span. Called alone, it would zoom in on wherever the map happens to be.
  mapview->setRegion(coordinate, false);
  zoomtoregion();
}
