#pragma once

#include <QSize>
#include <cstdint>

namespace platform {

// Bounds on what is decoded, so that a file declaring huge pixels fails to
// open instead of exhausting memory.
class ImageLimits {
public:
  static constexpr int kMaxSide = 65535;
  static constexpr std::uint64_t kMaxBytes = std::uint64_t(1) << 30; // at 4 bytes a pixel

  static bool allows(QSize size) {
    return size.width() > 0 && size.height() > 0 && size.width() <= kMaxSide && size.height() <= kMaxSide &&
           std::uint64_t(size.width()) * std::uint64_t(size.height()) * 4 <= kMaxBytes;
  }
  // Throws a PlatformError when the size is empty or beyond the bounds.
  static void check(QSize size);
};

} // namespace platform
