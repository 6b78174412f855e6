/*
 * Drives one shared window with list clicks, key presses and direct calls of its step handler,
 * then compares the selected row, the current row, the details shown and the dialogs raised. A
 * shell script put in place of exiftool appends a line to a log per run, so the line count tells
 * whether a load went through. A local HTTP server gives the same place for any coordinates, after
 * a delay a test can set. Window and server live through the whole run; init() renews folders,
 * tool, log and messages before each test, and cleanup() first waits for a running lookup.
 */
#include "mainwindow/Window1.h"
#include "platform/AppPaths.h"
#include "platform/MessageDialogs.h"
#include "platform/geocoding/Geocoder.h"
#include "platform/widgets/ImageViewer.h"
#include "platform/widgets/ListBox.h"
#include "support/PhotoFixtures.h"
#include "support/TestHttpServer.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

namespace {
// The tests compare the whole message list with these texts, so a change of wording in the window
// has to be made here too.
const QString kMoved = QStringLiteral("This Photo has been moved or deleted");
const QString kInaccessible = QStringLiteral("This Photo is inaccessible");
// North and east, so the latitude field is expected to show a plain 48.8584 without a sign.
const QStringList kGps{QStringLiteral("-GPSLatitude=48.8584"), QStringLiteral("-GPSLatitudeRef=N"),
                       QStringLiteral("-GPSLongitude=2.2945"), QStringLiteral("-GPSLongitudeRef=E")};
// The tests expect "name" in gpsplace and "country" in gpscountry.
const QByteArray kPlace = R"({"name":"Tour Eiffel","address":{"road":"Avenue Anatole France","city":"Paris",)"
                          R"("postcode":"75007","country":"France","country_code":"fr"}})";
} // namespace

// Selection and stepping on the real window, with photos made here. A
// stand-in metadata tool logs each run, so a load of a photo without GPS
// shows as one line (its keywords run).
class TestWindow1Navigation : public QObject {
  Q_OBJECT

  Window1 *window = nullptr;
  std::unique_ptr<QTemporaryDir> photos;
  std::unique_ptr<QTemporaryDir> resources;
  std::unique_ptr<TestHttpServer> geocoding;
  // Read by the server's handler at each request, so a test may change it while the server is
  // running.
  int geocodingDelayMs = 0;
  // Texts of the dialogs in the order they were raised, filled by the responder set in
  // initTestCase().
  QStringList messages;

