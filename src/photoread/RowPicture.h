#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// The rules of the list's row picture and of the preview.
class RowPicture {
public:
  static constexpr int kThumbnailSize = 144;

  // 240 by 180 for orientation 1, 180 by 240 for every other value.
  static QSize box(int orientation);
  // The size a thumbnail is scaled to before turning: the long side fills the
  // box, the ratio taken in single precision and the other side truncated.
  // Empty when the thumbnail is empty.
  static QSize scaledSize(QSize thumbnail, int orientation);
  // Turned upright: 6 a quarter turn clockwise, 8 counter-clockwise, 3 a half
  // turn; every other value, the mirrored ones included, as it is.
  static QImage upright(const QImage &image, int orientation);
  // Whether the preview of this path takes the full image rather than a
  // thumbnail.
  static bool takesFullImage(const QString &path);
};
