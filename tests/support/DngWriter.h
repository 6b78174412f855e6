#pragma once

#include <QImage>
#include <QString>

// Writes a small DNG on libtiff: IFD 0 a 16-bit RGGB colour filter array
// mosaic of the image (12-bit values, linear colour matrix), IFD 1 a JPEG
// preview. LibRaw opens it; exiftool and exiv2 read and write its tags.
class DngWriter {
public:
  // previewSide: the preview's longest side; 0 writes no preview.
  // orientation: 0 writes no orientation tag.
  static bool write(const QString &path, const QImage &image, int previewSide = 256, int orientation = 0);
};
