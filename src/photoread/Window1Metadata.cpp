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

// A field read on its own: one whose step fails is empty and leaves the
// others alone.
template <typename Read> void readField(QString &field, Read &&read) {
  // Only exceptions derived from std::exception are absorbed; anything else still ends the whole
  // read.
  try {
    field = read();
  } catch (const std::exception &) {
    field.clear();
  }
}

void readCoordinates(filecoord &record, const platform::ImageProperties &properties) {
  const std::optional<platform::GpsProperties> &gps = properties.gps;
  readField(record.latitude, [&] {
    return gps ? metadatatexts::coordinateText(gps->latitude, gps->latitudeRef, QLatin1Char('S')) : QString();
  });
  readField(record.longitude, [&] {
    return gps ? metadatatexts::coordinateText(gps->longitude, gps->longitudeRef, QLatin1Char('W')) : QString();
  });
}

QString longForm(const QDateTime &date) {
  return metadatatexts::longDateTimeText(date.date(), date.time(), QLocale::system());
}

// Throws instead of returning an empty text. Its caller uses it as the last resort for the date,
// outside any handler, so a file with no readable date fails the whole read.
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

// Failures come in two grades: unreadable properties throw and no record is returned, while a
// failing note, keyword or coordinate only leaves its own field empty. The selection may be null;
// then a timeout here is not passed on to later runs.
filecoord Window1::getgpsinfofromfile(const QString &path, ExifToolRunner::Selection *selection) {
  filecoord record;
  const platform::ImageProperties properties = propertiesOf(path);
  readCoordinates(record, properties);

  readField(record.notes, [&] {
    return properties.exif && properties.exif->userComment ? *properties.exif->userComment : QString();
  });
  readField(record.keywords, [&] {
    const ExifToolRunner tool(selection);
    // An absolute path never reads as one of the tool's options.
    return tool.isPresent() ? tool.run(ExifToolRunner::valueArguments(QFileInfo(path).absoluteFilePath(),
                                                                      QStringLiteral("-keywords")))
                            : QString();
  });

  bool dated = false;
  // A blank digitized date, or one that makes no real date such as "0000:00:00 00:00:00", leaves
  // dated false, and the file's creation date is used instead. The flag is set last, after the
  // text has been stored.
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

// Notes, keywords and date stay empty in this record. Unreadable properties still throw, so the
// caller needs a handler.
filecoord Window1::getonlygpsfromfile(const QString &path) {
  filecoord record;
  readCoordinates(record, propertiesOf(path));
  return record;
}

// "2023:07:14 09:05:30" is cut into 2023, 7, 14, 9, 5 and 30. Numbers that make no date, such as
// month 13, throw, which getgpsinfofromfile takes as the sign to fall back.
QDateTime Window1::sqldatetodate(const QString &text) {
  const std::optional<QDateTime> date = metadatatexts::localDateTime(metadatatexts::cutDateText(text));
  if (!date)
    throw platform::PlatformError("Not a date: " + text.toStdString());
  return *date;
}
