/*
 * Loads one photo at a time into the real main window and checks the detail fields, the map and
 * the requests for a place name. ExifTool writes the tags into each photo; what reads them back is
 * a link to the real tool, a script or nothing at all, and a local HTTP server answers the
 * geocoding. The tests share one window and one server, so init() and cleanup() empty the list and
 * wait for geocoding to end, and requests are counted as differences. Scripts log the second
 * argument of each call, which tells the tests which reads were started and in what order.
 */
#include "mainwindow/Window1.h"
#include "photoread/DetailRules.h"
#include "photoread/ExifToolRunner.h"
#include "platform/AppPaths.h"
#include "platform/MessageDialogs.h"
#include "platform/ShownText.h"
#include "platform/geocoding/Geocoder.h"
#include "platform/map/MapView.h"
#include "platform/widgets/ListBox.h"
#include "support/PhotoFixtures.h"
#include "support/TestHttpServer.h"
#include "support/TestMain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

namespace {
// The reference W turns 2.2945 into -2.2945 on the panel, so a read that ignored it would be
// noticed.
const QStringList kGps{QStringLiteral("-GPSLatitude=48.8584"), QStringLiteral("-GPSLatitudeRef=N"),
                       QStringLiteral("-GPSLongitude=2.2945"), QStringLiteral("-GPSLongitudeRef=W")};
const QString kCountry = QStringLiteral("-XMP-iptcCore:CreatorCountry=France");
const QString kLocation = QStringLiteral("-XMP-iptcCore:Location=Champ de Mars");
// The names differ from those in kCountry and kLocation, so a field shows whether its text came
// from the photo or from the server.
const QByteArray kPlaceAnswer = R"({"name":"Somewhere","address":{"country":"Elsewhere"}})";
// One character, U+2026: a cut text is the bound less one character plus this, which makes exactly
// the bound.
const QString kEllipsis = QString(QChar(0x2026));
} // namespace

// The detail panel of one row, with the real metadata tool reading what
// ExifTool wrote into the photos.
class TestWindow1Details : public QObject {
  Q_OBJECT

  Window1 *window = nullptr;
  std::unique_ptr<QTemporaryDir> photos;
  std::unique_ptr<QTemporaryDir> resources;
  std::unique_ptr<TestHttpServer> geocoding;
  // The server reads this at each request, so a test can change the answer while the server is
  // running.
  QByteArray geocodingAnswer;
  // Texts of the message dialogs raised since init(); an empty list means the user was told
  // nothing.
  QStringList messages;

