/*
 * Drives one real Window1 through opening, activation, resizing and clearing, then checks the
 * rules for the map buttons and for stepping through the rows. The tests share that window and run
 * in the order they are declared: openingSetsTheWindowUp fetches and shows it, and the tests after
 * it, except steppedRow, use the pointer it stored. Several also count on the list being empty, so
 * a test that adds rows clears them again.
 */
#include "app/App.h"
#include "app/NSToolbarMain.h"
#include "mainwindow/NavigationRules.h"
#include "mainwindow/Window1.h"
#include "platform/AppPaths.h"
#include "platform/geocoding/Geocoder.h"
#include "platform/map/MapView.h"
#include "platform/widgets/ImageViewer.h"
#include "platform/widgets/ListBox.h"
#include "support/TestMain.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

namespace {
// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
  int count = 0;
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() == QEvent::Paint)
      ++count;
    // False lets the event go on to the widget; true would swallow the paint that is being
    // counted.
    return false;
  }
};
} // namespace

class TestWindow1Events : public QObject {
  Q_OBJECT

  Window1 *window = nullptr;
  // Holds the script run as the metadata tool and the file it writes. As a member it outlives the
  // test that starts the tool.
  QTemporaryDir resources;

  QList<QLabel *> labels() const {
    return {window->DateTakenOn, window->thefilename,  window->gpsaddress, window->gpscountry,
            window->gpslatitude, window->gpslongitude, window->gpsplace};
  }
  // Gives each label its own object name as text, so clearDetails can tell a label that was kept
  // from one that was emptied or overwritten.
  void fillDetails() {
    for (QLabel *label : labels())
      label->setText(label->objectName());
    window->picnote->setPlainText(QStringLiteral("notes"));
    window->pickeywords->setPlainText(QStringLiteral("keywords"));
  }

private Q_SLOTS:
  // Opening runs once, when the window is first shown.
  void openingSetsTheWindowUp() {
    // The start run of the metadata tool leaves its arguments here.
    const QString log = resources.filePath(QStringLiteral("started"));
    QVERIFY(QDir().mkpath(resources.filePath(QStringLiteral("exiftool"))));
    QFile tool(resources.filePath(QStringLiteral("exiftool/exiftool")));
    QVERIFY(tool.open(QIODevice::WriteOnly));
    // The script writes its arguments to the log: $* joins them with spaces and echo ends the
    // line, so a start with -ver leaves "-ver" and a line break.
    tool.write("#!/bin/sh\necho \"$*\" > '" + log.toUtf8() + "'\n");
    // Closing flushes the script to disk, and Linux refuses to execute a file that is still open
    // for writing.
    tool.close();
    QVERIFY(tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // Has to be set before show(), because opening the window is what starts the tool.
    platform::AppPaths::setResourcesFolderOverride(resources.path());

    window = Window1::instance();
    // Creating the window must not do the work of opening yet; these members are filled when it is
    // shown.
    QVERIFY(!window->getcoord && !window->creversegeo && !window->Maintoolbar);
    // A row, filled details and a count of 7 are put in first, so that the empty state found after
    // show() is the work of opening.
    window->addPhotoRow(QStringLiteral("a.jpg"), QStringLiteral("/nowhere/a.jpg"));
    fillDetails();
    window->numberofphotos->setText(QStringLiteral("7"));
    QAction *check = FileCheckforUpdates();
    QVERIFY(check);
    // Set to the opposite of what is expected below, so the later check passes only if opening
    // changed it.
    check->setVisible(App::instance()->forappstore);

    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(window->hasOpened());
    QCOMPARE(window->PhotoList->RowCount(), 0);
    QCOMPARE(window->numberofphotos->text(), QStringLiteral("0"));
    for (QLabel *label : labels())
      QCOMPARE(label->text(), QString());
    QCOMPARE(window->picnote->toPlainText(), QString());
    QCOMPARE(window->pickeywords->toPlainText(), QStringLiteral("keywords"));
    QCOMPARE(check->isVisible(), !App::instance()->forappstore);
    QVERIFY(window->getcoord);
    // As a child of the window, the geocoder is deleted along with it.
    QCOMPARE(window->getcoord->parent(), window);
    QVERIFY(!window->getcoord->isGeocoding());
    QVERIFY(window->creversegeo);
    QVERIFY(window->Maintoolbar);
    QCOMPARE(window->toolBarArea(window->Maintoolbar), Qt::TopToolBarArea);
    QCOMPARE(window->content->height(), Window1::kDesignHeight);
    // The tool is a separate process that finishes in its own time, so the log is polled for while
    // events are processed.
    QTRY_VERIFY(QFile::exists(log));
    QFile started(log);
    QVERIFY(started.open(QIODevice::ReadOnly));
    QCOMPARE(started.readAll(), QByteArray("-ver\n"));
    platform::AppPaths::setResourcesFolderOverride(QString());
  }

  // Adding rows leaves the count label alone: it still reads 0 after two rows, and activation
  // brings it to 2. Activation also builds a new toolbar, so a pointer to Maintoolbar must not be
  // kept across it.
  void activationRefreshesTheCount() {
    window->addPhotoRow(QStringLiteral("a.jpg"), QStringLiteral("/nowhere/a.jpg"));
    window->addPhotoRow(QStringLiteral("b.jpg"), QStringLiteral("/nowhere/b.jpg"));
    QCOMPARE(window->numberofphotos->text(), QStringLiteral("0"));
    NSToolbarMain *before = window->Maintoolbar;
    window->Event_Activated();
    QCOMPARE(window->numberofphotos->text(), QStringLiteral("2"));
    QVERIFY(window->Maintoolbar != before);
    window->clearlist();
  }

  void resizingRepaintsAtOnce() {
    PaintCounter counter;
    window->installEventFilter(&counter);
    // Delivers the paints still pending from earlier tests; with the counter then reset, what is
    // counted comes from Event_Resized.
    QCoreApplication::processEvents();
    counter.count = 0;
    window->Event_Resized();
    // Painted inside the call, not later from the event loop.
    QVERIFY(counter.count > 0);
    window->removeEventFilter(&counter);
  }

  void clearDetails_data() {
    QTest::addColumn<bool>("alsoCoordinates");
    QTest::newRow("with the coordinates") << true;
    QTest::newRow("without the coordinates") << false;
  }

  // With false the latitude and longitude labels keep their text and the other five are emptied.
  // The notes are emptied and the keywords kept either way.
  void clearDetails() {
    QFETCH(bool, alsoCoordinates);
    fillDetails();
    window->cleardetails(alsoCoordinates);
    for (QLabel *label : labels()) {
      const bool coordinate = label == window->gpslatitude || label == window->gpslongitude;
      QCOMPARE(label->text(), coordinate && !alsoCoordinates ? label->objectName() : QString());
    }
    QCOMPARE(window->picnote->toPlainText(), QString());
    QCOMPARE(window->pickeywords->toPlainText(), QStringLiteral("keywords"));
  }

  // The run without rows shows that clearing doesn't stop early on an empty list: details, pins
  // and selection must still be reset.
  void clearListEmptiesAllButTheKeywords_data() {
    QTest::addColumn<int>("rows");
    QTest::newRow("three rows") << 3;
    QTest::newRow("already empty") << 0;
  }

  void clearListEmptiesAllButTheKeywords() {
    QFETCH(int, rows);
    for (int i = 0; i < rows; ++i)
      window->addPhotoRow(QStringLiteral("p.jpg"), QStringLiteral("/nowhere/p.jpg"));
    // Brings the label to the number of rows, so with three rows the 0 checked later must come
    // from clearlist.
    window->refreshCount();
    fillDetails();
    window->imagepreview->setImage(QImage(10, 10, QImage::Format_RGB32));
    // The pin is held twice, by the map and by Pins, and clearlist has to empty both or a marker
    // would outlive its photo.
    auto pin = std::make_shared<platform::PointAnnotation>();
    window->mapview->addAnnotation(pin);
    window->Pins.append(pin);
    // A selection left from before would point at a row that no longer exists; clearlist must set
    // it to -1, meaning none.
    window->currentrow = 2;
    window->centermap->setEnabled(true);
    window->openmapbtn->setEnabled(true);

    window->clearlist();
    QCOMPARE(window->PhotoList->RowCount(), 0);
    QCOMPARE(window->numberofphotos->text(), QStringLiteral("0"));
    for (QLabel *label : labels())
      QCOMPARE(label->text(), QString());
    QCOMPARE(window->picnote->toPlainText(), QString());
    QCOMPARE(window->pickeywords->toPlainText(), QStringLiteral("keywords"));
    QVERIFY(window->imagepreview->image().isNull());
    QVERIFY(window->Pins.isEmpty());
    QVERIFY(window->mapview->annotations().isEmpty());
    QCOMPARE(window->currentrow, -1);
    QVERIFY(!window->centermap->isEnabled());
    QVERIFY(!window->openmapbtn->isEnabled());
  }

  // Both texts must have something left after trimming. They are judged as text, not as numbers,
  // so "0" enables the buttons while spaces or a lone line break don't.
  void mapButtonRule_data() {
    QTest::addColumn<QString>("latitude");
    QTest::addColumn<QString>("longitude");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("both") << QStringLiteral("-33.5") << QStringLiteral("151.25") << true;
    QTest::newRow("zero is a coordinate") << QStringLiteral("0") << QStringLiteral("0") << true;
    QTest::newRow("padded") << QStringLiteral(" 1\n") << QStringLiteral("\t2 ") << true;
    QTest::newRow("no latitude") << QString() << QStringLiteral("151.25") << false;
    QTest::newRow("no longitude") << QStringLiteral("-33.5") << QString() << false;
    QTest::newRow("blank latitude") << QStringLiteral("   ") << QStringLiteral("151.25") << false;
    QTest::newRow("line break only") << QStringLiteral("1") << QStringLiteral("\n") << false;
    QTest::newRow("neither") << QString() << QString() << false;
  }

  void mapButtonRule() {
    QFETCH(QString, latitude);
    QFETCH(QString, longitude);
    QFETCH(bool, enabled);
    QCOMPARE(navrules::mapButtonsEnabled(latitude, longitude), enabled);
    window->gpslatitude->setText(latitude);
    window->gpslongitude->setText(longitude);
    // Both buttons start in the wrong state, so applyMapButtonRule has to set each of them,
    // whether the result is on or off.
    window->centermap->setEnabled(!enabled);
    window->openmapbtn->setEnabled(!enabled);
    window->applyMapButtonRule();
    QCOMPARE(window->centermap->isEnabled(), enabled);
    QCOMPARE(window->openmapbtn->isEnabled(), enabled);
  }

  // Segment 1 steps forward if current + 1 is below the row count, segment 0 steps back if current
  // is above 0; otherwise the row stays. With 3 rows, forward from 2 stays at 2, and from -1 it
  // selects row 0. Back from -1 stays at -1. An index of 3, past the end, isn't corrected by
  // stepping forward, but stepping back gives 2.
  void steppedRow_data() {
    QTest::addColumn<int>("segment");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("stepped");
    QTest::newRow("> from the middle") << 1 << 1 << 3 << 2;
    QTest::newRow("< from the middle") << 0 << 1 << 3 << 0;
    QTest::newRow("> on the last row") << 1 << 2 << 3 << 2;
    QTest::newRow("< on the first row") << 0 << 0 << 3 << 0;
    QTest::newRow("> before any selection") << 1 << -1 << 3 << 0;
    QTest::newRow("< before any selection") << 0 << -1 << 3 << -1;
    QTest::newRow("> one past the last") << 1 << 3 << 3 << 3;
    QTest::newRow("< one past the last") << 0 << 3 << 3 << 2;
    QTest::newRow("unknown segment") << 2 << 1 << 3 << 1;
  }

  void steppedRow() {
    QFETCH(int, segment);
    QFETCH(int, current);
    QFETCH(int, rows);
    QFETCH(int, stepped);
    QCOMPARE(navrules::steppedRow(segment, current, rows), stepped);
  }
};

TAVREL_TEST_MAIN(TestWindow1Events)
#include "tst_window1events.moc"
