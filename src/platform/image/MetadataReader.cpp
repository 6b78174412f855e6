#include "platform/image/MetadataReader.h"

// exiv2 0.27 still hands out std::auto_ptr.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string_view>

namespace platform {

struct MetadataReader::Data {
  Exiv2::ExifData exif;
  Exiv2::XmpData xmp;
  Exiv2::ByteOrder byteOrder = Exiv2::invalidByteOrder; // of the EXIF
};

MetadataReader::MetadataReader() : d_(std::make_unique<Data>()) {}
// Defined here because unique_ptr needs the complete Data type to destroy it.
MetadataReader::~MetadataReader() = default;

bool MetadataReader::readFile(const unsigned char *data, size_t size) {
  try {
    auto image = Exiv2::ImageFactory::open(data, static_cast<long>(size));
    if (!image.get())
      return false;
    image->readMetadata();
    d_->exif = image->exifData();
    d_->xmp = image->xmpData();
    d_->byteOrder = image->byteOrder();
    return true;
  } catch (...) {
    return false;
  }
}

bool MetadataReader::readExifBlock(const unsigned char *data, size_t size) {
  try {
    Exiv2::ExifData exif;
    const Exiv2::ByteOrder order = Exiv2::ExifParser::decode(exif, data, static_cast<uint32_t>(size));
    if (exif.empty())
      return false;
    d_->exif = exif;
    d_->byteOrder = order;
    return true;
  } catch (...) {
    return false;
  }
}

bool MetadataReader::readXmpPacket(const QByteArray &packet) {
  try {
    Exiv2::XmpData xmp;
    if (Exiv2::XmpParser::decode(xmp, packet.toStdString()) != 0)
      return false;
    d_->xmp = xmp;
    return true;
  } catch (...) {
    return false;
  }
}

bool MetadataReader::hasExif() const { return !d_->exif.empty(); }

namespace {

// One component of a value as a fraction. Unsigned rationals stay unsigned:
// exiv2's toRational() casts them to signed, and seconds stored over a large
// denominator have numerators of 2^31 and more.
std::optional<double> fraction(const Exiv2::Exifdatum &datum, long i) {
  double numerator = 0;
  double denominator = 0;
  if (const auto *u = dynamic_cast<const Exiv2::URationalValue *>(&datum.value())) {
    numerator = u->value_[size_t(i)].first;
    denominator = u->value_[size_t(i)].second;
  } else {
    const Exiv2::Rational r = datum.toRational(i);
    numerator = r.first;
    denominator = r.second;
  }
  if (denominator == 0)
    return std::nullopt;
  return numerator / denominator;
}

std::optional<double> degrees(const Exiv2::ExifData &exif, const char *key) {
  const auto it = exif.findKey(Exiv2::ExifKey(key));
  if (it == exif.end() || it->count() == 0)
    return std::nullopt;
  double value = 0;
  double unit = 1;
  for (long i = 0; i < it->count() && i < 3; ++i) {
    const std::optional<double> part = fraction(*it, i);
    if (!part)
      return std::nullopt;
    value += *part / unit;
    unit *= 60;
  }
  // Some phones store signed rationals, negative in the south and west; the
  // reference alone carries the sign.
  return std::isfinite(value) ? std::optional<double>(std::fabs(value)) : std::nullopt;
}

std::optional<QString> text(const Exiv2::ExifData &exif, const char *key) {
  const auto it = exif.findKey(Exiv2::ExifKey(key));
  if (it == exif.end())
    return std::nullopt;
  // EXIF strings end in NUL and may be padded with more, which QString would keep as characters.
  return QString::fromStdString(it->toString()).remove(QChar(0));
}

// UTF-16 bytes read in one byte order; lone surrogates become U+FFFD.
// `plain` counts the units that plainly read right in this order: those
// below U+0100 (Latin text has its zero bytes there) and both units of each
// surrogate pair.
struct Utf16Reading {
  QString text;
  qsizetype plain = 0;
  qsizetype units = 0; // not counting NULs
};

Utf16Reading readUtf16(std::string_view bytes, bool littleEndian) {
  Utf16Reading r;
  const qsizetype n = qsizetype(bytes.size() / 2);
  const auto unit = [&](qsizetype i) {
    const auto a = static_cast<unsigned char>(bytes[size_t(2 * i)]);
    const auto b = static_cast<unsigned char>(bytes[size_t(2 * i + 1)]);
    return char16_t(littleEndian ? (b << 8 | a) : (a << 8 | b));
  };
  r.text.reserve(n);
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t u = unit(i);
    if (u != 0)
      ++r.units;
    if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(unit(i + 1))) {
      r.text.append(QChar(u)).append(QChar(unit(++i)));
      r.plain += 2;
      ++r.units;
    } else if (QChar::isSurrogate(u)) {
      r.text.append(QChar(QChar::ReplacementCharacter));
    } else {
      r.text.append(QChar(u));
      if (u != 0 && u < 0x100)
        ++r.plain;
    }
  }
  return r;
}

