#include "places/clreversegeocodercomplete.h"

#include "mainwindow/Window1.h"
#include "places/PlaceTexts.h"
#include "platform/widgets/BoundedText.h"

#include <QLabel>

void clreversegeocodercomplete::Event_Completed(platform::Geocoder *, const QList<platform::Placemark> &placemarks,
                                                const std::optional<platform::GeocodeError> &error,
                                                const QVariant &tag) {
  if (error || placemarks.isEmpty())
    return;
  Window1 *window = Window1::existing();
  // An answer for a photo of a list cleared since is not shown.
  if (!window || (tag.isValid() && tag.toInt() != window->geocodinground))
    return;
  const platform::Placemark &pm = placemarks.first();
  // A peer's answer of any length shows at once.
  platform::setBoundedText(window->gpscountry, pm.country);
  platform::setBoundedText(window->gpsplace, pm.name);
  platform::setBoundedText(window->gpsaddress, places::composeAddress(pm));
}
