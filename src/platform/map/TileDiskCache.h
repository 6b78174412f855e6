#pragma once

#include <QNetworkDiskCache>

namespace platform {

// The map layer's own bounded tile cache on disk. Freshness follows the
// server's Cache-Control/Expires but never ends before minimumFreshSeconds;
// stale tiles are revalidated by the network manager (If-None-Match,
// If-Modified-Since).
class TileDiskCache : public QNetworkDiskCache {
  Q_OBJECT
public:
  TileDiskCache(const QString &folder, qint64 maximumBytes, qint64 minimumFreshSeconds, QObject *parent = nullptr);

  QIODevice *prepare(const QNetworkCacheMetaData &metaData) override;
  void updateMetaData(const QNetworkCacheMetaData &metaData) override;

private:
  QNetworkCacheMetaData withFreshness(QNetworkCacheMetaData metaData) const;
  qint64 minimumFreshSeconds_;
};

} // namespace platform
