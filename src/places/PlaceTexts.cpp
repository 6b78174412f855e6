/*
 * Turns what the geocoder and the map deliver into the texts shown in the address and coordinate
 * fields.
 */
#include "places/PlaceTexts.h"

#include "platform/NumberText.h"

#include <cmath>

namespace places {

QString composeAddress(const platform::Placemark &pm) {
  QString address;
  auto append = [&address](const QString &text, QLatin1String separator) {
    if (!text.isEmpty())
      address += text + separator;
  };
  append(pm.subLocality, QLatin1String(", "));
  append(pm.subThoroughfare, QLatin1String(" "));
  append(pm.thoroughfare, QLatin1String(", "));
  append(pm.addressDictionary.value(QStringLiteral("City"), QString()).toString(), QLatin1String(", "));
  append(pm.administrativeArea, QLatin1String(" "));
  // A postal code counts from four characters on: "1010" is added, "101" is not.
  if (pm.postalCode.size() > 3)
    address += pm.postalCode;
  // Without area and postal code the city's separator is left over: "Main St, Springfield, "
  // becomes "Main St, Springfield".
  if (address.endsWith(QLatin1String(", ")))
    address.chop(2);
  return address;
}

QString coordinateTextB(double degrees) {
  if (!std::isfinite(degrees))
    return QString::number(degrees);
  return platform::decimalText(degrees, 7);
}

} // namespace places
