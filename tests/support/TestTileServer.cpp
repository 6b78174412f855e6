/*
 * Serves map tiles as PNGs in plain colours, so that a test can tell from a pixel which layer it
 * came from. The constructor installs answer() as the base server's handler, and the public fields
 * are read anew for each request, so changing one affects the next answer. Tiles 256 pixels wide
 * are painted on each request; other sizes come from largeTile(), which keeps its encoded results.
 */
#include "support/TestTileServer.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <cstring>

const QColor TestTileServer::kStandard(0x4C, 0xAF, 0x50);
const QColor TestTileServer::kSatellite(0x1E, 0x3C, 0x8C);
const QColor TestTileServer::kLabelBand(0xFF, 0xD7, 0x00);

TestTileServer::TestTileServer(QObject *parent)
    : TestHttpServer([this](const Request &r) { return answer(r); }, parent) {}

// Counts requests as received, including those answered with 304 or 404 or not at all.
int TestTileServer::countUnder(const QByteArray &prefix) const {
  int n = 0;
  for (const Request &r : requests())
    n += r.path.startsWith(prefix) ? 1 : 0;
  return n;
}

platform::MapSettings TestTileServer::settings(const QString &cacheFolder) const {
  platform::MapSettings s;
  // The standard layer puts x before y, the other two y before x.
  s.standard = {baseUrl() + QStringLiteral("/standard/{z}/{x}/{y}.png"),
                QStringLiteral("© OpenStreetMap contributors")};
  s.satellite = {baseUrl() + QStringLiteral("/satellite/{z}/{y}/{x}"), QStringLiteral("Imagery © Test")};
  s.labels = {baseUrl() + QStringLiteral("/labels/{z}/{y}/{x}"), QStringLiteral("Labels © Test")};
  s.dataAttribution = QStringLiteral("© OpenStreetMap contributors");
  s.cacheFolder = cacheFolder;
  return s;
}

TestHttpServer::Response TestTileServer::answer(const Request &request) {
  Response response;
  response.trickleMs = trickleMs;
  if (neverAnswer) {
    response.neverAnswer = true;
    return response;
  }
  // Checked before the path is looked at. An empty etag turns revalidation off and also leaves the
  // header out of tile answers.
  if (!etag.isEmpty() && request.headers.value("if-none-match") == etag) {
    ++notModified_;
    response.status = 304;
    response.headers.insert("ETag", etag);
    response.headers.insert("Cache-Control", cacheControl);
    return response;
  }
  const QList<QByteArray> parts = request.path.split('/');
  // The leading slash yields an empty first part: "/standard/3/4/2.png" splits into five, with the
  // layer at index 1.
  if (parts.size() < 5) {
    response.status = 404;
    return response;
  }
  const QByteArray layer = parts[1];
  if (tileSide != 256) {
    response.body = largeTile(layer);
  } else {
    QImage tile(256, 256, QImage::Format_ARGB32);
    if (layer == "standard")
      tile.fill(kStandard);
    else if (layer == "satellite")
      tile.fill(kSatellite);
    else
      tile.fill(Qt::transparent);
    QPainter p(&tile);
    if (layer == "labels")
      p.fillRect(0, 120, 256, 16, kLabelBand);
    if (drawGrid && layer != "labels") {
      p.setPen(QColor(255, 255, 255, 160));
      p.drawRect(0, 0, 255, 255);
      p.drawText(QRect(0, 0, 256, 256), Qt::AlignCenter, QString::fromLatin1(request.path));
    }
    // Painting has to end before the image is encoded.
    p.end();
    QBuffer buffer(&response.body);
    buffer.open(QIODevice::WriteOnly);
    tile.save(&buffer, "PNG");
  }
  // Zero bytes behind the PNG's end make the download larger without changing the picture.
  response.body.append(QByteArray(padding, '\0'));
  response.headers.insert("Content-Type", "image/png");
  if (!cacheControl.isEmpty())
    response.headers.insert("Cache-Control", cacheControl);
  if (!etag.isEmpty())
    response.headers.insert("ETag", etag);
  return response;
}

// One bit a pixel, so that even a tile of 8000 pixels is cheap to make.
QByteArray TestTileServer::largeTile(const QByteArray &layer) {
  // Layer and side alone decide the picture, so "labels/512" serves for each position and zoom.
  const QByteArray key = layer + '/' + QByteArray::number(tileSide);
  if (const auto it = largeTiles_.constFind(key); it != largeTiles_.constEnd())
    return *it;
  QImage tile(tileSide, tileSide, QImage::Format_Mono);
  const QColor ground = layer == "standard" ? kStandard : layer == "satellite" ? kSatellite : QColor(Qt::transparent);
  // A 0 bit shows the ground and a 1 bit the band colour.
  tile.setColorTable({ground.rgba(), kLabelBand.rgba()});
  tile.fill(0);
  if (layer == "labels") {
    // Scales the band of rows 120 to 135 in a 256 tile: a side of 512 gives rows 240 to 271. Each
    // 0xFF byte sets eight pixels to the band colour.
    for (int y = tileSide * 120 / 256; y < tileSide * 136 / 256; ++y)
      std::memset(tile.scanLine(y), 0xFF, tile.bytesPerLine());
  }
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  tile.save(&buffer, "PNG");
  largeTiles_.insert(key, png);
  return png;
}
