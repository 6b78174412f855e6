/*
 * Draws a tiled world map and turns mouse, wheel and key input into changes of one centre and one
 * zoom, from which each frame is computed afresh. The input handlers and setRegion change these
 * two, through moveTo, zoomAround or directly, and ask for a repaint. paintEvent draws the tiles
 * held in memory and hands the missing ones to the fetcher; an arriving tile is stored and
 * triggers the next repaint. Region changes are reported later: by a queued call, at the end of an
 * animation, or by a timer that waits for wheel and arrow input to pause.
 */
#include "platform/map/MapView.h"

#include "platform/map/MapProjection.h"
#include "platform/map/TileFetcher.h"

#include <QApplication>
#include <QCache>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace platform {

namespace m = mercator;

namespace {
// paintTiles picks no tile level above this one. A zoom of 20 would draw level 19 tiles at twice
// their side.
constexpr int kMaxTileZoom = 19;
constexpr int kAnimationMs = 250;
constexpr int kUserEventDelayMs = 200;
constexpr int kButtonSide = 26;
constexpr int kMargin = 8;
// Room for 128 decoded tiles of 256 pixels, or more for a view that shows more.
constexpr qsizetype kTileBytes = qsizetype(256) * 256 * 4;
// That is 128 * 262144 bytes, 32 MiB. paintEvent treats it as the least limit and raises it for
// views that show more.
constexpr qsizetype kTileMemoryBytes = 128 * kTileBytes;
const QColor kBackground(0xE6, 0xE4, 0xE0);

// std::clamp lets a NaN through, so setRegion uses this check to keep one out of the centre and
// the zoom.
bool finite(const Coordinate &c) { return std::isfinite(c.latitude) && std::isfinite(c.longitude); }

// The latitude stays as given, also nearer a pole than the projection
// reaches: only drawing clamps it, so the region keeps the true centre.
Coordinate normalised(Coordinate c) {
  c.longitude = m::wrapLongitude(c.longitude);
  return c;
}

// The result is both the address to fetch and the lookup key for tiles and failed. The fetcher's
// signals store under QUrl::toString, so a template must yield URLs that keep their text through
// QUrl.
QString tileUrl(const QString &pattern, int z, int x, int y) {
  QString s = pattern;
  s.replace(QLatin1String("{z}"), QString::number(z));
  s.replace(QLatin1String("{x}"), QString::number(x));
  s.replace(QLatin1String("{y}"), QString::number(y));
  return s;
}
} // namespace

struct MapView::Private {
  MapView *q;
  MapSettings settings;
  TileFetcher *fetcher = nullptr;
  Coordinate center;
  double zoom = 1.0;
  int mapType = 0;

  // annotation is never null, since addAnnotation refuses null, and painting and hit testing
  // dereference it unchecked. view turns null by itself when the view is deleted elsewhere.
  struct Pin {
    PointAnnotationPtr annotation;
    QPointer<AnnotationView> view;
  };
  QList<Pin> pins;
  std::function<AnnotationView *(MapView *, const PointAnnotationPtr &)> viewFor;

  QCache<QString, QImage> tiles{kTileMemoryBytes}; // decoded tiles, each costing its bytes
  QHash<QString, QElapsedTimer> failed;

  QVariantAnimation *animation = nullptr;
  QPointF animFrom, animTo; // world coordinates
  double animFromZoom = 0, animToZoom = 0;
  // The exact end point in degrees. animTo cannot serve for it, as it may lie a whole world aside
  // and has been through the projection.
  Coordinate animTarget;

  // What the left button went down on: mousePressEvent sets it, and move and release act on it.
  enum class Press { None, Map, Pin, ZoomIn, ZoomOut };
  Press press = Press::None;
  QPointF pressPos;
  // The centre when the pan began. Each move is measured from here, so rounding does not add up
  // over a long drag.
  QPointF pressCenterWorld;
  bool moved = false;
  PointAnnotationPtr dragAnnotation;
  QPointer<AnnotationView> dragView;
  QPointF dragOffset;
  bool pinDragging = false;
  // Restarted by each wheel step and arrow key, so a quick run of them gives one report, 200 ms
  // after the last.
  QTimer userEventTimer;

  explicit Private(MapView *view, const MapSettings &s) : q(view), settings(s) {}