  QString logPath() const { return resources->filePath(QStringLiteral("runs.log")); }
  // Counts the newlines in the log. A log that cannot be opened counts as 0, which is the normal
  // state before the first run since init() deletes the file.
  int runs() const {
    QFile log(logPath());
    if (!log.open(QIODevice::ReadOnly))
      return 0;
    return static_cast<int>(log.readAll().count('\n'));
  }
  // Truncates and rewrites the script, so a test can swap the tool between two loads. The file is
  // closed before use because Linux refuses to execute a file still open for writing, and it needs
  // the execute bit set by hand. A failed QVERIFY returns from this helper, not from the calling
  // test.
  void installTool(const QByteArray &body) {
    const QString folder = resources->filePath(QStringLiteral("exiftool"));
    QVERIFY(QDir().mkpath(folder));
    QFile tool(folder + QStringLiteral("/exiftool"));
    QVERIFY(tool.open(QIODevice::WriteOnly | QIODevice::Truncate));
    tool.write(body);
    tool.close();
    QVERIFY(tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  }
  // Makes a small JPEG in this test's photo folder, with tags handed on as exiftool arguments.
  // Returns an empty path on failure, so callers check it before adding a row.
  QString photo(const QString &name, const QStringList &tags = {}) {
    PhotoFixtures fixtures(photos->path());
    PhotoFixtures::Options options;
    options.size = QSize(64, 48);
    options.exiftoolArguments = tags;
    const QString path = fixtures.make(PhotoFixtures::Type::Jpeg, name, options);
    if (path.isEmpty())
      qWarning("%s", qPrintable(fixtures.lastError()));
    return path;
  }
  // Rows are appended in the order of the names: on an empty list the first name is row 0.
  void addRows(const QStringList &names) {
    for (const QString &name : names) {
      const QString path = photo(name);
      QVERIFY(!path.isEmpty());
      window->addPhotoRow(name, path);
    }
  }
  void click(int row) {
    // Scrolling comes first because visualRect() of a row outside the viewport lies outside it
    // too, and the click would miss the row.
    const QModelIndex index = window->PhotoList->model()->index(row, 0);
    window->PhotoList->scrollTo(index);
    QTest::mouseClick(window->PhotoList->viewport(), Qt::LeftButton, {}, window->PhotoList->visualRect(index).center());
  }
  // Segment 0 goes to the previous photo, 1 to the next. The handler is called directly, without a
  // mouse event on the control.
  void step(int segment) { window->nactype_Pressed(segment); }
  // Allows 10 seconds, twice the default of the QTRY macros.
  void waitForGeocoding() { QTRY_VERIFY_WITH_TIMEOUT(!window->getcoord->isGeocoding(), 10000); }
  // True needs both buttons enabled; a negated check already holds when one of them is disabled.
  bool mapButtons() const { return window->centermap->isEnabled() && window->openmapbtn->isEnabled(); }

private Q_SLOTS:
  void initTestCase() {
    // Answers each dialog in code, so no test waits for a user, and keeps its text for comparison.
    // The lambda captures this, which is why cleanupTestCase() takes it out again.
    platform::MessageDialogs::setResponder([this](const platform::MessageDialogSpec &spec) {
      messages << spec.message;
      return platform::DialogButton::Action;
    });
    geocoding = std::make_unique<TestHttpServer>([this](const TestHttpServer::Request &) {
      TestHttpServer::Response response;
      response.headers.insert("Content-Type", "application/json");
      response.body = kPlace;
      response.delayMs = geocodingDelayMs;
      return response;
    });
    QVERIFY(geocoding->listen());
    window = Window1::instance();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(window->getcoord);
    // Lookups go to the local server from here on, so this has to come before the first photo with
    // coordinates is loaded.
    window->getcoord->setEndpoint(QUrl(geocoding->baseUrl() + QStringLiteral("/reverse")));
    window->getcoord->setMinimumInterval(0);
  }

  void cleanupTestCase() { platform::MessageDialogs::setResponder({}); }

  // Qt Test calls this before each data row as well, so every row starts with an empty list, new
  // folders and no logged runs.
  void init() {
    photos = std::make_unique<QTemporaryDir>();
    resources = std::make_unique<QTemporaryDir>();
    platform::AppPaths::setResourcesFolderOverride(resources->path());
    // "$*" joins the arguments into one line, which keeps one run equal to one line for runs().
    // The script prints nothing to its standard output.
    installTool("#!/bin/sh\necho \"$*\" >> '" + logPath().toUtf8() + "'\n");
    geocodingDelayMs = 0;
    // The list is cleared before the log and the messages, so that nothing the clearing may cause
    // is counted in the test.
    window->clearlist();
    QFile::remove(logPath());
    messages.clear();
  }

  void cleanup() {
    // An answer still on its way would otherwise land in the window during the next test, and
    // clicks and steps load nothing while a lookup runs.
    waitForGeocoding();
    // Checked after each test, so a path through clicking, stepping or a failed load that leaves
    // this flag set shows up in the test that took it.
    QCOMPARE(window->btntrigger, false);
    window->clearlist();
    platform::AppPaths::setResourcesFolderOverride(QString());
  }

  void clickLoadsTheRow() {
    addRows({QStringLiteral("p0.jpg"), QStringLiteral("p1.jpg")});
    click(1);
    QCOMPARE(window->currentrow, 1);
    QCOMPARE(window->PhotoList->SelectedRowIndex(), 1);
    QCOMPARE(window->thefilename->text(), QStringLiteral("p1.jpg"));
    QVERIFY(!window->imagepreview->image().isNull());
    QVERIFY(!window->DateTakenOn->text().isEmpty());
    QVERIFY(window->GroupBox3->isEnabled());
    QCOMPARE(runs(), 1);
    QVERIFY(!mapButtons());
    QVERIFY(messages.isEmpty());
  }

  void mapButtonsFollowTheCoordinates() {
    const QString path = photo(QStringLiteral("gps.jpg"), kGps);
    QVERIFY(!path.isEmpty());
    // Added first, so plain.jpg is row 0 and gps.jpg row 1, although gps.jpg was made earlier.
    addRows({QStringLiteral("plain.jpg")});
    window->addPhotoRow(QStringLiteral("gps.jpg"), path);
    click(1);
    QCOMPARE(window->gpslatitude->text(), QStringLiteral("48.8584"));
    QVERIFY(mapButtons());
    // The map moves there, pins the photo and asks for the place.
    QTRY_COMPARE(window->gpsplace->text(), QStringLiteral("Tour Eiffel"));
    QCOMPARE(window->Pins.size(), 1);
    // Loading a photo without coordinates has to empty the field and disable the buttons again,
    // not keep those of gps.jpg.
    click(0);
    QCOMPARE(window->gpslatitude->text(), QString());
    QVERIFY(!mapButtons());
  }

  void deletedPhotoIsReportedAndRemoved_data() {
    QTest::addColumn<bool>("byStep");
    QTest::newRow("click") << false;
    QTest::newRow("step") << true;
  }

  void deletedPhotoIsReportedAndRemoved() {
    QFETCH(bool, byStep);
    addRows({QStringLiteral("p0.jpg"), QStringLiteral("p1.jpg"), QStringLiteral("p2.jpg")});
    window->refreshCount();
    click(0);
    // Column 2 of the list holds the path and column 1 the name. The file goes while its row
    // stays, so the window finds out when it tries to load it.
    QVERIFY(QFile::remove(window->PhotoList->CellTextAt(1, 2)));
    if (byStep)
      step(1);
    else
      click(1);
    QCOMPARE(messages, QStringList{kMoved});
    QCOMPARE(window->PhotoList->RowCount(), 2);
    QCOMPARE(window->PhotoList->CellTextAt(1, 1), QStringLiteral("p2.jpg"));
    // The label keeps the 3 written by refreshCount() above: removing the row does not update it.
    QCOMPARE(window->numberofphotos->text(), QStringLiteral("3"));
    QCOMPARE(window->currentrow, 1);
    // The one run belongs to click(0). The deleted photo never got as far as the tool, and p2.jpg,
    // now at row 1, is current but not loaded.
    QCOMPARE(runs(), 1);
  }

  // After a row is removed, the arrow keys go on from where it was: Down to
  // the photo that took its place, Up to the one before it.
  void arrowKeysAfterARemovedRow_data() {
    QTest::addColumn<int>("removed");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("loaded");
    // With k2 removed the rows are k0, k1, k3, k4. Down gives k3, now at row 2, and not k4; Up
    // gives k1 at row 1. At either end of the list both keys lead to the one neighbour left.
    QTest::newRow("Down") << 2 << int(Qt::Key_Down) << QStringLiteral("k3.jpg");
    QTest::newRow("Up") << 2 << int(Qt::Key_Up) << QStringLiteral("k1.jpg");
    QTest::newRow("Down, last row removed") << 4 << int(Qt::Key_Down) << QStringLiteral("k3.jpg");
    QTest::newRow("Up, last row removed") << 4 << int(Qt::Key_Up) << QStringLiteral("k3.jpg");
    QTest::newRow("Down, first row removed") << 0 << int(Qt::Key_Down) << QStringLiteral("k1.jpg");
    QTest::newRow("Up, first row removed") << 0 << int(Qt::Key_Up) << QStringLiteral("k1.jpg");
    QTest::newRow("Page Down") << 2 << int(Qt::Key_PageDown) << QStringLiteral("k4.jpg");
    QTest::newRow("Page Up") << 2 << int(Qt::Key_PageUp) << QStringLiteral("k0.jpg");
  }

  void arrowKeysAfterARemovedRow() {
    QFETCH(int, removed);
    QFETCH(int, key);
    QFETCH(QString, loaded);
    addRows({QStringLiteral("k0.jpg"), QStringLiteral("k1.jpg"), QStringLiteral("k2.jpg"), QStringLiteral("k3.jpg"),
             QStringLiteral("k4.jpg")});
    // Loads a neighbour first, so that the click on the doomed row is a change of selection. Row 0
    // has none before it, so row 1 is used there.
    click(removed == 0 ? 1 : removed - 1);
    QVERIFY(QFile::remove(window->PhotoList->CellTextAt(removed, 2)));
    click(removed);
    QCOMPARE(messages, QStringList{kMoved});
    QCOMPARE(window->PhotoList->RowCount(), 4);
    QTest::keyClick(window->PhotoList, Qt::Key(key));
    QCOMPARE(window->thefilename->text(), loaded);
    const int row = window->PhotoList->SelectedRowIndex();
    QCOMPARE(window->PhotoList->CellTextAt(row, 1), loaded);
    QCOMPARE(window->currentrow, row);
    // And on from there, as always.
    QTest::keyClick(window->PhotoList, Qt::Key_Down);
    // Four rows are left, so the last index is 3. After Down with k2 removed, row is 2 and the
    // next Down gives 3; after Page Down, row is already 3 and stays.
    QCOMPARE(window->PhotoList->SelectedRowIndex(), std::min(row + 1, 3));
    QCOMPARE(messages.size(), 1);
  }

  void unreadablePhoto_data() {
    QTest::addColumn<bool>("byStep");
    QTest::addColumn<bool>("inTheDetails"); // else the preview fails
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("groupEnabled");
    // The wording depends on how the row was reached, click or step, and not on the stage that
    // failed. The stage decides the group box: a failed preview leaves it enabled, a load broken
    // off in the details leaves it disabled.
    QTest::newRow("no image, click") << false << false << kInaccessible << true;
    QTest::newRow("no image, step") << true << false << kMoved << true;
    QTest::newRow("gone while it loads, click") << false << true << kInaccessible << false;
    QTest::newRow("gone while it loads, step") << true << true << kMoved << false;
  }

  void unreadablePhoto() {
    QFETCH(bool, byStep);
    QFETCH(bool, inTheDetails);
    QFETCH(QString, message);
    QFETCH(bool, groupEnabled);
    addRows({QStringLiteral("p0.jpg")});
    if (inTheDetails) {
      const QString path = photo(QStringLiteral("bad.jpg"), kGps);
      window->addPhotoRow(QStringLiteral("bad.jpg"), path);
    } else {
      // The file exists but cannot be decoded, so the load fails at the preview and not because
      // the file is missing.
      QFile garbage(photos->filePath(QStringLiteral("bad.jpg")));
      QVERIFY(garbage.open(QIODevice::WriteOnly));
      garbage.write("not a picture at all");
      garbage.close();
      window->addPhotoRow(QStringLiteral("bad.jpg"), garbage.fileName());
    }
    addRows({QStringLiteral("p2.jpg")});
    // p0.jpg is loaded with the logging script; the deleting one is installed after this, or it
    // would remove p0.jpg instead.
    click(0);
    if (inTheDetails) // the photo goes during its keywords run: its date cannot be read
      installTool("#!/bin/sh\nrm -f -- \"$1\"\n");
    if (byStep)
      step(1);
    else
      click(1);
    QCOMPARE(messages, QStringList{message});
    QCOMPARE(window->PhotoList->RowCount(), 2);
    QCOMPARE(window->PhotoList->CellTextAt(1, 1), QStringLiteral("p2.jpg"));
    // The name checked next tells how far the load came: p0.jpg was shown before, a failed preview
    // leaves the field empty, and a failure in the details leaves bad.jpg.
    QCOMPARE(window->GroupBox3->isEnabled(), groupEnabled);
    // What the load had shown stays until the next one.
    QCOMPARE(window->thefilename->text(), inTheDetails ? QStringLiteral("bad.jpg") : QString());
    // A later load that runs to its end enables the group again.
    installTool("#!/bin/sh\n");
    // Needs the harmless script installed just before; the deleting one would take p0.jpg away
    // during its own keywords run.
    click(0);
    QVERIFY(window->GroupBox3->isEnabled());
    QCOMPARE(window->thefilename->text(), QStringLiteral("p0.jpg"));
  }

  // Each step loads its row once, although the list reports the selection
  // made in code at once.
  void stepsLoadEachRowOnce() {
    addRows({QStringLiteral("p0.jpg"), QStringLiteral("p1.jpg"), QStringLiteral("p2.jpg")});
    QCOMPARE(window->currentrow, -1);
    step(1); // before any selection: the first row
    QCOMPARE(window->currentrow, 0);
    QCOMPARE(window->PhotoList->SelectedRowIndex(), 0);
    QCOMPARE(window->thefilename->text(), QStringLiteral("p0.jpg"));
    QCOMPARE(runs(), 1);
    step(1);
    step(1);
    QCOMPARE(window->currentrow, 2);
    QCOMPARE(window->thefilename->text(), QStringLiteral("p2.jpg"));
    // One run for each of the three steps. A second load caused by the selection signal would make
    // this higher.
    QCOMPARE(runs(), 3);
    step(0);
    QCOMPARE(window->currentrow, 1);
    QCOMPARE(window->PhotoList->SelectedRowIndex(), 1);
    QCOMPARE(window->thefilename->text(), QStringLiteral("p1.jpg"));
    QCOMPARE(runs(), 4);
    // A click sets the row the next step starts from.
    click(0);
    QCOMPARE(window->currentrow, 0);
    step(1);
    QCOMPARE(window->thefilename->text(), QStringLiteral("p1.jpg"));
    // Four runs so far, one for the click on row 0 and one for the step to row 1.
    QCOMPARE(runs(), 6);
    QVERIFY(messages.isEmpty());
  }

  void stepsStopAtEitherEnd_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("segment");
    QTest::newRow("> on the last row") << 2 << 1;
    QTest::newRow("< on the first row") << 0 << 0;
  }

