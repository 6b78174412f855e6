#pragma once

#include "support/TestHttpServer.h"

#include <QSslCertificate>
#include <QSslKey>
#include <QString>

// TestHttpServer over TLS, with a certificate made for 127.0.0.1.
class TestHttpsServer : public TestHttpServer {
  Q_OBJECT
public:
  // A certificate authority and a server certificate for 127.0.0.1 signed
  // by it, made with openssl in a folder of the test's.
  struct Certificates {
    QSslCertificate ca;
    QSslCertificate server;
    QSslKey key;
    QString error; // empty when made
    bool isValid() const { return error.isEmpty(); }
  };
  static Certificates makeCertificates(const QString &folder);

  TestHttpsServer(const Certificates &certificates, Handler handler, QObject *parent = nullptr);

  // "https://127.0.0.1:<port>"
  QString baseUrl() const;

protected:
  QTcpServer *makeServer() override;

private:
  Certificates certificates_;
};