  QSizeF viewport() const { return QSizeF(std::max(1, q->width()), std::max(1, q->height())); }

  // The list's order is the painting order: for type 2 the labels come after the imagery and land
  // on top. Sources without a URL template drop out, so the list can be empty, which leaves the
  // bare background.
  QList<TileSource> layers() const {
    QList<TileSource> list;
    if (mapType == 0)
      list.append(settings.standard);
    else
      list.append(settings.satellite);
    if (mapType == 2)
      list.append(settings.labels);
    list.removeIf([](const TileSource &s) { return s.urlTemplate.isEmpty(); });
    return list;
  }

  // An animation stopped early emits no finished signal, so centre and zoom stay as its last frame
  // left them.
  void stopAnimation() {
    if (animation && animation->state() == QAbstractAnimation::Running)
      animation->stop();
  }

  // Queued on q, so the signal comes after the caller has returned and is dropped if the widget is
  // destroyed before.
  void reportLater(bool animated) {
    QMetaObject::invokeMethod(
        q, [view = q, animated] { Q_EMIT view->regionDidChangeAnimated(view, animated); }, Qt::QueuedConnection);
  }

  void moveTo(const Coordinate &target, double targetZoom, bool animated) {
    stopAnimation();
    // A report still pending from wheel or arrow keys is dropped, as this move brings its own.
    userEventTimer.stop();
    const Coordinate to = normalised(target);
    targetZoom = std::clamp(targetZoom, m::kMinZoom, m::kMaxZoom);
    if (!animated) {
      center = to;
      zoom = targetZoom;
      q->update();
      reportLater(false);
      return;
    }
    // World x runs from 0 to 1 eastwards. From longitude 170 (0.972) to -170 (0.028) the
    // difference is -0.944, so the target becomes 1.028 and the map moves 0.056 east instead of
    // almost once round. animationStep wraps the longitude again.
    animFrom = m::toWorld(center);
    animTo = m::toWorld(to);
    // The short way round the date line.
    if (animTo.x() - animFrom.x() > 0.5)
      animTo.rx() -= 1.0;
    else if (animFrom.x() - animTo.x() > 0.5)
      animTo.rx() += 1.0;
    animFromZoom = zoom;
    animToZoom = targetZoom;
    animTarget = to;
    animation->start();
  }

  void animationStep(double t) {
    // A zoom in place keeps the centre exact, free of projection round trips.
    if (animFrom != animTo)
      center = normalised(m::fromWorld(animFrom + (animTo - animFrom) * t));
    zoom = animFromZoom + (animToZoom - animFromZoom) * t;
    q->update();
  }

  QPointF screenFromWorld(const QPointF &world) const {
    const double size = m::worldSize(zoom);
    const QPointF c = m::toWorld(center);
    // The step below picks the copy of the point nearest the centre. With the centre at x 0.99, a
    // point at 0.01 gives -0.98 world sizes and becomes 0.02 to the right. A pin therefore shows
    // once, even where a wide view repeats the tiles.
    double dx = (world.x() - c.x()) * size;
    const double dy = (world.y() - c.y()) * size;
    if (dx > size / 2)
      dx -= size;
    else if (dx < -size / 2)
      dx += size;
    return {q->width() / 2.0 + dx, q->height() / 2.0 + dy};
  }

  QPointF worldFromScreen(const QPointF &p) const {
    const double size = m::worldSize(zoom);
    const QPointF c = m::toWorld(center);
    double x = c.x() + (p.x() - q->width() / 2.0) / size;
    const double y = std::clamp(c.y() + (p.y() - q->height() / 2.0) / size, 0.0, 1.0);
    // Brings x back into the range from 0 to 1, such as -0.1 to 0.9, for points across the date
    // line.
    x -= std::floor(x);
    return {x, y};
  }

  // The clickable box of a pin whose tip is at p. It has to match what paintPin draws: a head of
  // radius 8 centred 24 pixels above the tip.
  static QRectF pinRect(const QPointF &p) { return {p.x() - 10, p.y() - 34, 20, 36}; }

  int pinAt(const QPointF &pos) const {
    // Runs backwards so that of overlapping pins the one drawn last, on top, is hit.
    for (qsizetype i = pins.size() - 1; i >= 0; --i) {
      if (pinRect(q->pointForCoordinate(pins[i].annotation->coordinate)).contains(pos))
        return static_cast<int>(i);
    }
    return -1;
  }

