#pragma once

#include "platform/image/ImageSource.h"

#include <QByteArray>
#include <memory>

namespace platform {

// EXIF and XMP through exiv2, from a whole file, an EXIF block or an XMP
// packet. Nothing here throws: what cannot be parsed is simply not read.
class MetadataReader {
public:
  MetadataReader();
  ~MetadataReader();
  MetadataReader(const MetadataReader &) = delete;
  MetadataReader &operator=(const MetadataReader &) = delete;

  bool readFile(const unsigned char *data, size_t size);
  // A TIFF-structured EXIF block, starting at its byte-order mark.
  bool readExifBlock(const unsigned char *data, size_t size);
  bool readXmpPacket(const QByteArray &packet);

  bool hasExif() const;
  // Orientation, GPS and EXIF parts, each only when present.
  void fillProperties(ImageProperties &properties) const;
  // The EXIF thumbnail (JPEG bytes), empty when none.
  QByteArray thumbnail() const;

private:
  struct Data;
  std::unique_ptr<Data> d_;
};

} // namespace platform