  QString toolFolder() const { return resources->filePath(QStringLiteral("exiftool")); }
  void useRealTool() {
    const QString real = QStandardPaths::findExecutable(QStringLiteral("exiftool"));
    QVERIFY2(!real.isEmpty(), "exiftool is not installed");
    QVERIFY(QDir().mkpath(toolFolder()));
    QVERIFY(QFile::link(real, toolFolder() + QStringLiteral("/exiftool")));
  }
  // The call is logged before the body runs, so a run that hangs or is killed still leaves its
  // line.
  void useScript(const QByteArray &body) {
    QVERIFY(QDir().mkpath(toolFolder()));
    QFile tool(toolFolder() + QStringLiteral("/exiftool"));
    QVERIFY(tool.open(QIODevice::WriteOnly));
    tool.write("#!/bin/sh\necho \"$2\" >> '" + resources->filePath(QStringLiteral("runs.log")).toUtf8() + "'\n" + body);
    tool.close();
    QVERIFY(tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  }
  // One entry per start, in order. Without a log the list is empty, which is how a test sees that
  // no script ran.
  QStringList runs() const {
    QFile log(resources->filePath(QStringLiteral("runs.log")));
    if (!log.open(QIODevice::ReadOnly))
      return {};
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }
  // Returns the index of the new row, which is the last one. The tags are exiftool arguments that
  // write, such as -GPSLatitude=48.8584.
  int addPhoto(const QStringList &tags, PhotoFixtures::Type type = PhotoFixtures::Type::Jpeg,
               const QString &name = QStringLiteral("p.jpg")) {
    PhotoFixtures fixtures(photos->path());
    PhotoFixtures::Options options;
    options.size = QSize(64, 48);
    options.exiftoolArguments = tags;
    const QString path = fixtures.make(type, name, options);
    if (path.isEmpty())
      qWarning("%s", qPrintable(fixtures.lastError()));
    window->addPhotoRow(name, path);
    return window->PhotoList->RowCount() - 1;
  }
  // Selects the row as a click does and returns how long the load took.
  qint64 select(int row) {
    QElapsedTimer timer;
    timer.start();
    // The load happens inside this call, so the time covers the tool runs and the fields can be
    // checked right afterwards without waiting.
    window->PhotoList->setSelectedRowIndex(row);
    return timer.elapsed();
  }
  // The photo's own fields are shown, and nothing took the row away.
  void verifyOwnFieldsShown() {
    QCOMPARE(window->PhotoList->RowCount(), 1);
    // A failed load could show a message or remove the row, so both are checked before the fields.
    QVERIFY(messages.isEmpty());
    QVERIFY(window->GroupBox3->isEnabled());
    QVERIFY(!window->DateTakenOn->text().isEmpty());
    QCOMPARE(window->gpslatitude->text(), QStringLiteral("48.8584"));
    // Negative because the reference is W.
    QCOMPARE(window->gpslongitude->text(), QStringLiteral("-2.2945"));
  }
  // The short wait gives queued work a turn first; asking at once could find no geocoding merely
  // because it had not begun yet.
  void settle() {
    QTest::qWait(50);
    QTRY_VERIFY(!window->getcoord->isGeocoding());
  }

private Q_SLOTS:
  void initTestCase() {
    // Answers dialogs in code, so none waits for a click and blocks the test, and keeps their text
    // for the checks.
    platform::MessageDialogs::setResponder([this](const platform::MessageDialogSpec &spec) {
      messages << spec.message;
      return platform::DialogButton::Action;
    });
    geocoding = std::make_unique<TestHttpServer>([this](const TestHttpServer::Request &) {
      TestHttpServer::Response response;
      response.body = geocodingAnswer;
      return response;
    });
    QVERIFY(geocoding->listen());
    window = Window1::instance();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Sends the lookups to the local server, so the tests depend on no network and can count the
    // requests.
    window->getcoord->setEndpoint(QUrl(geocoding->baseUrl() + QStringLiteral("/reverse")));
    // Tests follow each other quickly; with no interval between requests none has to sit out a
    // pause.
    window->getcoord->setMinimumInterval(0);
  }

  // The responder captures this object, so it must be gone before the object is.
  void cleanupTestCase() { platform::MessageDialogs::setResponder({}); }

  void init() {
    photos = std::make_unique<QTemporaryDir>();
    resources = std::make_unique<QTemporaryDir>();
    platform::AppPaths::setResourcesFolderOverride(resources->path());
    // Emptying and settling come before messages.clear(), so anything still arriving from an
    // earlier test is dropped with the old messages.
    window->clearlist();
    settle();
    messages.clear();
    // One test puts a huge name into the answer, so the usual one is restored here.
    geocodingAnswer = kPlaceAnswer;
    ExifToolRunner::setBoundMs(ExifToolRunner::kDefaultBoundMs);
  }

  void cleanup() {
    // A lookup still under way is allowed to end here, so it cannot count as a request of the next
    // test. The list is then emptied while the photo folder still exists; init() replaces that
    // folder later.
    settle();
    window->clearlist();
    platform::AppPaths::setResourcesFolderOverride(QString());
    ExifToolRunner::setBoundMs(ExifToolRunner::kDefaultBoundMs);
  }

  // With the tool present, the photo's own country and location decide
  // whether the map asks for the place.
  void locationFromThePhoto_data() {
    QTest::addColumn<QStringList>("tags");
    QTest::addColumn<bool>("reverse");
    QTest::newRow("country and location") << QStringList{kCountry, kLocation} << false;
    // One of the two texts is not enough: the place is looked up unless both are there.
    QTest::newRow("country only") << QStringList{kCountry} << true;
    QTest::newRow("location only") << QStringList{kLocation} << true;
    QTest::newRow("neither") << QStringList() << true;
  }

  void locationFromThePhoto() {
    QFETCH(QStringList, tags);
    QFETCH(bool, reverse);
    useRealTool();
    const int row = addPhoto(
        kGps + tags + QStringList{QStringLiteral("-EXIF:UserComment=Evening"), QStringLiteral("-IPTC:Keywords=tower")});
    // Set to the opposite of what is expected, so the value checked below must come from this
    // load.
    window->canaddpin = false;
    const int requests = geocoding->requestCount();
    window->getgpsinfo(row);
    QCOMPARE(window->gpslatitude->text(), QStringLiteral("48.8584"));
    QCOMPARE(window->gpslongitude->text(), QStringLiteral("-2.2945"));
    QCOMPARE(window->picnote->toPlainText(), QStringLiteral("Evening"));
    // Keywords come from the tool and keep its line break. The note has none, as it is read from
    // the file without the tool.
    QCOMPARE(window->pickeywords->toPlainText(), QStringLiteral("tower\n"));
    QVERIFY(!window->DateTakenOn->text().isEmpty());
    QVERIFY(window->canaddpin);
    QCOMPARE(window->candoreverse, reverse);
    // Shown as the tool wrote them, line break included; place and address
    // come from the same tag.
    QCOMPARE(window->gpscountry->text(), reverse ? QString() : QStringLiteral("France\n"));
    QCOMPARE(window->gpsplace->text(), reverse ? QString() : QStringLiteral("Champ de Mars\n"));
    QCOMPARE(window->gpsaddress->text(), reverse ? QString() : QStringLiteral("Champ de Mars\n"));
    // The map goes to the numbers read from the photo.
    const platform::Coordinate centre = window->mapview->centerCoordinate();
    QVERIFY(qAbs(centre.latitude - 48.8584) < 1e-6);
    // The sum is near zero because the longitude is -2.2945.
    QVERIFY(qAbs(centre.longitude + 2.2945) < 1e-6);
    settle();
    QCOMPARE(window->Pins.size(), 1);
    // The server counts across the whole test class, hence the difference. A photo with both texts
    // causes no request at all.
    QCOMPARE(geocoding->requestCount() - requests, reverse ? 1 : 0);
    QCOMPARE(window->gpscountry->text(), reverse ? QStringLiteral("Elsewhere") : QStringLiteral("France\n"));
    QVERIFY(messages.isEmpty());
  }

  void warningEmptiesARun_data() {
    QTest::addColumn<QByteArray>("countryOutput");
    QTest::addColumn<QByteArray>("locationOutput");
    QTest::addColumn<bool>("reverse");
    QTest::newRow("plain values") << QByteArray("France") << QByteArray("Paris") << false;
    QTest::newRow("warning in lower case") << QByteArray("warning: bad XMP") << QByteArray("Paris") << true;
    QTest::newRow("Warning in the location") << QByteArray("France") << QByteArray("Warning: [minor]") << true;
    // The word is found anywhere in the text and in any case, even inside a longer word.
    QTest::newRow("WARNING inside a value") << QByteArray("FRANCEWARNINGS") << QByteArray("Paris") << true;
    // Blanks alone count as no country.
    QTest::newRow("blank country") << QByteArray("   ") << QByteArray("Paris") << true;
  }

  void warningEmptiesARun() {
    QFETCH(QByteArray, countryOutput);
    QFETCH(QByteArray, locationOutput);
    QFETCH(bool, reverse);
    const int row = addPhoto(kGps);
    // The script answers by the tag in its second argument: for -XMP-iptcCore:Location it prints
    // the location output and a line break. The keywords call matches no branch and prints
    // nothing. The photo itself holds only coordinates, so the texts can come from nowhere else.
    useScript("case \"$2\" in\n  *CreatorCountry) printf '%s\\n' '" + countryOutput +
              "' ;;\n  *Location) printf '%s\\n' '" + locationOutput + "' ;;\nesac\n");
    window->getgpsinfo(row);
    // Location is read twice, once for the place and once for the address. The later runs happen
    // even if the country run gave a warning.
    QCOMPARE(runs(), (QStringList{QStringLiteral("-keywords"), QStringLiteral("-XMP-iptcCore:CreatorCountry"),
                                  QStringLiteral("-XMP-iptcCore:Location"), QStringLiteral("-XMP-iptcCore:Location")}));
    QCOMPARE(window->candoreverse, reverse);
    if (!reverse)
      QCOMPARE(window->gpscountry->text(), QString::fromUtf8(countryOutput) + QLatin1Char('\n'));
    else
      QCOMPARE(window->gpsplace->text(), QString());
  }

  void missingToolAsksTheMap() {
    // The photo holds both texts, but without a tool they cannot be read, so the result must match
    // that of a photo without them.
    const int row = addPhoto(kGps + QStringList{kCountry, kLocation});
    const int requests = geocoding->requestCount();
    window->getgpsinfo(row);
    QVERIFY(window->candoreverse);
    QVERIFY(window->canaddpin);
    QCOMPARE(window->gpscountry->text(), QString());
    QCOMPARE(window->pickeywords->toPlainText(), QString());
    settle();
    QCOMPARE(geocoding->requestCount() - requests, 1);
    QCOMPARE(window->gpsplace->text(), QStringLiteral("Somewhere"));
    QVERIFY(messages.isEmpty());
  }

  void withoutBothCoordinatesNothingMoves_data() {
    QTest::addColumn<QStringList>("tags");
    QTest::addColumn<QString>("latitude");
    QTest::addColumn<QString>("longitude");
    QTest::newRow("no GPS") << QStringList{kCountry, kLocation} << QString() << QString();
    // A single coordinate is still shown in its own field; it just does not move the map.
    QTest::newRow("longitude only") << QStringList{QStringLiteral("-GPSLongitude=2.5"),
                                                   QStringLiteral("-GPSLongitudeRef=E")}
                                    << QString() << QStringLiteral("2.5");
  }

  void withoutBothCoordinatesNothingMoves() {
    QFETCH(QStringList, tags);
    QFETCH(QString, latitude);
    QFETCH(QString, longitude);
    const int row = addPhoto(tags + QStringList{QStringLiteral("-EXIF:UserComment=Alone")});
    // An empty body still logs the call, so the runs can be checked while the tool reports
    // nothing.
    useScript("");
    settle();
    const platform::Coordinate before = window->mapview->centerCoordinate();
    const int requests = geocoding->requestCount();
    // The flags and the old place are planted so that the load has something to clear:
    // candoreverse must turn false and the text must go, while canaddpin must stay false.
    window->canaddpin = false;
    window->candoreverse = true;
    window->gpsplace->setText(QStringLiteral("old place"));
    window->getgpsinfo(row);
    QCOMPARE(window->gpslatitude->text(), latitude);
    QCOMPARE(window->gpslongitude->text(), longitude);
    QCOMPARE(window->picnote->toPlainText(), QStringLiteral("Alone"));
    QCOMPARE(window->gpsplace->text(), QString());
    QCOMPARE(window->gpscountry->text(), QString());
    QVERIFY(!window->candoreverse);
    QVERIFY(!window->canaddpin);
    // The country and location reads are started only if both coordinates are known.
    QCOMPARE(runs(), QStringList{QStringLiteral("-keywords")});
    settle();
    const platform::Coordinate after = window->mapview->centerCoordinate();
    // The centre is compared with its own earlier value, as an earlier test may have moved the
    // map.
    QCOMPARE(after.latitude, before.latitude);
    QCOMPARE(after.longitude, before.longitude);
    QVERIFY(window->Pins.isEmpty());
    QCOMPARE(geocoding->requestCount(), requests);
  }

  // A tool that never ends costs one bound for the whole selection, at its
  // real length: the keywords run passes it, the location runs are not
  // started, and the photo keeps its row with the fields the file gives.
  void hungToolCostsOneBound() {
    const int row = addPhoto(kGps + QStringList{kCountry, kLocation, QStringLiteral("-EXIF:UserComment=Evening")});
    // With exec the process that gets killed is the sleep itself, not a shell with a child left
    // behind.
    useScript("exec sleep 600\n");
    const qint64 elapsed = select(row);
    qInfo("selection with a hung tool: %lld ms", elapsed);
    // The extra 10 seconds cover the rest of the load. Waiting for the other reads as well would
    // add a bound for each.
    QVERIFY2(elapsed < ExifToolRunner::kDefaultBoundMs + 10000, qPrintable(QString::number(elapsed)));
    QCOMPARE(runs(), QStringList{QStringLiteral("-keywords")});
    verifyOwnFieldsShown();
    QCOMPARE(window->picnote->toPlainText(), QStringLiteral("Evening"));
    QCOMPARE(window->pickeywords->toPlainText(), QString());
    // Without the tool's texts the map asks for the place.
    QVERIFY(window->candoreverse);
    settle();
    QCOMPARE(window->Pins.size(), 1);
    QCOMPARE(window->gpsplace->text(), QStringLiteral("Somewhere"));
    QVERIFY(messages.isEmpty());
  }

  // A tool that cannot run is no tool: the photo is never blamed for it.
  void toolThatCannotRunIsNoTool_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("no run bit") << QStringLiteral("no run bit");
    QTest::newRow("folder named exiftool") << QStringLiteral("folder");
    QTest::newRow("missing interpreter") << QStringLiteral("no interpreter");
  }