  void zoomAround(double delta, const QPointF &anchor, bool animated) {
    if (!zoomEnabled())
      return;
    // Clamped before the offset is computed, since the offset must match the zoom that is finally
    // set.
    const double newZoom = std::clamp(zoom + delta, m::kMinZoom, m::kMaxZoom);
    const QPointF anchorWorld = worldFromScreen(anchor);
    // Finds the centre that leaves the place under the anchor where it is on screen. One level
    // more doubles the world's size in pixels, so the anchor's distance from the middle halves in
    // world units and the centre moves half the way towards it.
    const QPointF offset = (anchor - QPointF(q->width() / 2.0, q->height() / 2.0)) / m::worldSize(newZoom);
    const Coordinate target = m::fromWorld(anchorWorld - offset);
    if (animated) {
      moveTo(target, newZoom, true);
    } else {
      stopAnimation();
      center = normalised(target);
      zoom = newZoom;
      q->update();
      userEventTimer.start();
    }
  }

  bool zoomEnabled() const { return q->zoomEnabled; }

  QFont smallFont() const {
    QFont f = q->font();
    f.setPixelSize(10);
    f.setBold(false);
    return f;
  }

  // The attribution's box, bottom right; a long text wraps onto more lines.
  QRect attributionRect() const {
    const QFontMetrics fm(smallFont());
    const int maxWidth = std::max(40, q->width() - 8);
    const QRect text =
        fm.boundingRect(QRect(0, 0, maxWidth, 1000), Qt::TextWordWrap | Qt::AlignRight, q->attributionText());
    const int w = text.width() + 8;
    const int h = text.height() + 4;
    // The scale bar and the zoom buttons are placed from this box's top, so a text that wraps
    // pushes them up.
    return {q->width() - w, q->height() - h, w, h};
  }

  // Draws the visible tiles (when p is given) and lists those still to fetch;
  // with all, every visible tile is listed. Returns the bytes the visible
  // tiles take in memory, counting a missing one at its usual size.
  qsizetype paintTiles(QPainter *p, QList<QUrl> *wanted, bool all) const;
  void paintPin(QPainter &p, const QPointF &point) const;
  void paintControls(QPainter &p) const;
};

