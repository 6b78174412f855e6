// The map: pin, zoom, map type, re-centring.
#include "mainwindow/Window1.h"

void Window1::map_Open() {}

void Window1::map_regionDidChangeAnimated(platform::MapView *, bool) {}

void Window1::map_annotationViewDidChangeDragState(platform::MapView *, platform::AnnotationView *, int, int) {}

platform::AnnotationView *Window1::map_viewForAnnotation(platform::MapView *, const platform::PointAnnotationPtr &) {
  return nullptr;
}

void Window1::maptype_Pressed(int) {}

void Window1::maptype_Opening() {}

void Window1::centermap_Pressed() {}

void Window1::centermap_Opening() {}

void Window1::zoomtoregion() {}

void Window1::removepins() {}

void Window1::centerthemap() {}
