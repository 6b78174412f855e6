#pragma once

#include <cstddef>

namespace platform {

// What a TIFF-structured file holds, read from its directories alone.
class TiffStructure {
public:
  // True when the file carries a camera's sensor data: a DNG version, a
  // colour filter array or linear raw image, Canon's CR2 header, or an image
  // coded with a maker's raw compression. Scans, thermal images and exports
  // are no raw files, whatever camera their Make and Model name.
  static bool holdsCameraRaw(const unsigned char *data, size_t size);
};

} // namespace platform