// Works in tile units of level tz, where the world is n tiles wide. With all, wanted must not be
// null, nothing is drawn and the result is 0, since the byte count is skipped.
qsizetype MapView::Private::paintTiles(QPainter *p, QList<QUrl> *wanted, bool all) const {
  const int tz = std::clamp(static_cast<int>(std::lround(zoom)), 0, kMaxTileZoom);
  // The nearest whole level is drawn scaled: zoom 3.4 shows level 3 tiles at 256 * 2^0.4, about
  // 338 pixels, and zoom 3.5 shows level 4 tiles at about 181.
  const double tileSide = m::kTileSize * std::exp2(zoom - tz);
  const int n = 1 << tz;
  const QPointF c = m::toWorld(center) * n;
  const double w = q->width(), h = q->height();
  // Columns may run below 0 or past n - 1 and are wrapped later, while rows stop at the map's top
  // and bottom. A view 400 pixels wide with c.x 4.5 and 256-pixel tiles spans 3.72 to 5.28, so
  // columns 3 to 5.
  const int x0 = static_cast<int>(std::floor(c.x() - w / 2 / tileSide));
  const int x1 = static_cast<int>(std::floor(c.x() + w / 2 / tileSide));
  const int y0 = std::max(0, static_cast<int>(std::floor(c.y() - h / 2 / tileSide)));
  const int y1 = std::min(n - 1, static_cast<int>(std::floor(c.y() + h / 2 / tileSide)));

  struct Slot {
    int x, y;
    double distance;
  };
  QList<Slot> slots;
  for (int ty = y0; ty <= y1; ++ty)
    for (int tx = x0; tx <= x1; ++tx)
      slots.append({tx, ty, std::hypot(tx + 0.5 - c.x(), ty + 0.5 - c.y())});
  // The fetcher works through wanted from the front, so within a layer the middle of the view is
  // fetched first.
  std::sort(slots.begin(), slots.end(), [](const Slot &a, const Slot &b) { return a.distance < b.distance; });

  qsizetype shown = 0;
  const QList<TileSource> sources = layers();
  for (const TileSource &source : sources) {
    for (const Slot &s : slots) {
      // The remainder keeps the sign in C++, so n is added: with n 8, column -1 gives 7. The
      // unwrapped s.x still places the tile on screen.
      const int wx = ((s.x % n) + n) % n;
      const QString url = tileUrl(source.urlTemplate, tz, wx, s.y);
      const QPointF topLeft(w / 2 + (s.x - c.x()) * tileSide, h / 2 + (s.y - c.y()) * tileSide);
      // Rounded outwards to whole pixels, so neighbours overlap by up to a pixel and no background
      // seam shows between them at fractional positions. QRect's second corner is inclusive, hence
      // the - 1.
      const QRect target(QPoint(static_cast<int>(std::floor(topLeft.x())), static_cast<int>(std::floor(topLeft.y()))),
                         QPoint(static_cast<int>(std::ceil(topLeft.x() + tileSide)) - 1,
                                static_cast<int>(std::ceil(topLeft.y() + tileSide)) - 1));
      if (all) {
        wanted->append(QUrl(url));
        continue;
      }
      if (const QImage *image = tiles.object(url)) {
        shown += image->sizeInBytes();
        if (p)
          p->drawImage(target, *image);
        continue;
      }
      // Counted although not loaded, so that paintEvent makes room for the tile before it arrives.
      shown += kTileBytes;
      if (p) {
        // A coarser tile already in memory stands in until this one arrives.
        for (int k = 1; k <= 6 && k <= tz; ++k) {
          // Each step up halves the tile numbers. For column 5 and k 1 the parent is column 2, and
          // the low bit, 1, selects its right half: pixels 128 to 256 of a 256-pixel image.
          const QString parent = tileUrl(source.urlTemplate, tz - k, wx >> k, s.y >> k);
          if (const QImage *image = tiles.object(parent)) {
            const double part = image->width() / double(1 << k);
            const QRectF from((wx & ((1 << k) - 1)) * part, (s.y & ((1 << k) - 1)) * part, part, part);
            p->drawImage(QRectF(target), *image, from);
            break;
          }
        }
      }
      // A tile that failed is left out until retryFailedMs has passed. One already being fetched
      // is listed again, and the fetcher drops the duplicate.
      const auto f = failed.constFind(url);
      if (wanted && (f == failed.constEnd() || f->elapsed() > settings.retryFailedMs))
        wanted->append(QUrl(url));
    }
  }
  return shown;
}

void MapView::Private::paintPin(QPainter &p, const QPointF &point) const {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0x30, 0x30, 0x30), 2));
  // point is the tip, the exact place on the map. The stem is drawn before the head, which reaches
  // down to 16 pixels above the tip and so covers the stem's upper end.
  p.drawLine(point, point - QPointF(0, 18));
  p.setBrush(QColor(0, 0, 0, 60));
  p.setPen(Qt::NoPen);
  p.drawEllipse(point, 4, 2);
  p.setPen(QPen(Qt::white, 2));
  p.setBrush(QColor(0xE0, 0x35, 0x2B));
  p.drawEllipse(point - QPointF(0, 24), 8, 8);
  p.restore();
}

