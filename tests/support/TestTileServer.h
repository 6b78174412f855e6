#pragma once

#include "platform/map/MapSettings.h"
#include "support/TestHttpServer.h"

#include <QColor>
#include <QHash>

// A tile server for map tests: /standard/{z}/{x}/{y}.png, /satellite/{z}/{y}/{x}
// and /labels/{z}/{y}/{x}, each layer in a colour of its own (labels: a
// yellow band over transparency), with caching headers and ETag revalidation.
class TestTileServer : public TestHttpServer {
  Q_OBJECT
public:
  static const QColor kStandard;
  static const QColor kSatellite;
  static const QColor kLabelBand;

  explicit TestTileServer(QObject *parent = nullptr);

  QByteArray cacheControl = "max-age=86400";
  QByteArray etag = "\"tile-1\"";
  bool neverAnswer = false;
  int trickleMs = 0;     // every answer sent a byte per interval
  bool drawGrid = false; // tile edges and z/x/y, for screenshots
  int tileSide = 256;    // other sides are drawn in two colours, without grid
  qint64 padding = 0;    // bytes sent after each tile's PNG data

  int countUnder(const QByteArray &prefix) const;
  int notModifiedCount() const { return notModified_; }
  // Settings pointing every layer at this server, cached in the folder.
  platform::MapSettings settings(const QString &cacheFolder) const;

private:
  Response answer(const Request &request);
  QByteArray largeTile(const QByteArray &layer);
  int notModified_ = 0;
  QHash<QByteArray, QByteArray> largeTiles_; // PNG data by layer and side
};
