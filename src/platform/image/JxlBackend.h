#pragma once

#include "platform/image/ImageSourceBackend.h"

namespace platform {

class FileContents;

// JPEG XL through libjxl, pixels in their stored orientation. EXIF and XMP
// come from the Exif and "xml " boxes, decompressed when Brotli-packed.
class JxlBackend : public ImageSourceBackend {
public:
  explicit JxlBackend(const FileContents &file);

  QSize pixelSize() const override { return size_; }
  std::optional<ImageProperties> properties() override;
  QImage embeddedThumbnail(int) override { return {}; }
  QImage decode(int maxPixelSize) override;

private:
  const FileContents &file_;
  QSize size_;
  int orientation_ = 1; // the codestream's
  bool alpha_ = false;
};

} // namespace platform