  void toolThatCannotRunIsNoTool() {
    QFETCH(QString, kind);
    const int row = addPhoto(kGps + QStringList{kCountry, kLocation, QStringLiteral("-EXIF:UserComment=Evening")});
    const QString tool = toolFolder() + QStringLiteral("/exiftool");
    if (kind == QLatin1String("folder")) {
      QVERIFY(QDir().mkpath(tool));
    } else {
      // A working script is planted first. If it did run, its France and its log line would give
      // it away.
      useScript("printf 'France\\n'\n");
      if (kind == QLatin1String("no interpreter")) {
        QFile file(tool);
        // Truncating replaces the text but keeps the run bit, so the file passes as present and
        // fails only when it is started. The file closes at the end of this block, before the
        // selection runs it.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("#!/nonexistent/perl\n");
      } else {
        // Only the run bit is taken away; the script itself would still work.
        QVERIFY(QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner));
      }
    }
    select(row);
    verifyOwnFieldsShown();
    // Logging is the script's first step, so an empty list shows that it was not started.
    QCOMPARE(runs(), QStringList());
    QCOMPARE(window->picnote->toPlainText(), QStringLiteral("Evening"));
    QCOMPARE(window->pickeywords->toPlainText(), QString());
    QCOMPARE(window->gpscountry->text(), QString());
    QVERIFY(window->candoreverse);
    settle();
    QCOMPARE(window->gpsplace->text(), QStringLiteral("Somewhere"));
    QVERIFY(messages.isEmpty());
  }

  // Each of the four runs reads the first MiB of the 50 MB and ends the tool;
  // the panel shows the start of each text.
  void hugeToolOutputIsCut() {
    const int row = addPhoto(kGps);
    useScript("head -c 52428800 /dev/zero | tr '\\000' 'x'\n");
    const qint64 elapsed = select(row);
    qInfo("selection with a 50 MB tool: %lld ms", elapsed);
    QVERIFY2(elapsed < 20000, qPrintable(QString::number(elapsed)));
    // Reaching the size limit does not count as a timeout, so the reads after the first still
    // start.
    QCOMPARE(runs().size(), 4);
    QCOMPARE(window->PhotoList->RowCount(), 1);
    QVERIFY(messages.isEmpty());
    // A long row of x is neither blank nor a warning, so country and location count as found and
    // no lookup is needed.
    QVERIFY(!window->candoreverse);
    // Text areas and labels have bounds of their own, so the same output is cut at two different
    // lengths.
    const QString area = QString(platform::kTextAreaBound - 1, QLatin1Char('x')) + kEllipsis;
    const QString label = QString(platform::kLabelTextBound - 1, QLatin1Char('x')) + kEllipsis;
    QCOMPARE(window->pickeywords->toPlainText(), area);
    QCOMPARE(window->gpscountry->text(), label);
    QCOMPARE(window->gpsplace->text(), label);
    QCOMPARE(window->gpsaddress->text(), label);
  }

  // One keyword of 2,000,000 characters (and notes as long) as a PNG's XMP
  // and EXIF hold them, through the real tool.
  void longKeywordWithTheRealTool() {
    // The <= form makes exiftool read a value from a file, which keeps two million characters off
    // the command line.
    const QString value = photos->filePath(QStringLiteral("value.txt"));
    QFile file(value);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(2000000, 'k'));
    file.close();
    useRealTool();
    const int row = addPhoto(kGps + QStringList{QStringLiteral("-XMP-pdf:Keywords<=") + value,
                                                QStringLiteral("-EXIF:UserComment<=") + value},
                             PhotoFixtures::Type::Png, QStringLiteral("p.png"));
    const qint64 elapsed = select(row);
    qInfo("selection with a 2,000,000-character keyword: %lld ms", elapsed);
    QVERIFY2(elapsed < 30000, qPrintable(QString::number(elapsed)));
    verifyOwnFieldsShown();
    const QString area = QString(platform::kTextAreaBound - 1, QLatin1Char('k')) + kEllipsis;
    QCOMPARE(window->pickeywords->toPlainText(), area);
    QCOMPARE(window->picnote->toPlainText(), area);
    // Only the panel is cut: the record holds what was read.
    const filecoord record = window->getgpsinfofromfile(window->PhotoList->CellTextAt(row, 2));
    // The two lengths differ by route: the notes are read from the file in full, while the
    // keywords pass through the tool and stop at its output limit.
    QCOMPARE(record.notes.size(), 2000000);
    QCOMPARE(record.keywords.size(), ExifToolRunner::kOutputLimit);
  }

  void longGeocodingAnswerIsCut() {
    // One name of 500,000 characters: far past the label, within the answer's bound.
    geocodingAnswer = kPlaceAnswer;
    // Only the name grows. The answer stays valid JSON, and the country must still arrive uncut.
    geocodingAnswer.replace("Somewhere", QByteArray(500000, 'n'));
    const int row = addPhoto(kGps);
    select(row);
    settle();
    // The label is filled when the answer has been handled, so the test waits for text before it
    // compares.
    QTRY_VERIFY(!window->gpsplace->text().isEmpty());
    QCOMPARE(window->gpsplace->text(), QString(platform::kLabelTextBound - 1, QLatin1Char('n')) + kEllipsis);
    QCOMPARE(window->gpscountry->text(), QStringLiteral("Elsewhere"));
  }

  // The exception reaches the caller, yet the fields must not keep the previous photo's values, so
  // they have to be cleared even though the read fails.
  void failingReadLeavesTheFieldsEmpty() {
    QFile garbage(photos->filePath(QStringLiteral("bad.jpg")));
    QVERIFY(garbage.open(QIODevice::WriteOnly));
    // Plain text under a .jpg name, so reading it as a photo throws.
    garbage.write("no picture");
    garbage.close();
    // The row is added directly, since the fixtures make real photos. The list was emptied in
    // init(), so this is row 0.
    window->addPhotoRow(QStringLiteral("bad.jpg"), garbage.fileName());
    window->gpslatitude->setText(QStringLiteral("1"));
    window->DateTakenOn->setText(QStringLiteral("then"));
    window->candoreverse = true;
    QVERIFY_THROWS_EXCEPTION(std::exception, window->getgpsinfo(0));
    QCOMPARE(window->gpslatitude->text(), QString());
    QCOMPARE(window->DateTakenOn->text(), QString());
    QVERIFY(!window->candoreverse);
  }

  void locationText_data() {
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("text");
    QTest::newRow("value") << QStringLiteral("Paris\n") << QStringLiteral("Paris\n");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("Warning") << QStringLiteral("Warning: x\n") << QString();
    QTest::newRow("lower case") << QStringLiteral("a warning") << QString();
    QTest::newRow("upper case") << QStringLiteral("WARNING") << QString();
    // The whole word "warning" is needed; a shorter piece of it is an ordinary value.
    QTest::newRow("warn alone") << QStringLiteral("Warn") << QStringLiteral("Warn");
  }

  // Checks the text rule by itself, without a window load or a tool. A value passes unchanged,
  // line break included, and a warning becomes empty.
  void locationText() {
    QFETCH(QString, output);
    QFETCH(QString, text);
    QCOMPARE(detailrules::locationText(output), text);
  }
};

TAVREL_TEST_MAIN(TestWindow1Details)
#include "tst_window1details.moc"
