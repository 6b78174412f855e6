#pragma once

#include <QSize>
#include <cstdint>

namespace platform {

// Bounds on what is opened and decoded. A file declaring a side beyond
// kMaxSide fails to open. Each decode is bounded by what it would allocate:
// one over kMaxBytes fails on its own, and the source still answers for
// what needs no decoding (properties, an embedded thumbnail).
class ImageLimits {
public:
  static constexpr int kMaxSide = 65535;
  static constexpr std::uint64_t kMaxBytes = std::uint64_t(1) << 30;

  static bool allowsSides(QSize size) {
    return size.width() > 0 && size.height() > 0 && size.width() <= kMaxSide && size.height() <= kMaxSide;
  }
  // Throws a PlatformError when the size is empty or a side is beyond the bound.
  static void checkSides(QSize size);

  // Pixels of that size, at that many bytes a pixel, within the bounds.
  static bool allowsDecode(QSize size, int bytesPerPixel = 4) {
    return allowsSides(size) &&
           std::uint64_t(size.width()) * std::uint64_t(size.height()) * std::uint64_t(bytesPerPixel) <= kMaxBytes;
  }
  // Throws a PlatformError when pixels of that size may not be decoded.
  static void checkDecode(QSize size, int bytesPerPixel = 4);
  // Throws the same when pixels of that size, with `extraBytes` that the
  // decoder holds besides them, would pass the bound.
  static void checkAllocation(QSize size, std::uint64_t extraBytes);

  // The size libjpeg decodes a JPEG at when Qt's reader is asked for
  // `requested`: the smallest scale of M/8 (M from 1 to 8) that reaches it.
  static QSize jpegDecodeSize(QSize stored, QSize requested);
};

} // namespace platform
