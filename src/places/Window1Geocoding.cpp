// Reverse geocoding of a map position.
#include "mainwindow/Window1.h"
#include "places/PlaceTexts.h"
#include "places/clreversegeocodercomplete.h"
#include "platform/geocoding/Geocoder.h"

#include <QLabel>

void Window1::getgpsinfocoord(double latitude, double longitude) {
  gpslongitude->setText(places::coordinateTextB(longitude));
  gpslatitude->setText(places::coordinateTextB(latitude));
  // Before the window has opened there is no geocoder to ask.
  if (!getcoord || !creversegeo)
    return;
  getcoord->reverseGeocodeLocation(platform::Location{latitude, longitude}, creversegeo.get(),
                                   QVariant(geocodinground));
}
