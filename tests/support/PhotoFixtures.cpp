/*
 * Writes photo files for tests in several formats, with chosen pixels, EXIF tags, orientation,
 * thumbnails and brands, and reads a picture's layout back from its colours. make() is the way in:
 * for each format it gets the pixels written by Qt, vips, libjxl or DngWriter, converts them with
 * an outside program where needed, and has exiftool and exiv2 add the tags. The steps share
 * folder_, where the files go, and error_, where a failing step leaves its reason before make()
 * returns an empty string.
 */
#include "support/PhotoFixtures.h"

#include "support/DngWriter.h"

#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QtEndian>
#include <jxl/encode.h>
#include <jxl/encode_cxx.h>
#include <stdexcept>
#include <vector>

// exiv2 0.27 still hands out std::auto_ptr.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

namespace {

// A key is a tag name, or a tag name, a blank and an exiv2 type name. "Exif.Image.Make Ascii" has
// its blank at 15: the first 15 characters are the tag, the rest after the blank the type. Without
// a type exiv2 picks the one it knows for the tag. Throws on an unknown type or an unreadable
// value; both callers catch.
void setExifTags(Exiv2::ExifData &exif, const QList<QPair<QString, QString>> &tags) {
  for (const auto &[key, value] : tags) {
    const qsizetype blank = key.indexOf(QLatin1Char(' '));
    if (blank < 0) {
      exif[key.toStdString()].setValue(value.toStdString());
      continue;
    }
    const Exiv2::TypeId type = Exiv2::TypeInfo::typeId(key.mid(blank + 1).toStdString());
    if (type == Exiv2::invalidTypeId)
      throw std::invalid_argument("no EXIF type " + key.toStdString());
    Exiv2::Value::AutoPtr typed = Exiv2::Value::create(type);
    // These two go in as raw bytes, one for each Latin-1 character. Reading from a string, exiv2
    // would end an ASCII value with a NUL and parse an undefined one as a list of numbers.
    if (type == Exiv2::asciiString || type == Exiv2::undefined) {
      const QByteArray bytes = value.toLatin1();
      typed->read(reinterpret_cast<const Exiv2::byte *>(bytes.constData()), long(bytes.size()), Exiv2::bigEndian);
    } else if (typed->read(value.toStdString()) != 0) {
      throw std::invalid_argument("not a value of " + key.toStdString());
    }
    exif[key.left(blank).toStdString()].setValue(typed.get());
  }
}

// A TIFF-structured EXIF block, big-endian as several makers write it.
QByteArray exifBlock(const QList<QPair<QString, QString>> &tags) {
  if (tags.isEmpty())
    return {};
  try {
    Exiv2::ExifData exif;
    setExifTags(exif, tags);
    Exiv2::Blob blob;
    Exiv2::ExifParser::encode(blob, Exiv2::bigEndian, exif);
    return QByteArray(reinterpret_cast<const char *>(blob.data()), qsizetype(blob.size()));
  } catch (const std::exception &) {
    // A failure looks like an empty tag list here. make() tells them apart by checking that the
    // block is empty only if the list is.
    return {};
  }
}

// The major brand replaced; "mif1" and the old major brand lead the
// compatible ones. The box keeps its size, so no offset moves.
bool rewriteHeifBrand(const QString &path, const QByteArray &brand) {
  QFile f(path);
  if (brand.size() != 4 || !f.open(QIODevice::ReadWrite))
    return false;
  QByteArray bytes = f.read(64);
  // 24 bytes hold the box size, "ftyp", the major brand, the minor version and two compatible
  // brands. In a shorter box the replacements below would run into the box behind it.
  if (bytes.size() < 24 || bytes.mid(4, 4) != "ftyp" || qFromBigEndian<quint32>(bytes.constData()) < 24)
    return false;
  const QByteArray old = bytes.mid(8, 4);
  bytes.replace(8, 4, brand);
  bytes.replace(16, 4, QByteArrayLiteral("mif1"));
  bytes.replace(20, 4, old);
  // Reading moved the position, so it goes back to the start; the same number of bytes is written
  // as was read.
  return f.seek(0) && f.write(bytes) == bytes.size();
}

// The CRC-32 that PNG uses, bit by bit. 0 - (crc & 1) is all ones when the lowest bit is set and
// zero otherwise, so the polynomial is mixed in only for a set bit, without a branch.
quint32 crc32(const QByteArray &data) {
  quint32 crc = 0xFFFFFFFFu;
  for (const char ch : data) {
    crc ^= quint8(ch);
    for (int k = 0; k < 8; ++k)
      crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

} // namespace

// Length, type, body and CRC, numbers big-endian. The length counts the body alone, while the CRC
// covers type and body: an empty IEND has length 0 and takes 12 bytes. type must have four
// characters.
QByteArray PhotoFixtures::pngChunk(const char *type, const QByteArray &body) {
  QByteArray chunk;
  const quint32 len = qToBigEndian(quint32(body.size()));
  chunk.append(reinterpret_cast<const char *>(&len), 4);
  const QByteArray typed = QByteArray(type) + body;
  chunk.append(typed);
  const quint32 crc = qToBigEndian(crc32(typed));
  chunk.append(reinterpret_cast<const char *>(&crc), 4);
  return chunk;
}

// A PNG whose header declares any size while the file stays at 65 bytes: 8 for the signature, 25
// for IHDR, 20 for IDAT and 12 for IEND. The IDAT body is the same for every size, so it does not
// hold the declared pixels.
QByteArray PhotoFixtures::pngDeclaring(quint32 width, quint32 height) {
  QByteArray ihdr;
  const quint32 w = qToBigEndian(width), h = qToBigEndian(height);
  ihdr.append(reinterpret_cast<const char *>(&w), 4);
  ihdr.append(reinterpret_cast<const char *>(&h), 4);
  // The length is given because the bytes include NULs, at which a plain C string would end.
  ihdr.append("\x08\x06\x00\x00\x00", 5); // 8-bit RGBA
  return QByteArray("\x89PNG\r\n\x1A\n", 8) + pngChunk("IHDR", ihdr) +
         pngChunk("IDAT", QByteArray::fromHex("789c030000000001")) + pngChunk("IEND", {});
}

// Red and green above, blue and white below, so each turn or mirroring gives another order in
// layout(): "RGBW" upright, "WBGR" turned by 180 degrees, "BRWG" by 90 clockwise.
QImage PhotoFixtures::pattern(QSize size) {
  QImage image(size, QImage::Format_RGB32);
  const int w = size.width() / 2;
  const int h = size.height() / 2;
  QPainter p(&image);
  p.fillRect(0, 0, w, h, QColor(230, 20, 20));
  // The right and lower parts take the odd pixel: a width of 5 is split into 2 and 3. The new
  // image is uninitialised, so the four parts must cover it all.
  p.fillRect(w, 0, size.width() - w, h, QColor(20, 200, 20));
  p.fillRect(0, h, w, size.height() - h, QColor(20, 20, 230));
  p.fillRect(w, h, size.width() - w, size.height() - h, QColor(240, 240, 240));
  return image;
}

// Reads one pixel at the centre of each quarter, in the order top left, top right, bottom left,
// bottom right. A null image gives an empty string.
QString PhotoFixtures::layout(const QImage &image) {
  if (image.isNull())
    return {};
  const int w = image.width();
  const int h = image.height();
  const QPoint centres[4] = {{w / 4, h / 4}, {3 * w / 4, h / 4}, {w / 4, 3 * h / 4}, {3 * w / 4, 3 * h / 4}};
  QString result;
  for (const QPoint &c : centres) {
    const QColor colour = image.pixelColor(c);
    const int r = colour.red(), g = colour.green(), b = colour.blue();
    // The limits leave room for what lossy coding does to colours: a red of 230, 20, 20 that comes
    // back as 150, 80, 80 is still "R". Anything between the classes, such as a blend of two
    // quarters, gives "?".
    if (r > 150 && g > 150 && b > 150)
      result += QLatin1Char('W');
    else if (r > 120 && g < 100 && b < 100)
      result += QLatin1Char('R');
    else if (g > 120 && r < 100 && b < 100)
      result += QLatin1Char('G');
    else if (b > 120 && r < 100 && g < 100)
      result += QLatin1Char('B');
    else
      result += QLatin1Char('?');
  }
  return result;
}

// libjxl's encoder, for what cjxl cannot say: an orientation in the codestream.
bool PhotoFixtures::encodeJxl(const QString &path, const QImage &source, int orientation, const QByteArray &xmp,
                              const QByteArray &exif) {
  // Three bytes a pixel and no alpha, to match the three channels and the pixel format given to
  // the encoder.
  const QImage image = source.convertToFormat(QImage::Format_RGB888);
  JxlEncoderPtr enc = JxlEncoderMake(nullptr);
  JxlBasicInfo info;
  JxlEncoderInitBasicInfo(&info);
  info.xsize = uint32_t(image.width());
  info.ysize = uint32_t(image.height());
  info.bits_per_sample = 8;
  info.num_color_channels = 3;
  // Only noted in the codestream: the pixels and the size above stay as stored, and turning is
  // left to the decoder.
  info.orientation = JxlOrientation(orientation);
  JxlColorEncoding colour;
  JxlColorEncodingSetToSRGB(&colour, JXL_FALSE);
  if (JxlEncoderSetBasicInfo(enc.get(), &info) != JXL_ENC_SUCCESS ||
      JxlEncoderSetColorEncoding(enc.get(), &colour) != JXL_ENC_SUCCESS)
    return false;
  // Metadata boxes have to be announced before the first one is added, and closed after the last.
  const bool boxes = !xmp.isEmpty() || !exif.isEmpty();
  if (boxes && JxlEncoderUseBoxes(enc.get()) != JXL_ENC_SUCCESS)
    return false;
  // Box types have four characters, hence the blank in "xml ". The last argument asks for Brotli
  // compression, on for XMP and off for Exif.
  if (!xmp.isEmpty() && JxlEncoderAddBox(enc.get(), "xml ", reinterpret_cast<const uint8_t *>(xmp.constData()),
                                         size_t(xmp.size()), JXL_TRUE) != JXL_ENC_SUCCESS)
    return false;
  // The Exif box starts with the offset of the TIFF header behind it.
  const QByteArray exifBox = QByteArray(4, '\0') + exif;
  // Four zero bytes mean that the TIFF header follows at once. The check is on exif, as exifBox
  // holds four bytes even without tags.
  if (!exif.isEmpty() && JxlEncoderAddBox(enc.get(), "Exif", reinterpret_cast<const uint8_t *>(exifBox.constData()),
                                          size_t(exifBox.size()), JXL_FALSE) != JXL_ENC_SUCCESS)
    return false;
  if (boxes)
    JxlEncoderCloseBoxes(enc.get());
  // The settings belong to the encoder and go with it.
  JxlEncoderFrameSettings *settings = JxlEncoderFrameSettingsCreate(enc.get(), nullptr);
  const JxlPixelFormat format{3, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
  std::vector<uint8_t> pixels;
  // QImage pads each line to a multiple of four bytes, but the format above declares no padding.
  // At a width of 6, 18 of the 20 bytes are taken.
  for (int y = 0; y < image.height(); ++y)
    pixels.insert(pixels.end(), image.constScanLine(y), image.constScanLine(y) + image.width() * 3);
  if (JxlEncoderAddImageFrame(settings, &format, pixels.data(), pixels.size()) != JXL_ENC_SUCCESS)
    return false;
  // No frame or box follows, so the encoder can finish the file.
  JxlEncoderCloseInput(enc.get());
  std::vector<uint8_t> out(1 << 16);
  uint8_t *next = out.data();
  size_t avail = out.size();
  JxlEncoderStatus status;
  // The buffer doubles while the encoder asks for room. resize() may move it, so next is worked
  // out again from the number of bytes used.
  while ((status = JxlEncoderProcessOutput(enc.get(), &next, &avail)) == JXL_ENC_NEED_MORE_OUTPUT) {
    const size_t used = size_t(next - out.data());
    out.resize(out.size() * 2);
    next = out.data() + used;
    avail = out.size() - used;
  }
  if (status != JXL_ENC_SUCCESS)
    return false;
  QFile f(path);
  const qint64 size = qint64(next - out.data());
  return f.open(QIODevice::WriteOnly) && f.write(reinterpret_cast<const char *>(out.data()), size) == size;
}

bool PhotoFixtures::run(const QString &program, const QStringList &arguments, QString *output) {
  QProcess process;
  // Error output goes into the same text, so that error_ can show what the program complained
  // about.
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(program, arguments);
  // A program that is not installed ends here with output untouched; error_ then holds the
  // program's name and no text.
  if (!process.waitForStarted(10000))
    return false;
  process.waitForFinished(120000);
  if (output)
    *output = QString::fromUtf8(process.readAll());
  return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// orientationToo is false where the orientation is written elsewhere, in the JPEG XL codestream or
// by DngWriter.
bool PhotoFixtures::exiftool(const QString &path, const Options &options, bool orientationToo) {
  QStringList args{QStringLiteral("-m"), QStringLiteral("-q"), QStringLiteral("-overwrite_original")};
  // The "#" makes exiftool take the number itself and not the name of an orientation.
  if (orientationToo && options.orientation > 0)
    args << QStringLiteral("-Orientation#=%1").arg(options.orientation);
  // exiftool reads the thumbnail from a file ("<="), which therefore has to exist until the run is
  // over.
  if (options.exifThumbnail.isValid()) {
    const QString thumb = path + QStringLiteral(".thumb.jpg");
    if (!pattern(options.exifThumbnail).save(thumb, "JPEG", 85)) {
      error_ = QStringLiteral("cannot write ") + thumb;
      return false;
    }
    args << QStringLiteral("-ThumbnailImage<=") + thumb;
  }
  args << options.exiftoolArguments;
  // Only the three fixed options are there, so nothing is to be written and exiftool is not
  // started.
  if (args.size() == 3)
    return true;
  args << path;
  QString out;
  const bool ok = run(QStringLiteral("exiftool"), args, &out);
  QFile::remove(path + QStringLiteral(".thumb.jpg"));
  if (!ok)
    error_ = QStringLiteral("exiftool: ") + out;
  return ok;
}

bool PhotoFixtures::writeExifTags(const QString &path, const Options &options) {
  if (options.exifTags.isEmpty())
    return true;
  try {
    auto image = Exiv2::ImageFactory::open(path.toStdString());
    // The tags are set on a copy of what the file already holds, so those that exiftool wrote
    // before are kept.
    image->readMetadata();
    Exiv2::ExifData exif = image->exifData();
    setExifTags(exif, options.exifTags);
    image->setExifData(exif);
    image->writeMetadata();
    return true;
  } catch (const std::exception &e) {
    error_ = QStringLiteral("exiv2: ") + QString::fromUtf8(e.what());
    return false;
  }
}

// Writes the untagged picture: black from vips, the given content, or else the pattern. size does
// not apply to given content. Returns the path, or an empty string with error_ set.
QString PhotoFixtures::writeSource(const QString &fileName, const Options &options, const char *format) {
  const QString path = folder_ + QLatin1Char('/') + fileName;
  if (options.black) {
    // vips streams the picture and takes the type from the name.
    const QString typed = path + QLatin1Char('.') + QString::fromLatin1(format).toLower();
    QString out;
    const bool ok = run(QStringLiteral("vips"),
                        {QStringLiteral("black"), typed, QString::number(options.size.width()),
                         QString::number(options.size.height()), QStringLiteral("--bands"), QStringLiteral("3")},
                        &out);
    // QFile::rename() does not overwrite, so an earlier file has to go first. For "a.jpg" as JPEG,
    // vips has written "a.jpg.jpeg", which now takes the wanted name.
    QFile::remove(path);
    if (!ok || !QFile::rename(typed, path)) {
      error_ = QStringLiteral("vips: ") + out;
      QFile::remove(typed);
      return {};
    }
    return path;
  }
  const QImage image = options.content.isNull() ? pattern(options.size) : options.content;
  if (!image.save(path, format, 92)) {
    error_ = QStringLiteral("cannot write ") + path;
    return {};
  }
  return path;
}

QString PhotoFixtures::make(Type type, const QString &fileName, const Options &options) {
  error_.clear();
  const QString path = folder_ + QLatin1Char('/') + fileName;
  switch (type) {
  case Type::Jpeg:
  case Type::Png:
  case Type::Tiff: {
    const char *format = type == Type::Jpeg ? "JPEG" : type == Type::Png ? "PNG" : "TIFF";
    // The steps build on each other, and the first that fails stops the rest, so error_ keeps its
    // reason.
    if (writeSource(fileName, options, format).isEmpty() || !exiftool(path, options, true) ||
        !writeExifTags(path, options))
      return {};
    return path;
  }
  case Type::Heic:
  case Type::Avif: {
    // heif-enc carries the source JPEG's EXIF and XMP over.
    const QString source = fileName + QStringLiteral(".source.jpg");
    const QString sourcePath = writeSource(source, options, "JPEG");
    if (sourcePath.isEmpty() || !exiftool(sourcePath, options, true) || !writeExifTags(sourcePath, options))
      return {};
    QStringList args{QStringLiteral("-q"), QStringLiteral("60")};
    if (type == Type::Avif)
      args << QStringLiteral("-A");
    if (options.heifThumbnail > 0)
      args << QStringLiteral("-t") << QString::number(options.heifThumbnail);
    args << QStringLiteral("-o") << path << sourcePath;
    QString out;
    const bool ok = run(QStringLiteral("heif-enc"), args, &out);
    QFile::remove(sourcePath);
    if (!ok) {
      error_ = QStringLiteral("heif-enc: ") + out;
      return {};
    }
    // Comes last, as it patches the finished file in place.
    if (!options.heifMajorBrand.isEmpty() && !rewriteHeifBrand(path, options.heifMajorBrand)) {
      error_ = QStringLiteral("cannot rewrite the brand of ") + path;
      return {};
    }
    return path;
  }
  case Type::JpegXl: {
    // cjxl cannot take these options, so the file is encoded here with libjxl. jxlXmp is used on
    // this way only.
    if (options.codestreamOrientation || !options.exifTags.isEmpty()) {
      const QImage image = options.content.isNull() ? pattern(options.size) : options.content;
      // The orientation ends up in one place only. For 6 with codestreamOrientation the codestream
      // says 6 and exiftool writes no tag; without it the codestream says 1 and exiftool writes 6.
      const int orientation = options.codestreamOrientation && options.orientation > 0 ? options.orientation : 1;
      const QByteArray exif = exifBlock(options.exifTags);
      if (exif.isEmpty() != options.exifTags.isEmpty() || !encodeJxl(path, image, orientation, options.jxlXmp, exif)) {
        error_ = QStringLiteral("libjxl cannot write ") + path;
        return {};
      }
      return exiftool(path, options, !options.codestreamOrientation) ? path : QString();
    }
    const QString source = fileName + QStringLiteral(".source.png");
    const QString sourcePath = writeSource(source, options, "PNG");
    if (sourcePath.isEmpty())
      return {};
    QString out;
    const bool ok = run(QStringLiteral("cjxl"), {sourcePath, path, QStringLiteral("-d"), QStringLiteral("1.0")}, &out);
    QFile::remove(sourcePath);
    if (!ok) {
      error_ = QStringLiteral("cjxl: ") + out;
      return {};
    }
    if (!exiftool(path, options, true))
      return {};
    return path;
  }
  case Type::Dng:
    // DngWriter writes the orientation itself, so the exiftool calls below pass false.
    if (!DngWriter::write(path, options.content.isNull() ? pattern(options.size) : options.content, options.dngPreview,
                          options.orientation)) {
      error_ = QStringLiteral("cannot write ") + path;
      return {};
    }
    if (!options.cameraMake.isEmpty()) {
      // An assignment with nothing behind "=" deletes the tag. Without its DNG tags and with a
      // make and model, the file no longer declares itself a DNG but still holds the same mosaic.
      Options camera = options;
      camera.exiftoolArguments = {QStringLiteral("-DNGVersion="),
                                  QStringLiteral("-DNGBackwardVersion="),
                                  QStringLiteral("-UniqueCameraModel="),
                                  QStringLiteral("-ColorMatrix1="),
                                  QStringLiteral("-AsShotNeutral="),
                                  QStringLiteral("-Make=") + options.cameraMake,
                                  QStringLiteral("-Model=") + options.cameraModel};
      // The list in the copy was replaced above, so the caller's own arguments are added again.
      camera.exiftoolArguments << options.exiftoolArguments;
      return exiftool(path, camera, false) && writeExifTags(path, options) ? path : QString();
    }
    if (!exiftool(path, options, false) || !writeExifTags(path, options))
      return {};
    return path;
  }
  // Every case returns, so only a value outside the listed types gets here.
  return {};
}
#pragma GCC diagnostic pop