void MapView::Private::paintControls(QPainter &p) const {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  const QFont small = smallFont();
  p.setFont(small);

  const QRect attribution = attributionRect();
  p.fillRect(attribution, QColor(255, 255, 255, 190));
  p.setPen(QColor(0x33, 0x33, 0x33));
  p.drawText(attribution.adjusted(4, 2, -4, -2), Qt::AlignRight | Qt::AlignVCenter | Qt::TextWordWrap,
             q->attributionText());

  if (q->showsScale) {
    // The distance that 100 pixels cover goes through niceDistance, and the bar's length is
    // computed back from the result. At 30 m per pixel 3000 m goes in; a result of 2000 m would
    // give a bar of 66.7 pixels. The scale holds for the centre's latitude, as Mercator stretches
    // towards the poles.
    const double mpp = m::metersPerPixel(center.latitude, zoom);
    const double meters = m::niceDistance(mpp * 100);
    const double length = meters / mpp;
    const QString label =
        meters >= 1000 ? QStringLiteral("%1 km").arg(meters / 1000) : QStringLiteral("%1 m").arg(meters);
    const QPointF origin(kMargin, attribution.top() - 6);
    const QPointF end = origin + QPointF(length, 0);
    const QPointF baseline(origin.x() + 3, origin.y() - 6);
    // A white edge under the bar, its marks and its label, so that they read
    // on dark imagery too.
    p.setPen(QPen(Qt::white, 4));
    p.drawLine(origin, end);
    p.drawLine(origin, origin - QPointF(0, 5));
    p.drawLine(end, end - QPointF(0, 5));
    QPainterPath outline;
    outline.addText(baseline, small, label);
    p.strokePath(outline, QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setPen(QPen(QColor(0x20, 0x20, 0x20), 2));
    p.drawLine(origin, end);
    p.drawLine(origin, origin - QPointF(0, 5));
    p.drawLine(end, end - QPointF(0, 5));
    p.drawText(baseline, label);
  }

  if (q->showsZoomControls) {
    for (const QRect &r : {q->zoomInButtonRect(), q->zoomOutButtonRect()}) {
      p.setPen(QColor(0xB0, 0xB0, 0xB0));
      p.setBrush(QColor(255, 255, 255, 230));
      // The half pixel puts the thin outline on pixel centres, so antialiasing does not smear it
      // over two rows.
      p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 2));
    const QPointF in = QRectF(q->zoomInButtonRect()).center();
    const QPointF out = QRectF(q->zoomOutButtonRect()).center();
    p.drawLine(in - QPointF(6, 0), in + QPointF(6, 0));
    p.drawLine(in - QPointF(0, 6), in + QPointF(0, 6));
    p.drawLine(out - QPointF(6, 0), out + QPointF(6, 0));
  }

  if (q->ShowsCompass) {
    const QRectF r(q->width() - kMargin - 34, kMargin, 34, 34);
    p.setPen(QColor(0xB0, 0xB0, 0xB0));
    p.setBrush(QColor(255, 255, 255, 230));
    p.drawEllipse(r);
    // Moved down 4 pixels to leave room for the letter above the needle. The view has no rotation,
    // so the needle is drawn fixed, north up.
    const QPointF c = r.center() + QPointF(0, 4);
    QPainterPath north;
    north.moveTo(c + QPointF(0, -9));
    north.lineTo(c + QPointF(4, 0));
    north.lineTo(c + QPointF(-4, 0));
    north.closeSubpath();
    QPainterPath south;
    south.moveTo(c + QPointF(0, 9));
    south.lineTo(c + QPointF(4, 0));
    south.lineTo(c + QPointF(-4, 0));
    south.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xE0, 0x35, 0x2B));
    p.drawPath(north);
    p.setBrush(QColor(0x80, 0x80, 0x80));
    p.drawPath(south);
    QFont bold = small;
    bold.setPixelSize(9);
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(QColor(0x20, 0x20, 0x20));
    p.drawText(QRectF(r.left(), r.top() + 1, r.width(), 10), Qt::AlignCenter, QStringLiteral("N"));
  }
  p.restore();
}

MapView::MapView(QWidget *parent) : MapView(MapSettings::defaults(), parent) {}

MapView::MapView(const MapSettings &settings, QWidget *parent)
    : QWidget(parent), d(std::make_unique<Private>(this, settings)) {
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(false);
  // Promises Qt that paintEvent covers the whole widget itself, which its first fillRect does.
  setAttribute(Qt::WA_OpaquePaintEvent);
  d->fetcher = new TileFetcher(d->settings, this);
  connect(d->fetcher, &TileFetcher::tileArrived, this, [this](const QUrl &url, const QImage &image) {
    d->failed.remove(url.toString());
    // The cache owns the new QImage and deletes it when it is pushed out. The repaint that follows
    // also requests what is still missing.
    d->tiles.insert(url.toString(), new QImage(image), image.sizeInBytes());
    update();
  });
  connect(d->fetcher, &TileFetcher::tileFailed, this, [this](const QUrl &url) {
    if (d->failed.size() > 4096)
      d->failed.clear(); // only the pause before retrying is lost
    d->failed[url.toString()].start();
  });

  d->animation = new QVariantAnimation(this);
  d->animation->setStartValue(0.0);
  d->animation->setEndValue(1.0);
  d->animation->setDuration(kAnimationMs);
  d->animation->setEasingCurve(QEasingCurve::OutCubic);
  connect(d->animation, &QVariantAnimation::valueChanged, this,
          [this](const QVariant &value) { d->animationStep(value.toDouble()); });
  connect(d->animation, &QVariantAnimation::finished, this, [this] {
    // Replaces the last frame's projected values by the exact target, so a centre nearer a pole
    // than the projection reaches survives the animation.
    d->center = d->animTarget;
    d->zoom = d->animToZoom;
    update();
    Q_EMIT regionDidChangeAnimated(this, true);
  });

  d->userEventTimer.setSingleShot(true);
  d->userEventTimer.setInterval(kUserEventDelayMs);
  connect(&d->userEventTimer, &QTimer::timeout, this, [this] { Q_EMIT regionDidChangeAnimated(this, false); });
}