// UTF-16, surrogate pairs included (exiv2 reads UCS-2 only). A byte-order
// mark decides; without one the EXIF's own order, unless the text plainly
// reads in the other: some writers store their own order whatever the file's.
QString unicodeComment(std::string_view bytes, Exiv2::ByteOrder order) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") // as exiv2 has always read it
    return QString::fromUtf8(bytes.data() + 3, qsizetype(bytes.size() - 3));
  if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF")
    return readUtf16(bytes.substr(2), bytes[0] == '\xFF').text;
  const bool little = order == Exiv2::littleEndian;
  Utf16Reading own = readUtf16(bytes, little);
  Utf16Reading other = readUtf16(bytes, !little);
  if (other.plain > own.plain && 2 * other.plain > other.units)
    return std::move(other.text);
  return std::move(own.text);
}

// The comment after its 8-byte character code, up to its first NUL: what
// follows one is what a fixed-size field held before (as exiftool reads it).
// Only UNICODE is converted; ASCII, JIS, undefined and unknown codes are read
// as UTF-8.
QString commentText(const std::string &raw, Exiv2::ByteOrder order) {
  if (raw.size() < 8)
    return {};
  const std::string_view code(raw.data(), 8);
  const std::string_view rest(raw.data() + 8, raw.size() - 8);
  QString text = code == std::string_view("UNICODE\0", 8) ? unicodeComment(rest, order)
                                                          : QString::fromUtf8(rest.substr(0, rest.find('\0')));
  const qsizetype end = text.indexOf(QChar(0));
  return end < 0 ? text : text.left(end);
}

bool startsWithCharacterCode(const std::string &raw) {
  static const std::string_view codes[] = {
      {"ASCII\0\0\0", 8}, {"UNICODE\0", 8}, {"JIS\0\0\0\0\0", 8}, {"\0\0\0\0\0\0\0\0", 8}};
  return raw.size() >= 8 &&
         std::find(std::begin(codes), std::end(codes), std::string_view(raw.data(), 8)) != std::end(codes);
}

std::optional<QString> userComment(const Exiv2::ExifData &exif, Exiv2::ByteOrder fileOrder) {
  const auto it = exif.findKey(Exiv2::ExifKey("Exif.Photo.UserComment"));
  if (it == exif.end())
    return std::nullopt;
  if (const auto *comment = dynamic_cast<const Exiv2::CommentValue *>(&it->value()))
    return commentText(comment->value_, comment->byteOrder_);
  // Stored as ASCII by some writers, character code and all.
  if (const auto *ascii = dynamic_cast<const Exiv2::AsciiValue *>(&it->value());
      ascii && startsWithCharacterCode(ascii->value_))
    return commentText(ascii->value_, fileOrder);
  return QString::fromStdString(it->toString()).remove(QChar(0));
}

// XMP's exif:GPSLatitude form "DDD,MM.mmk" or "DDD,MM,SSk".
bool xmpCoordinate(const Exiv2::XmpData &xmp, const char *key, std::optional<double> &value,
                   std::optional<QString> &ref) {
  const auto it = xmp.findKey(Exiv2::XmpKey(key));
  if (it == xmp.end())
    return false;
  QString s = QString::fromStdString(it->toString()).trimmed();
  if (s.isEmpty())
    return false;
  // The hemisphere letter ends the value: "48,30.6N" yields 48 + 30.6 / 60 = 48.51 and the
  // reference "N".
  const QChar last = s.back().toUpper();
  if (!QStringLiteral("NSEW").contains(last))
    return false;
  s.chop(1);
  const QStringList parts = s.split(QLatin1Char(','));
  double v = 0;
  double unit = 1;
  for (const QString &p : parts) {
    bool ok = false;
    const double n = p.toDouble(&ok);
    if (!ok)
      return false;
    v += n / unit;
    unit *= 60;
  }
  // The outputs are written after every part has parsed. fillProperties passes its own fields in,
  // so a malformed value must leave them untouched.
  value = v;
  ref = QString(last);
  return true;
}

} // namespace

