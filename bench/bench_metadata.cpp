// The coordinates-only read that every list paint makes, beside one run of
// the metadata tool on the same file: medians per file and their ratio.
//   bench_metadata [JPEG count, default 1000] [count of each other type, default 100]
#include "BenchSupport.h"
#include "app/App.h"
#include "mainwindow/FileTypes1.h"
#include "mainwindow/Window1.h"
#include "photoread/ExifToolRunner.h"
#include "platform/AppPaths.h"
#include "platform/image/ImageSource.h"
#include "support/PhotoFixtures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Row {
  const char *name;
  PhotoFixtures::Type type;
  const char *extension;
};

} // namespace

int main(int argc, char *argv[]) {
  bench::Application app(argc, argv);
  const int jpegCount = app.intArgument(1, 1000);
  const int otherCount = app.intArgument(2, 100);

  QTemporaryDir resources;
  const QString real = QStandardPaths::findExecutable(QStringLiteral("exiftool"));
  // Builds a resources folder with the layout exiftool/exiftool, where the inner name is a link to
  // the installed tool. A failed folder or link ends the run with the same message as a missing
  // tool.
  if (real.isEmpty() || !QDir().mkpath(resources.filePath(QStringLiteral("exiftool"))) ||
      !QFile::link(real, resources.filePath(QStringLiteral("exiftool/exiftool")))) {
    std::fprintf(stderr, "exiftool is not installed\n");
    return 1;
  }
  // Set before the window and the first tool run, so that both work with the linked tool.
  platform::AppPaths::setResourcesFolderOverride(resources.path());
  Window1 *window = Window1::instance();

  const Row rows[] = {{"JPEG", PhotoFixtures::Type::Jpeg, "jpg"},  {"PNG", PhotoFixtures::Type::Png, "png"},
                      {"TIFF", PhotoFixtures::Type::Tiff, "tif"},  {"HEIC", PhotoFixtures::Type::Heic, "heic"},
                      {"AVIF", PhotoFixtures::Type::Avif, "avif"}, {"JPEG XL", PhotoFixtures::Type::JpegXl, "jxl"},
                      {"DNG", PhotoFixtures::Type::Dng, "dng"}};

  std::printf("%-8s %6s %18s %18s %8s\n", "type", "files", "read (ms median)", "exiftool (ms med)", "ratio");
  for (const Row &row : rows) {
    QTemporaryDir folder;
    PhotoFixtures fixtures(folder.path());
    PhotoFixtures::Options options;
    options.size = QSize(1600, 1200);
    options.exiftoolArguments = {QStringLiteral("-GPSLatitude=33.5"), QStringLiteral("-GPSLatitudeRef=S"),
                                 QStringLiteral("-GPSLongitude=151.25"), QStringLiteral("-GPSLongitudeRef=E"),
                                 QStringLiteral("-EXIF:CreateDate=2019:03:05 15:04:05")};
    // IPTC where the format has it, XMP elsewhere.
    const bool iptc = row.type == PhotoFixtures::Type::Jpeg || row.type == PhotoFixtures::Type::Png ||
                      row.type == PhotoFixtures::Type::Tiff || row.type == PhotoFixtures::Type::Dng;
    // Either tag answers to the plain name Keywords, so the -keywords query further down works for
    // each type without knowing which group holds the value.
    options.exiftoolArguments << (iptc ? QStringLiteral("-IPTC:Keywords=bench")
                                       : QStringLiteral("-XMP-pdf:Keywords=bench"));
    const QString first = fixtures.make(row.type, QStringLiteral("p0.") + QLatin1String(row.extension), options);
    if (first.isEmpty()) {
      std::printf("%-8s fixture failed: %s\n", row.name, qPrintable(fixtures.lastError()));
      continue;
    }
    // The object is built only to see whether its constructor throws. A type that the image source
    // cannot open is reported and left out, instead of filling the medians with failed reads.
    try {
      platform::ImageSource probe(first);
    } catch (const platform::PlatformError &) {
      std::printf("%-8s not opened by the image source\n", row.name);
      continue;
    }
    // Copies of one photo: each read opens a file of its own.
    const int count = row.type == PhotoFixtures::Type::Jpeg ? jpegCount : otherCount;
    QStringList paths{first};
    // Starts at 1 because p0 is the original: a count of 100 gives p0 to p99. A count of 0 or less
    // still measures the original.
    for (int i = 1; i < count; ++i) {
      const QString copy = folder.filePath(QStringLiteral("p%1.").arg(i) + QLatin1String(row.extension));
      QFile::copy(first, copy);
      paths << copy;
    }

    std::vector<double> reads, runs;
    int unread = 0;
    QElapsedTimer timer;
    // Both ways run on the same file in turn, so each median covers the same set of files. The
    // built-in read goes first and gains nothing from the tool having just opened that file.
    for (const QString &path : paths) {
      timer.start();
      const filecoord record = window->getonlygpsfromfile(path);
      reads.push_back(timer.nsecsElapsed() / 1e6);
      // An empty result adds 1, and so does an empty keyword value below, so one file can count
      // twice and 1000 files can give up to 2000 misses. The times of such reads stay in the
      // medians.
      unread += record.latitude.isEmpty();
      timer.start();
      const QString keywords = ExifToolRunner().run(ExifToolRunner::valueArguments(path, QStringLiteral("-keywords")));
      runs.push_back(timer.nsecsElapsed() / 1e6);
      unread += keywords.isEmpty();
    }
    const double read = bench::median(reads), run = bench::median(runs);
    // The ratio tells how many built-in reads fit into one tool run: 0.2 ms against 80 ms prints
    // 400x. A median of 0 prints 0x instead of dividing by it.
    std::printf("%-8s %6d %18.3f %18.3f %7.0fx\n", row.name, int(paths.size()), read, run, read > 0 ? run / read : 0.0);
    if (unread > 0)
      std::printf("%-8s %d reads gave no value\n", row.name, unread);
    // Flushed per type, so that finished lines appear during a long run even when the output goes
    // to a pipe or a file.
    std::fflush(stdout);
  }
  return 0;
}
