#include "platform/image/QtImageBackend.h"

#include "platform/PlatformError.h"
#include "platform/image/ImageLimits.h"
#include "platform/image/MappedFile.h"

#include <QBuffer>
#include <QImageReader>

namespace platform {

namespace {

QImage readImage(const QByteArray &data, const QByteArray &format, QSize scaledSize) {
  QBuffer buffer;
  buffer.setData(data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format);
  reader.setAutoTransform(false);
  if (scaledSize.isValid())
    reader.setScaledSize(scaledSize); // libjpeg scales in the DCT
  QImage image = reader.read();
  if (image.isNull())
    throw PlatformError("The image cannot be decoded: " + reader.errorString().toStdString());
  return image;
}

} // namespace

QtImageBackend::QtImageBackend(const MappedFile &file, const QByteArray &format)
    : file_(file), data_(QByteArray::fromRawData(reinterpret_cast<const char *>(file.data()), qsizetype(file.size()))),
      format_(format) {
  QBuffer buffer;
  buffer.setData(data_);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format_);
  if (!reader.canRead())
    throw PlatformError("Not an image of type " + format_.toStdString());
  size_ = reader.size();
  if (!size_.isValid())
    throw PlatformError("The image header cannot be read: " + reader.errorString().toStdString());
  ImageLimits::check(size_);
}

void QtImageBackend::readMetadata() {
  if (metadataRead_)
    return;
  metadataRead_ = true;
  metadata_.readFile(file_.data(), file_.size());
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
  if (!reader.canRead() || !ImageLimits::allows(reader.size()))
    return {};
  return reader.read();
}

QImage QtImageBackend::decode(int maxPixelSize) {
  QSize scaled;
  if (maxPixelSize > 0 && (size_.width() > maxPixelSize || size_.height() > maxPixelSize)) {
    scaled = size_.scaled(maxPixelSize, maxPixelSize, Qt::KeepAspectRatio);
    scaled = scaled.expandedTo(QSize(1, 1));
  }
  return readImage(data_, format_, scaled);
}

} // namespace platform
