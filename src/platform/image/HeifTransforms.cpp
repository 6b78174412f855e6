/*
 * Walks the box tree of a HEIF file by hand to find the turns and mirrors of the primary image. It
 * takes the image's item number from pitm, lists the properties in ipco, and finds in ipma which
 * of them belong to that item. Each turn or mirror is a 2 by 2 matrix multiplied onto the ones
 * before it, and the product is looked up among the eight EXIF orientations. Missing boxes, or an
 * item without a turn or mirror, give nullopt.
 */
#include "platform/image/HeifTransforms.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace platform {

namespace {

struct Range {
  const unsigned char *data;
  size_t begin;
  size_t end;
};

uint32_t be(const unsigned char *d, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i)
    v = (v << 8) | d[i];
  return v;
}

// The payload of the first child box of `type` in the range.
bool findBox(const Range &in, const char *type, Range &out) {
  size_t at = in.begin;
  while (at + 8 <= in.end) {
    uint64_t size = be(in.data + at, 4);
    size_t header = 8;
    if (size == 1) {
      if (at + 16 > in.end)
        return false;
      size = (uint64_t(be(in.data + at + 8, 4)) << 32) | be(in.data + at + 12, 4);
      header = 16;
    } else if (size == 0) {
      size = in.end - at;
    }
    // A size below the header would end the box before its payload begins, and one past the range
    // would lead outside it. A box of size 24 at offset 100 has its payload from 108 up to 124.
    if (size < header || size > in.end - at)
      return false;
    if (std::memcmp(in.data + at + 4, type, 4) == 0) {
      out = {in.data, at + header, at + size_t(size)};
      return true;
    }
    at += size_t(size);
  }
  return false;
}

// (x, y) -> (a x + b y, c x + d y), y pointing down.
using Matrix = std::array<int, 4>;

// The product applies m first, then t. A mirror {-1, 0, 0, 1} followed by a quarter turn {0, 1,
// -1, 0} gives {0, 1, 1, 0}, which is orientation 5.
Matrix times(const Matrix &t, const Matrix &m) {
  return {t[0] * m[0] + t[1] * m[2], t[0] * m[1] + t[1] * m[3], t[2] * m[0] + t[3] * m[2], t[2] * m[1] + t[3] * m[3]};
}

} // namespace

std::optional<int> HeifTransforms::orientation(const unsigned char *data, size_t size) {
  Range meta;
  if (!findBox({data, 0, size}, "meta", meta) || meta.end - meta.begin < 4)
    return std::nullopt;
  meta.begin += 4; // version and flags
  Range pitm, iprp, ipco, ipma;
  if (!findBox(meta, "pitm", pitm) || !findBox(meta, "iprp", iprp) || !findBox(iprp, "ipco", ipco) ||
      !findBox(iprp, "ipma", ipma))
    return std::nullopt;
  if (pitm.end - pitm.begin < 6)
    return std::nullopt;
  const uint32_t primary = data[pitm.begin] == 0 ? be(data + pitm.begin + 4, 2) : be(data + pitm.begin + 4, 4);

  // The properties in order; associations count from 1.
  std::vector<Range> properties;
  std::vector<std::array<char, 4>> types;
  for (size_t at = ipco.begin; at + 8 <= ipco.end;) {
    const size_t s = be(data + at, 4);
    if (s < 8 || s > ipco.end - at)
      break;
    // Boxes of other types are kept too, as leaving them out would shift the numbers that ipma
    // refers to.
    properties.push_back({data, at + 8, at + s});
    types.push_back({char(data[at + 4]), char(data[at + 5]), char(data[at + 6]), char(data[at + 7])});
    at += s;
  }

  if (ipma.end - ipma.begin < 8)
    return std::nullopt;
  const int version = data[ipma.begin];
  const bool wide = (data[ipma.begin + 3] & 1) != 0;
  size_t at = ipma.begin + 4;
  const uint32_t entries = be(data + at, 4);
  at += 4;
  for (uint32_t e = 0; e < entries; ++e) {
    const int idBytes = version < 1 ? 2 : 4;
    if (at + size_t(idBytes) + 1 > ipma.end)
      return std::nullopt;
    const uint32_t item = be(data + at, idBytes);
    at += size_t(idBytes);
    const int count = data[at++];
    const size_t entryBytes = wide ? 2 : 1;
    if (at + size_t(count) * entryBytes > ipma.end)
      return std::nullopt;
    if (item != primary) {
      at += size_t(count) * entryBytes;
      continue;
    }
    Matrix m{1, 0, 0, 1};
    // Tells a product that happens to be the identity, reported as 1, from an image with no turn
    // or mirror at all.
    bool any = false;
    for (int k = 0; k < count; ++k) {
      // The top bit only marks a property as essential. A one-byte 0x83 gives index 3, which is
      // properties[2].
      const uint32_t index = wide ? be(data + at, 2) & 0x7FFF : data[at] & 0x7F;
      at += entryBytes;
      if (index == 0 || index > properties.size())
        continue;
      const Range &p = properties[index - 1];
      const std::array<char, 4> &type = types[index - 1];
      if (p.end <= p.begin)
        continue;
      if (std::memcmp(type.data(), "irot", 4) == 0) {
        // Quarter turns counter-clockwise.
        for (int q = data[p.begin] & 3; q > 0; --q)
          m = times({0, 1, -1, 0}, m);
        any = true;
      } else if (std::memcmp(type.data(), "imir", 4) == 0) {
        // Axis 0 is vertical: left and right change places.
        m = times((data[p.begin] & 1) == 0 ? Matrix{-1, 0, 0, 1} : Matrix{1, 0, 0, -1}, m);
        any = true;
      }
    }
    if (!any)
      return std::nullopt;
    static const Matrix exif[8] = {{1, 0, 0, 1}, {-1, 0, 0, 1}, {-1, 0, 0, -1}, {1, 0, 0, -1},
                                   {0, 1, 1, 0}, {0, -1, 1, 0}, {0, -1, -1, 0}, {0, 1, -1, 0}};
    for (int o = 0; o < 8; ++o) {
      if (exif[o] == m)
        return o + 1;
    }
    return std::nullopt;
  }
  return std::nullopt;
}

} // namespace platform
