/*
 * Hands files of many kinds to isvalidpic() and checks whether it accepts or refuses them. Real
 * images come from PhotoFixtures, broken ones are written byte by byte through write(). They share
 * one temporary folder for the whole run, so the cases use different file names. The window is
 * created but not shown, as no test looks at its contents.
 */
#include "mainwindow/Window1.h"
#include "support/PhotoFixtures.h"
#include "support/TestMain.h"

#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <sys/stat.h>

// The test a candidate file passes before it becomes a row: the image source
// opens it and answers for a thumbnail and the properties.
class TestWindow1Validity : public QObject {
  Q_OBJECT

  QTemporaryDir dir;
  Window1 *window = nullptr;

  // Returns an empty path when the file cannot be opened or is written short. The QFile closes as
  // it goes out of scope, so the bytes are on file before the caller reads them.
  QString write(const QString &name, const QByteArray &bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
      return {};
    return path;
  }

private Q_SLOTS:
  void initTestCase() {
    QVERIFY(dir.isValid());
    window = Window1::instance();
  }

  void validFiles_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::newRow("jpeg") << int(PhotoFixtures::Type::Jpeg) << "a.jpg";
    QTest::newRow("png") << int(PhotoFixtures::Type::Png) << "a.png";
    QTest::newRow("tiff") << int(PhotoFixtures::Type::Tiff) << "a.tif";
    QTest::newRow("heic") << int(PhotoFixtures::Type::Heic) << "a.heic";
    QTest::newRow("avif") << int(PhotoFixtures::Type::Avif) << "a.avif";
    QTest::newRow("jpeg xl") << int(PhotoFixtures::Type::JpegXl) << "a.jxl";
    QTest::newRow("dng") << int(PhotoFixtures::Type::Dng) << "a.dng";
    // Judged from the content: a PNG named .jpg is still an image.
    QTest::newRow("png named jpg") << int(PhotoFixtures::Type::Png) << "png.jpg";
  }
  void validFiles() {
    QFETCH(int, type);
    QFETCH(QString, name);
    PhotoFixtures fixtures(dir.path());
    const QString path = fixtures.make(PhotoFixtures::Type(type), name);
    QVERIFY2(!path.isEmpty(), qPrintable(fixtures.lastError()));
    QVERIFY(window->isvalidpic(QFileInfo(path)));
    // Asked twice on purpose: the second answer for the same file must agree with the first.
    QVERIFY(window->isvalidpic(QFileInfo(path)));
  }

  // As several phones write HEIF: the general brand "mif1" first.
  void heifUnderTheGeneralBrand() {
    PhotoFixtures fixtures(dir.path());
    PhotoFixtures::Options options;
    options.heifMajorBrand = "mif1";
    const QString path = fixtures.make(PhotoFixtures::Type::Heic, QStringLiteral("phone.heic"), options);
    QVERIFY2(!path.isEmpty(), qPrintable(fixtures.lastError()));
    QVERIFY(window->isvalidpic(QFileInfo(path)));
  }

  // Sides up to 65,535 are listed whatever their pixels would take to decode:
  // opening, the embedded thumbnail and the properties decode no pixels.
  void largePanoramas_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("exifThumbnail");
    QTest::newRow("jpeg with gps and exif thumbnail")
        << int(PhotoFixtures::Type::Jpeg) << "pano.jpg" << QSize(160, 120);
    QTest::newRow("png") << int(PhotoFixtures::Type::Png) << "pano.png" << QSize();
  }
  // 24000 x 12000 is 288 million pixels, over 1.1 billion bytes at four bytes each, yet both sides
  // are below 65,535, so the file has to be accepted.
  void largePanoramas() {
    QFETCH(int, type);
    QFETCH(QString, name);
    QFETCH(QSize, exifThumbnail);
    PhotoFixtures fixtures(dir.path());
    PhotoFixtures::Options options;
    // One flat colour compresses very well, which keeps such a large picture small on disk.
    options.black = true;
    options.size = QSize(24000, 12000);
    options.exifThumbnail = exifThumbnail;
    options.exiftoolArguments = {QStringLiteral("-GPSLatitude=33.5"), QStringLiteral("-GPSLatitudeRef=S")};
    const QString path = fixtures.make(PhotoFixtures::Type(type), name, options);
    // Set up before the first check, so the file is removed even when a QVERIFY returns early.
    const auto removed = qScopeGuard([&] { QFile::remove(path); });
    QVERIFY2(!path.isEmpty(), qPrintable(fixtures.lastError()));
    QVERIFY(window->isvalidpic(QFileInfo(path)));
  }

  // Refused without a word, quickly, and none of them hangs or crashes.
  void refused_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << "empty.jpg" << QByteArray();
    // Both sides are above the 65,535 limit, so the declared size alone is reason to refuse it.
    QTest::newRow("png declaring 100000 x 100000") << "huge.png" << PhotoFixtures::pngDeclaring(100000, 100000);
    QTest::newRow("text named jpg") << "notes.jpg" << QByteArray("Dear diary\n");
    // The extension promises an image, but the content is a single byte value repeated 5000 times.
    QTest::newRow("random heic") << "noise.heic" << QByteArray(5000, '\x37');
    QTest::newRow("random cr3") << "noise.cr3" << QByteArray(5000, '\xc3');
    QTest::newRow("jpeg magic only") << "magic.jpg" << QByteArray("\xFF\xD8\xFF", 3);
  }
  void refused() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    const QString path = write(name, bytes);
    // A file that was never written would be refused as well, and the test would then pass without
    // having tried these bytes.
    QVERIFY(!path.isEmpty());
    QVERIFY(!window->isvalidpic(QFileInfo(path)));
  }

  void missingFile() { QVERIFY(!window->isvalidpic(QFileInfo(dir.filePath(QStringLiteral("gone.png"))))); }

  // Opening a FIFO for reading normally blocks until a writer appears, and here none ever does.
  // The check has to turn it down without waiting, despite its .jpg name.
  void fifoRefusedAtOnce() {
    const QString path = dir.filePath(QStringLiteral("photo.jpg"));
    // mkfifo() fails if the path already exists, so no other test may leave a photo.jpg in the
    // shared folder.
    QCOMPARE(::mkfifo(path.toLocal8Bit().constData(), 0600), 0);
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!window->isvalidpic(QFileInfo(path)));
    // Two seconds is a generous bound for a slow machine; it catches a refusal that comes only
    // after some timeout.
    QVERIFY(timer.elapsed() < 2000);
    QFile::remove(path);
  }

  // Files holding no thumbnail are valid: the test does not look at it.
  void noThumbnailStillValid() {
    PhotoFixtures fixtures(dir.path());
    const QString path = fixtures.make(PhotoFixtures::Type::JpegXl, QStringLiteral("plain.jxl"));
    QVERIFY(!path.isEmpty());
    QVERIFY(window->isvalidpic(QFileInfo(path)));
  }
};

TAVREL_TEST_MAIN(TestWindow1Validity)
#include "tst_window1validity.moc"
