/*
 * Ends replies that outgrow a bound and remembers why in a property on the reply itself. Only
 * unread bytes are counted, so the caller must leave the body in the reply until it has finished.
 */
#include "platform/http/ReplyLimit.h"

#include <QNetworkReply>
#include <QVariant>

namespace platform {

namespace {
constexpr char kTooLong[] = "tavrelTooLong";
} // namespace

void limitReply(QNetworkReply *reply, qint64 maxBytes) {
  reply->setReadBufferSize(maxBytes + 1);
  QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, maxBytes] {
    if (reply->bytesAvailable() > maxBytes && !replyWasTooLong(reply)) {
      // Marked before the abort, which can emit finished at once; slots there already ask
      // replyWasTooLong.
      reply->setProperty(kTooLong, true);
      reply->abort();
    }
  });
}

bool replyWasTooLong(const QNetworkReply *reply) { return reply->property(kTooLong).toBool(); }

} // namespace platform
