/*
 * Turns the header's size tests into PlatformErrors that name the offending size, and works out
 * the size that a scaled JPEG decode comes out at.
 */
#include "platform/image/ImageLimits.h"

#include "platform/PlatformError.h"

#include <string>

namespace platform {

namespace {

std::string sizeText(QSize size) { return std::to_string(size.width()) + " x " + std::to_string(size.height()); }

} // namespace

void ImageLimits::checkSides(QSize size) {
  if (!allowsSides(size))
    throw PlatformError("Image size out of bounds: " + sizeText(size));
}

void ImageLimits::checkDecode(QSize size, int bytesPerPixel) {
  if (!allowsDecode(size, bytesPerPixel))
    throw PlatformError("Image too large to decode: " + sizeText(size));
}

void ImageLimits::checkAllocation(QSize size, std::uint64_t extraBytes) {
  // The sides must be checked already, as a negative one would wrap when made unsigned. Testing
  // extraBytes first keeps the subtraction below from wrapping.
  const std::uint64_t pixels = std::uint64_t(size.width()) * std::uint64_t(size.height()) * 4;
  if (extraBytes > kMaxBytes || pixels > kMaxBytes - extraBytes)
    throw PlatformError("Image too large to decode: " + sizeText(size));
}

// A stored 4000 x 3000 asked for 1000 x 750 gives 1500 x 1125: M = 2 only meets the request, so
// the strict comparison moves on to 3. Fractions round up.
QSize ImageLimits::jpegDecodeSize(QSize stored, QSize requested) {
  const std::int64_t w = stored.width(), h = stored.height();
  // Where a scale meets the request exactly, Qt's floating-point choice may
  // take the next one: counted so.
  for (std::int64_t m = 1; m < 8; ++m)
    if (w * m > 8 * std::int64_t(requested.width()) && h * m > 8 * std::int64_t(requested.height()))
      return QSize(int((w * m + 7) / 8), int((h * m + 7) / 8));
  return stored;
}

} // namespace platform