  // A step that cannot move leaves the photo shown as it is, its details
  // and map buttons with it.
  void stepsStopAtEitherEnd() {
    QFETCH(int, from);
    QFETCH(int, segment);
    const QString gps = photo(QStringLiteral("gps.jpg"), kGps);
    QVERIFY(!gps.isEmpty());
    // Puts the photo with coordinates at the row the step starts from: for from = 2 the rows are
    // p0.jpg, p1.jpg, gps.jpg.
    for (int row = 0; row < 3; ++row) {
      if (row == from)
        window->addPhotoRow(QStringLiteral("gps.jpg"), gps);
      else
        addRows({QStringLiteral("p%1.jpg").arg(row)});
    }
    click(from);
    QTRY_COMPARE(window->gpsplace->text(), QStringLiteral("Tour Eiffel"));
    // A step during a lookup does nothing anyway, so without this wait the test could pass without
    // reaching the end-of-list case.
    waitForGeocoding();
    const int before = runs();
    // The server counts over all tests, so only the difference from this number means anything.
    const int requests = geocoding->requestCount();
    const QString date = window->DateTakenOn->text();
    QVERIFY(!date.isEmpty());
    QVERIFY(mapButtons());
    step(segment);
    QCOMPARE(window->currentrow, from);
    QCOMPARE(window->PhotoList->SelectedRowIndex(), from);
    QCOMPARE(runs(), before);
    // Gives a lookup started by mistake time to reach the server before the count is compared.
    QTest::qWait(50);
    QCOMPARE(geocoding->requestCount(), requests);
    QCOMPARE(window->thefilename->text(), QStringLiteral("gps.jpg"));
    QCOMPARE(window->DateTakenOn->text(), date);
    QCOMPARE(window->gpslatitude->text(), QStringLiteral("48.8584"));
    QCOMPARE(window->gpsplace->text(), QStringLiteral("Tour Eiffel"));
    QCOMPARE(window->gpscountry->text(), QStringLiteral("France"));
    QVERIFY(!window->imagepreview->image().isNull());
    QCOMPARE(window->Pins.size(), 1);
    QVERIFY(mapButtons());
  }

