// The folder walk over a folder of photos with the pauses removed, and the
// open-panel load of the same files: files per second and peak memory.
//   bench_load [photo count, default 10000] [photo width, default 640]
#include "BenchSupport.h"
#include "app/App.h"
#include "mainwindow/FileTypes1.h"
#include "mainwindow/Window1.h"
#include "platform/Delay.h"
#include "platform/FolderDialog.h"
#include "platform/MessageDialogs.h"
#include "platform/OpenPanel.h"
#include "platform/widgets/ListBox.h"
#include "support/PhotoFixtures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

namespace {
// Prints one stage: 10000 files in 2,500,000,000 ns are 2.5 s and 4000 files/s. The peak belongs
// to the whole process and never falls, so a later stage also shows the highest mark of those
// before it.
void report(const char *what, int files, int rows, qint64 nanoseconds, int refreshes) {
  const double seconds = nanoseconds / 1e9;
  std::printf("%-22s %6d files  %6d rows  %8.3f s  %9.0f files/s  %4d count refreshes  peak %6.1f MB\n", what, files,
              rows, seconds, files / seconds, refreshes, bench::peakKilobytes() / 1024.0);
}
} // namespace

int main(int argc, char *argv[]) {
  bench::Application app(argc, argv);
  const int count = app.intArgument(1, 10000);
  const int width = app.intArgument(2, 640);

  QTemporaryDir dir;
  PhotoFixtures fixtures(dir.path());
  PhotoFixtures::Options options;
  options.size = QSize(width, width * 3 / 4);
  options.exifThumbnail = QSize(160, 120);
  options.exiftoolArguments = {QStringLiteral("-GPSLatitude=33.5"), QStringLiteral("-GPSLatitudeRef=S"),
                               QStringLiteral("-GPSLongitude=151.25"), QStringLiteral("-GPSLongitudeRef=E")};
  // One photo is made in full and its bytes are then written out under every name, which keeps the
  // preparation short even for 10000 files.
  const QString model = fixtures.make(PhotoFixtures::Type::Jpeg, QStringLiteral("model.jpg"), options);
  if (model.isEmpty()) {
    std::fprintf(stderr, "%s\n", qPrintable(fixtures.lastError()));
    return 1;
  }
  QFile modelFile(model);
  modelFile.open(QIODevice::ReadOnly);
  const QByteArray bytes = modelFile.readAll();
  const QString folder = dir.filePath(QStringLiteral("photos"));
  QDir().mkpath(folder);
  QStringList files;
  for (int i = 0; i < count; ++i) {
    const QString path = folder + QStringLiteral("/IMG_%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
    QFile f(path);
    // A short write, as on a full disk, ends the run, since a truncated photo would distort the
    // counts and times.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
      return 1;
    }
    files << path;
  }
  std::printf("%d JPEGs of %d x %d (%lld bytes each), peak before loading %.1f MB\n", count, options.size.width(),
              options.size.height(), static_cast<long long>(bytes.size()), bench::peakKilobytes() / 1024.0);

  Window1 *window = Window1::instance();
  int refreshes = 0;
  // The callback counts through a reference, so the variable has to outlive every load below. It
  // is set back to 0 between the two loads.
  window->countRefreshed = [&refreshes](const QString &) { ++refreshes; };
  // An empty handler takes the place of the pauses, and the responders below answer the folder,
  // message and open dialogs. All must be in place before the first load, which would otherwise
  // wait for a user.
  platform::Delay::setHandler([](double) {});
  platform::FolderDialog::setResponder([&folder](const QString &) { return folder; });
  platform::MessageDialogs::setResponder(
      [](const platform::MessageDialogSpec &) { return platform::DialogButton::Action; });
  platform::OpenPanel::setResponder([&files](const platform::OpenPanelSpec &) { return files; });

  QElapsedTimer timer;
  timer.start();
  window->Loadfolders();
  report("folder walk", count, window->PhotoList->RowCount(), timer.nsecsElapsed(), refreshes);

  // The rows of the folder walk are removed so that the next row count covers the open panel's
  // files alone.
  window->PhotoList->RemoveAllRows();
  refreshes = 0;
  timer.restart();
  window->loadfiles();
  report("open panel", count, window->PhotoList->RowCount(), timer.nsecsElapsed(), refreshes);

  // What of that is the validity test, which opens every file.
  int valid = 0;
  timer.restart();
  for (const QString &path : files)
    valid += window->isvalidpic(QFileInfo(path)) ? 1 : 0;
  // The rows column carries the number of files that passed the test here; no list is filled,
  // hence 0 refreshes.
  report("validity test alone", count, valid, timer.nsecsElapsed(), 0);
  return 0;
}
