/*
 * Works out a photo row's picture rectangle and text from plain values, without touching the list.
 */
#include "mainwindow/RowRules.h"

#include <cmath>

namespace rowrules {

QRectF pictureRect(QSize picturePixels) {
  const double w = picturePixels.width();
  const double h = picturePixels.height();
  // A picture 100 pixels high gives (80 - 50) * 0.5 + 6 = 21.
  const double top = std::trunc((80.0 - std::trunc(h * 0.5)) * 0.5 + 6.0);
  return {6.0, top, w * 0.5, h * 0.5};
}

QString rowText(const QString &name, const QString &latitude, const QString &longitude) {
  QString text = name.trimmed();
  if (!latitude.isEmpty() && !longitude.isEmpty())
    text += QStringLiteral("\nLatitude: ") + latitude + QStringLiteral("\nLongitude : ") + longitude;
  return text;
}

} // namespace rowrules
