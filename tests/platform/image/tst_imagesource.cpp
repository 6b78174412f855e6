/*
 * Tests how photos are opened, described and decoded, with files that a fixture builder writes
 * into a temporary folder or that the tests patch byte by byte. Most tests build a file, construct
 * a source on it and ask for properties, a thumbnail and the full image; a refused file throws
 * from the constructor, a refused decode from the call itself. Sources on the same file share two
 * process-wide caches, so these are emptied before each row. Expected values come from the
 * fixtures, from arithmetic on the stored numbers, or from vips and dcraw as independent decoders.
 */
#include "platform/image/FileContents.h"
#include "platform/image/ImageLibraries.h"
#include "platform/image/ImageSource.h"
#include "platform/image/PropertiesCache.h"
#include "platform/image/ThumbnailCache.h"
#include "support/PhotoFixtures.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <fcntl.h>
#include <libheif/heif.h>
#include <sys/stat.h>

using platform::ImageSource;
using platform::PlatformError;
using Type = PhotoFixtures::Type;

// Lets the fixture type be a column in the data tables, where values travel as QVariant. It has to
// stand at global scope, before the first addColumn or QFETCH with that type.
Q_DECLARE_METATYPE(PhotoFixtures::Type)

namespace {

// Succeeds only if every byte was taken. Empty input counts as success, since 0 bytes written
// equal a size of 0, and the row with an empty file depends on that.
bool writeFile(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Builds an ISO media box: a 32-bit big-endian size, a four-letter type, then the body. The size
// counts its own eight header bytes, so a body of 64 bytes gives 72. Boxes nest by passing the
// result of one call as the body of another.
QByteArray box(const char *type, const QByteArray &body) {
  QByteArray b(4, '\0');
  qToBigEndian(quint32(body.size() + 8), b.data());
  return b + type + body;
}

// Seconds with numerators of 2^31 and more, as some cameras store them:
// 47.207124 N and 106.243105 E.
const QList<QPair<QString, QString>> kLargeRationals = {
    {QStringLiteral("Exif.GPSInfo.GPSVersionID"), QStringLiteral("2 3 0 0")},
    {QStringLiteral("Exif.GPSInfo.GPSLatitudeRef"), QStringLiteral("N")},
    {QStringLiteral("Exif.GPSInfo.GPSLatitude"), QStringLiteral("47/1 12/1 2564660003/100000000")},
    {QStringLiteral("Exif.GPSInfo.GPSLongitudeRef"), QStringLiteral("E")},
    {QStringLiteral("Exif.GPSInfo.GPSLongitude"), QStringLiteral("106/1 14/1 3517834504/100000000")}};

// A text as UTF-16 bytes in one byte order, surrogate pairs and all.
QByteArray utf16(const QString &text, bool littleEndian) {
  // Each UTF-16 unit becomes two bytes, so a character beyond the BMP becomes four. The letter H,
  // 0x0048, is 48 00 little-endian and 00 48 big-endian. No byte-order mark is added; rows that
  // want one prepend it.
  QByteArray bytes;
  for (const QChar c : text) {
    const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xFF);
    bytes.append(littleEndian ? low : high).append(littleEndian ? high : low);
  }
  return bytes;
}

// Mean luminance from 0 to 1, at the image's own depth.
double meanGrey(const QImage &image) {
  // Widening to 16 bits a channel keeps the levels of 16-bit grey images, which an 8-bit
  // conversion would round away. Eight-bit images scale up to the same range, so results of
  // different depths can be compared.
  const QImage wide = image.convertToFormat(QImage::Format_RGBX64);
  double sum = 0;
  for (int y = 0; y < wide.height(); ++y) {
    const auto *line = reinterpret_cast<const QRgba64 *>(wide.constScanLine(y));
    for (int x = 0; x < wide.width(); ++x)
      sum += 0.299 * line[x].red() + 0.587 * line[x].green() + 0.114 * line[x].blue();
  }
  // A null image has no pixels, and the lower limit of 1 turns it into 0 instead of a division by
  // zero. Callers that need a picture check for null themselves.
  return sum / 65535.0 / double(qMax<qint64>(1, qint64(wide.width()) * wide.height()));
}

// The same file decoded by programs that share none of our code paths:
// vips for the image types, dcraw for camera raw files.
QImage referenceDecode(const QString &path, bool raw, const QString &scratch) {
  // If the program is missing or fails, its output is empty or absent and the result is a null
  // image, so callers test for that before they compare.
  QProcess process;
  if (raw) {
    // Written to standard output with -c, with the camera's white balance through -w and at half
    // size through -h. A 640 x 480 raw therefore comes back as 320 x 240.
    process.start(QStringLiteral("dcraw"), {QStringLiteral("-c"), QStringLiteral("-w"), QStringLiteral("-h"), path});
    process.waitForFinished(120000);
    return QImage::fromData(process.readAllStandardOutput(), "PPM");
  }
  // The scratch text is only a prefix: the suffix makes a new name, so passing the photo's own
  // path does not overwrite the photo.
  const QString png = scratch + QStringLiteral(".reference.png");
  process.start(QStringLiteral("vips"), {QStringLiteral("copy"), path, png});
  process.waitForFinished(120000);
  const QImage image(png);
  QFile::remove(png);
  return image;
}

// Pixels as a thermal camera stores them: 16-bit grey in a narrow band.
QImage thermalPixels() {
  // Values run from 8387 to 9908, that is 0.128 to 0.151 of full scale. A decoder that stretched
  // the band to full contrast, or treated the file as raw sensor data, would shift the mean far
  // outside the tolerance used below.
  QImage image(640, 512, QImage::Format_Grayscale16);
  for (int y = 0; y < image.height(); ++y) {
    auto *line = reinterpret_cast<quint16 *>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      line[x] = quint16(8387 + (x * 7 + y * 3 + (x * y) % 97) % 1522);
  }
  return image;
}

} // namespace

// Qt Test calls initTestCase once, then init before every data row, then cleanupTestCase at the
// end. The data functions run after initTestCase too, so they may already build fixture files.
class TestImageSource : public QObject {
  Q_OBJECT

  QTemporaryDir dir;
  // Owned by this class: created in initTestCase once the folder is known to exist, deleted in
  // cleanupTestCase.
  PhotoFixtures *fixtures = nullptr;

  // An empty path means the fixture could not be built. The reason goes to the log here, and
  // callers stop on the empty path before opening anything.
  QString make(Type type, const QString &name, const PhotoFixtures::Options &options = {}) {
    const QString path = fixtures->make(type, name, options);
    if (path.isEmpty())
      qWarning() << fixtures->lastError();
    return path;
  }

  // Shared by the tests that open, damage and truncate each type. The embedded column selects the
  // fixture options through optionsFor and, in everyTypeOpens, also says whether a stored
  // thumbnail must be found.
  void addTypes() {
    QTest::addColumn<Type>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("embedded"); // holds a thumbnail or preview
    QTest::newRow("jpeg") << Type::Jpeg << QStringLiteral("a.jpg") << false;
    QTest::newRow("jpeg exif thumbnail") << Type::Jpeg << QStringLiteral("b.jpg") << true;
    QTest::newRow("png") << Type::Png << QStringLiteral("c.png") << false;
    QTest::newRow("tiff") << Type::Tiff << QStringLiteral("d.tif") << false;
    QTest::newRow("heic") << Type::Heic << QStringLiteral("e.heic") << false;
    QTest::newRow("heic thumbnail") << Type::Heic << QStringLiteral("f.heic") << true;
    QTest::newRow("avif") << Type::Avif << QStringLiteral("g.avif") << false;
    QTest::newRow("avif thumbnail") << Type::Avif << QStringLiteral("h.avif") << true;
    QTest::newRow("jpeg xl") << Type::JpegXl << QStringLiteral("i.jxl") << false;
    QTest::newRow("dng") << Type::Dng << QStringLiteral("j.dng") << false;
    QTest::newRow("dng preview") << Type::Dng << QStringLiteral("k.dng") << true;
  }

  // For HEIF and DNG the absence of a thumbnail is written as an explicit 0, so rows that expect
  // none do not depend on the default of the options.
  PhotoFixtures::Options optionsFor(Type type, bool embedded) {
    PhotoFixtures::Options o;
    if (embedded && type == Type::Jpeg)
      o.exifThumbnail = QSize(160, 120);
    if (type == Type::Heic || type == Type::Avif)
      o.heifThumbnail = embedded ? 160 : 0;
    if (type == Type::Dng)
      o.dngPreview = embedded ? 256 : 0;
    return o;
  }

private Q_SLOTS:
  void initTestCase() {
    // Comes before any image is read or built, as the fixtures and all tests below work with the
    // image libraries.
    platform::ImageLibraries::initialize();
    QVERIFY(dir.isValid());
    fixtures = new PhotoFixtures(dir.path());
  }
  void cleanupTestCase() { delete fixtures; }
  // Both caches outlive a single source. Without clearing them a row could be answered from what
  // an earlier one left behind, and the check for an empty cache in madeThumbnailsAreRemembered
  // would fail.
  void init() {
    platform::ThumbnailCache::shared().clear();
    platform::PropertiesCache::shared().clear();
  }

