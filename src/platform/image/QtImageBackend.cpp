#include "platform/image/QtImageBackend.h"

#include "platform/PlatformError.h"
#include "platform/image/FileContents.h"
#include "platform/image/ImageLimits.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

namespace platform {

namespace {

QImage readImage(const QByteArray &data, const QByteArray &format, QSize scaledSize) {
  QBuffer buffer;
  buffer.setData(data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format);
  reader.setAutoTransform(false);
  // A default-constructed QSize is invalid and stands for full size.
  if (scaledSize.isValid())
    reader.setScaledSize(scaledSize); // libjpeg scales in the DCT
  QImage image = reader.read();
  if (image.isNull())
    throw PlatformError("The image cannot be decoded: " + reader.errorString().toStdString());
  return image;
}

size_t bigEndian32(const unsigned char *d) {
  return (size_t(d[0]) << 24) | (size_t(d[1]) << 16) | (size_t(d[2]) << 8) | size_t(d[3]);
}

// The PNG without its image data: exiv2 would otherwise read every IDAT chunk
// of a large file to find the metadata chunks around them. Runs of IDAT
// chunks of one length (as encoders write them) are skipped by galloping, so
// that only a few pages of the file are touched.
QByteArray pngWithoutImageData(const unsigned char *d, size_t n) {
  QByteArray out(reinterpret_cast<const char *>(d), 8);
  size_t at = 8;
  // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte checksum: 12 bytes besides
  // the data.
  while (at + 12 <= n) {
    const size_t length = bigEndian32(d + at);
    // Subtracting from n cannot wrap round here, as the loop condition ensures at + 12 <= n. A
    // truncated chunk ends the copy.
    if (length > n - at - 12)
      break;
    const bool idat = std::memcmp(d + at + 4, "IDAT", 4) == 0;
    if (idat) {
      const size_t stride = length + 12;
      auto sameAt = [&](size_t k) {
        const size_t pos = at + k * stride;
        return pos + 12 <= n && bigEndian32(d + pos) == length && std::memcmp(d + pos + 4, "IDAT", 4) == 0;
      };
      // sameAt counts from the current position. In a run of ten equal chunks, numbered 0 to 9,
      // the doubling jumps land on 1, 3 and 7 and fail at 15; halving then fails at 11, reaches 9
      // and fails at 10. The last chunk of the run is stepped over below.
      size_t jump = 1;
      while (jump < (size_t(1) << 40) && sameAt(jump)) {
        at += jump * stride;
        jump *= 2;
      }
      while (jump > 1) {
        jump /= 2;
        if (sameAt(jump))
          at += jump * stride;
      }
    } else {
      out.append(reinterpret_cast<const char *>(d + at), qsizetype(length + 12));
      if (std::memcmp(d + at + 4, "IEND", 4) == 0)
        break;
    }
    at += length + 12;
  }
  return out;
}

std::uint32_t crc32(const unsigned char *d, size_t n) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    crc ^= d[i];
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// The size a PNG declares in its first chunk, IHDR, once its chunks reach
// the image data, as the decoder reads the header. Qt's reader would parse
// every chunk before the image data to tell it, text chunks of megabytes
// included. A header that the decoder would refuse (a depth the colour type
// has not, a damaged CRC) and anything else is left to Qt's reader.
QSize pngDeclaredSize(const unsigned char *d, size_t n) {
  if (n < 8 + 8 + 13 + 4 || bigEndian32(d + 8) != 13 || std::memcmp(d + 12, "IHDR", 4) != 0 ||
      bigEndian32(d + 29) != crc32(d + 12, 17))
    return {};
  const size_t width = bigEndian32(d + 16);
  const size_t height = bigEndian32(d + 20);
  if (width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF)
    return {};
  const unsigned depth = d[24], colour = d[25];
  const bool depthFits = colour == 0   ? depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16
                         : colour == 3 ? depth == 1 || depth == 2 || depth == 4 || depth == 8
                         : colour == 2 || colour == 4 || colour == 6 ? depth == 8 || depth == 16
                                                                     : false;
  if (!depthFits || d[26] != 0 || d[27] != 0 || d[28] > 1)
    return {};
  for (size_t at = 8 + 25; at + 12 <= n;) {
    if (std::memcmp(d + at + 4, "IDAT", 4) == 0)
      return QSize(int(width), int(height));
    const size_t length = bigEndian32(d + at);
    if (length > n - at - 12 || std::memcmp(d + at + 4, "IEND", 4) == 0)
      return {};
    at += length + 12;
  }
  return {};
}

// What a JPEG's frame header declares, found by walking the marker segments
// up to its first scan, as the decoder reads the header.
struct JpegFrame {
  QSize size;
  // A baseline, extended or progressive frame of 8-bit samples: the decoder
  // takes it, and Qt's reader, which would keep and parse every APP segment
  // to tell its size (an editor's XMP can run to megabytes), is not needed.
  bool plain = false;
  // Progressive, or in scans of single components: the decoder holds the
  // whole image's coefficients, 2 bytes each, whatever scale it decodes at.
  std::uint64_t coefficientBytes = 0;
};

std::optional<JpegFrame> jpegFrame(const unsigned char *d, size_t n) {
  std::optional<JpegFrame> frame;
  int components = 0;
  bool progressive = false;
  std::uint64_t coefficients = 0;
  size_t at = 2;
  while (at + 4 <= n) {
    if (d[at] != 0xFF)
      return {};
    const unsigned char marker = d[at + 1];
    if (marker == 0xFF) { // fill byte
      ++at;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) { // no length
      at += 2;
      continue;
    }
    if (marker == 0xD9)
      return {};
    const size_t length = (size_t(d[at + 2]) << 8) | d[at + 3];
    if (length < 2 || at + 2 + length > n)
      return {};
    const unsigned char *segment = d + at + 4;
    if (marker == 0xDA) {
      if (!frame || length < 3)
        return {};
      if (progressive || segment[0] < components)
        frame->coefficientBytes = coefficients;
      return frame;
    }
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
      if (frame || length < 8)
        return {};
      const int height = (segment[1] << 8) | segment[2];
      const int width = (segment[3] << 8) | segment[4];
      components = segment[5];
      if (width == 0 || height == 0 || components == 0 || length < 8 + 3 * size_t(components))
        return {};
      int hMax = 1, vMax = 1;
      for (int c = 0; c < components; ++c) {
        const unsigned char sampling = segment[6 + 3 * c + 1];
        if ((sampling >> 4) == 0 || (sampling & 15) == 0)
          return {};
        hMax = std::max(hMax, sampling >> 4);
        vMax = std::max(vMax, sampling & 15);
      }
      for (int c = 0; c < components; ++c) {
        const unsigned char sampling = segment[6 + 3 * c + 1];
        const std::uint64_t blocksWide = (std::uint64_t(width) * (sampling >> 4) + 8 * hMax - 1) / (8 * hMax);
        const std::uint64_t blocksHigh = (std::uint64_t(height) * (sampling & 15) + 8 * vMax - 1) / (8 * vMax);
        coefficients += blocksWide * blocksHigh * 64 * 2;
      }
      progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
      frame = JpegFrame{QSize(width, height), marker <= 0xC2 && segment[0] == 8, 0};
    }
    at += 2 + length;
  }
  return {};
}

} // namespace

