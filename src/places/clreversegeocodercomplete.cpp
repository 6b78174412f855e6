#include "places/clreversegeocodercomplete.h"

#include "mainwindow/Window1.h"
#include "places/PlaceTexts.h"
#include "platform/ShownText.h"

#include <QLabel>

void clreversegeocodercomplete::Event_Completed(platform::Geocoder *, const QList<platform::Placemark> &placemarks,
                                                const std::optional<platform::GeocodeError> &error, const QVariant &) {
  if (error || placemarks.isEmpty())
    return;
  Window1 *window = Window1::existing();
  if (!window)
    return;
  const platform::Placemark &pm = placemarks.first();
  // A peer's answer of any length shows at once.
  window->gpscountry->setText(platform::shownText(pm.country, platform::kLabelTextBound));
  window->gpsplace->setText(platform::shownText(pm.name, platform::kLabelTextBound));
  window->gpsaddress->setText(platform::shownText(places::composeAddress(pm), platform::kLabelTextBound));
}