  void everyTypeOpens_data() { addTypes(); }
  void everyTypeOpens() {
    QFETCH(Type, type);
    QFETCH(QString, name);
    QFETCH(bool, embedded);
    const QString path = make(type, name, optionsFor(type, embedded));
    QVERIFY(!path.isEmpty());

    ImageSource source(path);
    const auto properties = source.propertiesAtIndex(0);
    QVERIFY(properties.has_value());
    QCOMPARE(QSize(properties->pixelWidth, properties->pixelHeight), QSize(640, 480));
    // An upright picture may carry no orientation at all, and a missing value counts as 1 here.
    QVERIFY(properties->orientation.value_or(1) == 1);
    QVERIFY(!properties->gps.has_value());

    // Without options nothing is decoded: only what the file holds.
    const QImage stored = source.createThumbnailAtIndex(0, {});
    QCOMPARE(!stored.isNull(), embedded);
    if (embedded)
      QCOMPARE(PhotoFixtures::layout(stored), QStringLiteral("RGBW"));

    // The pair holds the longest side and whether a thumbnail may be made from the image if none
    // is stored.
    const QImage thumbnail = source.createThumbnailAtIndex(0, {144, true});
    QVERIFY(!thumbnail.isNull());
    QVERIFY(qMax(thumbnail.width(), thumbnail.height()) <= 144);
    // The aspect ratio has to be exact, not just close: 144 x 108 gives 432 on both sides of the
    // comparison.
    QCOMPARE(thumbnail.width() * 3, thumbnail.height() * 4);
    QCOMPARE(PhotoFixtures::layout(thumbnail), QStringLiteral("RGBW"));

    const QImage full = source.createImageAtIndex(0);
    QVERIFY(!full.isNull());
    // Only a lower limit, because the DNG decodes at half size, 320 of its 640 pixels, while its
    // properties still give the full size.
    QVERIFY(full.width() >= 320);
    QCOMPARE(PhotoFixtures::layout(full), QStringLiteral("RGBW"));
    if (full.format() == QImage::Format_RGBX8888)
      QCOMPARE(int(full.constBits()[3]), 255); // opaque as the format promises
  }

  // Pixels come as stored; only the property tells the turn.
  void orientationIsAPropertyOnly_data() {
    QTest::addColumn<Type>("type");
    QTest::addColumn<int>("orientation");
    for (int o = 1; o <= 8; ++o) {
      QTest::addRow("jpeg %d", o) << Type::Jpeg << o;
    }
    QTest::newRow("png 6") << Type::Png << 6;
    QTest::newRow("tiff 8") << Type::Tiff << 8;
    QTest::newRow("heic 6") << Type::Heic << 6;
    QTest::newRow("heic 3") << Type::Heic << 3;
    QTest::newRow("avif 8") << Type::Avif << 8;
    QTest::newRow("jpeg xl 6") << Type::JpegXl << 6;
    QTest::newRow("dng 6") << Type::Dng << 6;
    QTest::newRow("dng 8") << Type::Dng << 8;
  }
  // The layout names the quadrants as top left, top right, bottom left, bottom right. Had
  // orientation 6 been applied to the pixels, RGBW would read BRWG, and a viewer that obeys the
  // property would then turn the picture a second time.
  void orientationIsAPropertyOnly() {
    QFETCH(Type, type);
    QFETCH(int, orientation);
    PhotoFixtures::Options o;
    o.orientation = orientation;
    // A stored thumbnail is included where the type has one, so the rule is tested on whichever
    // source the small image comes from.
    o.exifThumbnail = type == Type::Jpeg ? QSize(160, 120) : QSize();
    o.heifThumbnail = 160;
    const QString path = make(type, QStringLiteral("o%1-%2").arg(int(type)).arg(orientation), o);
    QVERIFY(!path.isEmpty());
    ImageSource source(path);
    // Stricter than in everyTypeOpens: the value 1 must be reported as well, since this file
    // states it.
    QCOMPARE(source.propertiesAtIndex(0)->orientation, std::optional<int>(orientation));
    QCOMPARE(PhotoFixtures::layout(source.createThumbnailAtIndex(0, {144, true})), QStringLiteral("RGBW"));
    QCOMPARE(PhotoFixtures::layout(source.createImageAtIndex(0)), QStringLiteral("RGBW"));
  }

  // Stored in the JPEG XL codestream: the property, pixels still as stored.
  void jxlCodestreamOrientation_data() {
    QTest::addColumn<int>("orientation");
    QTest::newRow("6") << 6;
    QTest::newRow("8") << 8;
    QTest::newRow("3") << 3;
  }
  void jxlCodestreamOrientation() {
    QFETCH(int, orientation);
    PhotoFixtures::Options o;
    o.orientation = orientation;
    o.codestreamOrientation = true;
    const QString path = make(Type::JpegXl, QStringLiteral("cs%1.jxl").arg(orientation), o);
    QVERIFY(!path.isEmpty());
    ImageSource source(path);
    const auto p = source.propertiesAtIndex(0);
    // Without EXIF the orientation can only have come from the codestream, which is the path under
    // test.
    QVERIFY(p && !p->exif);
    QCOMPARE(p->orientation, std::optional<int>(orientation));
    QCOMPARE(QSize(p->pixelWidth, p->pixelHeight), QSize(640, 480));
    const QImage image = source.createImageAtIndex(0);
    // A decoder that applied orientation 6 or 8 would return 480 x 640.
    QCOMPARE(image.size(), QSize(640, 480));
    QCOMPARE(PhotoFixtures::layout(image), QStringLiteral("RGBW"));
  }