MapView::~MapView() = default;

// Computed on each call, so resizing the widget changes the span while centre and zoom stay.
CoordinateRegion MapView::region() const { return m::regionOf(d->center, d->zoom, d->viewport()); }

Coordinate MapView::centerCoordinate() const { return d->center; }

double MapView::zoomLevel() const { return d->zoom; }

void MapView::setRegion(const CoordinateRegion &region, bool animated) {
  if (!finite(region.center) || !std::isfinite(region.span.latitudeDelta) || !std::isfinite(region.span.longitudeDelta))
    return;
  CoordinateRegion r = region;
  r.center = normalised(r.center);
  // The fit uses the widget's size at this moment; a later resize does not fit the region again.
  d->moveTo(r.center, m::zoomToFit(r, d->viewport()), animated);
}

void MapView::setRegion(const Coordinate &center, bool animated) {
  if (!finite(center))
    return;
  // An animation under way ends at its zoom, which is kept.
  const double zoom = d->animation->state() == QAbstractAnimation::Running ? d->animToZoom : d->zoom;
  d->moveTo(center, zoom, animated);
}

int MapView::mapType() const { return d->mapType; }

void MapView::setMapType(int type) {
  if (type < 0 || type > 2 || type == d->mapType)
    return;
  d->mapType = type;
  update();
}

void MapView::addAnnotation(const PointAnnotationPtr &annotation) {
  if (!annotation)
    return;
  // Compared by pointer: two annotations at the same place make two pins, the same one added twice
  // makes one.
  for (const Private::Pin &pin : std::as_const(d->pins))
    if (pin.annotation == annotation)
      return;
  // The handler is asked once, when the pin is added. The map becomes the parent of the view it
  // returns, and hence its owner.
  AnnotationView *view = d->viewFor ? d->viewFor(this, annotation) : nullptr;
  if (!view)
    view = new AnnotationView(annotation, this);
  else
    view->setParent(this);
  d->pins.append({annotation, view});
  update();
}

void MapView::removeAnnotation(const PointAnnotationPtr &annotation) {
  for (qsizetype i = 0; i < d->pins.size(); ++i) {
    if (d->pins[i].annotation != annotation)
      continue;
    // Ends a drag of this pin, so later moves and the release find no gesture to carry on.
    if (d->dragAnnotation == annotation) {
      d->dragAnnotation.reset();
      d->pinDragging = false;
      d->press = Private::Press::None;
    }
    // Deferred, as the removal may come from a slot that was handed this very view.
    if (d->pins[i].view)
      d->pins[i].view->deleteLater();
    d->pins.removeAt(i);
    update();
    return;
  }
}

QList<PointAnnotationPtr> MapView::annotations() const {
  QList<PointAnnotationPtr> list;
  for (const Private::Pin &pin : std::as_const(d->pins))
    list.append(pin.annotation);
  return list;
}

AnnotationView *MapView::viewForAnnotation(const PointAnnotationPtr &annotation) const {
  for (const Private::Pin &pin : std::as_const(d->pins))
    if (pin.annotation == annotation)
      return pin.view;
  return nullptr;
}

void MapView::setViewForAnnotationHandler(
    std::function<AnnotationView *(MapView *, const PointAnnotationPtr &)> handler) {
  d->viewFor = std::move(handler);
}

QPointF MapView::pointForCoordinate(const Coordinate &coordinate) const {
  return d->screenFromWorld(m::toWorld(coordinate));
}