void MetadataReader::fillProperties(ImageProperties &p) const {
  const Exiv2::ExifData &exif = d_->exif;
  if (!exif.empty()) {
    const auto o = exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
    if (o != exif.end() && o->count() > 0) {
      const long v = o->toLong();
      if (v >= 1 && v <= 8)
        p.orientation = int(v);
    }
    GpsProperties gps;
    gps.latitude = degrees(exif, "Exif.GPSInfo.GPSLatitude");
    gps.latitudeRef = text(exif, "Exif.GPSInfo.GPSLatitudeRef");
    gps.longitude = degrees(exif, "Exif.GPSInfo.GPSLongitude");
    gps.longitudeRef = text(exif, "Exif.GPSInfo.GPSLongitudeRef");
    const bool anyGps =
        std::any_of(exif.begin(), exif.end(), [](const Exiv2::Exifdatum &d) { return d.groupName() == "GPSInfo"; });
    if (anyGps)
      p.gps = gps;
    ExifProperties ex;
    ex.userComment = userComment(exif, d_->byteOrder);
    ex.dateTimeDigitized = text(exif, "Exif.Photo.DateTimeDigitized");
    const bool anyExif =
        std::any_of(exif.begin(), exif.end(), [](const Exiv2::Exifdatum &d) { return d.groupName() == "Photo"; });
    if (anyExif)
      p.exif = ex;
  }
  // Values that only the XMP carries, as the EXIF would have them.
  const Exiv2::XmpData &xmp = d_->xmp;
  if (xmp.empty())
    return;
  if (!p.orientation) {
    const auto o = xmp.findKey(Exiv2::XmpKey("Xmp.tiff.Orientation"));
    if (o != xmp.end()) {
      const long v = o->toLong();
      if (v >= 1 && v <= 8)
        p.orientation = int(v);
    }
  }
  GpsProperties gps = p.gps.value_or(GpsProperties{});
  bool gpsFound = p.gps.has_value();
  if (!gps.latitude && !gps.latitudeRef)
    gpsFound |= xmpCoordinate(xmp, "Xmp.exif.GPSLatitude", gps.latitude, gps.latitudeRef);
  if (!gps.longitude && !gps.longitudeRef)
    gpsFound |= xmpCoordinate(xmp, "Xmp.exif.GPSLongitude", gps.longitude, gps.longitudeRef);
  if (gpsFound)
    p.gps = gps;
  ExifProperties ex = p.exif.value_or(ExifProperties{});
  bool exFound = p.exif.has_value();
  if (!ex.userComment) {
    const auto c = xmp.findKey(Exiv2::XmpKey("Xmp.exif.UserComment"));
    if (c != xmp.end()) {
      std::string s;
      if (const auto *lang = dynamic_cast<const Exiv2::LangAltValue *>(&c->value()))
        s = lang->toString(0);
      else
        s = c->toString();
      ex.userComment = QString::fromStdString(s);
      exFound = true;
    }
  }
  if (!ex.dateTimeDigitized) {
    const auto c = xmp.findKey(Exiv2::XmpKey("Xmp.exif.DateTimeDigitized"));
    if (c != xmp.end()) {
      // XMP writes ISO 8601; the readers expect the EXIF form.
      QString s = QString::fromStdString(c->toString());
      if (s.size() >= 19 && s[4] == QLatin1Char('-'))
        s = s.left(19).replace(4, 1, QLatin1Char(':')).replace(7, 1, QLatin1Char(':')).replace(10, 1, QLatin1Char(' '));
      ex.dateTimeDigitized = s;
      exFound = true;
    }
  }
  if (exFound)
    p.exif = ex;
}

QByteArray MetadataReader::thumbnail() const {
  try {
    if (d_->exif.empty())
      return {};
    Exiv2::ExifThumbC thumb(d_->exif);
    Exiv2::DataBuf buf = thumb.copy();
    if (buf.size_ <= 0)
      return {};
    // Copies the bytes, because buf frees its own on return.
    return QByteArray(reinterpret_cast<const char *>(buf.pData_), buf.size_);
  } catch (...) {
    return {};
  }
}

} // namespace platform
#pragma GCC diagnostic pop
