#pragma once

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

namespace platform {

// A synchronous HTTPS GET: it runs a local event loop (user input held back)
// until the reply has come or the time-out has passed. Certificates are
// always verified.
class HttpsGet {
public:
  struct Result {
    bool ok = false; // transfer without error and a 2xx status
    int status = 0;  // HTTP status, 0 when none came
    QByteArray body;
    QString error;
    bool tooLarge = false; // the body went past the bound; body is empty
  };

  static constexpr int kDefaultTimeoutMs = 10000;

  // Reads at most maxBodyBytes of the body: one byte more ends the transfer,
  // and the reply counts as failed, so no server can fill the memory.
  static Result fetch(const QUrl &url, qint64 maxBodyBytes);

  // Tests trust their own certificate authority (added to the system's) and
  // shorten the time-out; empty or 0 restores the defaults.
  static void setExtraCaCertificates(const QList<QSslCertificate> &certificates);
  static void setTimeoutMs(int milliseconds);
  static int timeoutMs();
};

} // namespace platform
