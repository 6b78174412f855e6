#pragma once

#include "platform/image/ImageSource.h"

#include <QCache>
#include <QString>
#include <optional>

namespace platform {

class FileContents;

// Properties read from files, remembered like made thumbnails (ThumbnailCache)
// by the file's device, inode, size, modification and status change times. The list reads
// each shown row's properties at every paint, and a file's metadata can run to
// megabytes (an editor's history in the XMP). Bounded by the bytes held.
class PropertiesCache {
public:
  static PropertiesCache &shared();

  explicit PropertiesCache(qint64 maxBytes = qint64(16) << 20);

  // False when this content of the file has not been read yet.
  bool find(const FileContents &file, std::optional<ImageProperties> &properties) const;
  void insert(const FileContents &file, const std::optional<ImageProperties> &properties);
  void clear() { cache_.clear(); }
  qint64 bytesHeld() const { return cache_.totalCost(); }

private:
  static QString key(const FileContents &file);
  QCache<QString, std::optional<ImageProperties>> cache_; // cost in bytes
};

} // namespace platform
