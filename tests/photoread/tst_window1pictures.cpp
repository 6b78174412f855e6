/*
 * Makes photos of many types in one temporary folder and checks how Window1 judges and decodes
 * them: isvalidpic() for acceptance, loadpicturefast() for the row picture, loadpicturepreview()
 * and Dopreviewrow() for the large one. Sizes show which source was decoded and how it was
 * bounded, and a four-letter colour layout shows whether it was turned upright. The window is
 * shown once at the start, and the expected sizes rest on its preview pane being 496 wide, so a
 * test that resizes it has to put it back. Broken, oversized and special files have to be refused
 * with a PlatformError.
 */
#include "mainwindow/Window1.h"
#include "platform/PlatformError.h"
#include "platform/image/ImageSource.h"
#include "platform/image/ThumbnailCache.h"
#include "platform/widgets/ImageViewer.h"
#include "platform/widgets/ListBox.h"
#include "support/PhotoFixtures.h"
#include "support/TestMain.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using Type = PhotoFixtures::Type;
Q_DECLARE_METATYPE(PhotoFixtures::Type)

class TestWindow1Pictures : public QObject {
  Q_OBJECT

  QTemporaryDir dir;
  // Built in initTestCase(), as it needs the folder's path, and deleted in cleanupTestCase(),
  // while dir still exists.
  PhotoFixtures *fixtures = nullptr;
  Window1 *window = nullptr;
  // The one DNG that the rawNames() rows without a camera share; empty until the first of them has
  // made it.
  QString dngPath;

