/*
 * Paints one image centred or stretched inside an optional frame; each setter stores its value and
 * requests a repaint, and paintEvent() takes the target from imageRect().
 */
#include "platform/widgets/ImageViewer.h"

#include <QPainter>

namespace platform {

namespace {
constexpr int kBezel = 3;
}

ImageViewer::ImageViewer(QWidget *parent) : QWidget(parent) {}

void ImageViewer::setImage(const QImage &image) {
  image_ = image;
  update();
}

void ImageViewer::setImageFrameStyle(int style) {
  frameStyle_ = style;
  update();
}

void ImageViewer::setImageScaling(int scaling) {
  scaling_ = scaling;
  update();
}

QRectF ImageViewer::imageRect() const {
  const int inset = frameStyle_ == 2 ? kBezel : 0;
  const QRectF area = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
  if (image_.isNull() || area.isEmpty())
    return {};
  if (scaling_ == 1)
    return area;
  QSizeF size = image_.deviceIndependentSize();
  // With the bezel, a widget of 406 by 406 leaves 400 by 400: a picture of 800 by 600 shrinks to
  // 400 by 300 and lands at 3, 53.
  if (size.width() > area.width() || size.height() > area.height())
    size.scale(area.size(), Qt::KeepAspectRatio);
  return QRectF(area.center().x() - size.width() / 2, area.center().y() - size.height() / 2, size.width(),
                size.height());
}

void ImageViewer::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  if (frameStyle_ == 2) {
    painter.setPen(QPen(QColor(0x9a, 0x9a, 0x9a), 1));
    painter.setBrush(Qt::NoBrush);
    // The half-pixel inset puts the middle of the one-pixel pen on the outermost pixels.
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    painter.setPen(QPen(QColor(0xc8, 0xc8, 0xc8), 1));
    painter.drawRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
  }
  const QRectF target = imageRect();
  if (!target.isEmpty()) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image_);
  }
}

} // namespace platform
