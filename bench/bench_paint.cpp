// The cost of painting one photo row, per file type: the first paint of a
// file and the median of repeated paints (each reads the file anew).
//   bench_paint [photo width, default 4032] [repeats, default 20]
#include "BenchSupport.h"
#include "app/App.h"
#include "mainwindow/FileTypes1.h"
#include "mainwindow/Window1.h"
#include "platform/widgets/ListBox.h"
#include "support/PhotoFixtures.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
// An empty QSize or a 0 asks for no embedded thumbnail. `longXmp` comes last with a default, so
// rows that don't need it can leave it out.
struct Row {
  const char *name;
  PhotoFixtures::Type type;
  const char *extension;
  QSize exifThumbnail;
  int heifThumbnail;
  bool longXmp = false; // one 2,000,000-character keyword in the XMP
};
} // namespace

int main(int argc, char *argv[]) {
  bench::Application app(argc, argv);
  const int width = app.intArgument(1, 4032);
  // At least one repeat, as the median of an empty set would be 0 and look like a measured time.
  const int repeats = std::max(1, app.intArgument(2, 20));

  QTemporaryDir dir;
  PhotoFixtures fixtures(dir.path());
  Window1 *window = Window1::instance();
  window->resize(window->size());
  const Row rows[] = {
      {"JPEG, EXIF thumbnail", PhotoFixtures::Type::Jpeg, "jpg", QSize(160, 120), 0},
      {"JPEG, no thumbnail", PhotoFixtures::Type::Jpeg, "jpg", QSize(), 0},
      {"PNG", PhotoFixtures::Type::Png, "png", QSize(), 0},
      {"PNG, 2 MB keyword", PhotoFixtures::Type::Png, "png", QSize(), 0, true},
      {"JPEG, 2 MB keyword", PhotoFixtures::Type::Jpeg, "jpg", QSize(160, 120), 0, true},
      {"TIFF", PhotoFixtures::Type::Tiff, "tif", QSize(), 0},
      {"HEIC, thumbnail", PhotoFixtures::Type::Heic, "heic", QSize(), 320},
      {"HEIC, no thumbnail", PhotoFixtures::Type::Heic, "heic", QSize(), 0},
      {"AVIF", PhotoFixtures::Type::Avif, "avif", QSize(), 0},
      {"JPEG XL", PhotoFixtures::Type::JpegXl, "jxl", QSize(), 0},
      {"DNG", PhotoFixtures::Type::Dng, "dng", QSize(), 0},
  };
  std::printf("one row painted into a 284 x 140 cell, photos %d x %d, %d repeats\n", width, width * 3 / 4, repeats);
  std::printf("%-22s %12s %14s %16s %14s\n", "type", "first (ms)", "repeat (ms)", "row picture (ms)",
              "coordinates (ms)");
  int index = 0;
  for (const Row &row : rows) {
    PhotoFixtures::Options options;
    // Integer arithmetic for a 4:3 photo: 4032 gives 3024.
    options.size = QSize(width, width * 3 / 4);
    options.exifThumbnail = row.exifThumbnail;
    options.heifThumbnail = row.heifThumbnail;
    options.exiftoolArguments = {QStringLiteral("-GPSLatitude=33.5"), QStringLiteral("-GPSLatitudeRef=S"),
                                 QStringLiteral("-GPSLongitude=151.25"), QStringLiteral("-GPSLongitudeRef=E")};
    // The "<=" form makes exiftool read the value from a file, because two million characters are
    // too long for a single command-line argument on Linux. The QFile closes at the end of this
    // block, so its content is written out before the fixture is made.
    if (row.longXmp) {
      QFile value(dir.filePath(QStringLiteral("keyword.txt")));
      if (value.open(QIODevice::WriteOnly))
        value.write(QByteArray(2000000, 'k'));
      options.exiftoolArguments << QStringLiteral("-XMP-pdf:Keywords<=") + value.fileName();
    }
    // Numbered by row, so types that share an extension get different files: photo0.jpg, then
    // photo1.jpg.
    const QString name = QStringLiteral("photo%1.%2").arg(index++).arg(QLatin1String(row.extension));
    const QString path = fixtures.make(row.type, name, options);
    if (path.isEmpty()) {
      std::printf("%-22s could not be made: %s\n", row.name, qPrintable(fixtures.lastError()));
      continue;
    }
    // Leaves this photo as the only row, which is why paintOnce can always paint row 0.
    window->PhotoList->RemoveAllRows();
    window->addPhotoRow(name, path);

    QImage cell(284, 140, QImage::Format_RGB32);
    // Filling the cell and opening the painter stay outside the timed span. The result is -1 when
    // nothing was painted, a value no real timing can take.
    auto paintOnce = [&] {
      cell.fill(Qt::white);
      QPainter painter(&cell);
      QElapsedTimer timer;
      timer.start();
      const bool painted = window->PhotoList_PaintCellText(painter, 0, 0, 0, 70);
      const double ms = timer.nsecsElapsed() / 1e6;
      return painted ? ms : -1.0;
    };
    // Taken before the separate reads below, so that they can't prepare anything for the first
    // paint.
    const double first = paintOnce();
    std::vector<double> later, picture, coordinates;
    for (int i = 0; i < repeats; ++i) {
      later.push_back(paintOnce());
      // The two reads a paint makes, on their own.
      QElapsedTimer timer;
      timer.start();
      window->loadpicturefast(path);
      picture.push_back(timer.nsecsElapsed() / 1e6);
      // Restarted so that the coordinates are timed without the picture read before them.
      timer.restart();
      window->getonlygpsfromfile(path);
      coordinates.push_back(timer.nsecsElapsed() / 1e6);
    }
    // A failed paint enters the set as -1 and sorts to the front: with 20 repeats, 11 failures
    // make both middle values -1.
    if (first < 0 || bench::median(later) < 0)
      std::printf("%-22s painted nothing\n", row.name);
    else
      std::printf("%-22s %12.2f %14.2f %16.2f %14.2f\n", row.name, first, bench::median(later), bench::median(picture),
                  bench::median(coordinates));
  }
  return 0;
}
