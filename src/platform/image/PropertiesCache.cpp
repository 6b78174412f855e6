/*
 * Stores each file's properties in a QCache under a text key built from the file's identity, size
 * and times. A copy goes in and a copy comes out, so callers never hold a pointer that a later
 * eviction could free. An empty optional is stored like any other result.
 */
#include "platform/image/PropertiesCache.h"

#include "platform/image/FileContents.h"

namespace platform {

namespace {
qsizetype bytesOf(const std::optional<QString> &text) { return text ? text->size() * 2 : 0; }

qsizetype bytesOf(const std::optional<ImageProperties> &p) {
  // The fixed part gives an empty optional a cost too, so that such entries also count towards the
  // bound. Text adds two bytes a character: a comment of 100 characters adds 200.
  qsizetype bytes = qsizetype(sizeof(std::optional<ImageProperties>)) + 64;
  if (p && p->gps)
    bytes += bytesOf(p->gps->latitudeRef) + bytesOf(p->gps->longitudeRef);
  if (p && p->exif)
    bytes += bytesOf(p->exif->userComment) + bytesOf(p->exif->dateTimeDigitized);
  return bytes;
}
} // namespace

PropertiesCache &PropertiesCache::shared() {
  static PropertiesCache cache;
  return cache;
}

PropertiesCache::PropertiesCache(qint64 maxBytes) : cache_(qsizetype(maxBytes)) {}

QString PropertiesCache::key(const FileContents &file) {
  return QStringLiteral("%1:%2:%3:%4:%5")
      .arg(quint64(file.device()))
      .arg(quint64(file.inode()))
      .arg(quint64(file.size()))
      .arg(file.modifiedNanoseconds())
      .arg(file.changedNanoseconds());
}

bool PropertiesCache::find(const FileContents &file, std::optional<ImageProperties> &properties) const {
  const std::optional<ImageProperties> *held = cache_.object(key(file));
  if (!held)
    return false;
  properties = *held;
  return true;
}

void PropertiesCache::insert(const FileContents &file, const std::optional<ImageProperties> &properties) {
  // QCache owns the new object, and deletes it at once when its cost alone exceeds the bound; a
  // find right after an insert may therefore miss.
  cache_.insert(key(file), new std::optional<ImageProperties>(properties), bytesOf(properties));
}

} // namespace platform
