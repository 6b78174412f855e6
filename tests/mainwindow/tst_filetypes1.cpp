/*
 * Checks the table of twenty photo file types and its copy in the platform registry. initTestCase
 * fills both once, and the later tests read that shared static state, so none of them works
 * without it. One test compares each type field by field; the others cover object identity, a
 * repeated initialisation, the joined list of names and the matching of file names against that
 * list.
 */
#include "mainwindow/FileTypes1.h"
#include "platform/FileTypeRegistry.h"

#include <QTest>

class TestFileTypes1 : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // QtTest runs this before the other tests. The null check has to stay ahead of _Initialize, as
  // the accessors return objects from then on.
  void initTestCase() {
    QVERIFY(FileTypes1::Jpeg() == nullptr); // nothing before the initialiser
    FileTypes1::_Initialize();
  }

  // One row for each type, in the order members() must return them. A new type needs a row at the
  // same position here, plus the new totals in members, accessorsReturnTheSameObject and
  // allIsTheConstant.
  void members_data() {
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("extensions");
    QTest::addColumn<QString>("macType");
    QTest::addColumn<QString>("macCreator");
    QTest::addColumn<QString>("conformsTo");
    QTest::addColumn<QString>("uti");
    const char *raw = "public.camera-raw-image";
    // An empty string means the field must be empty. Two rows stand out: image/x-tiff has no UTI,
    // and public.jxl gives its extension without the leading dot, which the drop filter has to
    // cope with.
    const struct {
      const char *name, *ext, *type, *creator, *conforms, *uti;
    } rows[] = {
        {"image/jpeg", ".jpg;.jpe;.jpeg;.jfif", "JPEG", "prvw", "", "public.jpeg"},
        {"image/cr2", ".cr2", "", "", raw, "com.canon.cr2-raw-image"},
        {"image/nef", ".nef", "", "", raw, "com.nikon.raw-image"},
        {"image/heic", ".heic", "", "", "", "public.heic"},
        {"image/orf", ".orf", "", "", raw, "com.olympus.raw-image"},
        {"image/sr2", ".sr2;.arw", "", "", raw, "com.sony.raw-image"},
        {"image/cr3", ".cr3", "", "", raw, "com.canon.cr3-raw-image"},
        {"image/pef", ".pef", "", "", raw, "com.pentax.pef-raw-image"},
        {"image/3fr", ".3fr", "", "", raw, "com.hasselblad.3fr-raw-image"},
        {"image/mef", ".mef", "", "", raw, "com.mamiya.mef-raw-image"},
        {"image/raf", ".raf", "", "", raw, "com.fujifilm.raf-raw-image"},
        {"image/rw2", ".rw2", "", "", raw, "com.panasonic.rw2-raw-image"},
        {"image/srw", ".srw", "", "", raw, "com.samsung.srw-raw-image"},
        {"image/dng", ".dng", "", "", raw, "com.adobe.dng-raw-image"},
        {"image/mrw", ".mrw", "", "", raw, "com.minolta.mrw-raw-image"},
        {"image/nrw", ".nrw", "", "", raw, "com.nikon.nrw-raw-image"},
        {"image/png", ".png", "PNGf", "", "", "public.png"},
        {"image/x-tiff", ".tif;.tiff", "TIFF", "", "", ""},
        {"image/avif", ".avif", "AVIF", "", "", "public.avif"},
        {"public.jxl", "jxl", "jxl", "", "", ""},
    };
    // The row number doubles as the index into members(): image/jpeg is 0, image/heic 3 and
    // public.jxl 19.
    int order = 0;
    for (const auto &r : rows) {
      QTest::newRow(r.name) << order++ << QString::fromLatin1(r.name) << QString::fromLatin1(r.ext)
                            << QString::fromLatin1(r.type) << QString::fromLatin1(r.creator)
                            << QString::fromLatin1(r.conforms) << QString::fromLatin1(r.uti);
    }
  }

  void members() {
    QFETCH(int, order);
    QFETCH(QString, name);
    QFETCH(QString, extensions);
    QFETCH(QString, macType);
    QFETCH(QString, macCreator);
    QFETCH(QString, conformsTo);
    QFETCH(QString, uti);
    const QList<const platform::FileType *> members = FileTypes1::members();
    // QCOMPARE leaves the function when it fails, so a list of another size ends the test here,
    // before an index of up to 19 could run past its end.
    QCOMPARE(members.size(), 20);
    const platform::FileType *t = members[order];
    QCOMPARE(t->Name, name);
    QCOMPARE(t->Extensions, extensions);
    QCOMPARE(t->MacType, macType);
    QCOMPARE(t->MacCreator, macCreator);
    QCOMPARE(t->MIMEType, QString());
    QVERIFY(t->Imported);
    QCOMPARE(t->ConformsTo, conformsTo);
    QCOMPARE(t->UTI, uti);
    const auto registered = platform::FileTypeRegistry::lookup(name);
    // Guards the dereference below: the lookup gives an empty optional for a name that isn't
    // registered.
    QVERIFY(registered.has_value());
    QCOMPARE(registered->Extensions, extensions);
  }

  // Comparing the pointers shows that an accessor hands out the object stored in members(), not an
  // equal copy.
  void accessorsReturnTheSameObject() {
    QVERIFY(FileTypes1::Jpeg() != nullptr);
    QCOMPARE(FileTypes1::Jpeg(), FileTypes1::Jpeg());
    QCOMPARE(FileTypes1::ImageJXL(), FileTypes1::members().last());
    QCOMPARE(FileTypes1::ImageSony()->Name, QStringLiteral("image/sr2"));
    // A second initialisation must neither append nor reorder: HEIC is still at index 3 and the
    // registry still counts 20.
    FileTypes1::_Initialize();
    QCOMPARE(FileTypes1::HEIC(), FileTypes1::members()[3]);
    QCOMPARE(platform::FileTypeRegistry::count(), 20);
  }

  void allIsTheConstant() {
    const QString all = FileTypes1::All();
    // The twenty names add up to 187 characters and the 19 semicolons between them make 206.
    QCOMPARE(all.size(), 206);
    QCOMPARE(all, QStringLiteral("image/jpeg;image/cr2;image/nef;image/heic;image/orf;image/sr2;image/cr3;"
                                 "image/pef;image/3fr;image/mef;image/raf;image/rw2;image/srw;image/dng;"
                                 "image/mrw;image/nrw;image/png;image/x-tiff;image/avif;public.jxl"));
    // Ties the constant to the table: a type added, renamed or moved in one but not in the other
    // fails here.
    QStringList names;
    for (const platform::FileType *t : FileTypes1::members())
      names << t->Name;
    QCOMPARE(names.join(QLatin1Char(';')), all);
  }

  // Covers the matching rules: case is ignored, second extensions such as .arw count, and the
  // extension must end the name, so a.jpg.txt is refused.
  void dropFilterMatchesEveryExtension_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("jpeg") << QStringLiteral("IMG_1.JPEG") << true;
    QTest::newRow("jfif") << QStringLiteral("a.jfif") << true;
    QTest::newRow("arw") << QStringLiteral("DSC.ARW") << true;
    QTest::newRow("tif") << QStringLiteral("scan.tif") << true;
    QTest::newRow("jxl without dot in the table") << QStringLiteral("pic.jxl") << true;
    QTest::newRow("text") << QStringLiteral("notes.txt") << false;
    QTest::newRow("suffix only inside") << QStringLiteral("a.jpg.txt") << false;
  }

  void dropFilterMatchesEveryExtension() {
    QFETCH(QString, fileName);
    QFETCH(bool, accepted);
    // All() holds type names and no extensions, so the result rests on the registry filled in
    // initTestCase.
    QCOMPARE(platform::FileTypeRegistry::matches(FileTypes1::All(), fileName), accepted);
  }
};

// Runs with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestFileTypes1)
#include "tst_filetypes1.moc"
