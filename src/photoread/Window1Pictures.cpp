// List thumbnail and preview images.
#include "mainwindow/Window1.h"
#include "photoread/RowPicture.h"
#include "platform/image/ImageSource.h"
#include "platform/widgets/ImageViewer.h"
#include "platform/widgets/ListBox.h"

namespace {

// The orientation of image 0; nullopt when it cannot be read.
std::optional<int> readOrientation(const platform::ImageSource &source) {
  // A missing value and a failed read both end as nullopt: a picture that can be decoded is still
  // shown, just not turned.
  try {
    const auto properties = source.propertiesAtIndex(0);
    if (properties && properties->orientation)
      return *properties->orientation;
  } catch (...) {
  }
  return std::nullopt;
}

} // namespace

// Scales first and turns second, because scaledSize expects the unturned thumbnail. With
// orientation 6, a 144 by 108 thumbnail is scaled to 180 by 134 and then turned to 134 by 180.
QImage Window1::loadpicturefast(const QString &path) {
  platform::ImageSource source(path);
  const QImage thumbnail = source.createThumbnailAtIndex(0, {RowPicture::kThumbnailSize, true});
  const int orientation = readOrientation(source).value_or(1);
  if (thumbnail.isNull())
    throw platform::PlatformError("No thumbnail: " + path.toStdString());
  const QSize size = RowPicture::scaledSize(thumbnail.size(), orientation);
  if (size.isEmpty())
    throw platform::PlatformError("Thumbnail too narrow: " + path.toStdString());
  // The size already carries the ratio, so Qt must not fit it again; keeping the ratio here could
  // change the truncated side. RGB32 drops any alpha channel.
  const QImage scaled =
      thumbnail.convertToFormat(QImage::Format_RGB32).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return RowPicture::upright(scaled, orientation);
}

// Unlike the list picture, the result is not scaled to a box. A thumbnail is requested at the
// viewer's current width, so its detail depends on the layout at the time of the call.
QImage Window1::loadpicturepreview(const QString &path) {
  platform::ImageSource source(path);
  QImage image = RowPicture::takesFullImage(path) ? source.createImageAtIndex(0)
                                                  : source.createThumbnailAtIndex(0, {imagepreview->width(), true});
  if (image.isNull())
    throw platform::PlatformError("No preview image: " + path.toStdString());
  image = image.convertToFormat(QImage::Format_RGB32);
  const std::optional<int> orientation = readOrientation(source);
  if (!orientation)
    return image;
  return RowPicture::upright(image, *orientation);
}

void Window1::Dopreviewrow(int row) {
  const QString path = PhotoList->CellTextAt(row, 2);
  // Loaded before the viewer is touched: if this throws, setImage is not reached and
  // loadSelectedRow handles the failure.
  const QImage picture = loadpicturepreview(path);
  imagepreview->setImage(picture);
  imagepreview->update();
}

void Window1::imagepreview_Opening() {
  imagepreview->setImageFrameStyle(2); // grey bezel
  imagepreview->setImageScaling(0);    // fit, never enlarge
}
