#pragma once

#include "platform/image/ImageSourceBackend.h"
#include "platform/image/MetadataReader.h"

struct heif_context;
struct heif_image_handle;

namespace platform {

class FileContents;

// HEIC and AVIF through libheif. The container's rotation and mirroring are
// ignored: pixels come as stored, and the orientation property says how to
// turn them. EXIF and XMP come from the file's metadata blocks.
class HeifBackend : public ImageSourceBackend {
public:
  explicit HeifBackend(const FileContents &file);
  ~HeifBackend() override;

  QSize pixelSize() const override { return size_; }
  std::optional<ImageProperties> properties() override;
  QImage embeddedThumbnail(int maxPixelSize) override;
  QImage decode(int maxPixelSize) override;

private:
  QImage decodeHandle(heif_image_handle *handle) const;

  const FileContents &file_;
  heif_context *context_ = nullptr;
  heif_image_handle *primary_ = nullptr;
  QSize size_;
  bool thumbnailRead_ = false;
  QImage thumbnail_;
};

} // namespace platform