  // An empty path tells the caller that the fixture failed. The caller has to check it, since
  // QVERIFY cannot be used in a function that returns a value.
  QString make(Type type, const QString &name, const PhotoFixtures::Options &options) {
    const QString path = fixtures->make(type, name, options);
    if (path.isEmpty())
      qWarning() << fixtures->lastError();
    return path;
  }

private Q_SLOTS:
  // Waiting until the window is exposed lets its layout settle before the width is read. A pane of
  // another width would upset the expected preview sizes, so the run checks it here first.
  void initTestCase() {
    QVERIFY(dir.isValid());
    fixtures = new PhotoFixtures(dir.path());
    window = Window1::instance();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->imagepreview->width(), 496);
  }
  void cleanupTestCase() { delete fixtures; }

  void paneStyle() {
    QCOMPARE(window->imagepreview->imageFrameStyle(), 2);
    QCOMPARE(window->imagepreview->imageScaling(), 0);
  }

  // Every accepted type: valid, its row picture and its preview, upright.
  void everyType_data() {
    QTest::addColumn<Type>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<bool>("embedded");
    QTest::addColumn<QSize>("preview"); // before turning
    // The pane size is the pane's width at 4:3, 496 * 3 / 4 = 372. PNG, TIFF and JPEG XL previews
    // are bounded by it, while JPEG, HEIC and AVIF previews are expected at the full 640 by 480,
    // wider than the pane.
    const QSize full(640, 480), pane(496, 372);
    QTest::newRow("jpg") << Type::Jpeg << "a.jpg" << 1 << false << full;
    QTest::newRow("jpeg exif thumbnail o6") << Type::Jpeg << "b.JPEG" << 6 << true << full;
    QTest::newRow("jfif o8") << Type::Jpeg << "c.jfif" << 8 << true << full;
    QTest::newRow("jpe o3") << Type::Jpeg << "d.jpe" << 3 << false << full;
    QTest::newRow("png") << Type::Png << "e.png" << 1 << false << pane;
    QTest::newRow("png o6") << Type::Png << "f.PNG" << 6 << false << pane;
    QTest::newRow("tif") << Type::Tiff << "g.tif" << 1 << false << pane;
    QTest::newRow("tiff o8") << Type::Tiff << "h.tiff" << 8 << false << pane;
    QTest::newRow("heic") << Type::Heic << "i.heic" << 1 << false << full;
    QTest::newRow("heic thumbnail o6") << Type::Heic << "j.HEIC" << 6 << true << full;
    QTest::newRow("avif o3") << Type::Avif << "k.avif" << 3 << false << full;
    QTest::newRow("avif thumbnail") << Type::Avif << "l.avif" << 1 << true << full;
    QTest::newRow("jxl o6") << Type::JpegXl << "m.jxl" << 6 << false << pane;
    // DNG follows neither size: the embedded preview is 256 wide and so 192 high, and without one
    // the picture comes out at 320 by 240.
    QTest::newRow("dng preview") << Type::Dng << "n.dng" << 1 << true << QSize(256, 192);
    QTest::newRow("dng no preview o8") << Type::Dng << "o.dng" << 8 << false << QSize(320, 240);
  }
  void everyType() {
    QFETCH(Type, type);
    QFETCH(QString, name);
    QFETCH(int, orientation);
    QFETCH(bool, embedded);
    QFETCH(QSize, preview);
    PhotoFixtures::Options o;
    // Orientation 1 is asked of the fixture as 0, while the expectations below go on using 1.
    o.orientation = orientation == 1 ? 0 : orientation;
    // One flag drives three options. The EXIF thumbnail is held back from types other than JPEG;
    // the other two are set whatever the type.
    o.exifThumbnail = embedded && type == Type::Jpeg ? QSize(160, 120) : QSize();
    o.heifThumbnail = embedded ? 160 : 0;
    o.dngPreview = embedded ? 256 : 0;
    const QString path = make(type, name, o);
    QVERIFY(!path.isEmpty());

    QVERIFY(window->isvalidpic(QFileInfo(path)));
    QVERIFY(window->isvalidpic(QFileInfo(path))); // twice, the same

    // Orientations 6 and 8 are quarter turns, which swap width and height; 3 is a half turn and
    // keeps them.
    const bool turned = orientation == 6 || orientation == 8;
    // The letters name the corners from left to right, upper row first. A picture stored as RG
    // over BW and turned clockwise for orientation 6 gets its lower left B at the upper left and
    // its R beside it, so BR over WG. Orientation 8 turns the other way, to GW over RB.
    const QString layout = orientation == 6   ? QStringLiteral("BRWG")
                           : orientation == 8 ? QStringLiteral("GWRB")
                           : orientation == 3 ? QStringLiteral("WBGR")
                                              : QStringLiteral("RGBW");
    // A 4:3 thumbnail of 144 by 108, boxed and turned.
    const QImage row = window->loadpicturefast(path);
    // Orientation 1 has its own box size. The others start from 180 by 134, so 3 keeps that and 6
    // and 8 become 134 by 180.
    const QSize rowSize = orientation == 1 ? QSize(240, 179) : QSize(180, 134);
    QCOMPARE(row.size(), turned ? rowSize.transposed() : rowSize);
    QCOMPARE(PhotoFixtures::layout(row), layout);
    QCOMPARE(window->loadpicturefast(path).size(), row.size()); // repeated, from the cache or the file

    const QImage shown = window->loadpicturepreview(path);
    // For orientation 6 a 640 by 480 preview has to arrive as 480 by 640, already turned.
    QCOMPARE(shown.size(), turned ? preview.transposed() : preview);
    QCOMPARE(PhotoFixtures::layout(shown), layout);
  }

  // Raw types other than DNG: where LibRaw takes a TIFF-structured file of
  // that maker for its own, a stand-in of that camera; otherwise a DNG under
  // the type's name, since the content and not the name decides. Each takes a
  // thumbnail for its preview.
  void rawNames_data() {
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("camera");
    QTest::addColumn<QString>("model");
    QTest::newRow("cr2 Canon") << "cr2"
                               << "Canon"
                               << "Canon EOS 5D";
    QTest::newRow("nef Nikon") << "nef"
                               << "NIKON CORPORATION"
                               << "NIKON D700";
    QTest::newRow("nrw Nikon") << "nrw"
                               << "NIKON"
                               << "COOLPIX P7000";
    QTest::newRow("arw Sony") << "arw"
                              << "SONY"
                              << "DSLR-A100";
    QTest::newRow("sr2 Sony") << "SR2"
                              << "SONY"
                              << "DSC-R1";
    QTest::newRow("pef Pentax") << "pef"
                                << "PENTAX"
                                << "PENTAX K-5";
    QTest::newRow("mef Mamiya") << "mef"
                                << "Mamiya"
                                << "Mamiya ZD";
    QTest::newRow("srw Samsung") << "srw"
                                 << "SAMSUNG"
                                 << "NX100";
    for (const char *ext : {"CR3", "orf", "raf", "rw2", "mrw", "3fr"})
      QTest::newRow(ext) << QString::fromLatin1(ext) << QString() << QString();
  }
  // All rows use orientation 6, so the expected sizes are upright: a preview of 256 by 192 arrives
  // as 192 by 256.
  void rawNames() {
    QFETCH(QString, extension);
    QFETCH(QString, camera);
    QFETCH(QString, model);
    PhotoFixtures::Options o;
    o.orientation = 6;
    o.cameraMake = camera;
    o.cameraModel = model;
    // Whichever row without a camera runs first makes the DNG, so such a row also works when run
    // alone. After a failure dngPath stays empty and the next row tries again.
    const QString path = camera.isEmpty() && !dngPath.isEmpty()
                             ? dngPath
                             : make(Type::Dng, QStringLiteral("standin-%1.dng").arg(extension), o);
    if (camera.isEmpty())
      dngPath = path;
    QVERIFY(!path.isEmpty());
    const QString named = dir.filePath(QStringLiteral("raw.") + extension);
    // QFile::copy refuses a target that exists.
    QFile::remove(named);
    QVERIFY(QFile::copy(path, named));
    QVERIFY(window->isvalidpic(QFileInfo(named)));
    QCOMPARE(window->loadpicturefast(named).size(), QSize(134, 180));
    const QImage shown = window->loadpicturepreview(named);
    QCOMPARE(shown.size(), QSize(192, 256));
    QCOMPARE(PhotoFixtures::layout(shown), QStringLiteral("BRWG"));
    if (!camera.isEmpty()) {
      // No DNG left in it: LibRaw decodes it through that maker's path.
      QString version;
      // With -s3 exiftool prints bare values, so an empty answer means that the file holds no
      // DNGVersion tag.
      QVERIFY(PhotoFixtures::run(QStringLiteral("exiftool"),
                                 {QStringLiteral("-s3"), QStringLiteral("-DNGVersion"), named}, &version));
      QCOMPARE(version.trimmed(), QString());
      // The decode by LibRaw may differ from 320 by 240 by a few pixels at the edges, hence the
      // tolerance of 4. It is wider than high, so the image at index 0 comes without the quarter
      // turn that the preview has.
      const QImage full = platform::ImageSource(named).createImageAtIndex(0);
      QVERIFY(qAbs(full.width() - 320) <= 4 && qAbs(full.height() - 240) <= 4);
    }
  }

  // Widening the window by 200 has to widen the pane from 496 to 696, and the 4:3 preview then
  // measures 696 by 522. The last two lines restore the width and wait for it, because other tests
  // count on 496.
  void previewBoundedByPaneWidth() {
    PhotoFixtures::Options o;
    o.size = QSize(1600, 1200);
    const QString path = make(Type::Png, QStringLiteral("wide.png"), o);
    QVERIFY(!path.isEmpty());
    const QSize design = window->size();
    window->resize(design + QSize(200, 0));
    QTRY_COMPARE(window->imagepreview->width(), 696);
    QCOMPARE(window->loadpicturepreview(path).size(), QSize(696, 522));
    window->resize(design);
    QTRY_COMPARE(window->imagepreview->width(), 496);
  }

  // A photo made with default options has to get the same box, 240 by 179, as the orientation 1
  // rows of everyType().
  void noOrientationIsBoxedAsOne() {
    const QString path = make(Type::Png, QStringLiteral("plain.png"), {});
    QVERIFY(!path.isEmpty());
    QCOMPARE(window->loadpicturefast(path).size(), QSize(240, 179));
  }

  void dopreviewrowShowsTheRow() {
    PhotoFixtures::Options o;
    o.orientation = 6;
    const QString good = make(Type::Jpeg, QStringLiteral("row.jpg"), o);
    QVERIFY(!good.isEmpty());
    const QString bad = dir.filePath(QStringLiteral("bad.jpg"));
    QFile f(bad);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();
    // Clearing the list first makes the good photo row 0 and the bad one row 1, the indexes used
    // below.
    window->PhotoList->RemoveAllRows();
    window->addPhotoRow(QStringLiteral("row.jpg"), good);
    window->addPhotoRow(QStringLiteral("bad.jpg"), bad);
    window->Dopreviewrow(0);
    QCOMPARE(window->imagepreview->image().size(), QSize(480, 640));
    QCOMPARE(PhotoFixtures::layout(window->imagepreview->image()), QStringLiteral("BRWG"));
    // Fitted into the pane, never enlarged.
    QVERIFY(window->imagepreview->imageRect().height() <= window->imagepreview->height());
    // A failing preview goes to the caller and leaves the picture shown.
    QVERIFY_THROWS_EXCEPTION(platform::PlatformError, window->Dopreviewrow(1));
    // Still the 480 by 640 picture of row 0, so the failed call did not blank the pane.
    QCOMPARE(window->imagepreview->image().size(), QSize(480, 640));
    window->PhotoList->RemoveAllRows();
  }

  // A panorama whose whole decode would take more than 1 GiB: its row picture
  // comes from the EXIF thumbnail or a DCT-scaled decode, a JPEG previews at
  // an eighth of its size, and where nothing smaller can be decoded both
  // pictures fail cleanly, the pane keeping what it showed. Its coordinates
  // are read all the same.
  void largePanoramas_data() {
    // 24000 * 12000 pixels at 4 bytes are 1,152,000,000 bytes, above the 1,073,741,824 of 1 GiB.
    // The row picture tells the source: 240 by 179 comes from the 4:3 thumbnail, 240 by 120 from
    // the 2:1 panorama itself. An eighth of the size is 3000 by 1500.
    QTest::addColumn<Type>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("exifThumbnail");
    QTest::addColumn<QSize>("row");     // empty: fails
    QTest::addColumn<QSize>("preview"); // empty: fails
    QTest::newRow("jpeg with gps and exif thumbnail")
        << Type::Jpeg << "pano.jpg" << QSize(160, 120) << QSize(240, 179) << QSize(3000, 1500);
    QTest::newRow("jpeg with gps") << Type::Jpeg << "pano.jpg" << QSize() << QSize(240, 120) << QSize(3000, 1500);
    QTest::newRow("png with gps") << Type::Png << "pano.png" << QSize() << QSize() << QSize();
  }
  void largePanoramas() {
    QFETCH(Type, type);
    QFETCH(QString, name);
    QFETCH(QSize, exifThumbnail);
    QFETCH(QSize, row);
    QFETCH(QSize, preview);
    // Two rows use the name pano.jpg, so a picture cached for the first could otherwise answer for
    // the second.
    platform::ThumbnailCache::shared().clear();
    PhotoFixtures::Options o;
    o.black = true;
    o.size = QSize(24000, 12000);
    o.exifThumbnail = exifThumbnail;
    o.exiftoolArguments = {QStringLiteral("-GPSLatitude=33.5"), QStringLiteral("-GPSLatitudeRef=S"),
                           QStringLiteral("-GPSLongitude=151.25"), QStringLiteral("-GPSLongitudeRef=E")};
    const QString path = make(type, name, o);
    // Runs on each way out, a failed check included, so the rows, the large image and the file do
    // not outlast the test.
    const auto removed = qScopeGuard([&] {
      window->PhotoList->RemoveAllRows();
      window->imagepreview->setImage({});
      QFile::remove(path);
    });
    QVERIFY(!path.isEmpty());
    QVERIFY(window->isvalidpic(QFileInfo(path)));
    // A default QSize is invalid, and the table uses it to say that the call has to throw.
    if (row.isValid())
      QCOMPARE(window->loadpicturefast(path).size(), row);
    else
      QVERIFY_THROWS_EXCEPTION(platform::PlatformError, window->loadpicturefast(path));

    const QString shown = make(Type::Jpeg, QStringLiteral("shown.jpg"), {});
    QVERIFY(!shown.isEmpty());
    window->PhotoList->RemoveAllRows();
    window->addPhotoRow(QStringLiteral("shown.jpg"), shown);
    window->addPhotoRow(name, path);
    // Puts a small picture into the pane first. If the panorama fails, its 640 by 480 must still
    // be there; if it succeeds, the size has to change.
    window->Dopreviewrow(0);
    if (preview.isValid()) {
      window->Dopreviewrow(1);
      QCOMPARE(window->imagepreview->image().size(), preview);
    } else {
      QVERIFY_THROWS_EXCEPTION(platform::PlatformError, window->Dopreviewrow(1));
      QCOMPARE(window->imagepreview->image().size(), QSize(640, 480));
    }

    const filecoord record = window->getgpsinfofromfile(path);
    QCOMPARE(record.latitude, QStringLiteral("-33.5"));
    QCOMPARE(record.longitude, QStringLiteral("151.25"));
  }

  void brokenFiles_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << "empty.jpg" << QByteArray();
    // The header claims 10,000,000,000 pixels, so the file has to be refused without room being
    // made for them.
    QTest::newRow("png declaring 100000 x 100000") << "huge.png" << PhotoFixtures::pngDeclaring(100000, 100000);
    QTest::newRow("text") << "text.jpg" << QByteArray("hello\n");
    QTest::newRow("random heic") << "r.heic" << QByteArray(2048, '\x5a');
    // The length 12 is given because the literal holds zero bytes, at which QByteArray would
    // otherwise stop. The literal is split because the f of ftyp is a hexadecimal digit and would
    // join the escape before it.
    QTest::newRow("random cr3") << "r.cr3"
                                << QByteArray("\0\0\0\x18"
                                              "ftypcrx ",
                                              12) +
                                       QByteArray(2000, '\x11');
  }
  void brokenFiles() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    const QString path = dir.filePath(name);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    // Closing writes the bytes out; the checks below open the file by its path.
    f.close();
    QVERIFY(!window->isvalidpic(QFileInfo(path)));
    QVERIFY_THROWS_EXCEPTION(platform::PlatformError, window->loadpicturefast(path));
    QVERIFY_THROWS_EXCEPTION(platform::PlatformError, window->loadpicturepreview(path));
  }

  // Opening a FIFO for reading normally blocks until a writer appears, and none does here. The
  // three calls therefore have to refuse it without waiting, or the test would hang.
  void fifo() {
    const QString path = dir.filePath(QStringLiteral("photo.jpg"));
    QCOMPARE(::mkfifo(path.toLocal8Bit().constData(), 0600), 0);
    QVERIFY(!window->isvalidpic(QFileInfo(path)));
    QVERIFY_THROWS_EXCEPTION(platform::PlatformError, window->loadpicturefast(path));
    QVERIFY_THROWS_EXCEPTION(platform::PlatformError, window->loadpicturepreview(path));
    QFile::remove(path);
  }

  // A path with no file behind it is answered with false, not with an exception.
  void missingFile() { QVERIFY(!window->isvalidpic(QFileInfo(dir.filePath(QStringLiteral("gone.jpg"))))); }
};

TAVREL_TEST_MAIN(TestWindow1Pictures)
#include "tst_window1pictures.moc"
