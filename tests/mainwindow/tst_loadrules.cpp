/*
 * Checks the rules that decide what gets loaded and how a list row looks: accepted file names,
 * folders treated as packages, the filters of the open panel, the rectangle of a thumbnail and the
 * text beside it. Nearly every test takes its cases from the matching _data function, and the
 * functions under test are called with plain values, without a window. The file types are
 * initialised once before the first test.
 */
#include "mainwindow/FileTypes1.h"
#include "mainwindow/LoadRules.h"
#include "mainwindow/RowRules.h"

#include <QTest>

class TestLoadRules : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase() { FileTypes1::_Initialize(); }

  // The extension must end the name exactly, in upper or lower case. So scan.jpg.txt, "a.jpg "
  // with its trailing space and dir.jpg/x fail, and ajpg fails for want of a dot. A name that is
  // nothing but an extension, .jpg, is accepted.
  void acceptedExtension_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    const struct {
      const char *name;
      bool accepted;
    } rows[] = {
        {"IMG_1.jpeg", true},    {"IMG_1.JPEG", true}, {"img.Jpg", true}, {"photo.tiff", true}, {".jpg", true},
        {"scan.jpg.txt", false}, {"README", false},    {"", false},       {"IMG_7.HEIC", true}, {"scan.Tiff", true},
        {"raw.dng", true},       {"a.jfif", true},     {"a.jpe", true},   {"a.cr2", true},      {"a.CR3", true},
        {"a.nef", true},         {"a.nrw", true},      {"a.mrw", true},   {"a.pef", true},      {"a.3fr", true},
        {"a.mef", true},         {"a.raf", true},      {"a.rw2", true},   {"a.srw", true},      {"a.png", true},
        {"a.tif", true},         {"a.jxl", true},      {"a.avif", true},  {"a.orf", true},      {"a.sr2", true},
        {"a.arw", true},         {"a.gif", false},     {"a.webp", false}, {"ajpg", false},      {"a.jpg ", false},
        {"a.heif", false},       {"dir.jpg/x", false},
    };
    // *r.name is the first character, zero for the empty name, which gets a readable tag instead.
    for (const auto &r : rows)
      QTest::newRow(*r.name ? r.name : "(empty)") << QString::fromUtf8(r.name) << r.accepted;
  }

  void acceptedExtension() {
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    QCOMPARE(loadrules::hasAcceptedExtension(name), accepted);
    // The walk and the drop differ only on JPEG XL.
    QCOMPARE(loadrules::passesLoaderNameTest(name, true), accepted);
  }

  // The second argument says whether JPEG XL can be decoded. hasAcceptedExtension doesn't take it
  // and accepts .jxl regardless, so code that walks folders has to use passesLoaderNameTest to
  // leave such files out. Other types are unaffected by the flag.
  void jxlOnlyWhereItDecodes() {
    for (const char *name : {"pic.jxl", "PIC.JXL", "p.Jxl"}) {
      const QString n = QString::fromLatin1(name);
      QVERIFY(loadrules::hasAcceptedExtension(n));
      QVERIFY(loadrules::passesLoaderNameTest(n, true));
      QVERIFY(!loadrules::passesLoaderNameTest(n, false));
    }
    QVERIFY(loadrules::passesLoaderNameTest(QStringLiteral("a.jpg"), false));
  }

  // A package is recognised by its last extension, in either case, with something in front of it.
  // So .app alone is an ordinary folder, unlike the file name .jpg above, which counts as a photo.
  // my.app.photos and x.apps show that the extension has to match whole and at the end.
  void packageFolders_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("package");
    QTest::newRow("app") << QStringLiteral("Preview.app") << true;
    QTest::newRow("upper case") << QStringLiteral("Tool.APP") << true;
    QTest::newRow("photos library") << QStringLiteral("Photos Library.photoslibrary") << true;
    QTest::newRow("iphoto library") << QStringLiteral("iPhoto Library.photolibrary") << true;
    QTest::newRow("aperture") << QStringLiteral("Aperture Library.aplibrary") << true;
    QTest::newRow("bundle") << QStringLiteral("x.bundle") << true;
    QTest::newRow("framework") << QStringLiteral("x.framework") << true;
    QTest::newRow("plugin") << QStringLiteral("x.plugin") << true;
    QTest::newRow("lightroom previews") << QStringLiteral("Catalog Previews.lrdata") << true;
    QTest::newRow("plain folder") << QStringLiteral("Holiday 2019") << false;
    QTest::newRow("dotted folder") << QStringLiteral("2019.05.03") << false;
    QTest::newRow("app inside name") << QStringLiteral("my.app.photos") << false;
    QTest::newRow("bare extension") << QStringLiteral(".app") << false;
    QTest::newRow("apps") << QStringLiteral("x.apps") << false;
  }

  void packageFolders() {
    QFETCH(QString, name);
    QFETCH(bool, package);
    QCOMPARE(loadrules::isPackageFolderName(name), package);
  }

  void openPanelFilters_data() {
    QTest::addColumn<bool>("jxl");
    QTest::newRow("JPEG XL decodes") << true;
    QTest::newRow("no JPEG XL") << false;
  }

  // The panel has its own order, different from FileTypes1::members(): the filter for all photos,
  // the common formats, then the raw ones. That makes 20 filters, or 21 when JPEG XL decodes.
  void openPanelFilters() {
    QFETCH(bool, jxl);
    const QList<platform::OpenPanelFilter> filters = loadrules::openPanelFilters(jxl);
    QStringList names;
    for (const auto &f : filters)
      names << f.name;
    QStringList expected{loadrules::allPhotosFilterName(), QStringLiteral("image/jpeg"),
                         QStringLiteral("image/png"),      QStringLiteral("image/heic"),
                         QStringLiteral("image/avif"),     QStringLiteral("image/x-tiff")};
    // JPEG XL goes between TIFF and the first raw type, not at the end, so it is appended before
    // the raw names.
    if (jxl)
      expected << QStringLiteral("public.jxl");
    expected << QStringLiteral("image/cr2") << QStringLiteral("image/cr3") << QStringLiteral("image/nef")
             << QStringLiteral("image/orf") << QStringLiteral("image/sr2") << QStringLiteral("image/pef")
             << QStringLiteral("image/3fr") << QStringLiteral("image/mef") << QStringLiteral("image/raf")
             << QStringLiteral("image/rw2") << QStringLiteral("image/dng") << QStringLiteral("image/srw")
             << QStringLiteral("image/mrw") << QStringLiteral("image/nrw");
    QCOMPARE(names, expected);

    // Each type's extensions in both cases; the first filter is their union.
    QCOMPARE(filters[1].patterns,
             (QStringList{QStringLiteral("*.jpg"), QStringLiteral("*.JPG"), QStringLiteral("*.jpe"),
                          QStringLiteral("*.JPE"), QStringLiteral("*.jpeg"), QStringLiteral("*.JPEG"),
                          QStringLiteral("*.jfif"), QStringLiteral("*.JFIF")}));
    // Starts at 1 to skip the combined filter itself. Comparing lists also fixes the order of the
    // patterns and would show a duplicate.
    QStringList union_;
    for (qsizetype i = 1; i < filters.size(); ++i)
      union_ << filters[i].patterns;
    QCOMPARE(filters[0].patterns, union_);
    QCOMPARE(filters[0].patterns.contains(QStringLiteral("*.jxl")), jxl);
    QVERIFY(filters[0].patterns.contains(QStringLiteral("*.ARW")));
    // Every pattern of the panel names a file the loader accepts.
    for (const QString &p : filters[0].patterns)
      QVERIFY2(loadrules::hasAcceptedExtension(QStringLiteral("x") + p.mid(1)), qPrintable(p));
  }

  // Pictures are drawn at half size from x = 6, and the height keeps its half pixel. The expected
  // tops fit (92 - height / 2) / 2 in integer arithmetic: 183 gives (92 - 91) / 2 = 0 while the
  // drawn height is 91.5. A height of 1 halves to 0 and gives 46; 240 gives -14, so a tall picture
  // starts above the row instead of being shrunk.
  void pictureRect_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QRectF>("drawn");
    QTest::newRow("landscape 240x179") << QSize(240, 179) << QRectF(6, 1, 120, 89.5);
    QTest::newRow("portrait 134x180") << QSize(134, 180) << QRectF(6, 1, 67, 90);
    QTest::newRow("orientation 3 180x134") << QSize(180, 134) << QRectF(6, 12, 90, 67);
    QTest::newRow("square 240x240") << QSize(240, 240) << QRectF(6, -14, 120, 120);
    QTest::newRow("flat 240x1") << QSize(240, 1) << QRectF(6, 46, 120, 0.5);
    QTest::newRow("160 high") << QSize(200, 160) << QRectF(6, 6, 100, 80);
    QTest::newRow("odd 181 high") << QSize(240, 181) << QRectF(6, 1, 120, 90.5);
    QTest::newRow("odd 183 high") << QSize(240, 183) << QRectF(6, 0, 120, 91.5);
  }

  void pictureRect() {
    QFETCH(QSize, picture);
    QFETCH(QRectF, drawn);
    QCOMPARE(rowrules::pictureRect(picture), drawn);
  }

  // The coordinate lines appear together or not at all: one empty value drops both. Here a blank
  // counts as present, so the rule is looser than the one for the map buttons, which trims first.
  // The space before the colon in "Longitude :" is part of the expected text.
  void rowText_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("latitude");
    QTest::addColumn<QString>("longitude");
    QTest::addColumn<QString>("text");
    QTest::newRow("both") << QStringLiteral("IMG_1.jpg") << QStringLiteral("-33.5") << QStringLiteral("151.25")
                          << QStringLiteral("IMG_1.jpg\nLatitude: -33.5\nLongitude : 151.25");
    QTest::newRow("none") << QStringLiteral("IMG_1.jpg") << QString() << QString() << QStringLiteral("IMG_1.jpg");
    QTest::newRow("latitude only") << QStringLiteral("a.jpg") << QStringLiteral("1") << QString()
                                   << QStringLiteral("a.jpg");
    QTest::newRow("longitude only") << QStringLiteral("a.jpg") << QString() << QStringLiteral("2")
                                    << QStringLiteral("a.jpg");
    QTest::newRow("blank counts as present") << QStringLiteral("a.jpg") << QStringLiteral(" ") << QStringLiteral(" ")
                                             << QStringLiteral("a.jpg\nLatitude:  \nLongitude :  ");
    // Trimming applies to the file name; coordinates are inserted as given, which is why two
    // spaces follow "Latitude:" here.
    QTest::newRow("name trimmed, coordinates not")
        << QStringLiteral("  b.jpg \t") << QStringLiteral(" 1.5") << QStringLiteral("2 ")
        << QStringLiteral("b.jpg\nLatitude:  1.5\nLongitude : 2 ");
  }

  void rowText() {
    QFETCH(QString, name);
    QFETCH(QString, latitude);
    QFETCH(QString, longitude);
    QFETCH(QString, text);
    QCOMPARE(rowrules::rowText(name, latitude, longitude), text);
  }
};

// The rules handle strings and QtCore geometry, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestLoadRules)
#include "tst_loadrules.moc"
