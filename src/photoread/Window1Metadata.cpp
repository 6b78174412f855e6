// The metadata readers and the start run of the metadata tool.
#include "mainwindow/Window1.h"
#include "photoread/ExifToolRunner.h"
#include "photoread/MetadataTexts.h"
#include "platform/PlatformError.h"
#include "platform/image/ImageSource.h"

#include <QFileInfo>
#include <QLocale>
#include <exception>

namespace {

// Image 0's properties; every failure here is the caller's.
platform::ImageProperties propertiesOf(const QString &path) {
  const platform::ImageSource source(path);
  std::optional<platform::ImageProperties> properties = source.propertiesAtIndex(0);
  if (!properties)
    throw platform::PlatformError("The photo has no properties");
  return std::move(*properties);
}

// Each coordinate is read on its own: one that fails is empty and leaves the
// other alone.
void readCoordinates(filecoord &record, const platform::ImageProperties &properties) {
  try {
    if (properties.gps)
      record.latitude =
          metadatatexts::coordinateText(properties.gps->latitude, properties.gps->latitudeRef, QLatin1Char('S'));
  } catch (const std::exception &) {
    record.latitude.clear();
  }
  try {
    if (properties.gps)
      record.longitude =
          metadatatexts::coordinateText(properties.gps->longitude, properties.gps->longitudeRef, QLatin1Char('W'));
  } catch (const std::exception &) {
    record.longitude.clear();
  }
}

QString longForm(const QDateTime &date) {
  return metadatatexts::longDateTimeText(date.date(), date.time(), QLocale::system());
}

QString creationDateForm(const QString &path) {
  const std::optional<QDateTime> created = metadatatexts::fileCreationDate(path);
  if (!created)
    throw platform::PlatformError("The photo's creation date cannot be read");
  return longForm(created->toLocalTime());
}

} // namespace

void Window1::startengine() {
  // Warms the tool up; whether it starts is of no concern here.
  ExifToolRunner().startDetached({QStringLiteral("-ver")});
}

filecoord Window1::getgpsinfofromfile(const QString &path) {
  filecoord record;
  const platform::ImageProperties properties = propertiesOf(path);
  readCoordinates(record, properties);

  try {
    if (properties.exif && properties.exif->userComment)
      record.notes = *properties.exif->userComment;
  } catch (const std::exception &) {
    record.notes.clear();
  }

  try {
    const ExifToolRunner tool;
    if (tool.isPresent())
      // An absolute path never reads as one of the tool's options.
      record.keywords =
          tool.run(ExifToolRunner::valueArguments(QFileInfo(path).absoluteFilePath(), QStringLiteral("-keywords")));
  } catch (const std::exception &) {
    record.keywords.clear();
  }

  bool dated = false;
  try {
    if (properties.exif && properties.exif->dateTimeDigitized) {
      const QString &text = *properties.exif->dateTimeDigitized;
      if (!text.trimmed().isEmpty()) {
        record.datetaken = longForm(sqldatetodate(text));
        dated = true;
      }
    }
  } catch (const std::exception &) {
    dated = false;
  }
  if (!dated)
    record.datetaken = creationDateForm(path);
  return record;
}

filecoord Window1::getonlygpsfromfile(const QString &path) {
  filecoord record;
  readCoordinates(record, propertiesOf(path));
  return record;
}

QDateTime Window1::sqldatetodate(const QString &text) {
  const std::optional<QDateTime> date = metadatatexts::localDateTime(metadatatexts::cutDateText(text));
  if (!date)
    throw platform::PlatformError("Not a date: " + text.toStdString());
  return *date;
}
