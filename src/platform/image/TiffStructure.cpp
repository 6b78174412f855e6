/*
 * Decides whether a TIFF-structured file holds camera raw data by walking its directories from a
 * stack of offsets, without decoding pixels. The few tags that matter are gathered for a whole
 * directory and then judged together, and the first directory that fits ends the walk. Reader
 * handles the byte order, but its u16 and u32 check no bounds: each read must be covered by has()
 * or by the size test at the start.
 */
#include "platform/image/TiffStructure.h"

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

namespace platform {

namespace {

constexpr uint16_t kCompression = 259;
constexpr uint16_t kPhotometric = 262;
constexpr uint16_t kBitsPerSample = 258;
constexpr uint16_t kSamplesPerPixel = 277;
constexpr uint16_t kSubIfds = 330;
constexpr uint16_t kDngVersion = 50706;

constexpr uint32_t kColourFilterArray = 32803;
constexpr uint32_t kLinearRaw = 34892;
constexpr uint32_t kLosslessJpeg = 7;

// Compression codes that only makers' raw formats use: Kodak, Sony,
// Samsung, Panasonic, Nikon and Pentax.
bool makersRawCompression(uint32_t c) {
  switch (c) {
  case 262:
  case 32767:
  case 32769:
  case 32770:
  case 32772:
  case 32867:
  case 34316:
  case 34713:
  case 65000:
  case 65535:
    return true;
  default:
    return false;
  }
}

class Reader {
public:
  Reader(const unsigned char *d, size_t n) : d_(d), n_(n), little_(n >= 2 && d[0] == 'I') {}

  // Subtracting after the first comparison cannot wrap, whereas at + bytes could for huge values.
  bool has(uint64_t at, uint64_t bytes) const { return at <= n_ && bytes <= n_ - at; }
  uint32_t u16(uint64_t at) const {
    const unsigned char *p = d_ + at;
    return little_ ? uint32_t(p[0] | (p[1] << 8)) : uint32_t((p[0] << 8) | p[1]);
  }
  uint32_t u32(uint64_t at) const {
    const unsigned char *p = d_ + at;
    return little_ ? uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24)
                   : (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
  }

  // The values of a SHORT, LONG or IFD entry, at most `max` of them.
  std::vector<uint32_t> values(uint64_t entry, size_t max) const {
    const uint32_t type = u16(entry + 2);
    const uint32_t count = u32(entry + 4);
    // Types 3, 4 and 13 are SHORT, LONG and IFD; any other type yields no values.
    const unsigned width = type == 3 ? 2 : (type == 4 || type == 13) ? 4 : 0;
    std::vector<uint32_t> out;
    if (width == 0 || count == 0)
      return out;
    const uint64_t bytes = uint64_t(count) * width;
    // Values of up to four bytes in all lie in the entry itself, larger ones at the offset it
    // holds. Two SHORTs (4 bytes) are inline, three (6 bytes) are elsewhere.
    const uint64_t at = bytes <= 4 ? entry + 8 : u32(entry + 8);
    const size_t taken = count < max ? count : max;
    // Only the values taken must lie in the file, so an exaggerated count does no harm by itself.
    if (!has(at, uint64_t(taken) * width))
      return out;
    for (size_t i = 0; i < taken; ++i)
      out.push_back(width == 2 ? u16(at + i * 2) : u32(at + i * 4));
    return out;
  }

private:
  const unsigned char *d_;
  size_t n_;
  bool little_;
};

} // namespace

bool TiffStructure::holdsCameraRaw(const unsigned char *data, size_t size) {
  if (size < 16 || !(std::memcmp(data, "II*\0", 4) == 0 || std::memcmp(data, "MM\0*", 4) == 0))
    return false;
  if (data[8] == 'C' && data[9] == 'R' && data[10] == 2)
    return true;
  const Reader r(data, size);
  struct Pending {
    uint32_t offset;
    int depth;
    bool first;
  };
  std::vector<Pending> pending{{r.u32(4), 0, true}};
  std::set<uint32_t> seen;
  // Bounded: a damaged file may point its directories anywhere, in circles.
  while (!pending.empty() && seen.size() < 256) {
    const Pending ifd = pending.back();
    pending.pop_back();
    // Offset 0 ends a chain and lands here, as do offsets inside the 8-byte header. A failed
    // insert means the directory was already visited, which breaks circles.
    if (ifd.offset < 8 || !r.has(ifd.offset, 2) || !seen.insert(ifd.offset).second)
      continue;
    const uint32_t entries = r.u16(ifd.offset);
    // Covers all 12-byte entries and the 4-byte link after them, so the reads below need no checks
    // of their own.
    if (!r.has(uint64_t(ifd.offset) + 2, uint64_t(entries) * 12 + 4))
      continue;
    // These values stand when a tag is absent; bits at 0 then fails the lossless JPEG test.
    uint32_t compression = 1, photometric = 0, bits = 0, samples = 1;
    for (uint32_t i = 0; i < entries; ++i) {
      const uint64_t entry = uint64_t(ifd.offset) + 2 + uint64_t(i) * 12;
      const uint32_t tag = r.u16(entry);
      if (tag == kDngVersion && ifd.first)
        return true;
      // Sub-directories are followed to depth 4, at most 64 from one entry.
      if (tag == kSubIfds && ifd.depth < 4) {
        for (const uint32_t sub : r.values(entry, 64))
          pending.push_back({sub, ifd.depth + 1, false});
        continue;
      }
      if (tag != kCompression && tag != kPhotometric && tag != kBitsPerSample && tag != kSamplesPerPixel)
        continue;
      // The first value speaks for all samples: 16, 16, 16 bits is read as 16.
      const std::vector<uint32_t> v = r.values(entry, 1);
      if (v.empty())
        continue;
      if (tag == kCompression)
        compression = v[0];
      else if (tag == kPhotometric)
        photometric = v[0];
      else if (tag == kBitsPerSample)
        bits = v[0];
      else
        samples = v[0];
    }
    if (photometric == kColourFilterArray || photometric == kLinearRaw || makersRawCompression(compression))
      return true;
    // Sensor values in lossless JPEG, as Hasselblad and others store them.
    if (compression == kLosslessJpeg && samples == 1 && bits > 8 && bits <= 16)
      return true;
    const uint64_t next = uint64_t(ifd.offset) + 2 + uint64_t(entries) * 12;
    // Only the main chain follows its link to the next directory; sub-directories are reached
    // through their parent's list alone.
    if (ifd.depth == 0)
      pending.push_back({r.u32(next), 0, false});
  }
  return false;
}

} // namespace platform
