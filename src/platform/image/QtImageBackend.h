#pragma once

#include "platform/image/ImageSourceBackend.h"
#include "platform/image/MetadataReader.h"

#include <QByteArray>
#include <cstdint>

namespace platform {

class FileContents;

// JPEG, PNG and TIFF through Qt's readers (libjpeg-turbo, libpng, libtiff);
// metadata and the EXIF thumbnail through exiv2.
class QtImageBackend : public ImageSourceBackend {
public:
  QtImageBackend(const FileContents &file, const QByteArray &format);

  QSize pixelSize() const override { return size_; }
  std::optional<ImageProperties> properties() override;
  QImage embeddedThumbnail(int maxPixelSize) override;
  QImage decode(int maxPixelSize) override;

private:
  void readMetadata();

  const FileContents &file_;
  QByteArray data_; // not owned: the mapping's bytes
  QByteArray format_;
  QSize size_;
  // What a JPEG's decoder holds besides the pixels (see the frame walk).
  std::uint64_t coefficientBytes_ = 0;
  bool metadataRead_ = false;
  MetadataReader metadata_;
};

} // namespace platform
