/*
 * Downloads map tiles over a limited number of parallel connections and reports each as a decoded
 * image or a failure. request replaces the waiting queue, pump starts downloads while connections
 * are free, and finished decodes the answer, emits one signal and calls pump again. A new request
 * does not cancel active downloads, so a tile scrolled out of view can still arrive.
 */
#include "platform/map/TileFetcher.h"

#include "platform/http/ReplyLimit.h"
#include "platform/http/UserAgent.h"
#include "platform/map/MapSettings.h"
#include "platform/map/TileDiskCache.h"

#include <QAbstractNetworkCache>
#include <QBuffer>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace platform {

namespace {
// Decodes only what its header declares as tile-sized.
QImage decodeTile(const QByteArray &bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  // An unknown format gives an invalid size, which isEmpty also catches, so the caller gets a null
  // image.
  const QSize size = reader.size();
  if (size.isEmpty() || size.width() > TileFetcher::kMaxTileSide || size.height() > TileFetcher::kMaxTileSide)
    return {};
  return reader.read();
}
} // namespace

TileFetcher::TileFetcher(const MapSettings &settings, QObject *parent)
    : QObject(parent), nam_(new QNetworkAccessManager(this)), transferTimeoutMs_(settings.transferTimeoutMs) {
  if (!settings.cacheFolder.isEmpty())
    nam_->setCache(new TileDiskCache(settings.cacheFolder, settings.cacheBytes, settings.minimumFreshSeconds, nam_));
}

TileFetcher::~TileFetcher() {
  // abort emits finished at once; without the disconnect, the slot would take entries out of
  // active_ during this loop and open new requests.
  for (auto it = active_.constBegin(); it != active_.constEnd(); ++it) {
    it.key()->disconnect(this);
    it.key()->abort();
  }
}

void TileFetcher::request(const QList<QUrl> &wanted) {
  // Waiting tiles no longer wanted are dropped here; an empty list starts nothing new while active
  // downloads run on.
  queue_.clear();
  for (const QUrl &url : wanted) {
    bool active = false;
    for (const QUrl &u : std::as_const(active_))
      active = active || u == url;
    if (!active && !queue_.contains(url))
      queue_.append(url);
  }
  pump();
}

void TileFetcher::pump() {
  while (active_.size() < kMaxConnections && !queue_.isEmpty()) {
    const QUrl url = queue_.takeFirst();
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent());
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferNetwork);
    request.setTransferTimeout(transferTimeoutMs_);
    QNetworkReply *reply = nam_->get(request);
    // The transfer time-out only notices silence; a server that trickles its
    // tiles must not hold the connections either. An aborted tile fails.
    QTimer::singleShot(transferTimeoutMs_, reply, [reply] {
      if (reply->isRunning())
        reply->abort();
    });
    // Nor may one answer grow without end.
    limitReply(reply, kMaxAnswerBytes);
    active_.insert(reply, url);
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finished(reply); });
  }
}

void TileFetcher::finished(QNetworkReply *reply) {
  // Taking the entry frees the place that pump counts, so it must come before the call at the end.
  const QUrl url = active_.take(reply);
  reply->deleteLater();
  QImage image;
  // An answer without an HTTP status gives 0 and passes the test below.
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (reply->error() == QNetworkReply::NoError && status < 400) {
    if (reply->bytesAvailable() <= kMaxAnswerBytes)
      image = decodeTile(reply->readAll());
    // A tile refused here must come from the server again when retried.
    if (image.isNull() && nam_->cache())
      nam_->cache()->remove(url);
  }
  if (image.isNull())
    Q_EMIT tileFailed(url);
  else
    Q_EMIT tileArrived(url, image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
  pump();
}

} // namespace platform
