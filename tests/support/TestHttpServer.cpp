/*
 * Listens on a loopback port, cuts each connection's byte stream into requests, records them and
 * writes back what the handler returns. Bytes of an unfinished request wait in the socket's
 * "pending" property until the next readyRead brings more. A response then leaves in one of three
 * ways: byte by byte from a timer, with filler poured behind the body, or whole, perhaps after a
 * delay. listen() has to run before port() and baseUrl() give a usable address.
 */
#include "support/TestHttpServer.h"

#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <memory>

TestHttpServer::TestHttpServer(Handler handler, QObject *parent) : QObject(parent), handler_(std::move(handler)) {}

TestHttpServer::~TestHttpServer() {
  // A socket deleted after its disconnect has left a null pointer in the list.
  for (const QPointer<QTcpSocket> &s : sockets_) {
    if (s)
      s->abort();
  }
}

QTcpServer *TestHttpServer::makeServer() { return new QTcpServer(this); }

// Port 0 lets the system choose a free port. The server is made here and not in the constructor,
// where the virtual makeServer() would not yet reach a subclass's override.
bool TestHttpServer::listen() {
  server_ = makeServer();
  connect(server_, &QTcpServer::pendingConnectionAvailable, this, [this] {
    while (QTcpSocket *socket = server_->nextPendingConnection())
      onConnection(socket);
  });
  return server_->listen(QHostAddress::LocalHost, 0);
}

quint16 TestHttpServer::port() const { return server_ ? server_->serverPort() : 0; }

QString TestHttpServer::baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }

void TestHttpServer::onConnection(QTcpSocket *socket) {
  ++connections_;
  sockets_.append(socket);
  socket->setParent(this);
  connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
  connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
  // Data that arrived before readyRead was connected would otherwise wait for a signal that may
  // not come again.
  if (socket->bytesAvailable() > 0)
    serve(socket);
}

void TestHttpServer::serve(QTcpSocket *socket) {
  // Requests are small: read until the header block ends, then the body.
  QByteArray data = socket->property("pending").toByteArray() + socket->readAll();
  // One read may hold several requests or only part of one, so this loops until no complete
  // request is left.
  for (;;) {
    const qsizetype end = data.indexOf("\r\n\r\n");
    if (end < 0)
      break;
    Request request;
    const QList<QByteArray> lines = data.left(end).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.path = first.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
      const QByteArray line = lines[i].trimmed();
      const qsizetype colon = line.indexOf(':');
      if (colon > 0)
        request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    const qsizetype length = request.headers.value("content-length", "0").toLongLong();
    // The 4 is the blank line's "\r\n\r\n". With end at 50 and a length of 10, 64 bytes are
    // needed; with fewer, the data stays whole and its head is parsed again next time.
    if (data.size() < end + 4 + length)
      break;
    request.body = data.mid(end + 4, length);
    data.remove(0, end + 4 + length);
    requests_.append(request);

    const Response response = handler_ ? handler_(request) : Response{};
    if (response.neverAnswer)
      continue;
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + " Status\r\n";
    QMap<QByteArray, QByteArray> headers = response.headers;
    if (response.omitLength)
      headers.insert("Connection", "close");
    else
      headers.insert("Content-Length", QByteArray::number(response.body.size() + response.fillerBytes));
    if (!headers.contains("Content-Type"))
      headers.insert("Content-Type", "application/octet-stream");
    for (auto it = headers.constBegin(); it != headers.constEnd(); ++it)
      out += it.key() + ": " + it.value() + "\r\n";
    out += "\r\n";
    if (response.trickleMs > 0) {
      socket->write(out);
      auto *drip = new QTimer(socket);
      // The timer belongs to the socket and goes away with it. A body of 3 bytes takes three
      // ticks, and the fourth stops the timer.
      connect(drip, &QTimer::timeout, socket, [socket, drip, body = response.body, sent = qsizetype(0)]() mutable {
        if (sent < body.size())
          socket->write(body.mid(sent++, 1));
        else
          drip->stop();
      });
      drip->start(response.trickleMs);
      continue;
    }
    out += response.body;
    if (response.fillerBytes > 0 || response.omitLength) {
      socket->write(out);
      pour(socket, response.fillerBytes, response.omitLength);
      continue;
    }
    // The socket may be deleted before a delayed answer is due.
    QPointer<QTcpSocket> guard(socket);
    auto send = [guard, out] {
      if (guard)
        guard->write(out);
    };
    if (response.delayMs > 0)
      QTimer::singleShot(response.delayMs, this, send);
    else
      send();
  }
  socket->setProperty("pending", data);
}

void TestHttpServer::pour(QTcpSocket *socket, qint64 bytes, bool closeAtEnd) {
  // Only a little is queued at a time, so a body of any size costs the
  // server no memory. Over TLS the encrypted backlog counts too.
  static constexpr qint64 kChunk = 16 * 1024;
  auto *tls = qobject_cast<QSslSocket *>(socket);
  auto left = std::make_shared<qint64>(bytes); // -1 once done
  auto refill = [socket, tls, left, closeAtEnd] {
    const auto queued = [&] { return socket->bytesToWrite() + (tls ? tls->encryptedBytesToWrite() : 0); };
    // Tops the queue up while it is under 64 KiB, so it stays below 80 KiB. A filler of 40 KiB
    // goes out as 16, 16 and 8.
    while (*left > 0 && queued() < 4 * kChunk) {
      const qint64 n = qMin(*left, kChunk);
      socket->write(QByteArray(n, ' '));
      *left -= n;
    }
    // Later bytesWritten signals find -1 here, so the end is handled once. disconnectFromHost()
    // still sends what is queued before it closes.
    if (*left == 0) {
      *left = -1;
      if (closeAtEnd)
        socket->disconnectFromHost();
    }
  };
  connect(socket, &QTcpSocket::bytesWritten, socket, refill);
  if (tls)
    connect(tls, &QSslSocket::encryptedBytesWritten, socket, refill);
  refill();
}
