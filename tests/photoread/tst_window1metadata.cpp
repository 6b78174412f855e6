/*
 * Writes small photos with known tags into a temporary folder and checks what Window1 reads back
 * from them: coordinates, notes, date and keywords. Before each test row init() makes two new
 * folders, points the resources folder at one of them and links the installed exiftool into it;
 * cleanup() undoes this. Some tests replace that link with a broken or recording script, which
 * shows that the keywords depend on the tool while the other fields are read without it. The
 * photos are new for each row, but one Window1 instance serves the whole run.
 */
#include "mainwindow/Window1.h"
#include "photoread/ExifToolRunner.h"
#include "photoread/MetadataTexts.h"
#include "platform/AppPaths.h"
#include "platform/PlatformError.h"
#include "support/PhotoFixtures.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using Type = PhotoFixtures::Type;
Q_DECLARE_METATYPE(PhotoFixtures::Type)

namespace {

// The three trailing blanks belong to the expected value: a reader that trims the notes fails the
// comparison.
const QString kNotes = QStringLiteral("Harbour at dusk   ");
// exiftool joins list items with a comma and a blank and ends its output with a line feed; the
// expected keywords keep that line feed.
const QString kKeywords = QStringLiteral("harbour, dusk\n");

// The expected text follows the locale of the machine that runs the test, so no wording of a date
// is fixed here.
QString dateForm(const QDate &date, const QTime &time) {
  return metadatatexts::longDateTimeText(date, time, QLocale::system());
}

// IPTC keywords where the format has IPTC, the XMP keywords elsewhere; the
// tool reads either under -keywords.
QStringList keywordArguments(Type type) {
  // Two assignments to a list tag make two items, which exiftool prints as "harbour, dusk". The
  // other branch stores that joined text as one string, so both match kKeywords.
  if (type == Type::Jpeg || type == Type::Png || type == Type::Tiff || type == Type::Dng)
    return {QStringLiteral("-IPTC:Keywords=harbour"), QStringLiteral("-IPTC:Keywords=dusk")};
  return {QStringLiteral("-XMP-pdf:Keywords=harbour, dusk")};
}

QStringList allTags(Type type) {
  // Size and hemisphere are written apart: 33.5 with S has to come back as -33.5, and 151.25 with
  // E as 151.25.
  return QStringList{
             QStringLiteral("-GPSLatitude=33.5"),           QStringLiteral("-GPSLatitudeRef=S"),
             QStringLiteral("-GPSLongitude=151.25"),        QStringLiteral("-GPSLongitudeRef=E"),
             QStringLiteral("-EXIF:UserComment=") + kNotes, QStringLiteral("-EXIF:CreateDate=2019:03:05 15:04:05")} +
         keywordArguments(type);
}

} // namespace

// A slot with a matching _data slot runs once per row, and init() and cleanup() surround each of
// these runs, so no row sees the files of another.
class TestWindow1Metadata : public QObject {
  Q_OBJECT

  Window1 *window = nullptr;
  // Holds exiftool/exiftool, the place where the tests put a link to the real tool or a script in
  // its stead.
  std::unique_ptr<QTemporaryDir> resources;
  std::unique_ptr<QTemporaryDir> photos;

