/*
 * Makes a short-lived certificate authority and server certificate with the openssl command, then
 * serves the base class's HTTP over TLS with them. makeCertificates() comes first; its result goes
 * to the constructor, which keeps a copy for makeServer() to load into the TLS server. Failures
 * travel as text in the error field, so check isValid() before using the certificates.
 */
#include "support/TestHttpsServer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslServer>

namespace {
// Returns an empty string on success, otherwise the command and its output. Merged channels bring
// openssl's error messages into that text.
QString runOpenssl(const QStringList &arguments, const QString &folder) {
  QProcess process;
  process.setWorkingDirectory(folder);
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(QStringLiteral("openssl"), arguments);
  // waitForFinished() is also false when openssl cannot be started, so a missing program ends here
  // like a run over 60 seconds.
  if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
    return QStringLiteral("openssl %1: %2")
        .arg(arguments.join(QLatin1Char(' ')), QString::fromLocal8Bit(process.readAll()));
  return {};
}

// An unreadable file gives empty bytes, which load as null and so fail the isNull() check in
// makeCertificates().
QByteArray readAll(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

TestHttpsServer::Certificates TestHttpsServer::makeCertificates(const QString &folder) {
  Certificates out;
  const QDir dir(folder);
  QFile ext(dir.filePath(QStringLiteral("server.ext")));
  if (!ext.open(QIODevice::WriteOnly)) {
    out.error = QStringLiteral("cannot write in %1").arg(folder);
    return out;
  }
  // Clients look for a numeric host among the IP entries of subjectAltName, so the address must
  // stand here.
  ext.write("subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\nkeyUsage=digitalSignature\n"
            "extendedKeyUsage=serverAuth\n");
  ext.close();

  const QString ecKey = QStringLiteral("ec");
  const QString curve = QStringLiteral("ec_paramgen_curve:prime256v1");
  // Order matters: the first step makes the authority's key and certificate, the second the
  // server's key and request, the third signs that request using the files of both and server.ext.
  const QList<QStringList> steps = {
      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), ecKey, QStringLiteral("-pkeyopt"),
       curve, QStringLiteral("-nodes"), QStringLiteral("-keyout"), QStringLiteral("ca.key"), QStringLiteral("-out"),
       QStringLiteral("ca.crt"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
       QStringLiteral("/CN=Tavrel Test CA"), QStringLiteral("-addext"),
       QStringLiteral("basicConstraints=critical,CA:TRUE"), QStringLiteral("-addext"),
       QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")},
      {QStringLiteral("req"), QStringLiteral("-newkey"), ecKey, QStringLiteral("-pkeyopt"), curve,
       QStringLiteral("-nodes"), QStringLiteral("-keyout"), QStringLiteral("server.key"), QStringLiteral("-out"),
       QStringLiteral("server.csr"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1")},
      {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), QStringLiteral("server.csr"),
       QStringLiteral("-CA"), QStringLiteral("ca.crt"), QStringLiteral("-CAkey"), QStringLiteral("ca.key"),
       QStringLiteral("-CAcreateserial"), QStringLiteral("-out"), QStringLiteral("server.crt"), QStringLiteral("-days"),
       QStringLiteral("2"), QStringLiteral("-extfile"), QStringLiteral("server.ext")},
  };
  for (const QStringList &step : steps) {
    out.error = runOpenssl(step, folder);
    if (!out.error.isEmpty())
      return out;
  }
  out.ca = QSslCertificate(readAll(dir.filePath(QStringLiteral("ca.crt"))), QSsl::Pem);
  out.server = QSslCertificate(readAll(dir.filePath(QStringLiteral("server.crt"))), QSsl::Pem);
  // The algorithm must match the key type the second step asks for.
  out.key = QSslKey(readAll(dir.filePath(QStringLiteral("server.key"))), QSsl::Ec, QSsl::Pem);
  if (out.ca.isNull() || out.server.isNull() || out.key.isNull())
    out.error = QStringLiteral("the certificates made in %1 do not load").arg(folder);
  return out;
}

TestHttpsServer::TestHttpsServer(const Certificates &certificates, Handler handler, QObject *parent)
    : TestHttpServer(std::move(handler), parent), certificates_(certificates) {}

// Hides the base method, which is not virtual: a call through a TestHttpServer pointer gives the
// http form.
QString TestHttpsServer::baseUrl() const { return QStringLiteral("https://127.0.0.1:%1").arg(port()); }

QTcpServer *TestHttpsServer::makeServer() {
  auto *server = new QSslServer(this);
  QSslConfiguration config = QSslConfiguration::defaultConfiguration();
  config.setLocalCertificate(certificates_.server);
  config.setPrivateKey(certificates_.key);
  config.setCaCertificates({certificates_.ca});
  // Clients are not asked for a certificate of their own.
  config.setPeerVerifyMode(QSslSocket::VerifyNone);
  server->setSslConfiguration(config);
  return server;
}