  void previousBeforeAnySelection() {
    addRows({QStringLiteral("p0.jpg"), QStringLiteral("p1.jpg")});
    // Filled by hand, so the check below shows that the step clears the coordinates even though it
    // has no row to go to.
    window->gpslatitude->setText(QStringLiteral("1"));
    window->gpslongitude->setText(QStringLiteral("2"));
    step(0);
    QCOMPARE(window->currentrow, -1);
    QCOMPARE(window->PhotoList->SelectedRowIndex(), -1);
    QCOMPARE(runs(), 0);
    QCOMPARE(window->gpslatitude->text(), QString());
    QVERIFY(!mapButtons());
    QVERIFY(messages.isEmpty());
  }

  void nextAfterTheLastRowWasRemoved() {
    addRows({QStringLiteral("p0.jpg"), QStringLiteral("p1.jpg"), QStringLiteral("p2.jpg")});
    click(1);
    QVERIFY(QFile::remove(window->PhotoList->CellTextAt(2, 2)));
    step(1);
    QCOMPARE(messages, QStringList{kMoved});
    QCOMPARE(window->PhotoList->RowCount(), 2);
    // The step went from 1 to 2, the row was removed, and two rows (0 and 1) are left. The index
    // is kept, so a step back arrives at 1, the last photo.
    QCOMPARE(window->currentrow, 2); // one past the last row
    const int before = runs();
    step(1);
    QCOMPARE(window->currentrow, 2);
    QCOMPARE(runs(), before);
    QCOMPARE(messages.size(), 1);
    QVERIFY(!mapButtons());
    step(0);
    QCOMPARE(window->currentrow, 1);
    QCOMPARE(window->thefilename->text(), QStringLiteral("p1.jpg"));
    QCOMPARE(runs(), before + 1);
  }

