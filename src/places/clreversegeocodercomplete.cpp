#include "places/clreversegeocodercomplete.h"

void clreversegeocodercomplete::Event_Completed(platform::Geocoder *, const QList<platform::Placemark> &,
                                                const std::optional<platform::GeocodeError> &, const QVariant &) {}
