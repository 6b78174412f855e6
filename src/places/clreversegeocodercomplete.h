#pragma once

#include "platform/geocoding/Geocoder.h"

// The main window's reverse-geocoding completion handler: writes place,
// address and country from the first placemark.
class clreversegeocodercomplete : public platform::GeocodeCompletionHandler {
public:
  void Event_Completed(platform::Geocoder *geocoder, const QList<platform::Placemark> &placemarks,
                       const std::optional<platform::GeocodeError> &error, const QVariant &tag) override;
};
