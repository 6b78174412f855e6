#pragma once

#include "platform/geocoding/Geocoder.h"

#include <QString>

namespace places {

// The address line of a reverse-geocoding placemark: sub-locality, house
// number, street, city, administrative area and postal code, each only when
// not empty and used exactly as delivered (a text of blanks counts).
QString composeAddress(const platform::Placemark &placemark);

// Coordinate text form B, written from map coordinates: plain decimal
// degrees, at most seven decimals (about a centimetre), trailing zeros
// dropped, never an exponent, a minus sign for negative values.
QString coordinateTextB(double degrees);

} // namespace places
