#include "platform/SystemInformation.h"

namespace platform {

// libjxl is a hard dependency of the image source, so JPEG XL always decodes.
bool SystemInformation::isSonoma() { return true; }

bool SystemInformation::isSequoia() { return true; }

} // namespace platform