Coordinate MapView::coordinateForPoint(const QPointF &point) const {
  return normalised(m::fromWorld(d->worldFromScreen(point)));
}

QRect MapView::zoomOutButtonRect() const {
  // In a 400 by 300 widget with an attribution box 16 high, the box's top is 284, so this button
  // starts at x 366 and y 252, and the zoom-in button sits directly above at y 226.
  return {width() - kMargin - kButtonSide, d->attributionRect().top() - 6 - kButtonSide, kButtonSide, kButtonSide};
}

QRect MapView::zoomInButtonRect() const { return zoomOutButtonRect().translated(0, -kButtonSide); }

QString MapView::attributionText() const {
  QStringList parts;
  for (const TileSource &source : d->layers())
    if (!source.attribution.isEmpty() && !parts.contains(source.attribution))
      parts.append(source.attribution);
  if (!d->settings.dataAttribution.isEmpty() && !parts.contains(d->settings.dataAttribution))
    parts.append(d->settings.dataAttribution);
  return parts.join(QLatin1String(" | "));
}

QList<QUrl> MapView::visibleTileUrls() const {
  QList<QUrl> urls;
  d->paintTiles(nullptr, &urls, true);
  return urls;
}

void MapView::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.fillRect(rect(), kBackground);
  // At a whole zoom tileSide equals the nominal tile size, so only fractional zooms ask for smooth
  // scaling.
  if (d->zoom != std::round(d->zoom))
    p.setRenderHint(QPainter::SmoothPixmapTransform);
  QList<QUrl> wanted;
  const qsizetype shown = d->paintTiles(&p, &wanted, false);
  // Every tile shown stays in memory, with room to spare: otherwise each
  // arriving tile would push out another one still shown, to be fetched again
  // without end (a big screen shows a few hundred).
  d->tiles.setMaxCost(std::max(kTileMemoryBytes, shown + shown / 2));
  // In passing frames of an animation nothing is fetched: only where it ends.
  if (d->animation->state() == QAbstractAnimation::Running)
    d->fetcher->request({});
  else
    d->fetcher->request(wanted);
  // Painted over the tiles and under the controls. mousePressEvent tests in the opposite order,
  // buttons before pins before map, so the topmost thing gets the press.
  for (const Private::Pin &pin : std::as_const(d->pins))
    d->paintPin(p, pointForCoordinate(pin.annotation->coordinate));
  d->paintControls(p);
}

void MapView::mousePressEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  const QPointF pos = event->position();
  d->pressPos = pos;
  d->moved = false;
  if (showsZoomControls && zoomInButtonRect().contains(pos.toPoint())) {
    d->press = Private::Press::ZoomIn;
    return;
  }
  if (showsZoomControls && zoomOutButtonRect().contains(pos.toPoint())) {
    d->press = Private::Press::ZoomOut;
    return;
  }
  const int pin = d->pinAt(pos);
  // A pin that cannot be dragged falls through, so a press on it pans the map.
  if (pin >= 0 && d->pins[pin].view && d->pins[pin].view->draggable) {
    d->press = Private::Press::Pin;
    d->dragAnnotation = d->pins[pin].annotation;
    d->dragView = d->pins[pin].view;
    // Keeps the pin from jumping to the pointer. With the tip at (100, 100) and a press at (103,
    // 80) the offset is (-3, 20), so a pointer at (153, 80) puts the tip at (150, 100).
    d->dragOffset = pointForCoordinate(d->dragAnnotation->coordinate) - pos;
    d->pinDragging = false;
    return;
  }
  // Otherwise the animation's next frame would overwrite the centre that the pan sets.
  d->stopAnimation();
  d->press = Private::Press::Map;
  d->pressCenterWorld = m::toWorld(d->center);
  setCursor(Qt::ClosedHandCursor);
}

