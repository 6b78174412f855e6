/*
 * Works out how large a list picture is drawn, how it is turned upright, and whether a preview
 * needs the full image. The functions keep no state; sizes are meant for the picture before it is
 * turned, so scaling has to come before turning.
 */
#include "photoread/RowPicture.h"

#include <QTransform>

QSize RowPicture::box(int orientation) { return orientation == 1 ? QSize(240, 180) : QSize(180, 240); }

QSize RowPicture::scaledSize(QSize thumbnail, int orientation) {
  const int w = thumbnail.width();
  const int h = thumbnail.height();
  if (w <= 0 || h <= 0)
    return {};
  const QSize b = box(orientation);
  // For orientation 1, a 144 by 108 thumbnail gives a float ratio slightly above 4/3, so 240
  // divided by it falls just short of 180 and truncates to 179: the result is 240 by 179. A square
  // takes the second branch and becomes 180 by 180.
  if (h < w) {
    const float r = static_cast<float>(double(w) / double(h));
    return QSize(b.width(), static_cast<int>(double(b.width()) / double(r)));
  }
  const float r = static_cast<float>(double(h) / double(w));
  return QSize(static_cast<int>(double(b.height()) / double(r)), b.height());
}

QImage RowPicture::upright(const QImage &image, int orientation) {
  int degrees = 0;
  switch (orientation) {
  case 6:
    degrees = 90; // clockwise on screen, y pointing down
    break;
  case 8:
    degrees = 270;
    break;
  case 3:
    degrees = 180;
    break;
  default:
    return image;
  }
  return image.transformed(QTransform().rotate(degrees));
}

bool RowPicture::takesFullImage(const QString &path) {
  static const QLatin1String extensions[] = {QLatin1String(".JPG"), QLatin1String(".JPEG"), QLatin1String(".JFIF"),
                                             QLatin1String(".JPe"), QLatin1String(".HEIC"), QLatin1String(".AVIF")};
  for (const QLatin1String &ext : extensions) {
    if (path.right(ext.size()).compare(ext, Qt::CaseInsensitive) == 0)
      return true;
  }
  return false;
}
