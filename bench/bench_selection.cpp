// Selection latency: from a click on a row to the filled detail panel, on a
// JPEG and on a HEIC with GPS and their own location fields, split into the
// image reading (preview and properties), the four metadata tool runs
// (keywords, country, place, address) and the rest (widgets, map move).
// Medians over the clicks, in milliseconds.
//   bench_selection [clicks per type, default 15] [photo side, default 4032]
#include "BenchSupport.h"
#include "app/App.h"
#include "mainwindow/FileTypes1.h"
#include "mainwindow/Window1.h"
#include "photoread/DetailRules.h"
#include "photoread/ExifToolRunner.h"
#include "platform/AppPaths.h"
#include "platform/MessageDialogs.h"
#include "platform/widgets/ListBox.h"
#include "support/PhotoFixtures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Sends a real mouse click to the middle of the row. The list scrolls first because visualRect is
// in viewport coordinates, and a row out of view would put the click outside the visible area.
void click(Window1 *window, int row) {
  const QModelIndex index = window->PhotoList->model()->index(row, 0);
  window->PhotoList->scrollTo(index);
  QTest::mouseClick(window->PhotoList->viewport(), Qt::LeftButton, {}, window->PhotoList->visualRect(index).center());
}

} // namespace

int main(int argc, char *argv[]) {
  bench::Application app(argc, argv);
  const int clicks = std::max(1, app.intArgument(1, 15));
  // The lower bound keeps the photo usable when the argument is 0 or no number: the smallest is 64
  // x 48.
  const int side = std::max(64, app.intArgument(2, 4032));

  QTemporaryDir resources;
  QTemporaryDir photos;
  const QString real = QStandardPaths::findExecutable(QStringLiteral("exiftool"));
  if (real.isEmpty() || !QDir().mkpath(resources.filePath(QStringLiteral("exiftool"))) ||
      !QFile::link(real, resources.filePath(QStringLiteral("exiftool/exiftool")))) {
    std::fprintf(stderr, "exiftool is not installed\n");
    return 1;
  }
  // An empty folder that later serves as the resources folder, so that the image reading can be
  // timed with no tool to be found there.
  const QString noTool = photos.filePath(QStringLiteral("no-tool"));
  QDir().mkpath(noTool);
  // Messages go to the error output and are answered at once; a modal dialog would stop the run
  // and spoil the times.
  platform::MessageDialogs::setResponder([](const platform::MessageDialogSpec &spec) {
    std::fprintf(stderr, "message: %s\n", qPrintable(spec.message));
    return platform::DialogButton::Action;
  });

  Window1 *window = Window1::instance();
  window->show();
  // The clicks need a window that is laid out and on screen, since the row positions are taken
  // from it.
  if (!QTest::qWaitForWindowExposed(window))
    return 1;

  struct Kind {
    const char *name;
    PhotoFixtures::Type type;
    const char *extension;
  };
  const Kind kinds[] = {{"JPEG", PhotoFixtures::Type::Jpeg, "jpg"}, {"HEIC", PhotoFixtures::Type::Heic, "heic"}};
  std::printf("selection latency, %d clicks per type, %dx%d photos, ms (median)\n", clicks, side, side * 3 / 4);
  std::printf("%-6s %10s %10s %12s %10s\n", "type", "total", "reading", "4 tool runs", "rest");
  for (const Kind &kind : kinds) {
    PhotoFixtures fixtures(photos.path());
    PhotoFixtures::Options options;
    options.size = QSize(side, side * 3 / 4);
    options.exiftoolArguments = {QStringLiteral("-GPSLatitude=48.858370"),
                                 QStringLiteral("-GPSLatitudeRef=N"),
                                 QStringLiteral("-GPSLongitude=2.294481"),
                                 QStringLiteral("-GPSLongitudeRef=E"),
                                 QStringLiteral("-EXIF:UserComment=Evening"),
                                 QStringLiteral("-XMP-dc:Subject=tower"),
                                 QStringLiteral("-XMP-iptcCore:CreatorCountry=France"),
                                 QStringLiteral("-XMP-iptcCore:Location=Champ de Mars")};
    QStringList paths;
    // Two photos per type, so that each click can land on a row other than the one already
    // selected and cause a real change of selection.
    for (int i = 0; i < 2; ++i) {
      const QString path = fixtures.make(
          kind.type, QStringLiteral("%1-%2.%3").arg(QLatin1String(kind.name)).arg(i).arg(QLatin1String(kind.extension)),
          options);
      if (path.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(fixtures.lastError()));
        return 1;
      }
      paths << path;
    }
    window->clearlist();
    for (const QString &path : paths)
      window->addPhotoRow(QFileInfo(path).fileName(), path);

    std::vector<double> total, reading, tools;
    // One round more than asked for, because the first is dropped: 15 clicks make 16 rounds, on
    // rows 0, 1, 0, 1 and so on.
    for (int i = 0; i < clicks + 1; ++i) {
      const int row = i % 2;
      // The first round has no override yet, and the click needs the tool to fill the location
      // fields.
      platform::AppPaths::setResourcesFolderOverride(resources.path());
      QElapsedTimer timer;
      timer.start();
      click(window, row);
      const double clickMs = bench::msSince(timer);
      // Read straight after the click, before any waiting, so it also proves that the panel was
      // filled within the measured time. The expected text ends in a line break, which is part of
      // the label's text.
      const bool filled = window->gpscountry->text() == QLatin1String("France\n");
      // Let the map's region events go by before the next click.
      QTest::qWait(20);

      // The same reads on their own: the image and its properties without
      // the tool, then the four runs.
      platform::AppPaths::setResourcesFolderOverride(noTool);
      // Started after the switch to the empty folder, so the time covers the preview and the
      // properties without the tool runs that a click also makes.
      timer.restart();
      window->Dopreviewrow(row);
      (void)window->getgpsinfofromfile(paths.at(row));
      const double readMs = bench::msSince(timer);
      // The linked tool has to be back before the runner is used, or the four runs would measure
      // failures.
      platform::AppPaths::setResourcesFolderOverride(resources.path());
      const ExifToolRunner tool;
      // Repeats the tool runs of a click with the results thrown away. The location tag is read
      // twice on purpose, once for the place and once for the address, to keep the number of runs
      // at four.
      timer.restart();
      (void)tool.run(ExifToolRunner::valueArguments(paths.at(row), QStringLiteral("-keywords")));
      (void)tool.run(ExifToolRunner::valueArguments(paths.at(row), detailrules::kCountryTag));
      (void)tool.run(ExifToolRunner::valueArguments(paths.at(row), detailrules::kLocationTag));
      (void)tool.run(ExifToolRunner::valueArguments(paths.at(row), detailrules::kLocationTag));
      const double toolMs = bench::msSince(timer);
      // A click that filled nothing would give a short and meaningless time, so it ends the
      // benchmark. The warm-up round is checked as well.
      if (!filled) {
        std::fprintf(stderr, "%s: the panel was not filled by the click\n", kind.name);
        return 1;
      }
      if (i == 0)
        continue; // the first click warms the caches
      total.push_back(clickMs);
      reading.push_back(readMs);
      tools.push_back(toolMs);
    }
    const double t = bench::median(total), r = bench::median(reading), x = bench::median(tools);
    // The rest is what remains of the total: 400 - 90 - 280 leaves 30 ms. The parts are measured
    // apart from the click and may add up to more than it, so the result is held at 0.
    std::printf("%-6s %10.1f %10.1f %12.1f %10.1f\n", kind.name, t, r, x, std::max(0.0, t - r - x));
  }
  // The rows name files in the temporary folder, which is deleted when main returns, so they are
  // taken out of the list first.
  window->clearlist();
  platform::AppPaths::setResourcesFolderOverride(QString());
  return 0;
}
