/*
 * Opens an image file by its leading bytes, picks one backend for it, and answers for properties,
 * thumbnails and pixels through that backend. The constructor makes the FileContents first, since
 * both sniff and the backend read from it. Later calls check the index; properties and thumbnails
 * are then looked up in the shared caches before the backend is asked. Calls into the backend run
 * inside guarded, so that a library's exception reaches the caller as a PlatformError.
 */
#include "platform/image/ImageSource.h"

#include "platform/image/FileContents.h"
#include "platform/image/HeifBackend.h"
#include "platform/image/ImageLibraries.h"
#include "platform/image/ImageSourceBackend.h"
#include "platform/image/JxlBackend.h"
#include "platform/image/PropertiesCache.h"
#include "platform/image/QtImageBackend.h"
#include "platform/image/RawBackend.h"
#include "platform/image/ThumbnailCache.h"
#include "platform/image/TiffStructure.h"

#include <cstring>
#include <libraw/libraw.h>
#include <new>

namespace platform {

namespace {

// The length is passed because several signatures contain NUL bytes. A file too short for the test
// does not match: 8 bytes at offset 4 need a file of at least 12.
bool startsWith(const unsigned char *d, size_t n, const char *magic, size_t m, size_t at = 0) {
  return n >= at + m && std::memcmp(d + at, magic, m) == 0;
}

ImageSource::Kind sniff(const unsigned char *d, size_t n) {
  using Kind = ImageSource::Kind;
  if (startsWith(d, n, "\xFF\xD8\xFF", 3))
    return Kind::Jpeg;
  if (startsWith(d, n, "\x89PNG\r\n\x1A\n", 8))
    return Kind::Png;
  if (startsWith(d, n, "II*\0", 4) || startsWith(d, n, "MM\0*", 4))
    return Kind::Tiff; // or a TIFF-structured raw: decided by what it holds
  // Either a bare codestream or the box container around one.
  if (startsWith(d, n, "\xFF\x0A", 2) || startsWith(d, n, "\0\0\0\x0CJXL \r\n\x87\n", 12))
    return Kind::JpegXl;
  // Has to come before the general ftyp test below, which would take a CR3 file for HEIF.
  if (startsWith(d, n, "ftypcrx ", 8, 4))
    return Kind::Raw; // CR3
  // Any other ISO box structure: a HEIF photo when libheif finds a primary
  // still image in it. Its brand check answers only "maybe" for the general
  // brand "mif1" that many phones write.
  if (startsWith(d, n, "ftyp", 4, 4))
    return Kind::Heif;
  // ORF, RW2, RAF, MRW
  if (startsWith(d, n, "IIRO", 4) || startsWith(d, n, "IIRS", 4) || startsWith(d, n, "MMOR", 4) ||
      startsWith(d, n, "IIU\0", 4) || startsWith(d, n, "FUJIFILM", 8) || startsWith(d, n, "\0MRM", 4))
    return Kind::Raw;
  throw PlatformError("Not an image of a supported type");
}

// Library failures other than ours become ours, with a message.
template <typename F> auto guarded(F &&f) {
  try {
    return f();
  } catch (const PlatformError &) {
    throw;
  } catch (const std::bad_alloc &) {
    // This handler has to precede the one for std::exception, the base of std::bad_alloc, or its
    // message would never be used.
    throw PlatformError("Not enough memory for the image");
  } catch (const std::exception &e) {
    throw PlatformError(e.what());
  } catch (...) {
    throw PlatformError("The image cannot be read");
  }
}

} // namespace

ImageSource::ImageSource(const QString &path) {
  ImageLibraries::initialize();
  guarded([&] {
    file_ = std::make_unique<FileContents>(path);
    kind_ = sniff(file_->data(), file_->size());
    switch (kind_) {
    case Kind::Jpeg:
      backend_ = std::make_unique<QtImageBackend>(*file_, QByteArrayLiteral("jpeg"));
      break;
    case Kind::Png:
      backend_ = std::make_unique<QtImageBackend>(*file_, QByteArrayLiteral("png"));
      break;
    case Kind::Tiff: {
      // LibRaw would take some ordinary TIFFs (16-bit grey, say) for raw data.
      std::unique_ptr<LibRaw> raw;
      // The signature alone cannot tell a plain TIFF from a raw file. LibRaw is tried only when
      // the structure holds camera raw data, and if it yields nothing, Qt's TIFF reader takes the
      // file. When it does open, kind_ is corrected so that kind() reports Raw.
      if (TiffStructure::holdsCameraRaw(file_->data(), file_->size()))
        raw = RawBackend::tryOpen(*file_);
      if (raw) {
        kind_ = Kind::Raw;
        backend_ = std::make_unique<RawBackend>(*file_, std::move(raw));
      } else {
        backend_ = std::make_unique<QtImageBackend>(*file_, QByteArrayLiteral("tiff"));
      }
      break;
    }
    case Kind::Heif:
      backend_ = std::make_unique<HeifBackend>(*file_);
      break;
    case Kind::JpegXl:
      backend_ = std::make_unique<JxlBackend>(*file_);
      break;
    case Kind::Raw:
      backend_ = std::make_unique<RawBackend>(*file_);
      break;
    }
    return 0;
  });
}

// Defined here because the header only forward-declares FileContents and ImageSourceBackend, and
// unique_ptr needs the complete types to delete them.
ImageSource::~ImageSource() = default;

void ImageSource::checkIndex(int index) const {
  if (index != 0)
    throw PlatformError("No image at index " + std::to_string(index));
}

std::optional<ImageProperties> ImageSource::propertiesAtIndex(int index) const {
  checkIndex(index);
  // A separate flag is needed because nullopt is itself a valid answer. It is set only after a
  // successful read, so a call that threw is tried again the next time.
  if (!propertiesRead_) {
    PropertiesCache &cache = PropertiesCache::shared();
    if (!cache.find(*file_, properties_)) {
      properties_ = guarded([&] { return backend_->properties(); });
      cache.insert(*file_, properties_);
    }
    propertiesRead_ = true;
  }
  return properties_;
}

QImage ImageSource::createThumbnailAtIndex(int index, const ThumbnailOptions &options) {
  checkIndex(index);
  return guarded([&] {
    const int max = options.maxPixelSize.value_or(0);
    // Whatever had to be decoded is remembered for the unchanged file.
    ThumbnailCache &cache = ThumbnailCache::shared();
    // The two modes need different keys, as one may return null where the other decodes. For a
    // maximum of 256 the keys are 256 and -257; for no maximum, 0 and -1, so they never meet for
    // sizes from 0 up.
    const auto key = ThumbnailCache::Key::of(*file_, options.createFromImageIfAbsent ? max : -1 - max);
    QImage thumbnail = cache.find(key);
    if (!thumbnail.isNull())
      return thumbnail;
    thumbnail = backend_->embeddedThumbnail(max);
    if (thumbnail.isNull()) {
      // Returns before the insert, so the absence of an embedded thumbnail is not cached here.
      if (!options.createFromImageIfAbsent)
        return QImage();
      thumbnail = backend_->decode(max);
    }
    // Backends may return more than was asked for. A 4000 x 3000 result with a maximum of 256
    // becomes 256 x 192; a smaller one is never enlarged.
    if (max > 0 && (thumbnail.width() > max || thumbnail.height() > max))
      thumbnail = thumbnail.scaled(max, max, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    cache.insert(key, thumbnail);
    return thumbnail;
  });
}

QImage ImageSource::createImageAtIndex(int index) {
  checkIndex(index);
  return guarded([&] { return backend_->decode(0); });
}

} // namespace platform
