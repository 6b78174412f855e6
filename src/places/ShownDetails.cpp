#include "places/ShownDetails.h"

#include "mainwindow/Window1.h"

#include <QLabel>
#include <QTextEdit>

namespace places {

DetailTexts shownDetails(const Window1 &w) {
  DetailTexts d;
  d.notes = w.picnote->toPlainText();
  d.date = w.DateTakenOn->text();
  d.latitude = w.gpslatitude->text();
  d.longitude = w.gpslongitude->text();
  d.place = w.gpsplace->text();
  d.address = w.gpsaddress->text();
  d.country = w.gpscountry->text();
  return d;
}

} // namespace places
