#include "platform/image/MetadataReader.h"

// exiv2 0.27 still hands out std::auto_ptr.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

#include <algorithm>
#include <cmath>

namespace platform {

struct MetadataReader::Data {
  Exiv2::ExifData exif;
  Exiv2::XmpData xmp;
};

MetadataReader::MetadataReader() : d_(std::make_unique<Data>()) {}
MetadataReader::~MetadataReader() = default;

bool MetadataReader::readFile(const unsigned char *data, size_t size) {
  try {
    auto image = Exiv2::ImageFactory::open(data, static_cast<long>(size));
    if (!image.get())
      return false;
    image->readMetadata();
    d_->exif = image->exifData();
    d_->xmp = image->xmpData();
    return true;
  } catch (...) {
    return false;
  }
}

bool MetadataReader::readExifBlock(const unsigned char *data, size_t size) {
  try {
    Exiv2::ExifData exif;
    Exiv2::ExifParser::decode(exif, data, static_cast<uint32_t>(size));
    if (exif.empty())
      return false;
    d_->exif = exif;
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
  return QString::fromStdString(it->toString()).remove(QChar(0));
}

std::optional<QString> userComment(const Exiv2::ExifData &exif) {
  const auto it = exif.findKey(Exiv2::ExifKey("Exif.Photo.UserComment"));
  if (it == exif.end())
    return std::nullopt;
  if (const auto *comment = dynamic_cast<const Exiv2::CommentValue *>(&it->value()))
    return QString::fromStdString(comment->comment()).remove(QChar(0));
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
    ex.userComment = userComment(exif);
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
    return QByteArray(reinterpret_cast<const char *>(buf.pData_), buf.size_);
  } catch (...) {
    return {};
  }
}

} // namespace platform
#pragma GCC diagnostic pop
