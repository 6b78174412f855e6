#include "places/PlaceTexts.h"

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
  if (pm.postalCode.size() > 3)
    address += pm.postalCode;
  if (address.endsWith(QLatin1String(", ")))
    address.chop(2);
  return address;
}

QString coordinateTextB(double degrees) {
  if (!std::isfinite(degrees))
    return QString::number(degrees);
  QString text = QString::number(degrees, 'f', 7);
  while (text.endsWith(QLatin1Char('0')))
    text.chop(1);
  if (text.endsWith(QLatin1Char('.')))
    text.chop(1);
  if (text == QLatin1String("-0"))
    text = QStringLiteral("0");
  return text;
}

} // namespace places
