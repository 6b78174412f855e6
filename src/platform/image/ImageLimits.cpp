/*
 * Turns a refusal by the size limits into an exception whose message gives the width and height.
 */
#include "platform/image/ImageLimits.h"

#include "platform/PlatformError.h"

#include <string>

namespace platform {

void ImageLimits::check(QSize size) {
  if (!allows(size))
    throw PlatformError("Image size out of bounds: " + std::to_string(size.width()) + " x " +
                        std::to_string(size.height()));
}

} // namespace platform
