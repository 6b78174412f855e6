// The application as it starts, with its peers replaced by the test's own:
// the folder dialog answers a folder of made photos, map tiles and places
// come from servers on 127.0.0.1. The host reports the window's state and
// where its controls are on the screen to a file, which the driving script
// reads; the script clicks like a user does.
#include "app/NSToolbarMain.h"
#include "app/Startup.h"
#include "mainwindow/Window1.h"
#include "platform/FolderDialog.h"
#include "platform/MessageDialogs.h"
#include "platform/geocoding/Geocoder.h"
#include "platform/map/MapSettings.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/SegmentedButton.h"
#include "platform/widgets/ToolbarItem.h"
#include "support/PhotoFixtures.h"
#include "support/TestHttpServer.h"
#include "support/TestTileServer.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <cstdio>

namespace {
// The path is built on first use and handed out by reference: main() fills it in before the
// application starts, and writeState() reads it on each tick.
QString &statePath() {
  static QString value;
  return value;
}

// The folders and servers stay together for the whole run, because the dialog responders, the
// timer and the geocoder's endpoint all depend on them after startHost() has returned.
struct Peers {
  QTemporaryDir photos;
  QTemporaryDir cache;
  TestTileServer tiles;
  // Each request gets the same place in Paris, whatever coordinates it asks about, so the answer
  // says nothing about which photo was looked up.
  TestHttpServer places{[](const TestHttpServer::Request &) {
    TestHttpServer::Response response;
    response.headers.insert("Content-Type", "application/json");
    response.body = R"({"name":"Tour Eiffel","address":{"road":"Avenue Anatole France","city":"Paris",)"
                    R"("postcode":"75007","country":"France","country_code":"fr"}})";
    // The state is written every 100 ms, so an answer held back for 300 ms leaves time for
    // "geocoding 1" to appear in the file.
    response.delayMs = 300;
    return response;
  }};
};

// Set at the start of startHost(). writeState() uses it without a check, which holds because its
// timer is started later.
Peers *peers = nullptr;

void makePhotos(const QString &folder) {
  PhotoFixtures fixtures(folder);
  auto make = [&fixtures](PhotoFixtures::Type type, const QString &name, const QStringList &tags) {
    PhotoFixtures::Options options;
    options.size = QSize(800, 600);
    options.exiftoolArguments = tags;
    // A photo that cannot be made is reported and skipped. The run goes on, and the script sees
    // fewer rows.
    if (fixtures.make(type, name, options).isEmpty())
      std::fprintf(stderr, "%s\n", qPrintable(fixtures.lastError()));
  };
  make(PhotoFixtures::Type::Jpeg, QStringLiteral("1 Eiffel tower.jpg"),
       {QStringLiteral("-GPSLatitude=48.858370"), QStringLiteral("-GPSLatitudeRef=N"),
        QStringLiteral("-GPSLongitude=2.294481"), QStringLiteral("-GPSLongitudeRef=E"),
        QStringLiteral("-EXIF:UserComment=Evening walk"), QStringLiteral("-IPTC:Keywords=tower")});
  // EXIF keeps the size of a coordinate apart from its direction: 33.856784 with the reference S
  // means 33.856784 degrees south, a negative latitude.
  make(PhotoFixtures::Type::Heic, QStringLiteral("2 Opera house.heic"),
       {QStringLiteral("-GPSLatitude=33.856784"), QStringLiteral("-GPSLatitudeRef=S"),
        QStringLiteral("-GPSLongitude=151.215297"), QStringLiteral("-GPSLongitudeRef=E"),
        QStringLiteral("-XMP-iptcCore:CreatorCountry=Australia"),
        QStringLiteral("-XMP-iptcCore:Location=Bennelong Point, Sydney")});
  // No tags at all, for the case of a photo without coordinates.
  make(PhotoFixtures::Type::Png, QStringLiteral("3 No place.png"), {});
}

// Gives the middle of a widget in screen coordinates, such as "640 410", or "none" while it is
// missing or hidden, so the script can wait until there is something to click.
QString centre(QWidget *widget) {
  if (!widget || !widget->isVisible())
    return QStringLiteral("none");
  const QPoint p = widget->mapToGlobal(widget->rect().center());
  return QStringLiteral("%1 %2").arg(p.x()).arg(p.y());
}

// One "key value" line each; rewritten whole, so a reader never sees half.
void writeState() {
  // Without a main window nothing is written, and the file keeps its last state.
  Window1 *w = Window1::existing();
  if (!w)
    return;
  QStringList lines;
  lines << QStringLiteral("rows %1").arg(w->PhotoList->RowCount());
  for (int r = 0; r < w->PhotoList->RowCount(); ++r) {
    // visualRect() counts from the viewport, so the viewport has to do the mapping; going through
    // the list itself would be off by its frame and header.
    const QRect cell = w->PhotoList->visualRect(w->PhotoList->model()->index(r, 0));
    const QPoint p = w->PhotoList->viewport()->mapToGlobal(cell.center());
    // The cell text comes last because it can hold blanks: in "row0 300 200 1 Eiffel tower.jpg"
    // everything after the third blank is the name.
    lines << QStringLiteral("row%1 %2 %3 %4").arg(r).arg(p.x()).arg(p.y()).arg(w->PhotoList->CellTextAt(r, 1));
  }
  QWidget *loadFolders = nullptr;
  // The toolbar and its view are looked up afresh on each tick, since the window can replace its
  // toolbar while running.
  if (w->Maintoolbar)
    if (platform::ToolbarItem *item = w->Maintoolbar->item(QStringLiteral("loadfolders")))
      loadFolders = item->view();
  lines << QStringLiteral("loadfolders ") + centre(loadFolders);
  lines << QStringLiteral("next ") + centre(w->nactype->segmentButton(1));
  lines << QStringLiteral("file ") + w->thefilename->text();
  // simplified() turns line breaks into single blanks, which keeps the value on its one line.
  lines << QStringLiteral("place ") + w->gpsplace->text().simplified();
  lines << QStringLiteral("country ") + w->gpscountry->text().simplified();
  lines << QStringLiteral("latitude ") + w->gpslatitude->text();
  lines << QStringLiteral("pins %1").arg(w->Pins.size());
  lines << QStringLiteral("geocoding %1").arg(w->getcoord && w->getcoord->isGeocoding() ? 1 : 0);
  lines << QStringLiteral("placerequests %1").arg(peers->places.requestCount());
  lines << QStringLiteral("tiles %1").arg(peers->tiles.requestCount());
  QSaveFile file(statePath());
  if (file.open(QIODevice::WriteOnly)) {
    file.write(lines.join(QLatin1Char('\n')).toUtf8() + '\n');
    // Only commit() puts the new text in place of the old file; without it the written text is
    // dropped.
    file.commit();
  }
}

// Runs as the application object is made, before the main window exists.
void startHost() {
  peers = new Peers;
  if (!peers->tiles.listen() || !peers->places.listen()) {
    std::fprintf(stderr, "the test servers do not listen\n");
    std::exit(3);
  }
  // The tile cache is a temporary folder made for this run, so tiles from earlier runs cannot
  // lower the request count.
  platform::MapSettings::setDefaults(peers->tiles.settings(peers->cache.path()));
  makePhotos(peers->photos.path());
  platform::FolderDialog::setResponder([](const QString &) { return peers->photos.path(); });
  platform::MessageDialogs::setResponder([](const platform::MessageDialogSpec &spec) {
    // Each message is printed before it is answered, and flushed, because output to a pipe would
    // otherwise sit in the buffer while the script waits.
    std::printf("message: %s\n", qPrintable(spec.message));
    std::fflush(stdout);
    // Only the question about sub folders is agreed to; all other dialogs are cancelled.
    return spec.title == QLatin1String("Load All Sub Folders") ? platform::DialogButton::Action
                                                               : platform::DialogButton::Cancel;
  });
  // Once the event loop runs, the main window has opened and has its geocoder.
  QTimer::singleShot(0, [] {
    if (Window1 *w = Window1::existing(); w && w->getcoord) {
      w->getcoord->setEndpoint(QUrl(peers->places.baseUrl() + QStringLiteral("/reverse")));
      // No pause between requests is needed towards a server on the same machine.
      w->getcoord->setMinimumInterval(0);
    }
    // The application object owns the timer, so the ticks end with it.
    auto *timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, [] { writeState(); });
    timer->start(100);
  });
}
} // namespace

// Qt calls the function from the constructor of the application object, which comes after main()
// has stored the state path.
Q_COREAPP_STARTUP_FUNCTION(startHost)

int main(int argc, char **argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <state file>\n", argv[0]);
    return 2;
  }
  statePath() = QString::fromLocal8Bit(argv[1]);
  // A count of 1 hides the state file's path from the application, which would otherwise see it as
  // an argument of its own. Qt keeps a reference to the count, so it has to be a variable that
  // outlives the application object.
  int appArgc = 1;
  return Startup::run(appArgc, argv);
}
