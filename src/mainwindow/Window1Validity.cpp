// The image validity test.
#include "mainwindow/Window1.h"
#include "platform/image/ImageSource.h"

// Content decides, not the name: a file passes when opening it and reading its first thumbnail and
// properties throw nothing. The results are dropped.
bool Window1::isvalidpic(const QFileInfo &f) {
  if (!f.exists())
    return false;
  try {
    platform::ImageSource source(f.filePath());
    const QImage thumbnail = source.createThumbnailAtIndex(0, {});
    const auto properties = source.propertiesAtIndex(0);
    Q_UNUSED(thumbnail);
    Q_UNUSED(properties);
    return true;
  } catch (...) {
    return false;
  }
}
