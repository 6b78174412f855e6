#include "places/clreversegeocodercomplete.h"

#include "mainwindow/Window1.h"
#include "places/PlaceTexts.h"

#include <QLabel>

void clreversegeocodercomplete::Event_Completed(platform::Geocoder *, const QList<platform::Placemark> &placemarks,
                                                const std::optional<platform::GeocodeError> &error, const QVariant &) {
  if (error || placemarks.isEmpty())
    return;
  Window1 *window = Window1::existing();
  if (!window)
    return;
  const platform::Placemark &pm = placemarks.first();
  window->gpscountry->setText(pm.country);
  window->gpsplace->setText(pm.name);
  window->gpsaddress->setText(places::composeAddress(pm));
}
