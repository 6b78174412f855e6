#include "platform/image/ImageLibraries.h"

#include <QImageReader>
#include <exiv2/exiv2.hpp>
#include <libheif/heif.h>
#include <mutex>

namespace platform {

void ImageLibraries::initialize() {
  static std::once_flag once;
  std::call_once(once, [] {
    Exiv2::XmpParser::initialize();
    // Off by default in the library: HEIC, AVIF, CR3 and JPEG XL metadata.
    Exiv2::enableBMFF(true);
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    heif_init(nullptr);
    // Our own bound (ImageLimits) is the one that counts; Qt's default of
    // 256 MB would refuse large but valid photos.
    QImageReader::setAllocationLimit(1100);
  });
}

} // namespace platform
