#pragma once

#include <QCache>
#include <QImage>
#include <QString>

namespace platform {

class FileContents;

// Thumbnails that had to be made from the full image, remembered by the
// file's device, inode, size, modification and status change times, so that
// a changed file is decoded again. Bounded by the bytes of the pixels held.
class ThumbnailCache {
public:
  struct Key {
    quint64 device = 0;
    quint64 inode = 0;
    quint64 size = 0;
    qint64 modified = 0; // nanoseconds
    int maxPixelSize = 0;
    qint64 changed = 0; // nanoseconds
    static Key of(const FileContents &file, int maxPixelSize);
  };

  static ThumbnailCache &shared();

  explicit ThumbnailCache(qint64 maxBytes = qint64(64) << 20);

  QImage find(const Key &key) const;
  void insert(const Key &key, const QImage &image);
  void clear() { cache_.clear(); }
  qint64 bytesHeld() const { return qint64(cache_.totalCost()) << 10; }

private:
  static QString text(const Key &key);
  QCache<QString, QImage> cache_; // cost in KiB
};

} // namespace platform