  // Returns an empty path on failure, after printing the fixture's error. Callers check the path
  // themselves, because QVERIFY returns without a value and cannot stand in a function that
  // returns one. With -m exiftool goes on past minor errors.
  QString makePhoto(Type type, const QString &name, const QStringList &tags) {
    PhotoFixtures fixtures(photos->path());
    PhotoFixtures::Options options;
    options.size = QSize(64, 48);
    options.exiftoolArguments = QStringList{QStringLiteral("-m")} + tags;
    const QString path = fixtures.make(type, name, options);
    if (path.isEmpty())
      qWarning("%s", qPrintable(fixtures.lastError()));
    return path;
  }
  // The creation-date form of a file whose modification time is set to an
  // old date, which stands in where the file system keeps no birth time.
  QString agedCreationForm(const QString &path) {
    // setFileTime needs an open file. A failure returns a text that is no date, so a comparison
    // with it shows the cause.
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) ||
        !file.setFileTime(QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)), QFileDevice::FileModificationTime))
      return QStringLiteral("cannot age the file");
    file.close();
    const QDateTime birth = QFileInfo(path).birthTime();
    // A valid birth time wins, and it is the moment the test made the file. Without one the result
    // is the form of 3 February 2001, 04:05:06.
    if (birth.isValid())
      return dateForm(birth.toLocalTime().date(), birth.toLocalTime().time());
    return dateForm(QDate(2001, 2, 3), QTime(4, 5, 6));
  }
  // Searches the PATH for exiftool and links it into the resources folder. A failed QVERIFY leaves
  // only this helper, but the test is marked as failed by then.
  void useRealTool() {
    const QString real = QStandardPaths::findExecutable(QStringLiteral("exiftool"));
    QVERIFY(!real.isEmpty());
    QVERIFY(QDir().mkpath(resources->filePath(QStringLiteral("exiftool"))));
    // QFile::link does not replace an existing name, so a leftover has to go first.
    QFile::remove(resources->filePath(QStringLiteral("exiftool/exiftool")));
    QVERIFY(QFile::link(real, resources->filePath(QStringLiteral("exiftool/exiftool"))));
  }