QtImageBackend::QtImageBackend(const FileContents &file, const QByteArray &format)
    : file_(file), data_(QByteArray::fromRawData(reinterpret_cast<const char *>(file.data()), qsizetype(file.size()))),
      format_(format) {
  bool coefficientsUnknown = false;
  if (format_ == "png")
    size_ = pngDeclaredSize(file.data(), file.size());
  if (format_ == "jpeg") {
    const std::optional<JpegFrame> frame = jpegFrame(file.data(), file.size());
    if (frame)
      coefficientBytes_ = frame->coefficientBytes;
    if (frame && frame->plain)
      size_ = frame->size;
    if (!frame)
      coefficientsUnknown = true;
  }
  if (size_.isValid()) {
    ImageLimits::checkSides(size_);
    return;
  }
  QBuffer buffer;
  buffer.setData(data_);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format_);
  if (!reader.canRead())
    throw PlatformError("Not an image of type " + format_.toStdString());
  size_ = reader.size();
  if (!size_.isValid())
    throw PlatformError("The image header cannot be read: " + reader.errorString().toStdString());
  ImageLimits::checkSides(size_);
  // Where the walk could not tell, as many as a progressive 4:4:4 frame holds.
  if (coefficientsUnknown)
    coefficientBytes_ = std::uint64_t(size_.width()) * std::uint64_t(size_.height()) * 6;
}

void QtImageBackend::readMetadata() {
  if (metadataRead_)
    return;
  // Set before reading, so a file whose metadata cannot be parsed is not parsed again.
  metadataRead_ = true;
  if (format_ == "png") {
    const QByteArray png = pngWithoutImageData(file_.data(), file_.size());
    metadata_.readFile(reinterpret_cast<const unsigned char *>(png.constData()), size_t(png.size()));
  } else {
    metadata_.readFile(file_.data(), file_.size());
  }
}

std::optional<ImageProperties> QtImageBackend::properties() {
  readMetadata();
  ImageProperties p;
  p.pixelWidth = size_.width();
  p.pixelHeight = size_.height();
  metadata_.fillProperties(p);
  return p;
}

QImage QtImageBackend::embeddedThumbnail(int) {
  readMetadata();
  const QByteArray jpeg = metadata_.thumbnail();
  if (jpeg.isEmpty())
    return {};
  QBuffer buffer;
  buffer.setData(jpeg);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setAutoTransform(false);
  if (!reader.canRead() || !ImageLimits::allowsDecode(reader.size()))
    return {};
  return reader.read();
}

QImage QtImageBackend::decode(int maxPixelSize) {
  QSize scaled;
  if (maxPixelSize > 0 && (size_.width() > maxPixelSize || size_.height() > maxPixelSize)) {
    scaled = size_.scaled(maxPixelSize, maxPixelSize, Qt::KeepAspectRatio);
    scaled = scaled.expandedTo(QSize(1, 1));
  }
  // Only libjpeg scales while decoding; PNG and TIFF decode whole first.
  const bool jpeg = format_ == "jpeg";
  // A JPEG too large to decode whole comes at an eighth of its size, which
  // always fits (a side of at most 8,192).
  if (jpeg && !scaled.isValid() && !ImageLimits::allowsDecode(size_))
    scaled = QSize(size_.width() / 8, size_.height() / 8).expandedTo(QSize(1, 1));
  const QSize decoded = jpeg && scaled.isValid() ? ImageLimits::jpegDecodeSize(size_, scaled) : size_;
  ImageLimits::checkDecode(decoded);
  if (jpeg)
    ImageLimits::checkAllocation(decoded, coefficientBytes_);
  return readImage(data_, format_, scaled);
}

} // namespace platform
