/*
 * Keeps made thumbnails in a QCache under a text of the whole key, so each requested size of a
 * file is an entry of its own. A miss comes back as a null image.
 */
#include "platform/image/ThumbnailCache.h"

#include "platform/image/FileContents.h"

namespace platform {

ThumbnailCache::Key ThumbnailCache::Key::of(const FileContents &file, int maxPixelSize) {
  return {quint64(file.device()),     quint64(file.inode()), quint64(file.size()),
          file.modifiedNanoseconds(), maxPixelSize,          file.changedNanoseconds()};
}

ThumbnailCache &ThumbnailCache::shared() {
  static ThumbnailCache cache;
  return cache;
}

// Bytes become KiB, the unit of the costs: 64 MiB gives a limit of 65,536.
ThumbnailCache::ThumbnailCache(qint64 maxBytes) : cache_(qsizetype(maxBytes >> 10)) {}

QString ThumbnailCache::text(const Key &key) {
  return QStringLiteral("%1:%2:%3:%4:%5:%6")
      .arg(key.device)
      .arg(key.inode)
      .arg(key.size)
      .arg(key.modified)
      .arg(key.changed)
      .arg(key.maxPixelSize);
}

QImage ThumbnailCache::find(const Key &key) const {
  const QImage *image = cache_.object(text(key));
  return image ? *image : QImage();
}

void ThumbnailCache::insert(const Key &key, const QImage &image) {
  // The added 1 covers the remainder and keeps tiny images from costing nothing: 262,144 bytes
  // cost 257.
  const qsizetype cost = qsizetype(image.sizeInBytes() >> 10) + 1;
  cache_.insert(text(key), new QImage(image), cost);
}

} // namespace platform