private Q_SLOTS:
  void initTestCase() { window = Window1::instance(); }

  // The folders come first, since the override and the link are both built from their paths.
  void init() {
    resources = std::make_unique<QTemporaryDir>();
    photos = std::make_unique<QTemporaryDir>();
    platform::AppPaths::setResourcesFolderOverride(resources->path());
    useRealTool();
  }

  // Runs after a failed row too. The override is lifted before the folders go, so it does not name
  // a deleted one, and the time bound returns to its default because
  // keywordsEmptyWhenTheToolFails() shortens it.
  void cleanup() {
    platform::AppPaths::setResourcesFolderOverride(QString());
    ExifToolRunner::setBoundMs(ExifToolRunner::kDefaultBoundMs);
    photos.reset();
    resources.reset();
  }

  // These rows also feed largeGpsRationals(), unicodeNotesOnEveryType() and signedGpsRationals(),
  // so a type added here is tested in all four.
  void everyFieldOnEveryType_data() {
    QTest::addColumn<Type>("type");
    QTest::addColumn<QString>("name");
    QTest::newRow("JPEG") << Type::Jpeg << QStringLiteral("p.jpg");
    QTest::newRow("PNG") << Type::Png << QStringLiteral("p.png");
    QTest::newRow("TIFF") << Type::Tiff << QStringLiteral("p.tif");
    QTest::newRow("HEIC") << Type::Heic << QStringLiteral("p.heic");
    QTest::newRow("AVIF") << Type::Avif << QStringLiteral("p.avif");
    QTest::newRow("JPEG XL") << Type::JpegXl << QStringLiteral("p.jxl");
    QTest::newRow("DNG") << Type::Dng << QStringLiteral("p.dng");
  }

  void everyFieldOnEveryType() {
    QFETCH(Type, type);
    QFETCH(QString, name);
    const QString path = makePhoto(type, name, allTags(type));
    QVERIFY(!path.isEmpty());

    const filecoord full = window->getgpsinfofromfile(path);
    QCOMPARE(full.latitude, QStringLiteral("-33.5"));
    QCOMPARE(full.longitude, QStringLiteral("151.25"));
    QCOMPARE(full.notes, kNotes);
    QCOMPARE(full.datetaken, dateForm(QDate(2019, 3, 5), QTime(15, 4, 5)));
    QCOMPARE(full.keywords, kKeywords);
    QCOMPARE(full.artist, QString());
    QCOMPARE(full.copyright, QString());

    const filecoord only = window->getonlygpsfromfile(path);
    QCOMPARE(only.latitude, QStringLiteral("-33.5"));
    QCOMPARE(only.longitude, QStringLiteral("151.25"));
    QCOMPARE(only.notes, QString());
    QCOMPARE(only.datetaken, QString());
    QCOMPARE(only.keywords, QString());
  }

  // Seconds stored with numerators of 2^31 and more, as some cameras write
  // them, read as the unsigned rationals they are.
  void largeGpsRationals_data() { everyFieldOnEveryType_data(); }
  // 2564660003 lies above 2^31 = 2147483648. Unsigned, it makes 25.64660003 seconds, and 47 +
  // 12/60 + 25.6466/3600 = 47.207124. Read as a signed 32-bit number it would make -17.30307293
  // seconds and so 47.195194. The longitude is 106 + 14/60 + 35.178345/3600 = 106.243105.
  void largeGpsRationals() {
    QFETCH(Type, type);
    QFETCH(QString, name);
    PhotoFixtures fixtures(photos->path());
    PhotoFixtures::Options options;
    options.size = QSize(64, 48);
    options.exifTags = {
        {QStringLiteral("Exif.GPSInfo.GPSLatitudeRef"), QStringLiteral("N")},
        {QStringLiteral("Exif.GPSInfo.GPSLatitude"), QStringLiteral("47/1 12/1 2564660003/100000000")},
        {QStringLiteral("Exif.GPSInfo.GPSLongitudeRef"), QStringLiteral("E")},
        {QStringLiteral("Exif.GPSInfo.GPSLongitude"), QStringLiteral("106/1 14/1 3517834504/100000000")}};
    const QString path = fixtures.make(type, name, options);
    QVERIFY2(!path.isEmpty(), qPrintable(fixtures.lastError()));
    const filecoord full = window->getgpsinfofromfile(path);
    QCOMPARE(full.latitude, QStringLiteral("47.207124"));
    QCOMPARE(full.longitude, QStringLiteral("106.243105"));
    const filecoord only = window->getonlygpsfromfile(path);
    QCOMPARE(only.latitude, QStringLiteral("47.207124"));
    QCOMPARE(only.longitude, QStringLiteral("106.243105"));
  }

  // Notes beyond ASCII are stored as UTF-16, an emoji as a surrogate pair.
  void unicodeNotesOnEveryType_data() { everyFieldOnEveryType_data(); }
  void unicodeNotesOnEveryType() {
    QFETCH(Type, type);
    QFETCH(QString, name);
    // Mixes characters of one and of two UTF-16 units, and ends in two blanks that must survive as
    // well.
    const QString notes = QString::fromUtf8("Café 東京 ☺ 😀  ");
    const QString path = makePhoto(type, name, {QStringLiteral("-EXIF:UserComment=") + notes});
    QVERIFY(!path.isEmpty());
    QCOMPARE(window->getgpsinfofromfile(path).notes, notes);
  }

  // Some phones store the degrees as signed rationals, negative in the
  // south and west; the reference alone gives the sign.
  void signedGpsRationals_data() { everyFieldOnEveryType_data(); }
  // 33 degrees and 30 minutes make 33.5, and S makes that -33.5; negating a value that is already
  // negative would give +33.5. The longitude is 70 + 39/60 + 36/3600 = 70.66, negative for W.
  void signedGpsRationals() {
    QFETCH(Type, type);
    QFETCH(QString, name);
    PhotoFixtures fixtures(photos->path());
    PhotoFixtures::Options options;
    options.size = QSize(64, 48);
    options.exifTags = {{QStringLiteral("Exif.GPSInfo.GPSLatitudeRef"), QStringLiteral("S")},
                        {QStringLiteral("Exif.GPSInfo.GPSLatitude SRational"), QStringLiteral("-33/1 -30/1 0/1")},
                        {QStringLiteral("Exif.GPSInfo.GPSLongitudeRef"), QStringLiteral("W")},
                        {QStringLiteral("Exif.GPSInfo.GPSLongitude SRational"), QStringLiteral("-70/1 -39/1 -36/1")}};
    const QString path = fixtures.make(type, name, options);
    QVERIFY2(!path.isEmpty(), qPrintable(fixtures.lastError()));
    const filecoord full = window->getgpsinfofromfile(path);
    QCOMPARE(full.latitude, QStringLiteral("-33.5"));
    QCOMPARE(full.longitude, QStringLiteral("-70.66"));
    const filecoord only = window->getonlygpsfromfile(path);
    QCOMPARE(only.latitude, QStringLiteral("-33.5"));
    QCOMPARE(only.longitude, QStringLiteral("-70.66"));
  }

  // Each field is read on its own: the others are still filled.
  void fieldsReadOnTheirOwn_data() {
    // An empty coordinate or note in a row means the reader has to return an empty string.
    // Keywords have no column, as each row writes the same two.
    QTest::addColumn<QStringList>("tags");
    QTest::addColumn<QString>("latitude");
    QTest::addColumn<QString>("longitude");
    QTest::addColumn<QString>("notes");
    QTest::addColumn<bool>("dated"); // false: the creation-date form
    const QStringList rest{QStringLiteral("-EXIF:UserComment=") + kNotes, QStringLiteral("-IPTC:Keywords=harbour"),
                           QStringLiteral("-IPTC:Keywords=dusk")};
    const QString date = QStringLiteral("-EXIF:CreateDate=2019:03:05 15:04:05");
    QTest::newRow("no GPS") << (rest + QStringList{date}) << QString() << QString() << kNotes << true;
    // Without its reference the latitude stays empty, although its number is there, while 7.125
    // with W still becomes -7.125.
    QTest::newRow("latitude without reference")
        << (rest + QStringList{date, QStringLiteral("-GPSLatitude=33.5"), QStringLiteral("-GPSLongitude=7.125"),
                               QStringLiteral("-GPSLongitudeRef=W")})
        << QString() << QStringLiteral("-7.125") << kNotes << true;
    // Pins the number format: a zero before the point in 0.5, no point in 12, and no sign for
    // north and east.
    QTest::newRow("north, east, below one")
        << (rest + QStringList{date, QStringLiteral("-GPSLatitude=0.5"), QStringLiteral("-GPSLatitudeRef=N"),
                               QStringLiteral("-GPSLongitude=12"), QStringLiteral("-GPSLongitudeRef=E")})
        << QStringLiteral("0.5") << QStringLiteral("12") << kNotes << true;
    QTest::newRow("no date") << rest << QString() << QString() << kNotes << false;
    // The # after the tag name turns off exiftool's print conversion, so a malformed date is
    // stored as given. Such a date has to be passed over for the creation-date form.
    QTest::newRow("blank date") << (rest + QStringList{QStringLiteral("-EXIF:CreateDate#=   ")}) << QString()
                                << QString() << kNotes << false;
    // Apart from the blank in front this is the valid date of the rows above, so the blank alone
    // causes the fallback.
    QTest::newRow("leading blank in the date")
        << (rest + QStringList{QStringLiteral("-EXIF:CreateDate#= 2019:03:05 15:04:05")}) << QString() << QString()
        << kNotes << false;
    QTest::newRow("month 13") << (rest + QStringList{QStringLiteral("-EXIF:CreateDate#=2019:13:05 15:04:05")})
                              << QString() << QString() << kNotes << false;
    QTest::newRow("all-zero date") << (rest + QStringList{QStringLiteral("-EXIF:CreateDate#=0000:00:00 00:00:00")})
                                   << QString() << QString() << kNotes << false;
    // IPTC lies outside EXIF, so the keywords still have to arrive when notes, coordinates and
    // date have no source.
    QTest::newRow("no EXIF at all") << QStringList{QStringLiteral("-IPTC:Keywords=harbour"),
                                                   QStringLiteral("-IPTC:Keywords=dusk")}
                                    << QString() << QString() << QString() << false;
  }

  void fieldsReadOnTheirOwn() {
    QFETCH(QStringList, tags);
    QFETCH(QString, latitude);
    QFETCH(QString, longitude);
    QFETCH(QString, notes);
    QFETCH(bool, dated);
    const QString path = makePhoto(Type::Jpeg, QStringLiteral("p.jpg"), tags);
    QVERIFY(!path.isEmpty());
    // Has to follow the writing of the tags, which would give the file a new modification time,
    // and precede the read that may use that time.
    const QString creation = agedCreationForm(path);
    const filecoord record = window->getgpsinfofromfile(path);
    QCOMPARE(record.latitude, latitude);
    QCOMPARE(record.longitude, longitude);
    QCOMPARE(record.notes, notes);
    QCOMPARE(record.keywords, kKeywords);
    QCOMPARE(record.datetaken, dated ? dateForm(QDate(2019, 3, 5), QTime(15, 4, 5)) : creation);
    const filecoord only = window->getonlygpsfromfile(path);
    QCOMPARE(only.latitude, latitude);
    QCOMPARE(only.longitude, longitude);
  }

  void keywordsEmptyWhenTheToolFails_data() {
    QTest::addColumn<QString>("tool"); // "missing", "folder only", "no run bit", "no interpreter", "never ends"
    QTest::newRow("missing folder") << QStringLiteral("missing");
    QTest::newRow("folder without the file") << QStringLiteral("folder only");
    QTest::newRow("no run bit") << QStringLiteral("no run bit");
    QTest::newRow("cannot start") << QStringLiteral("no interpreter");
    QTest::newRow("never ends") << QStringLiteral("never ends");
  }

  void keywordsEmptyWhenTheToolFails() {
    QFETCH(QString, tool);
    // Keeps the row short whose script sleeps for 600 seconds.
    ExifToolRunner::setBoundMs(500);
    const QString path = makePhoto(Type::Jpeg, QStringLiteral("p.jpg"), allTags(Type::Jpeg));
    QVERIFY(!path.isEmpty());
    // Removes the link that init() made, not the tool it points to.
    QDir(resources->filePath(QStringLiteral("exiftool"))).removeRecursively();
    if (tool != QLatin1String("missing"))
      QVERIFY(QDir().mkpath(resources->filePath(QStringLiteral("exiftool"))));
    if (tool != QLatin1String("missing") && tool != QLatin1String("folder only")) {
      QFile file(resources->filePath(QStringLiteral("exiftool/exiftool")));
      QVERIFY(file.open(QIODevice::WriteOnly));
      // "no run bit" and "never ends" share the second script and differ in the permissions set
      // below. It prints a keyword before it sleeps, so the output of a tool that is cut off has
      // to be dropped. exec puts sleep into the shell's own process, so ending that process ends
      // the sleep.
      file.write(tool == QLatin1String("no interpreter") ? "#!/nonexistent/perl\n"
                                                         : "#!/bin/sh\nprintf 'harbour'\nexec sleep 600\n");
      file.close();
      QVERIFY(file.setPermissions(tool == QLatin1String("no run bit")
                                      ? QFile::ReadOwner | QFile::WriteOwner
                                      : QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    const filecoord record = window->getgpsinfofromfile(path);
    // The read returns normally in all five rows: a failing tool costs the keywords and leaves the
    // other fields intact.
    QCOMPARE(record.keywords, QString());
    QCOMPARE(record.latitude, QStringLiteral("-33.5"));
    QCOMPARE(record.longitude, QStringLiteral("151.25"));
    QCOMPARE(record.notes, kNotes);
    QCOMPARE(record.datetaken, dateForm(QDate(2019, 3, 5), QTime(15, 4, 5)));
  }

  // Blanks, quotes and a semicolon would break up a shell command line, and -ver is an exiftool
  // option that prints the version. The photo is made as p.jpg and renamed afterwards, so the odd
  // name first matters to the reader.
  void keywordsOfAnOddPath() {
    QVERIFY(QDir().mkpath(photos->filePath(QStringLiteral("-my photos; 'x'"))));
    const QString plain = makePhoto(Type::Jpeg, QStringLiteral("p.jpg"), allTags(Type::Jpeg));
    const QString odd = photos->filePath(QStringLiteral("-my photos; 'x'/-ver \"Zürich\".jpg"));
    QVERIFY(QFile::rename(plain, odd));
    QCOMPARE(window->getgpsinfofromfile(odd).keywords, kKeywords);
    // A relative path is made absolute, so a leading dash is never an option.
    const QString saved = QDir::currentPath();
    QVERIFY(QDir::setCurrent(photos->filePath(QStringLiteral("-my photos; 'x'"))));
    const filecoord relative = window->getgpsinfofromfile(QStringLiteral("-ver \"Zürich\".jpg"));
    // Comes before the comparison, because a failing QCOMPARE returns at once and would leave the
    // process in a folder that cleanup() deletes.
    QDir::setCurrent(saved);
    QCOMPARE(relative.keywords, kKeywords);
  }

  void readersRaiseWhenThePhotoCannotBeOpened_data() {
    QTest::addColumn<QByteArray>("content"); // empty: no file
    QTest::newRow("no file") << QByteArray();
    QTest::newRow("not an image") << QByteArray("plain text, not a photo\n");
    QTest::newRow("truncated JPEG") << QByteArray("\xFF\xD8\xFF\xE0", 4);
  }

  void readersRaiseWhenThePhotoCannotBeOpened() {
    QFETCH(QByteArray, content);
    const QString path = photos->filePath(QStringLiteral("bad.jpg"));
    // With empty content bad.jpg stays absent. Otherwise the end of this block closes the file, so
    // its bytes are written out before the readers open it.
    if (!content.isEmpty()) {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(content);
    }
    QVERIFY_THROWS_EXCEPTION(platform::PlatformError, window->getgpsinfofromfile(path));
    QVERIFY_THROWS_EXCEPTION(platform::PlatformError, window->getonlygpsfromfile(path));
  }

  // An all-zero date raises here, whereas the same text as a photo's CreateDate makes
  // getgpsinfofromfile() fall back to the creation-date form.
  void sqldatetodateRaisesForNoDate() {
    const QDateTime date = window->sqldatetodate(QStringLiteral("2019-03-05 15:04:05"));
    QCOMPARE(date.date(), QDate(2019, 3, 5));
    QCOMPARE(date.time(), QTime(15, 4, 5));
    QVERIFY_THROWS_EXCEPTION(platform::PlatformError, window->sqldatetodate(QStringLiteral("0000:00:00 00:00:00")));
  }

  void startengineRunsTheToolWithVer() {
    const QString args = resources->filePath(QStringLiteral("args"));
    // The link has to go first: opening it for writing would follow it and overwrite the installed
    // exiftool.
    QFile::remove(resources->filePath(QStringLiteral("exiftool/exiftool")));
    QFile script(resources->filePath(QStringLiteral("exiftool/exiftool")));
    QVERIFY(script.open(QIODevice::WriteOnly));
    // Writes the arguments one to a line into a .tmp file and then renames it, so args is complete
    // from the moment it exists and the wait below cannot catch it half written.
    script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + args.toUtf8() + ".tmp'\nmv '" + args.toUtf8() + ".tmp' '" +
                 args.toUtf8() + "'\n");
    script.close();
    QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    window->startengine();
    // The tool may still be running when startengine() returns, so the test polls for up to ten
    // seconds.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(args), 10000);
    QFile file(args);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // One line stands for one argument; a second argument would add a line and fail the
    // comparison.
    QCOMPARE(file.readAll(), QByteArray("-ver\n"));
  }

  // Nothing is compared: the test passes when neither call throws. At first the whole folder is
  // gone, then the file exists but is empty and has no run permission.
  void startengineWithoutATool() {
    QDir(resources->filePath(QStringLiteral("exiftool"))).removeRecursively();
    window->startengine();
    QVERIFY(QDir().mkpath(resources->filePath(QStringLiteral("exiftool"))));
    QFile file(resources->filePath(QStringLiteral("exiftool/exiftool")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    window->startengine(); // cannot start: dropped
  }
};

TAVREL_TEST_MAIN(TestWindow1Metadata)
#include "tst_window1metadata.moc"
