// Filling the detail panel.
#include "mainwindow/Window1.h"
#include "photoread/DetailRules.h"
#include "photoread/ExifToolRunner.h"
#include "photoread/MetadataTexts.h"
#include "platform/PlatformError.h"
#include "platform/map/MapView.h"
#include "platform/widgets/BoundedText.h"
#include "platform/widgets/ListBox.h"

#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QTextEdit>

// Fills the panel from the file in column 2. Exceptions are left to loadSelectedRow, which shows a
// message and removes the row, so they must not be swallowed here.
void Window1::getgpsinfo(int row) {
  const QString path = PhotoList->CellTextAt(row, 2);
  const QString nativePath = QFileInfo(path).absoluteFilePath();
  // Cleared before anything can return or throw, so that a photo without coordinates does not
  // inherit the previous photo's permission to look up a place.
  candoreverse = false;
  DateTakenOn->setText(QString());
  gpsaddress->setText(QString());
  gpscountry->setText(QString());
  gpslatitude->setText(QString());
  gpslongitude->setText(QString());
  gpsplace->setText(QString());

  // A hung tool costs one bound: after a run passes it, the rest of this
  // selection's runs are not started.
  ExifToolRunner::Selection selection;
  // This call already makes one tool run, for the keywords. If that run passes the bound, the
  // three location runs below return empty at once.
  const filecoord record = getgpsinfofromfile(path, &selection);
  const std::optional<QDateTime> created = metadatatexts::fileCreationDate(path);
  if (record.datetaken.isEmpty()) {
    if (!created)
      throw platform::PlatformError("The photo's creation date cannot be read");
    const QDateTime local = created->toLocalTime();
    platform::setBoundedText(DateTakenOn,
                             metadatatexts::longDateTimeText(local.date(), local.time(), QLocale::system()));
  } else {
    platform::setBoundedText(DateTakenOn, record.datetaken);
  }
  platform::setBoundedText(picnote, record.notes);
  platform::setBoundedText(pickeywords, record.keywords);

  platform::setBoundedText(gpslongitude, detailrules::shownCoordinate(record.longitude));
  platform::setBoundedText(gpslatitude, detailrules::shownCoordinate(record.latitude));
  // With only one coordinate present, that one stays visible, but there is no point for the map:
  // canaddpin is not set and the place is not read.
  if (record.longitude.trimmed().isEmpty() || record.latitude.trimmed().isEmpty())
    return;
  // The record's texts use '.' as the point whatever the locale, which is the form val reads;
  // "-33.5" becomes -33.5.
  const double longitude = metadatatexts::val(record.longitude);
  const double latitude = metadatatexts::val(record.latitude);
  canaddpin = true;

  // Looked up once for the three runs.
  const ExifToolRunner tool(&selection);
  QString country;
  QString place;
  QString address;
  // Without the tool all three texts stay empty, so the rule below asks for a map lookup.
  if (tool.isPresent()) {
    country = detailrules::locationText(tool.run(ExifToolRunner::valueArguments(nativePath, detailrules::kCountryTag)));
    place = detailrules::locationText(tool.run(ExifToolRunner::valueArguments(nativePath, detailrules::kLocationTag)));
    address =
        detailrules::locationText(tool.run(ExifToolRunner::valueArguments(nativePath, detailrules::kLocationTag)));
  }
  candoreverse = detailrules::needsReverseGeocoding(country, address);
  // The three texts are shown together or not at all. A country with a blank address leaves the
  // fields empty and candoreverse true, for the lookup to fill.
  if (!candoreverse) {
    platform::setBoundedText(gpscountry, country);
    platform::setBoundedText(gpsplace, place);
    platform::setBoundedText(gpsaddress, address);
  }

  // Tested only now, so photos without coordinates load even when there is no map view.
  if (!mapview)
    throw platform::PlatformError("The map view is missing");
  mapview->setRegion(platform::Coordinate{latitude, longitude}, false);
  zoomtoregion();
}
