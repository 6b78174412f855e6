/*
 * Copies the window's seven detail fields into one plain value, so that sharing and speaking work
 * on a fixed set of texts while the fields may change.
 */
#include "places/ShownDetails.h"

#include "mainwindow/Window1.h"
#include "platform/widgets/BoundedText.h"

#include <QLabel>
#include <QTextEdit>

namespace places {

DetailTexts shownDetails(const Window1 &w) {
  DetailTexts d;
  d.notes = platform::heldText(w.picnote);
  d.date = platform::heldText(w.DateTakenOn);
  d.latitude = platform::heldText(w.gpslatitude);
  d.longitude = platform::heldText(w.gpslongitude);
  d.place = platform::heldText(w.gpsplace);
  d.address = platform::heldText(w.gpsaddress);
  d.country = platform::heldText(w.gpscountry);
  return d;
}

} // namespace places
