#pragma once

#include <QString>

namespace places {

// The texts the detail panel shows at one moment, as the fields hold them.
struct DetailTexts {
  QString notes;
  QString date;
  QString latitude;
  QString longitude;
  QString place;
  QString address;
  QString country;
};

// A field counts as filled when it holds more than white space.
inline bool isFilled(const QString &text) { return !text.trimmed().isEmpty(); }

// Both coordinate fields filled: the photo has a position to link to.
inline bool hasPosition(const DetailTexts &d) { return isFilled(d.latitude) && isFilled(d.longitude); }

} // namespace places
