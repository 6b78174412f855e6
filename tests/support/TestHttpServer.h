#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QTcpServer;
class QTcpSocket;

// A small HTTP/1.1 server on 127.0.0.1 for tests. Each request is answered
// by the handler on the main thread; requests are recorded.
class TestHttpServer : public QObject {
  Q_OBJECT
public:
  struct Request {
    QByteArray method;
    QByteArray path;                      // with query
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
  };
  struct Response {
    int status = 200;
    QByteArray body;
    QMap<QByteArray, QByteArray> headers;
    bool neverAnswer = false; // keep the connection open and say nothing
    int delayMs = 0;
    int trickleMs = 0; // the head at once, then the body one byte per interval
    // After the body, this many blanks, written as fast as the peer takes
    // them (also counted in the Content-Length) until the peer goes away.
    qint64 fillerBytes = 0;
    bool omitLength = false; // no Content-Length: the body ends at the close
  };
  using Handler = std::function<Response(const Request &)>;

  explicit TestHttpServer(Handler handler, QObject *parent = nullptr);
  ~TestHttpServer() override;

  bool listen();
  quint16 port() const;
  // "http://127.0.0.1:<port>"
  QString baseUrl() const;

  const QList<Request> &requests() const { return requests_; }
  int requestCount() const { return static_cast<int>(requests_.size()); }
  // Connections accepted so far.
  int connectionCount() const { return connections_; }
  void setHandler(Handler handler) { handler_ = std::move(handler); }

protected:
  // Subclasses may wrap the connection (TLS); the default serves it as it is.
  virtual QTcpServer *makeServer();

private:
  void onConnection(QTcpSocket *socket);
  void serve(QTcpSocket *socket);
  void pour(QTcpSocket *socket, qint64 bytes, bool closeAtEnd);

  Handler handler_;
  QTcpServer *server_ = nullptr;
  QList<Request> requests_;
  QList<QPointer<QTcpSocket>> sockets_;
  int connections_ = 0;
};
