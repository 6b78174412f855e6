/*
 * Runs one https transfer to its end and returns the outcome as a value. fetch starts the request
 * on its own manager and waits in a nested event loop, where readyRead collects the body and
 * finished ends the wait. Too long a body or a passed deadline aborts the reply, which also ends
 * in finished; the two flags remember which it was. The extra certificates and the time-out are
 * process-wide and unlocked, so they must not change while another thread fetches.
 */
#include "platform/http/HttpsGet.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>
#include <utility>

namespace platform {

namespace {
QList<QSslCertificate> &extraCa() {
  static QList<QSslCertificate> value;
  return value;
}
int &timeoutOverride() {
  static int value = 0;
  return value;
}
} // namespace

void HttpsGet::setExtraCaCertificates(const QList<QSslCertificate> &certificates) { extraCa() = certificates; }

void HttpsGet::setTimeoutMs(int milliseconds) { timeoutOverride() = milliseconds; }

// Zero and negative overrides both mean the default.
int HttpsGet::timeoutMs() { return timeoutOverride() > 0 ? timeoutOverride() : kDefaultTimeoutMs; }

HttpsGet::Result HttpsGet::fetch(const QUrl &url, qint64 maxBodyBytes) {
  Result result;
  if (!url.isValid() || url.scheme() != QLatin1String("https")) {
    result.error = QStringLiteral("not an https address");
    return result;
  }

  QNetworkAccessManager manager;
  QNetworkRequest request(url);
  QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
  ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
  if (!extraCa().isEmpty())
    ssl.setCaCertificates(ssl.caCertificates() + extraCa());
  request.setSslConfiguration(ssl);
  // A redirect from https to http is refused, so the scheme test above holds for the whole chain.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);

  QNetworkReply *reply = manager.get(request);
  // Qt stops taking data from the network while its buffer is full, so no
  // more than the bound is held before the abort below.
  const qint64 limit = qMax<qint64>(maxBodyBytes, 0) + 1;
  // The extra byte tells a full body from an overlong one: with a bound of 100, 100 bytes pass and
  // the 101st ends the transfer. It also keeps the size above 0, which Qt reads as unlimited.
  reply->setReadBufferSize(limit);
  QByteArray body;
  bool tooLarge = false;
  const auto take = [&] {
    body += reply->read(qMin(limit - body.size(), reply->bytesAvailable()));
    if (body.size() > maxBodyBytes && !tooLarge) {
      tooLarge = true;
      reply->abort();
    }
  };
  QEventLoop loop;
  QTimer deadline;
  deadline.setSingleShot(true);
  bool timedOut = false;
  QObject::connect(reply, &QNetworkReply::readyRead, &loop, take);
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
    timedOut = true;
    reply->abort();
  });
  deadline.start(timeoutMs());
  // A reply that has already finished will not emit the signal again, and the loop would never
  // quit.
  if (!reply->isFinished())
    loop.exec(QEventLoop::ExcludeUserInputEvents);
  deadline.stop();

  result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  // Fetches what arrived without a readyRead of its own. This may still set tooLarge, so the
  // outcome is judged only afterwards.
  if (!tooLarge && !timedOut && reply->error() == QNetworkReply::NoError)
    take();
  // Our own aborts come before the reply's error, which would only say that the operation was
  // cancelled.
  if (tooLarge) {
    result.tooLarge = true;
    result.error = QStringLiteral("body over %1 bytes").arg(maxBodyBytes);
  } else if (timedOut) {
    result.error = QStringLiteral("timed out");
  } else if (reply->error() != QNetworkReply::NoError) {
    result.error = reply->errorString();
  } else {
    result.body = std::move(body);
    result.ok = result.status >= 200 && result.status < 300;
    if (!result.ok)
      result.error = QStringLiteral("HTTP status %1").arg(result.status);
  }
  delete reply;
  return result;
}

} // namespace platform
