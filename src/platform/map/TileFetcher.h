#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

namespace platform {

struct MapSettings;

// Fetches map tiles through the network manager and the tile disk cache,
// at most kMaxConnections at a time and only the tiles last asked for.
// A tile larger than kMaxTileSide on a side, or an answer longer than
// kMaxAnswerBytes, fails without being decoded.
class TileFetcher : public QObject {
  Q_OBJECT
public:
  static constexpr int kMaxConnections = 2;
  // Tiles are 256 or 512 pixels; the bytes of the largest one uncompressed.
  static constexpr int kMaxTileSide = 1024;
  static constexpr qint64 kMaxAnswerBytes = qint64(kMaxTileSide) * kMaxTileSide * 4;

  explicit TileFetcher(const MapSettings &settings, QObject *parent = nullptr);
  ~TileFetcher() override;

  // The tiles wanted now, most wanted first. Queued tiles that are no
  // longer wanted are dropped; those already on their way finish.
  void request(const QList<QUrl> &wanted);

Q_SIGNALS:
  void tileArrived(const QUrl &url, const QImage &image);
  void tileFailed(const QUrl &url);

private:
  void pump();
  void finished(QNetworkReply *reply);

  QNetworkAccessManager *nam_;
  int transferTimeoutMs_;
  QList<QUrl> queue_;
  QHash<QNetworkReply *, QUrl> active_;
};

} // namespace platform
