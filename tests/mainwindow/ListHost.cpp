// The application as it starts, with the folder dialog and the sub-folder
// question answered: it loads a folder of made photos through the File menu,
// writes a screenshot of the window and closes it. Exits non-zero when the
// list does not hold every photo.
#include "app/App.h"
#include "app/Startup.h"
#include "mainwindow/Window1.h"
#include "platform/FolderDialog.h"
#include "platform/MessageDialogs.h"
#include "platform/widgets/ListBox.h"
#include "support/PhotoFixtures.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {
// Function-local static, so main can store the path before any application object exists and
// finish can read it much later from a timer.
QString &screenshotPath() {
  static QString value;
  return value;
}

// The folder is created on the first call, from makePhotos, and removed when the static is
// destroyed at process exit. A local in makePhotos would delete the photos before the list had
// loaded them.
QTemporaryDir &photoFolder() {
  static QTemporaryDir value;
  return value;
}

// Returns the number of photos actually written, at most five. A fixture that fails is printed and
// left out, so the list is compared with what lies on disk.
int makePhotos() {
  const QString root = photoFolder().path();
  PhotoFixtures top(root);
  PhotoFixtures trip(root + QStringLiteral("/Trip"));
  QDir(root).mkpath(QStringLiteral("Trip"));
  int made = 0;
  auto make = [&made](PhotoFixtures &where, const QString &name, QSize size, int orientation, const QStringList &tags) {
    PhotoFixtures::Options options;
    options.size = size;
    options.orientation = orientation;
    options.exiftoolArguments = tags;
    if (!where.make(PhotoFixtures::Type::Jpeg, name, options).isEmpty())
      ++made;
    else
      std::fprintf(stderr, "%s\n", qPrintable(where.lastError()));
  };
  const QStringList sydney{QStringLiteral("-GPSLatitude=33.856784"), QStringLiteral("-GPSLatitudeRef=S"),
                           QStringLiteral("-GPSLongitude=151.215297"), QStringLiteral("-GPSLongitudeRef=E")};
  const QStringList paris{QStringLiteral("-GPSLatitude=48.858370"), QStringLiteral("-GPSLatitudeRef=N"),
                          QStringLiteral("-GPSLongitude=2.294481"), QStringLiteral("-GPSLongitudeRef=E")};
  // The five files vary what a loader could trip over: upper-case and long extensions, four
  // orientations, a long name with spaces, two photos in a sub-folder and two without coordinates.
  make(top, QStringLiteral("IMG_0001.jpg"), QSize(640, 480), 1, sydney);
  make(top, QStringLiteral("IMG_0002.JPG"), QSize(640, 480), 6, {});
  make(top, QStringLiteral("IMG_0003.jpeg"), QSize(640, 480), 3, paris);
  make(trip, QStringLiteral("beach.jpg"), QSize(800, 600), 1, paris);
  make(trip, QStringLiteral("a long file name of a holiday photo taken at the seaside.jpg"), QSize(480, 480), 8, {});
  // Left out of the count: were it listed, five photos would show as six rows and the run would
  // fail.
  QFile notes(root + QStringLiteral("/notes.txt"));
  if (notes.open(QIODevice::WriteOnly))
    notes.write("not a photo");
  return made;
}

// Without a window the row count is -1, which can't equal a count of photos, so that case also
// ends in status 1.
void finish(int expected) {
  Window1 *window = Window1::existing();
  const int rows = window ? window->PhotoList->RowCount() : -1;
  const QString label = window ? window->numberofphotos->text() : QString();
  // Window id 0 grabs the whole primary screen. This has to happen before the window is closed
  // below.
  QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
  const bool saved = shot.save(screenshotPath());
  std::printf("rows %d of %d, count label \"%s\", screenshot %s%s\n", rows, expected, qPrintable(label),
              qPrintable(screenshotPath()), saved ? "" : " NOT WRITTEN");
  const int status = rows == expected && label == QString::number(expected) && saved ? 0 : 1;
  if (window)
    window->close();
  QCoreApplication::exit(status);
}

// Runs while the application object is being constructed, so the zero timer puts the work off
// until the event loop turns. From there the steps are chained: photos and responders, the menu
// command 800 ms later, the check 1500 ms after that. Loading must be over by then, or the count
// comes up short.
void startHost() {
  QTimer::singleShot(0, [] {
    const int expected = makePhotos();
    platform::FolderDialog::setResponder([](const QString &) { return photoFolder().path(); });
    // Accepts the sub-folder question, without which the two photos in Trip would be missing, and
    // cancels a dialog with any other title.
    platform::MessageDialogs::setResponder([](const platform::MessageDialogSpec &spec) {
      return spec.title == QLatin1String("Load All Sub Folders") ? platform::DialogButton::Action
                                                                 : platform::DialogButton::Cancel;
    });
    QTimer::singleShot(800, [expected] {
      // As the user does: File > Load Folders.
      App::instance()->runMenuHandler(QStringLiteral("mLoadFolders"));
      QTimer::singleShot(1500, [expected] { finish(expected); });
    });
  });
}
} // namespace

Q_COREAPP_STARTUP_FUNCTION(startHost)

int main(int argc, char **argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <screenshot.png>\n", argv[0]);
    return 2;
  }
  screenshotPath() = QString::fromLocal8Bit(argv[1]);
  // With a count of 1 the application is told of the program name alone and doesn't take the
  // screenshot path for an argument of its own.
  int appArgc = 1;
  return Startup::run(appArgc, argv);
}
