#pragma once

#include "platform/image/ImageSource.h"

#include <QImage>
#include <QSize>
#include <optional>

namespace platform {

// One decoder behind an ImageSource. Every backend has checked, when made,
// that the file holds an image of its type with sides within the limit; each
// decode checks what it would allocate against the memory bound
// (ImageLimits) and fails on its own.
class ImageSourceBackend {
public:
  virtual ~ImageSourceBackend() = default;

  // Pixel size of image 0 as stored.
  virtual QSize pixelSize() const = 0;
  virtual std::optional<ImageProperties> properties() = 0;
  // The embedded thumbnail or preview without decoding the image; null when
  // none. With maxPixelSize > 0 the decoder may return any size from that
  // bound up.
  virtual QImage embeddedThumbnail(int maxPixelSize) = 0;
  // The image decoded, as stored. With maxPixelSize > 0 the decoder may return
  // any size from that bound up (the caller scales it down to the bound).
  // With 0 the whole image, or what of it the decoder gives within the
  // memory bound (an eighth of a JPEG, half of a camera raw file).
  virtual QImage decode(int maxPixelSize) = 0;
};

} // namespace platform
