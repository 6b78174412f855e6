// Image benchmark: for each accepted type, the median cost of the validity
// test, of the first and of a repeated row picture and of the preview, over a
// folder of 12-megapixel photos, beside vipsthumbnail -s 144 over the same
// files in one process. Prints figures; asserts nothing.
//
//   bench_image [files-per-type] [folder] [type label filter]
// The folder keeps its photos between runs (made when missing).
#include "BenchSupport.h"
#include "app/App.h"
#include "mainwindow/FileTypes1.h"
#include "mainwindow/Window1.h"
#include "platform/image/ImageLibraries.h"
#include "platform/image/PropertiesCache.h"
#include "platform/image/ThumbnailCache.h"
#include "platform/widgets/ImageViewer.h"
#include "support/PhotoFixtures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <vector>

namespace {

using Type = PhotoFixtures::Type;

// When `embedded` is set, main asks the fixture for a reduced picture inside the file: a 160 x 120
// EXIF thumbnail for JPEG only, plus 320 in `heifThumbnail` and 1024 in `dngPreview`.
struct Kind {
  const char *label;
  Type type;
  const char *extension;
  bool embedded;
};

// The order matters beyond the printout: main builds file names and picture seeds from the
// one-based position, so the first HEIC file is "3-0.heic". A kept folder is reused by name alone,
// so swapping the two JPEG rows would measure old files under the wrong label.
const Kind kKinds[] = {
    {"JPEG", Type::Jpeg, "jpg", false},      {"JPEG+EXIF thumb", Type::Jpeg, "jpg", true},
    {"HEIC", Type::Heic, "heic", false},     {"HEIC+thumb", Type::Heic, "heic", true},
    {"AVIF", Type::Avif, "avif", false},     {"PNG", Type::Png, "png", false},
    {"TIFF", Type::Tiff, "tif", false},      {"JPEG XL", Type::JpegXl, "jxl", false},
    {"DNG+preview", Type::Dng, "dng", true},
};

// Something like a photo: smooth light with grain, so that coders work.
QImage photoLike(QSize size, int seed) {
  // A 32-bit format, so that a scan line can be read and written as QRgb values below.
  QImage image(size, QImage::Format_RGB32);
  QPainter p(&image);
  QLinearGradient g(0, 0, size.width(), size.height());
  // Three hues a third of the colour circle apart, so each seed has its own palette: seed 10 gives
  // 470 % 360 = 110, then 230 and 350.
  g.setColorAt(0, QColor::fromHsv((seed * 47) % 360, 160, 230));
  g.setColorAt(0.5, QColor::fromHsv((seed * 47 + 120) % 360, 90, 150));
  g.setColorAt(1, QColor::fromHsv((seed * 47 + 240) % 360, 200, 60));
  p.fillRect(image.rect(), g);
  // Painting has to end before the pixels are changed directly through scanLine.
  p.end();
  // Seeded from the argument, so the same seed gives the same grain on every run.
  QRandomGenerator rng(quint32(seed + 1));
  for (int y = 0; y < size.height(); ++y) {
    auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
    for (int x = 0; x < size.width(); ++x) {
      // From -12 to 11. One offset serves all three channels, which varies the brightness, and the
      // clamp below keeps 250 + 11 at 255 instead of spilling into the next channel.
      const int n = int(rng.bounded(24)) - 12;
      const QRgb c = line[x];
      line[x] = qRgb(qBound(0, qRed(c) + n, 255), qBound(0, qGreen(c) + n, 255), qBound(0, qBlue(c) + n, 255));
    }
  }
  return image;
}

// Takes the upper of the two middle values for an even count (index 2 of 4), where bench::median
// averages them. The vector is passed by value, so sorting leaves the caller's order alone.
double median(std::vector<double> v) {
  if (v.empty())
    return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Elapsed time, not processor time, so waiting on the disk or on a child process counts too.
double timeMs(const std::function<void()> &f) {
  QElapsedTimer t;
  t.start();
  f();
  return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv) {
  // Must come first: it runs the early start-up and makes the application object that the window
  // needs. Qt also takes its own options out of argc and argv here, so the positions read below
  // are those that remain.
  bench::Application app(argc, argv);
  // Text that is no number converts to 0 and is raised to 1, so each type has at least one file to
  // divide by.
  const int perType = std::max(1, app.intArgument(1, 3));
  QTemporaryDir temp;
  const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : temp.path();
  QDir().mkpath(folder);
  const QString only = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
  const QSize size(4032, 3024); // 12 megapixels

  Window1 *window = Window1::instance();
  std::printf("Image benchmark: %d files of %dx%d per type in %s; preview pane %d px\n", perType, size.width(),
              size.height(), qPrintable(folder), window->imagepreview->width());
  std::printf("%-16s %10s %10s %10s %10s %10s %8s\n", "type", "valid ms", "first ms", "again ms", "preview ms",
              "vips ms", "first/vips");

  PhotoFixtures fixtures(folder);
  bool jpegThumbMet = true, heicThumbMet = true, firstMet = true, againMet = true;
  QStringList validSlow;
  int index = 0;
  for (const Kind &kind : kKinds) {
    // Counted before the filter is applied, so a type keeps its file names whether or not others
    // are skipped.
    ++index;
    if (!only.isEmpty() && !QString::fromLatin1(kind.label).contains(only, Qt::CaseInsensitive))
      continue;
    QStringList files;
    for (int i = 0; i < perType; ++i) {
      const QString name = QStringLiteral("%1-%2.%3").arg(index).arg(i).arg(QLatin1String(kind.extension));
      const QString path = QDir(folder).filePath(name);
      // An existing file is taken as it is; its size and content are not compared with what would
      // be made now.
      if (!QFileInfo::exists(path)) {
        PhotoFixtures::Options o;
        o.content = photoLike(size, index * 10 + i);
        o.exifThumbnail = kind.embedded && kind.type == Type::Jpeg ? QSize(160, 120) : QSize();
        o.heifThumbnail = kind.embedded ? 320 : 0;
        o.dngPreview = kind.embedded ? 1024 : 0;
        o.exiftoolArguments = {QStringLiteral("-GPSLatitude=48.85"), QStringLiteral("-GPSLatitudeRef=N"),
                               QStringLiteral("-GPSLongitude=2.35"), QStringLiteral("-GPSLongitudeRef=E")};
        // Stopping here leaves the list short, and the size check after the loop then skips the
        // type, whose failure has already been printed.
        if (fixtures.make(kind.type, name, o).isEmpty()) {
          std::printf("%-16s cannot be made: %s\n", kind.label, qPrintable(fixtures.lastError()));
          break;
        }
      }
      files << path;
    }
    if (files.size() != perType)
      continue;

    std::vector<double> valid, first, again, preview;
    // Cleared once per type and not per file, since each path has only one first load.
    platform::ThumbnailCache::shared().clear();
    for (const QString &f : files) {
      // A file is judged once, when it is loaded: nothing remembered counts.
      for (int k = 0; k < 5; ++k) {
        platform::PropertiesCache::shared().clear();
        valid.push_back(timeMs([&] { window->isvalidpic(QFileInfo(f)); }));
      }
      // Has to stay ahead of the repeats and the preview, so that neither has loaded this file's
      // picture before the first load is timed.
      first.push_back(timeMs([&] { window->loadpicturefast(f); }));
      for (int k = 0; k < 10; ++k)
        again.push_back(timeMs([&] { window->loadpicturefast(f); }));
      preview.push_back(timeMs([&] { window->loadpicturepreview(f); }));
    }

    // vipsthumbnail over the same files in one process.
    QTemporaryDir out;
    // vipsthumbnail replaces %s with the input's base name, so the outputs stay apart in the
    // temporary folder, which is deleted at the end of this pass.
    QStringList args{QStringLiteral("-s"), QStringLiteral("144"), QStringLiteral("-o"),
                     out.path() + QStringLiteral("/%s_vips.jpg")};
    args << files;
    bool vipsOk = false;
    // The whole run, process start included, is spread over the files: 450 ms for 3 files counts
    // as 150 ms each.
    const double vips =
        timeMs([&] { vipsOk = PhotoFixtures::run(QStringLiteral("vipsthumbnail"), args); }) / double(files.size());

    const double v = median(valid), f1 = median(first), f2 = median(again), pv = median(preview);
    // The strings behind qPrintable are temporaries that live until the end of this statement, so
    // they must be made inside the call and not stored as pointers beforehand.
    std::printf("%-16s %10.3f %10.3f %10.3f %10.2f %10s %8s\n", kind.label, v, f1, f2, pv,
                vipsOk ? qPrintable(QString::number(vips, 'f', 2)) : "failed",
                vipsOk ? qPrintable(QString::number(f1 / vips, 'f', 2)) : "-");
    if (kind.type == Type::Jpeg && kind.embedded)
      jpegThumbMet = f1 < 1.0;
    if (kind.type == Type::Heic && kind.embedded)
      heicThumbMet = f1 < 10.0;
    // Without a successful vipsthumbnail run there is nothing to compare with, and the flag is
    // left as it was.
    if (vipsOk && f1 > vips)
      firstMet = false;
    if (f2 >= 1.0)
      againMet = false;
    if (v >= 1.0)
      validSlow << QString::fromLatin1(kind.label);
  }
  // A header declaring 100,000 x 100,000 pixels: refused before any allocation.
  {
    // At four bytes a pixel, the declared picture would need about 40 GB.
    const QString huge = QDir(folder).filePath(QStringLiteral("huge.png"));
    QFile f(huge);
    if (f.open(QIODevice::WriteOnly)) {
      f.write(PhotoFixtures::pngDeclaring(100000, 100000));
      f.close();
      rusage before{};
      // ru_maxrss is a high-water mark that never falls, so the difference shows only growth
      // beyond the highest point reached so far.
      getrusage(RUSAGE_SELF, &before);
      bool valid = true;
      const double ms = timeMs([&] { valid = window->isvalidpic(QFileInfo(huge)); });
      rusage after{};
      getrusage(RUSAGE_SELF, &after);
      std::printf("\n100000x100000 PNG header: valid %s in %.3f ms, peak memory grew by %ld KiB\n",
                  valid ? "true" : "false", ms, after.ru_maxrss - before.ru_maxrss);
      // Removed because the folder may be the caller's own, which outlives the run.
      QFile::remove(huge);
    }
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // The cache counts bytes and ru_maxrss counts KiB on Linux, hence the different divisors.
  std::printf("Thumbnail cache holds %.1f MiB; peak resident memory %.1f MiB\n",
              double(platform::ThumbnailCache::shared().bytesHeld()) / 1048576.0, double(usage.ru_maxrss) / 1024.0);

  auto yes = [](bool b) { return b ? "met" : "NOT met"; };
  std::printf("\nTargets:\n");
  std::printf("  JPEG with EXIF thumbnail, row picture < 1 ms: %s\n", yes(jpegThumbMet));
  std::printf("  HEIC with thumbnail, row picture < 10 ms: %s\n", yes(heicThumbMet));
  std::printf("  first row picture no slower than vipsthumbnail: %s\n", yes(firstMet));
  std::printf("  repeated row picture of an unchanged file < 1 ms: %s\n", yes(againMet));
  std::printf("  validity test < 1 ms: %s\n", validSlow.isEmpty() ? "met for every type"
                                                                  : qPrintable(QStringLiteral("over 1 ms for ") +
                                                                               validSlow.join(QStringLiteral(", "))));
  return 0;
}
