#pragma once

namespace platform {

// System-version tests, in their Linux meaning.
class SystemInformation {
public:
  // "macOS 14 or later" guards JPEG XL: here, whether our image source decodes it.
  static bool isSonoma();
  // "macOS 15 or later" picks the newer symbol names: our icon set always has them.
  static bool isSequoia();
};

} // namespace platform
