#pragma once

#include <QString>

// The metadata record of one photo: seven texts, all empty when made.
class filecoord {
public:
  QString latitude;
  QString longitude;
  QString notes;
  QString datetaken;
  QString keywords;
  QString artist;
  QString copyright;
};