  void emptyList() {
    window->currentrow = -1;
    window->thefilename->setText(QStringLiteral("old"));
    window->pickeywords->setPlainText(QStringLiteral("kept"));
    for (int segment : {0, 1}) {
      step(segment);
      QCOMPARE(window->thefilename->text(), QString());
      // A step on an empty list clears the file name but leaves the keywords text alone.
      QCOMPARE(window->pickeywords->toPlainText(), QStringLiteral("kept"));
      QCOMPARE(window->currentrow, -1);
    }
    // The handler is also called by itself, and with no rows it must not run the tool.
    window->PhotoList_SelectionChanged();
    QCOMPARE(runs(), 0);
    QVERIFY(messages.isEmpty());
  }

  void selectionEventWithoutASelectedRow() {
    addRows({QStringLiteral("p0.jpg"), QStringLiteral("p1.jpg")});
    click(1);
    window->PhotoList->clearSelection();
    QCOMPARE(window->PhotoList->SelectedRowIndex(), -1);
    // The current row and the selected row are separate: clearing the selection empties the name
    // shown but keeps row 1 as current.
    QCOMPARE(window->currentrow, 1);
    QCOMPARE(window->thefilename->text(), QString());
    QCOMPARE(runs(), 1);
    QVERIFY(messages.isEmpty());
  }

