/*
 * Opens a camera raw file through LibRaw and serves its size, properties, embedded preview and a
 * decode from that one processor. Both the image size and the sensor's raw size are checked on
 * construction, before anything is unpacked. Preview and decode share raw_: a repeated decode
 * replaces it and resets the unpacked flag, while a preview already made stays usable. The file is
 * held by reference and LibRaw reads its bytes in place, so it must outlive the backend.
 */
#include "platform/image/RawBackend.h"

#include "platform/PlatformError.h"
#include "platform/image/FileContents.h"
#include "platform/image/ImageLimits.h"
#include "platform/image/MetadataReader.h"

#include <QBuffer>
#include <QImageReader>
#include <libraw/libraw.h>

namespace platform {

namespace {

std::unique_ptr<LibRaw> openRaw(const FileContents &file) {
  auto raw = std::make_unique<LibRaw>(LIBRAW_OPIONS_NO_DATAERR_CALLBACK);
  // LibRaw only reads the buffer.
  const int rc = raw->open_buffer(const_cast<unsigned char *>(file.data()), file.size());
  if (rc != LIBRAW_SUCCESS)
    throw PlatformError(std::string("Not a camera raw image: ") + libraw_strerror(rc));
  return raw;
}

// Gives a null image for a layout it does not take: embeddedThumbnail passes that on as no
// thumbnail, decode turns it into an error. With a bound of 1500, a JPEG preview of 6000 x 4000 is
// read at 1500 x 1000; a bound of 0 means full size.
QImage fromProcessed(const libraw_processed_image_t *p, int maxPixelSize = 0) {
  if (p->type == LIBRAW_IMAGE_JPEG) {
    const QByteArray jpeg = QByteArray::fromRawData(reinterpret_cast<const char *>(p->data), qsizetype(p->data_size));
    QBuffer buffer;
    buffer.setData(jpeg);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    if (!reader.canRead() || !ImageLimits::allowsSides(size))
      return {};
    // Camera previews are often full size: let libjpeg scale in the DCT.
    QSize scaled;
    if (maxPixelSize > 0 && (size.width() > maxPixelSize || size.height() > maxPixelSize))
      scaled = size.scaled(maxPixelSize, maxPixelSize, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    if (!ImageLimits::allowsDecode(scaled.isValid() ? ImageLimits::jpegDecodeSize(size, scaled) : size))
      return {};
    if (scaled.isValid())
      reader.setScaledSize(scaled);
    return reader.read();
  }
  // The size is compared with data_size first, because QImage wraps the bytes without knowing
  // where they end. The copy is needed since Processed frees these bytes when the caller returns.
  if (p->type == LIBRAW_IMAGE_BITMAP && p->colors == 3 && p->bits == 8 &&
      size_t(p->width) * p->height * 3 <= p->data_size)
    return QImage(p->data, p->width, p->height, p->width * 3, QImage::Format_RGB888).copy();
  if (p->type == LIBRAW_IMAGE_BITMAP && p->colors == 1 && p->bits == 8 && size_t(p->width) * p->height <= p->data_size)
    return QImage(p->data, p->width, p->height, p->width, QImage::Format_Grayscale8).copy();
  return {};
}

// Frees LibRaw's image on each way out of the caller, early returns and exceptions included.
struct Processed {
  libraw_processed_image_t *image;
  ~Processed() { LibRaw::dcraw_clear_mem(image); }
};

} // namespace

std::unique_ptr<LibRaw> RawBackend::tryOpen(const FileContents &file) {
  try {
    auto raw = openRaw(file);
    if (raw->imgdata.idata.raw_count > 0 || raw->imgdata.idata.dng_version != 0)
      return raw;
  } catch (const PlatformError &) {
  }
  // Reached both when the open failed and when LibRaw opened the file but found neither raw images
  // nor a DNG version.
  return nullptr;
}

RawBackend::RawBackend(const FileContents &file) : RawBackend(file, openRaw(file)) {}

RawBackend::RawBackend(const FileContents &file, std::unique_ptr<LibRaw> raw) : file_(file), raw_(std::move(raw)) {
  size_ = QSize(raw_->imgdata.sizes.width, raw_->imgdata.sizes.height);
  ImageLimits::checkSides(size_);
  ImageLimits::checkSides(QSize(raw_->imgdata.sizes.raw_width, raw_->imgdata.sizes.raw_height));
  flip_ = raw_->imgdata.sizes.flip;
}

RawBackend::~RawBackend() = default;

std::optional<ImageProperties> RawBackend::properties() {
  ImageProperties p;
  p.pixelWidth = size_.width();
  p.pixelHeight = size_.height();
  MetadataReader metadata;
  metadata.readFile(file_.data(), file_.size());
  metadata.fillProperties(p);
  if (!p.orientation) {
    // LibRaw's half turn (3) and clockwise quarter turn (6) have the same numbers in EXIF; its
    // counter-clockwise quarter turn is 5, which EXIF calls 8. Any other flip leaves the
    // orientation unset.
    switch (flip_) {
    case 3:
      p.orientation = 3;
      break;
    case 5:
      p.orientation = 8;
      break;
    case 6:
      p.orientation = 6;
      break;
    default:
      break;
    }
  }
  return p;
}

QImage RawBackend::embeddedThumbnail(int maxPixelSize) {
  // What was made for a bound serves that bound and smaller ones only.
  if (thumbnailRead_ && (thumbnailBound_ <= 0 || (maxPixelSize > 0 && maxPixelSize <= thumbnailBound_)))
    return thumbnail_;
  // Set before the work, so that a failed attempt is not repeated for the same or a smaller bound.
  // After a call with 400, one with 200 is served from memory, while 800 or 0 starts again.
  thumbnailRead_ = true;
  thumbnailBound_ = maxPixelSize;
  const auto &t = raw_->imgdata.thumbnail;
  // The format is known only once unpacked.
  if (t.tlength == 0 || t.tlength > file_.size())
    return {};
  // One unpacking serves later calls with larger bounds, until decode opens a new processor.
  if (!thumbnailUnpacked_ && raw_->unpack_thumb() != LIBRAW_SUCCESS)
    return {};
  thumbnailUnpacked_ = true;
  int rc = 0;
  Processed processed{raw_->dcraw_make_mem_thumb(&rc)};
  if (!processed.image)
    return {};
  thumbnail_ = fromProcessed(processed.image, maxPixelSize);
  return thumbnail_;
}

QImage RawBackend::decode(int) {
  if (decoded_) {
    // LibRaw decodes once per open.
    raw_ = openRaw(file_);
    // The new processor has not unpacked its preview yet.
    thumbnailUnpacked_ = false;
  }
  // Set before the checks below, which may throw: the next call then starts from a freshly opened
  // processor.
  decoded_ = true;
  // What the decode allocates: the unpacked raw data, 16 bits a photosite
  // (four channels where the sensor has no mosaic), and the image at four
  // 16-bit channels a pixel, which LibRaw halves only for a mosaic.
  const bool mosaic = raw_->imgdata.idata.filters != 0;
  const auto &sizes = raw_->imgdata.sizes;
  // Both checks must come before unpack, which allocates. A mosaic of 6000 x 4000 is checked as
  // 6000 x 4000 at 2 bytes and as 3000 x 2000 at 8 bytes, 48 million bytes each time.
  ImageLimits::checkDecode(QSize(sizes.raw_width, sizes.raw_height), mosaic ? 2 : 8);
  ImageLimits::checkDecode(mosaic ? QSize((size_.width() + 1) / 2, (size_.height() + 1) / 2) : size_, 8);
  auto &params = raw_->imgdata.params;
  params.half_size = 1;
  params.use_camera_wb = 1;
  // fromProcessed takes 8-bit samples only.
  params.output_bps = 8;
  // The pixels stay unturned, so that the orientation from properties() still applies to them.
  params.user_flip = 0; // as stored
  int rc = raw_->unpack();
  if (rc == LIBRAW_SUCCESS)
    rc = raw_->dcraw_process();
  if (rc != LIBRAW_SUCCESS)
    throw PlatformError(std::string("The raw image cannot be decoded: ") + libraw_strerror(rc));
  Processed processed{raw_->dcraw_make_mem_image(&rc)};
  if (!processed.image)
    throw PlatformError(std::string("The raw image cannot be decoded: ") + libraw_strerror(rc));
  // No bound is passed on: the caller's size is ignored and the image comes as large as LibRaw
  // made it.
  QImage image = fromProcessed(processed.image);
  if (image.isNull())
    throw PlatformError("The raw image cannot be decoded");
  return image;
}

} // namespace platform
