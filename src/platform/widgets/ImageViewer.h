#pragma once

#include <QImage>
#include <QWidget>

namespace platform {

// Shows one picture. Frame style 0 none, 2 a grey bezel; scaling 0 fits the
// picture proportionally and never enlarges it, 1 fills both axes.
class ImageViewer : public QWidget {
  Q_OBJECT
public:
  explicit ImageViewer(QWidget *parent = nullptr);

  void setImage(const QImage &image);
  const QImage &image() const { return image_; }
  bool hasImage() const { return !image_.isNull(); }

  void setImageFrameStyle(int style);
  int imageFrameStyle() const { return frameStyle_; }
  void setImageScaling(int scaling);
  int imageScaling() const { return scaling_; }

  // Where the picture is drawn inside the widget.
  QRectF imageRect() const;

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  QImage image_;
  int frameStyle_ = 0;
  int scaling_ = 0;
};

} // namespace platform
