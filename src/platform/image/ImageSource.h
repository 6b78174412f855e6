#pragma once

#include "platform/PlatformError.h"

#include <QImage>
#include <QString>
#include <memory>
#include <optional>

namespace platform {

// Properties of one image of a file. Typed rather than a string-keyed
// dictionary: each part or value is absent when the file has none, so the
// readers can tell "missing" from "empty".
struct GpsProperties {
  std::optional<double> latitude;     // magnitude, decimal degrees
  std::optional<QString> latitudeRef; // as stored ("N", "S", ...)
  std::optional<double> longitude;
  std::optional<QString> longitudeRef;
};

struct ExifProperties {
  std::optional<QString> userComment;       // without its character-set prefix
  std::optional<QString> dateTimeDigitized; // as stored
};

struct ImageProperties {
  std::optional<int> orientation; // 1..8
  std::optional<GpsProperties> gps;
  std::optional<ExifProperties> exif;
  int pixelWidth = 0; // as stored, before any turn
  int pixelHeight = 0;
};

struct ThumbnailOptions {
  std::optional<int> maxPixelSize;
  bool createFromImageIfAbsent = false;
};

class ImageSourceBackend;
class FileContents;

// One opened image file. Pixels always come as stored, never turned by the
// orientation. Every failure is a PlatformError. Only image 0 exists.
// Thumbnails that had to be decoded (made from the full image, or an
// embedded one that is coded like an image) are remembered across sources
// (ThumbnailCache) until the file changes, and so are properties
// (PropertiesCache).
class ImageSource {
public:
  // Fails when the path is not a regular file or not an image of a supported
  // type, judged from its content, or declares a side beyond ImageLimits.
  explicit ImageSource(const QString &path);
  ~ImageSource();
  ImageSource(const ImageSource &) = delete;
  ImageSource &operator=(const ImageSource &) = delete;

  // Properties of image `index`; nullopt when the image has none.
  std::optional<ImageProperties> propertiesAtIndex(int index) const;
  // Without options: the embedded thumbnail or preview, or a null image when
  // the file holds none (the image itself is not decoded). With a maximum
  // size and createFromImageIfAbsent: the embedded one scaled down to that
  // size when larger, otherwise one made from the full image at that size.
  QImage createThumbnailAtIndex(int index, const ThumbnailOptions &options);
  // The whole image; for camera raw files a half-size decode, and for a JPEG
  // too large to decode whole (ImageLimits) an eighth of its size.
  QImage createImageAtIndex(int index);

  // The image file types this source opens, by what the content shows.
  enum class Kind { Jpeg, Png, Tiff, Heif, JpegXl, Raw };
  Kind kind() const { return kind_; }

private:
  void checkIndex(int index) const;

  std::unique_ptr<FileContents> file_; // outlives the backend that reads it
  std::unique_ptr<ImageSourceBackend> backend_;
  Kind kind_ = Kind::Jpeg;
  mutable bool propertiesRead_ = false; // read once per source
  mutable std::optional<ImageProperties> properties_;
};

} // namespace platform
