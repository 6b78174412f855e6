#pragma once

#include <cstddef>
#include <optional>

namespace platform {

// The turn and mirror that a HEIF container asks for its primary image
// (the irot and imir properties, in the order associated), as the EXIF
// orientation that means the same. Read from the file's boxes, since the
// library decodes with them ignored.
class HeifTransforms {
public:
  // nullopt when the primary image has neither property, or the boxes
  // cannot be read.
  static std::optional<int> orientation(const unsigned char *data, size_t size);
};

} // namespace platform
