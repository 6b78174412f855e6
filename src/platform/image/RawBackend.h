#pragma once

#include "platform/image/ImageSourceBackend.h"

#include <memory>

class LibRaw;

namespace platform {

class FileContents;

// The camera raw types through LibRaw: the embedded preview is the
// thumbnail; a half-size decode is the image. Metadata through exiv2, the
// orientation from LibRaw when exiv2 finds none.
class RawBackend : public ImageSourceBackend {
public:
  explicit RawBackend(const FileContents &file);
  // Takes over a processor that has opened the file (see tryOpen).
  RawBackend(const FileContents &file, std::unique_ptr<LibRaw> raw);
  ~RawBackend() override;

  // LibRaw opened on a TIFF-structured file when it takes it for a camera
  // raw; null otherwise.
  static std::unique_ptr<LibRaw> tryOpen(const FileContents &file);

  QSize pixelSize() const override { return size_; }
  std::optional<ImageProperties> properties() override;
  QImage embeddedThumbnail(int maxPixelSize) override;
  QImage decode(int maxPixelSize) override;

private:
  const FileContents &file_;
  std::unique_ptr<LibRaw> raw_;
  QSize size_;
  int flip_ = 0;
  bool thumbnailRead_ = false;
  int thumbnailBound_ = 0; // the bound thumbnail_ was made for; 0: none, full size
  bool thumbnailUnpacked_ = false;
  QImage thumbnail_;
  bool decoded_ = false;
};

} // namespace platform