  // The coordinates are stored as degrees and decimal minutes with the direction attached.
  // 12,15.0S has to become 12 + 15/60 = 12.25 with reference S, and 45,30.0W becomes 45.5 with W.
  void jxlCompressedXmpBox() {
    PhotoFixtures::Options o;
    o.codestreamOrientation = true;
    o.jxlXmp = QByteArrayLiteral(
        "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
        "<rdf:Description rdf:about='' xmlns:exif='http://ns.adobe.com/exif/1.0/' exif:GPSLatitude='12,15.0S' "
        "exif:GPSLongitude='45,30.0W'/></rdf:RDF></x:xmpmeta>");
    const QString path = make(Type::JpegXl, QStringLiteral("brob.jxl"), o);
    QVERIFY(!path.isEmpty());
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readAll().contains("brob")); // the box is compressed indeed
    const auto p = ImageSource(path).propertiesAtIndex(0);
    QVERIFY(p && p->gps);
    QCOMPARE(p->gps->latitude, std::optional<double>(12.25));
    QCOMPARE(p->gps->latitudeRef, std::optional<QString>(QStringLiteral("S")));
    QCOMPARE(p->gps->longitude, std::optional<double>(45.5));
    QCOMPARE(p->gps->longitudeRef, std::optional<QString>(QStringLiteral("W")));
  }

  // Every image type once.
  void metadata_data() {
    // Also supplies the rows for the tests on unsigned rationals and on reference colours.
    QTest::addColumn<Type>("type");
    QTest::newRow("jpeg") << Type::Jpeg;
    QTest::newRow("tiff") << Type::Tiff;
    QTest::newRow("png") << Type::Png;
    QTest::newRow("heic") << Type::Heic;
    QTest::newRow("avif") << Type::Avif;
    QTest::newRow("jpeg xl") << Type::JpegXl;
    QTest::newRow("dng") << Type::Dng;
  }
  void metadata() {
    QFETCH(Type, type);
    PhotoFixtures::Options o;
    // The coordinates are chosen so that they survive the split into degrees, minutes and seconds:
    // 33.5 is 33, 30, 0 and 151.25 is 151, 15, 0. They can then be compared for equality. The two
    // blanks after the comment must be kept, too.
    o.exiftoolArguments = {QStringLiteral("-GPSLatitude=33.5"),
                           QStringLiteral("-GPSLatitudeRef=S"),
                           QStringLiteral("-GPSLongitude=151.25"),
                           QStringLiteral("-GPSLongitudeRef=E"),
                           QStringLiteral("-UserComment=Harbour at dusk  "),
                           QStringLiteral("-EXIF:CreateDate=2019:03:05 15:04:05")};
    const QString path = make(type, QStringLiteral("meta%1").arg(int(type)), o);
    QVERIFY(!path.isEmpty());
    const auto p = ImageSource(path).propertiesAtIndex(0);
    QVERIFY(p && p->gps && p->exif);
    QCOMPARE(p->gps->latitude, std::optional<double>(33.5));
    QCOMPARE(p->gps->latitudeRef, std::optional<QString>(QStringLiteral("S")));
    QCOMPARE(p->gps->longitude, std::optional<double>(151.25));
    QCOMPARE(p->gps->longitudeRef, std::optional<QString>(QStringLiteral("E")));
    QCOMPARE(p->exif->userComment, std::optional<QString>(QStringLiteral("Harbour at dusk  ")));
    QCOMPARE(p->exif->dateTimeDigitized, std::optional<QString>(QStringLiteral("2019:03:05 15:04:05")));
  }

  // Metadata found around many image data chunks, after them as well.
  void pngWithManyDataChunks() {
    // Random pixels hardly compress, so the file grows past 1 MiB and its image data is spread
    // over many chunks. A reader that stopped at the first data chunk would miss the metadata
    // behind the last one.
    QImage noise(1200, 900, QImage::Format_RGB32);
    for (int y = 0; y < noise.height(); ++y)
      for (int x = 0; x < noise.width(); ++x)
        noise.setPixel(x, y, QRandomGenerator::global()->generate());
    PhotoFixtures::Options o;
    o.content = noise;
    o.orientation = 8;
    o.exiftoolArguments = {QStringLiteral("-GPSLatitude=1.5"), QStringLiteral("-GPSLatitudeRef=N"),
                           QStringLiteral("-XMP-dc:Title=after the data")};
    const QString path = make(Type::Png, QStringLiteral("chunks.png"), o);
    QVERIFY(!path.isEmpty());
    QVERIFY(QFileInfo(path).size() > (1 << 20)); // hundreds of 8 KiB data chunks, eXIf behind them
    const auto p = ImageSource(path).propertiesAtIndex(0);
    QVERIFY(p && p->gps);
    QCOMPARE(p->orientation, std::optional<int>(8));
    QCOMPARE(p->gps->latitude, std::optional<double>(1.5));
  }

  // exiftool writing into the HEIF, JPEG XL or DNG itself, EXIF and XMP.
  void metadataWrittenIntoTheFile_data() {
    QTest::addColumn<Type>("type");
    QTest::addColumn<bool>("xmpOnly");
    QTest::addColumn<QStringList>("options");
    QTest::newRow("heic exif") << Type::Heic << false << QStringList();
    QTest::newRow("avif exif") << Type::Avif << false << QStringList();
    QTest::newRow("heic xmp only") << Type::Heic << true << QStringList();
    QTest::newRow("jpeg xmp only") << Type::Jpeg << true << QStringList();
    QTest::newRow("jpeg xl xmp only") << Type::JpegXl << true << QStringList();
    QTest::newRow("dng exif") << Type::Dng << false << QStringList();
  }
  void metadataWrittenIntoTheFile() {
    QFETCH(Type, type);
    QFETCH(bool, xmpOnly);
    QFETCH(QStringList, options);
    // Type and flag go into the name, so no row rewrites the file of another.
    const QString path = make(type, QStringLiteral("into%1%2%3").arg(int(type)).arg(xmpOnly).arg(options.size()));
    QVERIFY(!path.isEmpty());
    // XMP keeps the reference in the value's sign; EXIF names 0x9004 CreateDate.
    QStringList args{QStringLiteral("-m"), QStringLiteral("-q"), QStringLiteral("-overwrite_original")};
    args << options;
    // Both branches must lead to the same properties. XMP is given -12.25 and EXIF 12.25 with a
    // separate S; either way the latitude is the magnitude 12.25 and the reference is S.
    if (xmpOnly)
      args << QStringLiteral("-XMP-exif:GPSLatitude=-12.25") << QStringLiteral("-XMP-exif:GPSLongitude=-45.5")
           << QStringLiteral("-XMP-exif:UserComment=written later")
           << QStringLiteral("-XMP-exif:DateTimeDigitized=2021:07:08 09:10:11");
    else
      args << QStringLiteral("-EXIF:GPSLatitude=12.25") << QStringLiteral("-EXIF:GPSLatitudeRef=S")
           << QStringLiteral("-EXIF:GPSLongitude=45.5") << QStringLiteral("-EXIF:GPSLongitudeRef=W")
           << QStringLiteral("-EXIF:UserComment=written later")
           << QStringLiteral("-EXIF:CreateDate=2021:07:08 09:10:11");
    QString out;
    // The path goes last, after all assignments. On failure the output of exiftool becomes the
    // test message.
    QVERIFY2(PhotoFixtures::run(QStringLiteral("exiftool"), args << path, &out), qPrintable(out));
    const auto p = ImageSource(path).propertiesAtIndex(0);
    QVERIFY(p && p->gps && p->exif);
    QCOMPARE(p->gps->latitude, std::optional<double>(12.25));
    QCOMPARE(p->gps->latitudeRef, std::optional<QString>(QStringLiteral("S")));
    QCOMPARE(p->gps->longitude, std::optional<double>(45.5));
    QCOMPARE(p->gps->longitudeRef, std::optional<QString>(QStringLiteral("W")));
    QCOMPARE(p->exif->userComment, std::optional<QString>(QStringLiteral("written later")));
    QCOMPARE(p->exif->dateTimeDigitized, std::optional<QString>(QStringLiteral("2021:07:08 09:10:11")));
  }

  // exiftool stores text beyond ASCII as UCS-2 behind a "UNICODE" prefix.
  void unicodeUserComment() {
    // The text contains a letter outside Latin-1, so a reader that took the bytes for an 8-bit
    // encoding could not return it intact.
    PhotoFixtures::Options o;
    o.exiftoolArguments = {QString::fromUtf8("-UserComment=Café über Tōkyō")};
    const QString path = make(Type::Jpeg, QStringLiteral("unicode.jpg"), o);
    QVERIFY(!path.isEmpty());
    const auto p = ImageSource(path).propertiesAtIndex(0);
    QVERIFY(p && p->exif);
    QCOMPARE(p->exif->userComment, std::optional<QString>(QString::fromUtf8("Café über Tōkyō")));
  }

  // The user comment after its 8-byte character code, as cameras, phones
  // and programs store it.
  void userCommentCharacterCodes_data() {
    QTest::addColumn<Type>("type");
    QTest::addColumn<QStringList>("arguments"); // for exiftool
    QTest::addColumn<QString>("storedAs");      // an EXIF type, empty: as exiftool wrote it
    QTest::addColumn<QByteArray>("bytes");      // the comment stored in that type
    QTest::addColumn<QString>("comment");
    // The last character lies beyond the BMP and needs a surrogate pair, so decoding unit by unit
    // would break it.
    const QString emoji = QString::fromUtf8("Café 東京 ☺ 😀");
    const QString set = QStringLiteral("-UserComment=") + emoji;
    const QString mm = QStringLiteral("-ExifByteOrder=MM"), ii = QStringLiteral("-ExifByteOrder=II");
    // These give the file an EXIF block in a known byte order with a placeholder comment. The test
    // then stores the row's own bytes in its place.
    const QStringList bigEndianFile{mm, QStringLiteral("-UserComment=x")};
    const QStringList littleEndianFile{ii, QStringLiteral("-UserComment=x")};
    // The length is given because the constructor would otherwise stop at the NUL and drop the
    // eighth byte of the code.
    const QByteArray unicode("UNICODE\0", 8);
    QTest::newRow("jpeg big-endian, beyond the BMP")
        << Type::Jpeg << QStringList{mm, set} << QString() << QByteArray() << emoji;
    QTest::newRow("jpeg little-endian, beyond the BMP")
        << Type::Jpeg << QStringList{ii, set} << QString() << QByteArray() << emoji;
    QTest::newRow("heic, beyond the BMP") << Type::Heic << QStringList{ii, set} << QString() << QByteArray() << emoji;
    QTest::newRow("png, beyond the BMP") << Type::Png << QStringList{set} << QString() << QByteArray() << emoji;
    const QString latin = QString::fromUtf8("Harbour at dusk ☺ 東京");
    // Here the text contradicts the file's byte order and has to win. Its plain letters tell which
    // order it is in: H is stored as 48 00, so most zeros fall on the second byte of a unit.
    QTest::newRow("little-endian text in a big-endian file")
        << Type::Jpeg << bigEndianFile << QStringLiteral("Undefined") << unicode + utf16(latin, true) << latin;
    QTest::newRow("big-endian text in a little-endian file")
        << Type::Jpeg << littleEndianFile << QStringLiteral("Undefined") << unicode + utf16(emoji, false) << emoji;
    // Mostly ideographs, where the zero bytes tell nothing: the file's order.
    const QString ideographs = QString::fromUtf8("一二三 東京 😀");
    QTest::newRow("ideographs in the file's order") << Type::Jpeg << bigEndianFile << QStringLiteral("Undefined")
                                                    << unicode + utf16(ideographs, false) << ideographs;
    // The mark outranks the file's order and must not appear in the comment.
    QTest::newRow("byte-order mark against the file's order")
        << Type::Jpeg << littleEndianFile << QStringLiteral("Undefined")
        << unicode + QByteArray("\xFE\xFF") + utf16(ideographs, false) << ideographs;
    // Six NUL bytes are three empty units, and all of them go.
    QTest::newRow("trailing NULs") << Type::Jpeg << bigEndianFile << QStringLiteral("Undefined")
                                   << unicode + utf16(emoji, false) + QByteArray(6, '\0') << emoji;
    // Eight zero bytes are a code of their own and not an early end of the text. The two blanks at
    // the end belong to the comment, and just the three NULs after them are padding.
    QTest::newRow("undefined code") << Type::Jpeg << bigEndianFile << QStringLiteral("Undefined")
                                    << QByteArray(8, '\0') + "Harbour at dusk  " + QByteArray(3, '\0')
                                    << QStringLiteral("Harbour at dusk  ");
    // What follows the first NUL is what a fixed-size field held before.
    QTest::newRow("stale bytes after the end, ASCII code")
        << Type::Jpeg << bigEndianFile << QStringLiteral("Undefined") << QByteArray("ASCII\0\0\0Hello\0World", 19)
        << QStringLiteral("Hello");
    // The end is a whole zero unit. Single zero bytes do not count, since big-endian H is 00 48
    // and a search for the first zero byte would leave an empty comment.
    QTest::newRow("stale bytes after the end, UNICODE code")
        << Type::Jpeg << bigEndianFile << QStringLiteral("Undefined")
        << unicode + utf16(QStringLiteral("Hello"), false) + QByteArray(2, '\0') + utf16(QStringLiteral("World"), false)
        << QStringLiteral("Hello");
    QTest::newRow("ascii type, ASCII code")
        << Type::Jpeg << bigEndianFile << QStringLiteral("Ascii") << QByteArray("ASCII\0\0\0Harbour at dusk  \0", 26)
        << QStringLiteral("Harbour at dusk  ");
    // The single NUL that ends an ASCII value leaves an odd number of bytes after the code; it
    // must neither be read as half a unit nor shift the others.
    QTest::newRow("ascii type, UNICODE code") << Type::Jpeg << littleEndianFile << QStringLiteral("Ascii")
                                              << unicode + utf16(ideographs, true) + QByteArray(1, '\0') << ideographs;
    // With no code in front, the first eight bytes are text. Skipping them regardless would lose
    // the word Harbour and the blank after it.
    QTest::newRow("ascii type, no code") << Type::Jpeg << bigEndianFile << QStringLiteral("Ascii")
                                         << QByteArray("Harbour at dusk  \0", 18)
                                         << QStringLiteral("Harbour at dusk  ");
  }
  void userCommentCharacterCodes() {
    QFETCH(Type, type);
    QFETCH(QStringList, arguments);
    QFETCH(QString, storedAs);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, comment);
    PhotoFixtures::Options o;
    o.size = QSize(64, 48);
    o.exiftoolArguments = arguments;
    if (!storedAs.isEmpty())
      o.exifTags = {{QStringLiteral("Exif.Photo.UserComment ") + storedAs, QString::fromLatin1(bytes)}};
    const QString path = make(type, QStringLiteral("comment ") + QString::fromLatin1(QTest::currentDataTag()), o);
    QVERIFY(!path.isEmpty());
    const auto p = ImageSource(path).propertiesAtIndex(0);
    QVERIFY(p && p->exif && p->exif->userComment);
    QCOMPARE(*p->exif->userComment, comment);
  }

  // Every part stands alone: a latitude without its reference is still reported, and the missing
  // reference stays empty instead of being assumed from the positive value.
  void partsAbsentOnTheirOwn() {
    PhotoFixtures::Options o;
    o.exiftoolArguments = {QStringLiteral("-GPSLatitude=10"), QStringLiteral("-GPSLongitude=20"),
                           QStringLiteral("-GPSLongitudeRef=W")};
    const QString path = make(Type::Jpeg, QStringLiteral("partial.jpg"), o);
    QVERIFY(!path.isEmpty());
    const auto p = ImageSource(path).propertiesAtIndex(0);
    QVERIFY(p && p->gps);
    QCOMPARE(p->gps->latitude, std::optional<double>(10));
    QVERIFY(!p->gps->latitudeRef);
    QCOMPARE(p->gps->longitudeRef, std::optional<QString>(QStringLiteral("W")));
    QVERIFY(!p->exif || !p->exif->userComment);
    QVERIFY(!p->exif || !p->exif->dateTimeDigitized);
  }

  // Phones and libheif's own examples write "mif1" as the major brand; the
  // library answers only "maybe" for the brand, yet opens the file.
  void heifUnderAGeneralBrand_data() {
    QTest::addColumn<Type>("type");
    QTest::newRow("heic") << Type::Heic;
    QTest::newRow("avif") << Type::Avif;
  }
  void heifUnderAGeneralBrand() {
    QFETCH(Type, type);
    PhotoFixtures::Options o;
    o.heifMajorBrand = "mif1";
    o.orientation = 6;
    o.heifThumbnail = 160;
    o.exiftoolArguments = {QStringLiteral("-GPSLatitude=33.5"), QStringLiteral("-GPSLatitudeRef=S")};
    const QString path = make(type, QStringLiteral("brand%1.heic").arg(int(type)), o);
    QVERIFY(!path.isEmpty());
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray head = f.read(64);
    // Bytes 8 to 15 of the file hold the major brand and the four-byte minor version. Together
    // with the next check this proves that the fixture really is the ambiguous case before the
    // source is tried on it.
    QCOMPARE(head.mid(8, 8), QByteArray("mif1\0\0\0\0", 8));
    QCOMPARE(heif_check_filetype(reinterpret_cast<const uint8_t *>(head.constData()), int(head.size())),
             heif_filetype_maybe);

    ImageSource source(path);
    QCOMPARE(source.kind(), ImageSource::Kind::Heif);
    const auto p = source.propertiesAtIndex(0);
    QVERIFY(p && p->gps);
    QCOMPARE(QSize(p->pixelWidth, p->pixelHeight), QSize(640, 480));
    QCOMPARE(p->orientation, std::optional<int>(6));
    QCOMPARE(p->gps->latitude, std::optional<double>(33.5));
    // Asked without options, so this picture is the stored thumbnail of 160 pixels and not one
    // made from the image.
    QCOMPARE(PhotoFixtures::layout(source.createThumbnailAtIndex(0, {})), QStringLiteral("RGBW"));
    QCOMPARE(PhotoFixtures::layout(source.createThumbnailAtIndex(0, {144, true})), QStringLiteral("RGBW"));
    QCOMPARE(PhotoFixtures::layout(source.createImageAtIndex(0)), QStringLiteral("RGBW"));
  }

  // Box structures without a primary still image are no photos.
  void heifWithoutAStillImageIsRefused_data() {
    QTest::addColumn<QByteArray>("bytes");
    // Filler that is no coded image, there to make the files look complete to a reader that only
    // counts boxes.
    const QByteArray mdat = box("mdat", QByteArray(64, '\x11'));
    // A movie header takes the place of the meta box that would name a primary image.
    QTest::newRow("image sequence") << box("ftyp", QByteArray("msf1\0\0\0\0msf1iso8hevc", 20)) +
                                           box("moov", box("mvhd", QByteArray(100, '\0'))) + mdat;
    QTest::newRow("mif1 without meta") << box("ftyp", QByteArray("mif1\0\0\0\0mif1heic", 16)) + mdat;
    // The meta box opens with four bytes of version and flags and holds only a handler of type
    // pict. It is well formed as far as it goes, but lists no items and names no primary one.
    QTest::newRow("meta without items") << box("ftyp", QByteArray("mif1\0\0\0\0mif1heic", 16)) +
                                               box("meta",
                                                   QByteArray(4, '\0') + box("hdlr", QByteArray(8, '\0') + "pict" +
                                                                                         QByteArray(13, '\0'))) +
                                               mdat;
  }
  void heifWithoutAStillImageIsRefused() {
    QFETCH(QByteArray, bytes);
    const QString path = dir.filePath(QStringLiteral("nostill.heic"));
    QVERIFY(writeFile(path, bytes));
    QVERIFY_THROWS_EXCEPTION(PlatformError, ImageSource{path});
  }

  // EXIF's GPS degrees, minutes and seconds are unsigned rationals.
  void gpsRationalsAreUnsigned_data() { metadata_data(); }
  // The seconds exceed 2^31. Read as signed, 2564660003 would turn into -1730307293, or -17.3
  // seconds instead of 25.6, and the latitude would come out near 47.195 instead of 47.207.
  void gpsRationalsAreUnsigned() {
    QFETCH(Type, type);
    PhotoFixtures::Options o;
    o.exifTags = kLargeRationals;
    const QString path = make(type, QStringLiteral("rationals%1").arg(int(type)), o);
    QVERIFY(!path.isEmpty());
    // Asks exiftool first, so a fixture that failed to store the large numerators is not mistaken
    // for a reading error.
    QString stored;
    QVERIFY(PhotoFixtures::run(QStringLiteral("exiftool"),
                               {QStringLiteral("-s3"), QStringLiteral("-n"), QStringLiteral("-GPSLatitude"), path},
                               &stored));
    QCOMPARE(stored.trimmed().left(9), QStringLiteral("47.207124"));
    const auto p = ImageSource(path).propertiesAtIndex(0);
    QVERIFY(p && p->gps && p->gps->latitude && p->gps->longitude);
    QVERIFY2(qAbs(*p->gps->latitude - (47 + 12 / 60.0 + 25.64660003 / 3600)) < 1e-9,
             qPrintable(QString::number(*p->gps->latitude, 'f', 9)));
    QVERIFY2(qAbs(*p->gps->longitude - (106 + 14 / 60.0 + 35.17834504 / 3600)) < 1e-9,
             qPrintable(QString::number(*p->gps->longitude, 'f', 9)));
    QCOMPARE(p->gps->latitudeRef, std::optional<QString>(QStringLiteral("N")));
  }

  // Stored as signed rationals, negative in the south, by some phones: the
  // property is still the magnitude.
  void signedGpsRationalsGiveTheMagnitude() {
    // The parts -33, -30 and 0 have to add up to 33.5, with the south told by the reference alone.
    // Keeping the sign as well would let a caller that applies the reference turn the point back
    // to the north.
    PhotoFixtures::Options o;
    o.exifTags = {{QStringLiteral("Exif.GPSInfo.GPSLatitudeRef"), QStringLiteral("S")},
                  {QStringLiteral("Exif.GPSInfo.GPSLatitude SRational"), QStringLiteral("-33/1 -30/1 0/1")}};
    const QString path = make(Type::Jpeg, QStringLiteral("signed.jpg"), o);
    QVERIFY(!path.isEmpty());
    QString stored;
    QVERIFY(PhotoFixtures::run(QStringLiteral("exiftool"), {QStringLiteral("-v3"), path}, &stored));
    // Makes sure that the tag was stored as signed rationals; as unsigned ones the file would not
    // exercise this case.
    QVERIFY2(stored.contains(QLatin1String("GPSLatitude = -33 -30 0")) &&
                 stored.contains(QLatin1String("rational64s[3]")),
             qPrintable(stored));
    const auto p = ImageSource(path).propertiesAtIndex(0);
    QVERIFY(p && p->gps);
    QCOMPARE(p->gps->latitude, std::optional<double>(33.5));
    QCOMPARE(p->gps->latitudeRef, std::optional<QString>(QStringLiteral("S")));
  }

  // Scanners, thermal cameras and export programs write TIFFs that are no
  // camera raw files, with or without a camera's make: pixels as stored.
  void ordinaryTiffsKeepTheirPixels_data() {
    QTest::addColumn<QImage>("pixels");
    QTest::addColumn<QStringList>("tags");
    const QImage pattern = PhotoFixtures::pattern(QSize(640, 512));
    const QStringList thermal{QStringLiteral("-Make=FLIR Systems AB"), QStringLiteral("-Model=A655sc")};
    QTest::newRow("16-bit grey, thermal camera") << thermalPixels() << thermal;
    QTest::newRow("16-bit grey, no make") << thermalPixels() << QStringList();
    // A camera maker's name on a scanned picture must not send the file to the raw decoder, so the
    // kind is checked in the test as well.
    QTest::newRow("8-bit grey, scanner") << pattern.convertToFormat(QImage::Format_Grayscale8)
                                         << QStringList{QStringLiteral("-Make=Canon"),
                                                        QStringLiteral("-Model=CanoScan 9000F")};
    QTest::newRow("8-bit RGB, exported from a Nikon raw")
        << pattern << QStringList{QStringLiteral("-Make=NIKON CORPORATION"), QStringLiteral("-Model=NIKON D700")};
    QTest::newRow("16-bit RGB, exported from a Sony raw")
        << pattern.convertToFormat(QImage::Format_RGBX64)
        << QStringList{QStringLiteral("-Make=SONY"), QStringLiteral("-Model=ILCE-7M3")};
    QTest::newRow("palette") << pattern.convertToFormat(QImage::Format_Indexed8) << QStringList();
  }
  void ordinaryTiffsKeepTheirPixels() {
    QFETCH(QImage, pixels);
    QFETCH(QStringList, tags);
    PhotoFixtures::Options o;
    o.content = pixels;
    o.exiftoolArguments = tags;
    const QString path = make(Type::Tiff, QStringLiteral("%1.tif").arg(QString::fromUtf8(QTest::currentDataTag())), o);
    QVERIFY(!path.isEmpty());
    ImageSource source(path);
    QCOMPARE(source.kind(), ImageSource::Kind::Tiff);
    const auto p = source.propertiesAtIndex(0);
    QVERIFY(p);
    QCOMPARE(QSize(p->pixelWidth, p->pixelHeight), QSize(640, 512));
    const QImage full = source.createImageAtIndex(0);
    QCOMPARE(full.size(), QSize(640, 512));
    const double ours = meanGrey(full);
    qInfo("mean grey: ours %.4f, as written %.4f", ours, meanGrey(pixels));
    // First compared with the pixels as handed to the fixture, then with what vips reads from the
    // same file. The first limit is tighter, because no second decoder is involved.
    QVERIFY2(qAbs(ours - meanGrey(pixels)) < 0.01, qPrintable(QString::number(ours)));
    const QImage reference = referenceDecode(path, false, path);
    QVERIFY(!reference.isNull());
    QVERIFY2(qAbs(ours - meanGrey(reference)) < 0.03,
             qPrintable(QStringLiteral("ours %1, vips %2").arg(ours).arg(meanGrey(reference))));
    const QImage thumbnail = source.createThumbnailAtIndex(0, {144, true});
    // The longest side becomes 144 and the other 512 * 144 / 640 = 115.2, which gives 115.
    QCOMPARE(thumbnail.size(), QSize(144, 115));
    QVERIFY(qAbs(meanGrey(thumbnail) - ours) < 0.03);
  }

  // Each type against a decoder of its own; a difference of a few percent
  // in the mean grey means pixels read wrongly.
  void coloursMatchAReferenceDecoder_data() { metadata_data(); }
  void coloursMatchAReferenceDecoder() {
    QFETCH(Type, type);
    // Unequal quadrants and a dark band, so that a wrong level shows.
    QImage content = PhotoFixtures::pattern(QSize(640, 480));
    // The band covers the top quarter with red from 40 to 79 over nearly constant green and blue.
    // Dark values react strongly to a wrong black level or tone curve, which bright quadrants
    // could hide.
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 640; ++x)
        content.setPixel(x, y, qRgb(40 + x / 16, 30, 25));
    PhotoFixtures::Options o;
    o.content = content;
    // Without a preview the picture of the DNG can only come from its raw data.
    o.dngPreview = 0;
    const QString path = make(type, QStringLiteral("colours%1").arg(int(type)), o);
    QVERIFY(!path.isEmpty());
    const QImage ours = ImageSource(path).createImageAtIndex(0);
    const QImage reference = referenceDecode(path, type == Type::Dng, path);
    QVERIFY(!ours.isNull());
    QVERIFY(!reference.isNull());
    // For the DNG both sides are half size, since dcraw is run with -h; the other types are
    // compared at full size.
    QCOMPARE(ours.size(), reference.size());
    const double a = meanGrey(ours), b = meanGrey(reference);
    qInfo("mean grey: ours %.4f, reference %.4f", a, b);
    QVERIFY2(qAbs(a - b) < 0.03, qPrintable(QStringLiteral("ours %1, reference %2").arg(a).arg(b)));
  }

  void brokenFilesFail_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    // The bytes differ in every run, so the rows using them rely on noise having no valid header,
    // not on one particular sequence.
    QByteArray random(4096, '\0');
    for (char &c : random)
      c = char(QRandomGenerator::global()->bounded(256));
    QTest::newRow("empty") << QStringLiteral("empty.jpg") << QByteArray();
    QTest::newRow("text as jpg") << QStringLiteral("text.jpg") << QByteArray("just some words\n");
    QTest::newRow("random heic") << QStringLiteral("random.heic") << random;
    QTest::newRow("random cr3") << QStringLiteral("random.cr3") << random;
    QTest::newRow("png declaring 100000 x 100000")
        << QStringLiteral("huge.png") << PhotoFixtures::pngDeclaring(100000, 100000);
    // This picture has only 140000 pixels, so it must be refused for its side and not for its
    // area.
    QTest::newRow("png side over 65535") << QStringLiteral("wide.png") << PhotoFixtures::pngDeclaring(70000, 2);
  }
  void brokenFilesFail() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    const QString path = dir.filePath(name);
    QVERIFY(writeFile(path, bytes));
    QElapsedTimer timer;
    timer.start();
    // The constructor itself has to throw; a source that opened and failed on its first call would
    // not pass. The timer makes sure that the refusal comes from the header and not from a long
    // attempt to decode.
    QVERIFY_THROWS_EXCEPTION(PlatformError, ImageSource{path});
    QVERIFY2(timer.elapsed() < 2000, "refused slowly");
  }

  // Sides up to 65,535 open. What needs no decoding answers; a decode that
  // would take more than 1 GiB fails on its own, before any attempt, and
  // leaves the source usable. A JPEG decodes DCT-scaled within the bound.
  void beyondTheMemoryBound_data() {
    QTest::addColumn<Type>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("declaring"); // a header with a tiny body; empty: a picture made by vips
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("stored");    // the embedded thumbnail; empty: none
    QTest::addColumn<QSize>("thumbnail"); // at most 144, made if absent; empty: fails
    QTest::addColumn<QSize>("image");     // empty: fails
    // At four bytes a pixel this is 24000 * 12000 * 4 = 1152000000 bytes, just over the 1 GiB
    // bound of 1073741824, while each side stays well below 65535.
    const QSize panorama(24000, 12000), none;
    // The expected 144 x 108 has the shape of the stored 160 x 120 and not of the 2:1 panorama, so
    // it shows that the stored thumbnail was used. The full image comes out at an eighth, 3000 x
    // 1500.
    QTest::newRow("jpeg panorama, gps and exif thumbnail")
        << Type::Jpeg << "a.jpg" << QByteArray() << panorama << QSize(160, 120) << QSize(144, 108) << QSize(3000, 1500);
    // Without a stored thumbnail the small image is made from the panorama itself and keeps its
    // 2:1 shape.
    QTest::newRow("jpeg panorama, gps") << Type::Jpeg << "b.jpg" << QByteArray() << panorama << none << QSize(144, 72)
                                        << QSize(3000, 1500);
    // A PNG cannot be decoded at a reduced scale, so even a small thumbnail would need the whole
    // picture in memory and is refused.
    QTest::newRow("png panorama, gps") << Type::Png << "c.png" << QByteArray() << panorama << none << none << none;
    QTest::newRow("png declaring 65535 x 65535") << Type::Png << "d.png" << PhotoFixtures::pngDeclaring(65535, 65535)
                                                 << QSize(65535, 65535) << none << none << none;
    // The image's declared size patched into a small HEIC: libheif cannot scale.
    const QString small = make(Type::Heic, QStringLiteral("small.heic"));
    QFile f(small);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QByteArray heic = f.readAll();
    QFile::remove(small);
    const qsizetype ispe = heic.indexOf("ispe");
    // Exactly one size property may exist. With a second one, for a thumbnail perhaps, the patch
    // below could change the wrong picture.
    QVERIFY(ispe > 0 && heic.indexOf("ispe", ispe + 4) < 0);
    // Counted from the type code: four bytes of type and four of version and flags come first, so
    // the width starts at 8 and the height at 12, both big-endian.
    qToBigEndian(quint32(panorama.width()), heic.data() + ispe + 8);
    qToBigEndian(quint32(panorama.height()), heic.data() + ispe + 12);
    QTest::newRow("heic declaring 24000 x 12000") << Type::Heic << "e.heic" << heic << panorama << none << none << none;
  }
  void beyondTheMemoryBound() {
    QFETCH(Type, type);
    QFETCH(QString, name);
    QFETCH(QByteArray, declaring);
    QFETCH(QSize, size);
    QFETCH(QSize, stored);
    QFETCH(QSize, thumbnail);
    QFETCH(QSize, image);
    QString path = dir.filePath(name);
    // Rows without bytes of their own get a real black picture of the full size with GPS data; the
    // others are written as they stand.
    if (declaring.isEmpty()) {
      PhotoFixtures::Options o;
      o.black = true;
      o.size = size;
      o.exifThumbnail = stored;
      o.exiftoolArguments = {QStringLiteral("-GPSLatitude=33.5"), QStringLiteral("-GPSLatitudeRef=S")};
      path = make(type, name, o);
    } else {
      QVERIFY(writeFile(path, declaring));
    }
    // Removes the large file on every way out, including the early returns inside the QVERIFY
    // macros.
    const auto removed = qScopeGuard([&] { QFile::remove(path); });
    QVERIFY(!path.isEmpty());

    std::unique_ptr<ImageSource> opened;
    // These files must open. The catch turns an unexpected refusal into a failure that shows its
    // message, and the pointer lets the source live on after the block.
    try {
      opened = std::make_unique<ImageSource>(path);
    } catch (const PlatformError &e) {
      QFAIL(e.what());
    }
    ImageSource &source = *opened;
    if (image.isValid())
      QCOMPARE(source.createImageAtIndex(0).size(), image);
    else
      QVERIFY_THROWS_EXCEPTION(PlatformError, source.createImageAtIndex(0));
    if (thumbnail.isValid())
      QCOMPARE(source.createThumbnailAtIndex(0, {144, true}).size(), thumbnail);
    else
      QVERIFY_THROWS_EXCEPTION(PlatformError, source.createThumbnailAtIndex(0, {144, true}));
    // Asked after the decodes, of which some were refused, on the same source: a refusal must
    // leave the stored thumbnail and the properties available.
    const QImage held = source.createThumbnailAtIndex(0, {});
    QCOMPARE(held.isNull(), !stored.isValid());
    if (stored.isValid())
      QCOMPARE(held.size(), stored);
    const auto p = source.propertiesAtIndex(0);
    QVERIFY(p.has_value());
    QCOMPARE(QSize(p->pixelWidth, p->pixelHeight), size);
    if (declaring.isEmpty()) {
      QVERIFY(p->gps);
      QCOMPARE(p->gps->latitude, std::optional<double>(33.5));
    }
  }

  // The decoder holds every coefficient of a progressive image (or one in
  // scans of single components) whatever scale it decodes at: a declared
  // 24000 x 16000 needs 1.15 GB of them, past the bound even at an eighth.
  void progressiveJpegsCountTheirCoefficients_data() {
    // The 1.15 GB follow from 24000 * 16000 pixels, 1.5 samples for each with halved chroma, and
    // two bytes for each coefficient. A baseline image needs no such store, so the bound does not
    // refuse it.
    QTest::addColumn<bool>("progressive");
    QTest::addColumn<bool>("refusedByTheBound");
    QTest::newRow("progressive") << true << true;
    QTest::newRow("baseline") << false << false;
  }
  void progressiveJpegsCountTheirCoefficients() {
    QFETCH(bool, progressive);
    QFETCH(bool, refusedByTheBound);
    QBuffer buffer;
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    QVERIFY(buffer.open(QIODevice::WriteOnly) && writer.write(PhotoFixtures::pattern(QSize(320, 240))));
    QByteArray bytes = buffer.data();
    // Finds the start of the frame header, whose marker is FF C2 for a progressive image and FF C0
    // for a baseline one.
    const qsizetype frame = bytes.indexOf(progressive ? "\xFF\xC2" : "\xFF\xC0");
    QVERIFY(frame > 0);
    // After the marker come two bytes of length and one of precision, so the height lies at offset
    // 5 and the width at 7. Only the declared size changes; the body still holds 320 x 240.
    qToBigEndian(quint16(16000), bytes.data() + frame + 5);
    qToBigEndian(quint16(24000), bytes.data() + frame + 7);
    const QString path = dir.filePath(QStringLiteral("declared.jpg"));
    QVERIFY(writeFile(path, bytes));
    ImageSource source(path);
    QCOMPARE(source.propertiesAtIndex(0)->pixelWidth, 24000);
    for (int call = 0; call < 2; ++call) {
      // Stays empty if the call succeeds, so a baseline image passes whether it decodes or fails
      // for another reason. What counts is that the message about the bound appears exactly when
      // expected.
      QString failure;
      try {
        if (call == 0)
          source.createImageAtIndex(0);
        else
          source.createThumbnailAtIndex(0, {144, true});
      } catch (const PlatformError &e) {
        failure = QString::fromUtf8(e.what());
      }
      // A baseline decode reads what the tiny body holds, or fails on it.
      QCOMPARE(failure.contains(QLatin1String("too large to decode")), refusedByTheBound);
    }
  }

  // Opening a FIFO for reading normally blocks until someone writes to it, and nobody does here.
  // The path has to be recognised as no regular file first, or the whole test run would hang.
  void fifoIsRefusedAtOnce() {
    const QString path = dir.filePath(QStringLiteral("photo.jpg"));
    // A leftover under this name would make mkfifo fail.
    QFile::remove(path);
    QCOMPARE(::mkfifo(path.toLocal8Bit().constData(), 0600), 0);
    QElapsedTimer timer;
    timer.start();
    QVERIFY_THROWS_EXCEPTION(PlatformError, ImageSource{path});
    QVERIFY(timer.elapsed() < 2000);
    QFile::remove(path);
  }

  // The second path is an existing folder, which can be opened on some systems but holds no photo.
  void missingFileAndFolderFail() {
    QVERIFY_THROWS_EXCEPTION(PlatformError, ImageSource{dir.filePath(QStringLiteral("none.jpg"))});
    QVERIFY_THROWS_EXCEPTION(PlatformError, ImageSource{dir.path()});
  }

  // A file holds one image as far as the source is concerned, so index 1 is an error and not an
  // empty result.
  void onlyImageZero() {
    const QString path = make(Type::Png, QStringLiteral("index.png"));
    ImageSource source(path);
    QVERIFY_THROWS_EXCEPTION(PlatformError, source.propertiesAtIndex(1));
    QVERIFY_THROWS_EXCEPTION(PlatformError, source.createImageAtIndex(1));
  }

  // Made thumbnails are remembered until the file changes or goes.
  void madeThumbnailsAreRemembered() {
    auto &cache = platform::ThumbnailCache::shared();
    const QString path = make(Type::Png, QStringLiteral("cached.png"));
    QCOMPARE(cache.bytesHeld(), 0);
    // Each call uses a new source, so a remembered picture can only come from the shared cache and
    // not from the object.
    const QImage first = ImageSource(path).createThumbnailAtIndex(0, {144, true});
    QVERIFY(cache.bytesHeld() > 0);
    QCOMPARE(ImageSource(path).createThumbnailAtIndex(0, {144, true}), first);
    // What was made from the image is no embedded thumbnail.
    QVERIFY(ImageSource(path).createThumbnailAtIndex(0, {}).isNull());
    // The flag false forbids making a thumbnail. The cache already holds one of exactly this
    // bound, and it still must not be handed out as if the file contained it.
    QVERIFY(ImageSource(path).createThumbnailAtIndex(0, {144, false}).isNull());

    // Same size, new content and time: decoded again.
    QTest::qWait(20);
    // Mirrored left to right, the rows RG and BW become GR and WB. The layout GRWB thus proves
    // that the new content was read, although size and path stayed the same.
    QImage changed = PhotoFixtures::pattern(QSize(640, 480)).mirrored(true, false);
    QVERIFY(changed.save(path, "PNG"));
    QCOMPARE(PhotoFixtures::layout(ImageSource(path).createThumbnailAtIndex(0, {144, true})), QStringLiteral("GRWB"));

    // The cache may still hold the thumbnail, but a file that is gone has to fail at opening.
    QFile::remove(path);
    QVERIFY_THROWS_EXCEPTION(PlatformError, ImageSource{path});
  }

  // The stored size as the header declares it, whatever segments, chunks and
  // fill bytes come before the image data; a file whose header the decoder
  // does not take (no baseline, extended or progressive JPEG frame, a cut
  // before the image data) is refused as before.
  void declaredSizes_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name");
    // Refused means the constructor throws. Opens means the properties are right but decoding
    // fails. Decodes means a thumbnail with the right layout comes out.
    QTest::addColumn<QString>("outcome"); // refused, opens, decodes
    const QImage picture = PhotoFixtures::pattern(QSize(320, 240));
    QBuffer baseline, progressive, png;
    QVERIFY(baseline.open(QIODevice::WriteOnly) && picture.save(&baseline, "JPEG"));
    QImageWriter writer(&progressive, "jpeg");
    writer.setProgressiveScanWrite(true);
    QVERIFY(progressive.open(QIODevice::WriteOnly) && writer.write(picture));
    QVERIFY(png.open(QIODevice::WriteOnly) && picture.save(&png, "PNG"));

    const QByteArray jpeg = baseline.data();
    const qsizetype frame = jpeg.indexOf("\xFF\xC0");
    QVERIFY(frame > 0 && progressive.data().indexOf("\xFF\xC2") > 0);
    // The length field counts itself but not the marker, so a length of 65535 means 65533 bytes of
    // filler and 65537 bytes in the file. That is the largest segment the two-byte field allows.
    auto segment = [](char marker, qsizetype length, char fill) {
      QByteArray b("\xFF");
      b += marker;
      b += char(length >> 8);
      b += char(length & 0xFF);
      return b + QByteArray(length - 2, fill);
    };
    QByteArray extended; // megabytes of XMP as an editor extends it
    // Forty such segments make about 2.6 MB, more than a reader finds by looking at the start of
    // the file only. Their 0xFF filler resembles markers, so segments have to be skipped by length
    // and not searched.
    for (int k = 0; k < 40; ++k)
      extended += segment('\xE1', 65535, '\xFF');
    // Only the marker changes, from a baseline frame to a lossless one. The size can still be read
    // from it, but the decoder does not take such a frame.
    QByteArray lossless = jpeg;
    lossless[frame + 1] = '\xC3';
    const QString refused = QStringLiteral("refused"), opens = QStringLiteral("opens"),
                  decodes = QStringLiteral("decodes");
    const QString j = QStringLiteral("header.jpg");
    QTest::newRow("jpeg baseline") << jpeg << j << decodes;
    QTest::newRow("jpeg progressive") << progressive.data() << j << decodes;
    QTest::newRow("jpeg fill bytes before markers") << QByteArray(jpeg).insert(frame, "\xFF\xFF\xFF") << j << decodes;
    QTest::newRow("jpeg large segments of 0xFF bytes") << QByteArray(jpeg).insert(2, extended) << j << decodes;
    // The segment declares 4000 bytes and the file ends after 100 of them, so skipping by length
    // leads past the end.
    QTest::newRow("jpeg segment past the end") << jpeg.left(2) + segment('\xE1', 4000, 'x').left(100) << j << refused;
    QTest::newRow("jpeg cut before the frame") << jpeg.left(frame) << j << refused;
    QTest::newRow("jpeg cut before the scan") << jpeg.left(jpeg.indexOf("\xFF\xDA")) << j << refused;
    QTest::newRow("jpeg lossless frame") << lossless << j << refused;
    // The sample precision follows the marker and the length, at offset 4 of the frame.
    QByteArray twelveBits = jpeg;
    twelveBits[frame + 4] = char(12);
    QTest::newRow("jpeg 12-bit samples") << twelveBits << j << refused;

    const QByteArray plain = png.data();
    // A chunk starts with its four-byte length, so its beginning lies four bytes before the type.
    // The signature and the header chunk fill the first 33 bytes, 8 + 25, which is why further
    // chunks are inserted at 33.
    const qsizetype data = plain.indexOf("IDAT") - 4;
    QVERIFY(data > 33);
    // The five NULs end the keyword, give the compression flag and method, and leave the language
    // and the translated keyword empty. The text after them is three million bytes long.
    const QByteArray xmp = PhotoFixtures::pngChunk("iTXt", QByteArray("XML:com.adobe.xmp") + QByteArray(5, '\0') +
                                                               QByteArray(3000000, 'k'));
    const QString p = QStringLiteral("header.png");
    QTest::newRow("png as written") << plain << p << decodes;
    QTest::newRow("png megabytes of text before the image data") << QByteArray(plain).insert(33, xmp) << p << decodes;
    // Forty bytes past the start of the chunk are its length, its type and 32 bytes of data:
    // enough to open the file and report the size, too little for a picture.
    QTest::newRow("png cut inside the image data") << plain.left(data + 40) << p << opens;
    QTest::newRow("png cut before the image data") << plain.left(data) << p << refused;
    QTest::newRow("png header not first")
        << QByteArray(plain).insert(8, PhotoFixtures::pngChunk("tEXt", QByteArray("a\0b", 3))) << p << refused;
    // Headers the decoder refuses: a depth that no colour type has, a damaged CRC.
    QByteArray header = plain.mid(16, 13);
    // Byte 8 of the header data, after four bytes each of width and height, is the bit depth.
    header[8] = char(7);
    QTest::newRow("png depth 7") << plain.left(8) + PhotoFixtures::pngChunk("IHDR", header) + plain.mid(33) << p
                                 << refused;
    // Offset 29 is the first byte of the header's checksum, after 16 bytes of signature, length
    // and type and 13 of data. The XOR with a value other than zero is certain to change it.
    QByteArray damaged = plain;
    damaged[29] = char(damaged[29] ^ 0x55);
    QTest::newRow("png header CRC damaged") << damaged << p << refused;
  }

  void declaredSizes() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    QFETCH(QString, outcome);
    const QString path = dir.filePath(name);
    QVERIFY(writeFile(path, bytes));
    if (outcome == QLatin1String("refused")) {
      QVERIFY_THROWS_EXCEPTION(PlatformError, ImageSource{path});
      return;
    }
    ImageSource source(path);
    QCOMPARE(source.propertiesAtIndex(0)->pixelWidth, 320);
    QCOMPARE(source.propertiesAtIndex(0)->pixelHeight, 240);
    // A cut file is tried with the full image, since its header alone answers the size checks
    // above.
    if (outcome == QLatin1String("decodes"))
      QCOMPARE(PhotoFixtures::layout(source.createThumbnailAtIndex(0, {144, true})), QStringLiteral("RGBW"));
    else
      QVERIFY_THROWS_EXCEPTION(PlatformError, source.createImageAtIndex(0));
  }

  // Properties are remembered for the unchanged file only, and what long
  // comments they hold counts against the bound.
  void propertiesFollowTheFile() {
    auto &cache = platform::PropertiesCache::shared();
    PhotoFixtures::Options o;
    o.exiftoolArguments = {QStringLiteral("-GPSLatitude=10"), QStringLiteral("-GPSLatitudeRef=N"),
                           QStringLiteral("-UserComment=") + QString(100000, QLatin1Char('c'))};
    const QString path = make(Type::Png, QStringLiteral("remembered.png"), o);
    // Opens a new source each time, so only the shared cache connects two calls. Missing values
    // give -1, which none of the expected latitudes equals.
    auto latitude = [&] {
      const std::optional<platform::ImageProperties> p = ImageSource(path).propertiesAtIndex(0);
      return p && p->gps && p->gps->latitude ? *p->gps->latitude : -1.0;
    };
    QCOMPARE(latitude(), 10.0);
    // The comment of 100000 characters takes two bytes for each in a QString, so at least 200000
    // bytes must be accounted for.
    QVERIFY(cache.bytesHeld() >= 200000);
    QCOMPARE(latitude(), 10.0);

    // A short pause, so that the next write gets a different modification time even where time
    // stamps are coarse.
    QTest::qWait(20);
    QVERIFY(PhotoFixtures::run(QStringLiteral("exiftool"), {QStringLiteral("-q"), QStringLiteral("-overwrite_original"),
                                                            QStringLiteral("-GPSLatitude=20"), path}));
    QCOMPARE(latitude(), 20.0);

    // Rewritten in place with the same size and the modification time set
    // back, as an editor's "keep the file date" does.
    struct stat before {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);
    // Writing in place keeps the inode, and 20 and 30 take the same room, so neither inode nor
    // size gives the change away.
    QVERIFY(PhotoFixtures::run(QStringLiteral("exiftool"),
                               {QStringLiteral("-q"), QStringLiteral("-overwrite_original_in_place"),
                                QStringLiteral("-GPSLatitude=30"), path}));
    // The access and modification times from before are put back. The change time cannot be set
    // this way, as the kernel updates it itself, so it still differs after the rewrite.
    const timespec times[2] = {before.st_atim, before.st_mtim};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    struct stat after {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &after), 0);
    // These checks prove that the trap is set: inode, size and the fraction of the modification
    // time are as before, and yet the next call has to return 30 and not the remembered 20.
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_size, before.st_size);
    QCOMPARE(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    QCOMPARE(latitude(), 30.0);

    QFile::remove(path);
    QVERIFY_THROWS_EXCEPTION(PlatformError, ImageSource{path});

    // A file without properties is remembered as such; a failed read is not.
    const QString plain = make(Type::Png, QStringLiteral("plain.png"));
    QVERIFY(!ImageSource(plain).propertiesAtIndex(0)->gps);
    QVERIFY(!ImageSource(plain).propertiesAtIndex(0)->gps);

    // One entry with its long comment takes about 200000 bytes and two would take 400000, so this
    // bound leaves room for a single one.
    platform::PropertiesCache small(300000);
    platform::ImageProperties commented;
    commented.exif = platform::ExifProperties{QString(100000, QLatin1Char('c')), std::nullopt};
    // The open files are kept, because both insert and find take the file itself as the key.
    std::vector<std::unique_ptr<platform::FileContents>> files;
    for (int k = 0; k < 3; ++k) {
      const QString copy = dir.filePath(QStringLiteral("copy%1.png").arg(k));
      QVERIFY(QFile::copy(plain, copy));
      files.push_back(std::make_unique<platform::FileContents>(copy));
      small.insert(*files.back(), commented);
    }
    QVERIFY(small.bytesHeld() <= 300000);
    std::optional<platform::ImageProperties> found;
    // Whether the file is known comes back as the return value and its properties through the
    // argument. That way a remembered file without properties differs from one never seen. The
    // latest insert must survive, the first must have gone.
    QVERIFY(small.find(*files[2], found));
    QCOMPARE(found->exif->userComment->size(), 100000);
    QVERIFY(!small.find(*files[0], found));
  }

  // One source asked for several bounds answers each one; what it made for a
  // small bound is not remembered for a larger one.
  void eachBoundOnItsOwn() {
    PhotoFixtures::Options o;
    o.dngPreview = 256;
    const QString path = make(Type::Dng, QStringLiteral("bounds.dng"), o);
    QVERIFY(!path.isEmpty());
    ImageSource source(path);
    // The preview is 256 x 192, so a bound of 100 gives 100 x 75. The next call asks for 200 on
    // the same source and would stay too small if it reused that result.
    QCOMPARE(source.createThumbnailAtIndex(0, {100, true}).size(), QSize(100, 75));
    QCOMPARE(source.createThumbnailAtIndex(0, {200, true}).size(), QSize(200, 150));
    QCOMPARE(source.createThumbnailAtIndex(0, {}).size(), QSize(256, 192));
    // Half a pixel is left over here: 192 * 150 / 256 = 112.5, and 112 is expected.
    QCOMPARE(source.createThumbnailAtIndex(0, {150, true}).size(), QSize(150, 112));
    // A new source gets the answer for its own bound, although several sizes of this file have
    // been asked for by now.
    QCOMPARE(ImageSource(path).createThumbnailAtIndex(0, {200, true}).size(), QSize(200, 150));
  }

  void cacheIsBounded() {
    // One thumbnail takes 144 * 144 * 4 = 82944 bytes, so 12 fit into 1 MiB and 13 do not. Forty
    // inserts ask for more than three times the bound, which forces older entries out.
    platform::ThumbnailCache cache(1 << 20);
    for (quint64 inode = 1; inode <= 40; ++inode)
      cache.insert({1, inode, 1000, 1, 144}, QImage(144, 144, QImage::Format_RGB32));
    QVERIFY(cache.bytesHeld() <= (1 << 20));
    QVERIFY(cache.find({1, 40, 1000, 1, 144}).size() == QSize(144, 144)); // the latest stays
    QVERIFY(cache.find({1, 1, 1000, 1, 144}).isNull());
    QVERIFY(cache.find({1, 40, 1000, 2, 144}).isNull()); // another time: another file
  }

  // Damaged bytes anywhere: every call either answers or fails with our error.
  void damagedFilesNeverCrash_data() { addTypes(); }
  void damagedFilesNeverCrash() {
    QFETCH(Type, type);
    QFETCH(QString, name);
    QFETCH(bool, embedded);
    const QString whole = make(type, QStringLiteral("intact-") + name, optionsFor(type, embedded));
    QVERIFY(!whole.isEmpty());
    QFile f(whole);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Seeded from the name, so the positions and values of the damage repeat from run to run and a
    // failing variant can be tried again.
    QRandomGenerator rng(quint32(qHash(name)));
    int opened = 0;
    for (int variant = 0; variant < 24; ++variant) {
      QByteArray damaged = bytes;
      // Half the variants hit the first kilobyte, where the headers are.
      const int span = variant % 2 == 0 ? qMin<int>(1024, int(damaged.size())) : int(damaged.size());
      // Between one and eight bytes are overwritten, depending on the variant. A new value may
      // happen to equal the old one, and that does no harm, since no variant is required to fail.
      for (int k = 0; k < 1 + variant % 8; ++k)
        damaged[rng.bounded(span)] = char(rng.bounded(256));
      const QString path = dir.filePath(QStringLiteral("damaged-%1-").arg(variant) + name);
      QVERIFY(writeFile(path, damaged));
      // The calls run until the first one throws. Only our own error type is caught, so another
      // exception ends the test as a failure, as a crash would.
      try {
        ImageSource source(path);
        // Counted once the constructor has succeeded, whatever the later calls do. The number is
        // logged for information and nothing is checked against it.
        ++opened;
        source.propertiesAtIndex(0);
        source.createThumbnailAtIndex(0, {});
        source.createThumbnailAtIndex(0, {144, true});
        source.createImageAtIndex(0);
      } catch (const PlatformError &) {
      }
      QFile::remove(path);
    }
    qInfo().noquote() << name << opened << "of 24 damaged copies opened";
  }

  // Each type cut in half opens and shows what it holds, or fails cleanly.
  void truncatedFiles_data() { addTypes(); }
  // Whether half a file still opens depends on the type, so the outcome is only logged. The test
  // fails if anything other than our own error comes out.
  void truncatedFiles() {
    QFETCH(Type, type);
    QFETCH(QString, name);
    QFETCH(bool, embedded);
    const QString whole = make(type, QStringLiteral("whole-") + name, optionsFor(type, embedded));
    QVERIFY(!whole.isEmpty());
    QFile f(whole);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const QString half = dir.filePath(QStringLiteral("half-") + name);
    QVERIFY(writeFile(half, bytes.left(bytes.size() / 2)));
    QString outcome;
    try {
      ImageSource source(half);
      source.propertiesAtIndex(0);
      // If the image cannot be decoded, the error skips the message below, and the log shows the
      // failure instead of the thumbnail's size.
      const QImage thumb = source.createThumbnailAtIndex(0, {144, true});
      const QImage full = source.createImageAtIndex(0);
      outcome = QStringLiteral("opens: thumbnail %1x%2, image %3x%4")
                    .arg(thumb.width())
                    .arg(thumb.height())
                    .arg(full.width())
                    .arg(full.height());
    } catch (const PlatformError &e) {
      outcome = QStringLiteral("fails: ") + QString::fromStdString(e.what());
    }
    qInfo().noquote() << name << "cut in half" << outcome;
  }
};

// Runs with a core application and no window system. The moc output is included after it because
// the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestImageSource)
#include "tst_imagesource.moc"