  // While the place of a photo is being looked up, a click only moves the
  // selection and a step does nothing at all; the answer still lands.
  void nothingLoadsWhileGeocoding() {
    const QString path = photo(QStringLiteral("gps.jpg"), kGps);
    QVERIFY(!path.isEmpty());
    window->addPhotoRow(QStringLiteral("gps.jpg"), path);
    addRows({QStringLiteral("p1.jpg"), QStringLiteral("p2.jpg")});
    // Set before the click that sends the request. The click and the step below have to happen
    // within these 1.5 seconds, while the lookup is still open.
    geocodingDelayMs = 1500;
    const int requests = geocoding->requestCount();
    click(0);
    QTRY_VERIFY(window->getcoord->isGeocoding());
    QTRY_COMPARE(geocoding->requestCount(), requests + 1);
    const int before = runs();

    click(2);
    QCOMPARE(window->PhotoList->SelectedRowIndex(), 2);
    QCOMPARE(window->currentrow, 0);
    QCOMPARE(window->thefilename->text(), QStringLiteral("gps.jpg"));
    QVERIFY(!window->gpslatitude->text().isEmpty());
    QVERIFY(mapButtons());

    step(1);
    QCOMPARE(window->currentrow, 0);
    QCOMPARE(window->thefilename->text(), QStringLiteral("gps.jpg"));
    QCOMPARE(runs(), before);

    waitForGeocoding();
    QCOMPARE(window->gpsplace->text(), QStringLiteral("Tour Eiffel"));
    QCOMPARE(window->gpscountry->text(), QStringLiteral("France"));
    // The step counts from currentrow 0, not from row 2 that the click had selected, so it loads
    // p1.jpg.
    step(1);
    QCOMPARE(window->currentrow, 1);
    QCOMPARE(window->thefilename->text(), QStringLiteral("p1.jpg"));
    QCOMPARE(runs(), before + 1);
  }
};

// The include that follows supplies the meta-object code for the Q_OBJECT class defined in this
// source file; without it the test would not link.
TAVREL_TEST_MAIN(TestWindow1Navigation)
#include "tst_window1navigation.moc"