void MapView::mouseMoveEvent(QMouseEvent *event) {
  const QPointF pos = event->position();
  const bool beyond = (pos - d->pressPos).manhattanLength() >= QApplication::startDragDistance();
  switch (d->press) {
  case Private::Press::Pin:
    if (!d->dragAnnotation || !d->dragView)
      return;
    if (!d->pinDragging && beyond) {
      d->pinDragging = true;
      Q_EMIT annotationViewDidChangeDragState(this, d->dragView, int(DragState::Starting), int(DragState::None));
    }
    // Tested again because a slot of the signal above may have removed the annotation.
    if (d->pinDragging && d->dragAnnotation) {
      d->dragAnnotation->coordinate = coordinateForPoint(pos + d->dragOffset);
      update();
    }
    return;
  case Private::Press::Map: {
    if (!d->moved && !beyond)
      return;
    // Stays set until the next press, so moving back close to the start still pans.
    d->moved = true;
    const double size = m::worldSize(d->zoom);
    // The map follows the pointer, so the centre goes the other way: with a world 1024 pixels
    // wide, 256 pixels to the right lower x by 0.25.
    QPointF world = d->pressCenterWorld - (pos - d->pressPos) / size;
    world.setY(std::clamp(world.y(), 0.0, 1.0));
    world.setX(world.x() - std::floor(world.x()));
    d->center = normalised(m::fromWorld(world));
    update();
    return;
  }
  default:
    return;
  }
}

void MapView::mouseReleaseEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mouseReleaseEvent(event);
    return;
  }
  const Private::Press press = d->press;
  d->press = Private::Press::None;
  unsetCursor();
  const QPointF pos = event->position();
  switch (press) {
  // As with ordinary buttons, letting go elsewhere cancels the click.
  case Private::Press::ZoomIn:
    if (zoomInButtonRect().contains(pos.toPoint()))
      d->zoomAround(1, rect().center(), true);
    return;
  case Private::Press::ZoomOut:
    if (zoomOutButtonRect().contains(pos.toPoint()))
      d->zoomAround(-1, rect().center(), true);
    return;
  case Private::Press::Pin:
    if (d->pinDragging && d->dragAnnotation && d->dragView) {
      d->dragAnnotation->coordinate = coordinateForPoint(pos + d->dragOffset);
      d->pinDragging = false;
      update();
      Q_EMIT annotationViewDidChangeDragState(this, d->dragView, int(DragState::Ending), int(DragState::Starting));
    }
    d->dragAnnotation.reset();
    d->dragView.clear();
    return;
  case Private::Press::Map:
    if (d->moved)
      d->reportLater(false);
    return;
  case Private::Press::None:
    return;
  }
}

void MapView::mouseDoubleClickEvent(QMouseEvent *event) {
  // Qt delivers the second press here and not to mousePressEvent, so press stays None and the
  // release that follows does nothing.
  if (event->button() == Qt::LeftButton && d->pinAt(event->position()) < 0 &&
      !(showsZoomControls && (zoomInButtonRect().contains(event->position().toPoint()) ||
                              zoomOutButtonRect().contains(event->position().toPoint()))))
    d->zoomAround(1, event->position(), true);
}

void MapView::wheelEvent(QWheelEvent *event) {
  if (!zoomEnabled) {
    event->ignore();
    return;
  }
  // Qt counts 120 per notch of a common wheel, so a notch zooms by half a level and a finer step
  // of 30 by an eighth. A purely sideways scroll gives 0 and is accepted without effect.
  const double steps = event->angleDelta().y() / 120.0;
  if (steps != 0)
    d->zoomAround(steps * 0.5, event->position(), false);
  event->accept();
}

void MapView::keyPressEvent(QKeyEvent *event) {
  const QPointF mid(width() / 2.0, height() / 2.0);
  QPointF shift;
  switch (event->key()) {
  case Qt::Key_Plus:
  case Qt::Key_Equal:
    d->zoomAround(1, mid, true);
    return;
  case Qt::Key_Minus:
    d->zoomAround(-1, mid, true);
    return;
  case Qt::Key_Left:
    shift = {-64, 0};
    break;
  case Qt::Key_Right:
    shift = {64, 0};
    break;
  case Qt::Key_Up:
    shift = {0, -64};
    break;
  case Qt::Key_Down:
    shift = {0, 64};
    break;
  default:
    QWidget::keyPressEvent(event);
    return;
  }
  // A running animation would overwrite the new centre with its next frame. The point 64 pixels
  // from the middle then becomes the middle, held to the map's edge at the top and bottom.
  d->stopAnimation();
  d->center = coordinateForPoint(mid + shift);
  update();
  d->userEventTimer.start();
}

} // namespace platform
