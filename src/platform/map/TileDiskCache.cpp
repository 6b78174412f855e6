/*
 * Raises the expiry date of tile metadata to a minimum lifetime on both ways into Qt's disk cache,
 * a new entry through prepare and a refreshed one through updateMetaData.
 */
#include "platform/map/TileDiskCache.h"

#include <QDateTime>

namespace platform {

TileDiskCache::TileDiskCache(const QString &folder, qint64 maximumBytes, qint64 minimumFreshSeconds, QObject *parent)
    : QNetworkDiskCache(parent), minimumFreshSeconds_(minimumFreshSeconds) {
  setCacheDirectory(folder);
  setMaximumCacheSize(maximumBytes);
}

QNetworkCacheMetaData TileDiskCache::withFreshness(QNetworkCacheMetaData metaData) const {
  if (minimumFreshSeconds_ <= 0)
    return metaData;
  // With a minimum of 3600, a tile due to expire in 60 seconds gets an hour, while one good for a
  // day keeps its date.
  const QDateTime floor = QDateTime::currentDateTimeUtc().addSecs(minimumFreshSeconds_);
  if (!metaData.expirationDate().isValid() || metaData.expirationDate() < floor)
    metaData.setExpirationDate(floor);
  return metaData;
}

QIODevice *TileDiskCache::prepare(const QNetworkCacheMetaData &metaData) {
  return QNetworkDiskCache::prepare(withFreshness(metaData));
}

void TileDiskCache::updateMetaData(const QNetworkCacheMetaData &metaData) {
  QNetworkDiskCache::updateMetaData(withFreshness(metaData));
}

} // namespace platform
