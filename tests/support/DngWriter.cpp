/*
 * Turns an ordinary image into a small raw file by keeping one colour channel per pixel, in the
 * red-green/green-blue order of a camera sensor. write() fills the first directory with the tags
 * and the mosaic, closes it, and then lets writePreview() add a second directory to the same open
 * file. The order matters because libtiff applies tags to whichever directory is current.
 */
#include "support/DngWriter.h"

#include <QBuffer>
#include <tiffio.h>
#include <vector>

namespace {

// Scales the image to fit a square of the given side, so 640 by 480 with side 256 becomes 256 by
// 192. Expects a fresh current directory in tif and leaves the file open for the caller.
bool writePreview(TIFF *tif, const QImage &image, int side) {
  const QImage preview = image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  if (!preview.convertToFormat(QImage::Format_RGB888).save(&buffer, "JPEG", 90))
    return false;
  TIFFSetField(tif, TIFFTAG_SUBFILETYPE, FILETYPE_REDUCEDIMAGE);
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(preview.width()));
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(preview.height()));
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_JPEG);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_YCBCR);
  // One strip covers all rows, so the JPEG stream can go in as strip 0.
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(preview.height()));
  // The strip is one whole JPEG stream, as cameras store their previews.
  if (TIFFWriteRawStrip(tif, 0, jpeg.data(), jpeg.size()) < 0)
    return false;
  return TIFFWriteDirectory(tif) == 1;
}

} // namespace

bool DngWriter::write(const QString &path, const QImage &source, int previewSide, int orientation) {
  const QImage image = source.convertToFormat(QImage::Format_RGB32);
  // Clearing the lowest bit rounds down to an even size, so that the 2 by 2 pattern fits whole:
  // 641 becomes 640. A side of 1 becomes 0 and is refused before any file is created.
  const int w = image.width() & ~1;
  const int h = image.height() & ~1;
  if (w <= 0 || h <= 0)
    return false;
  TIFF *tif = TIFFOpen(path.toLocal8Bit().constData(), "w");
  if (!tif)
    return false;

  static const uint8_t dngVersion[4] = {1, 4, 0, 0};
  static const uint8_t backward[4] = {1, 1, 0, 0};
  static const uint16_t repeat[2] = {2, 2};
  static const uint8_t cfa[4] = {0, 1, 1, 2}; // R G / G B
  // XYZ (D65) to linear sRGB: the camera's channels are sRGB's own.
  static const float colorMatrix[9] = {3.2406f, -1.5372f, -0.4986f, -0.9689f, 1.8758f,
                                       0.0415f, 0.0557f,  -0.2040f, 1.0570f};
  static const float neutral[3] = {1.0f, 1.0f, 1.0f};
  // The largest 12-bit value, 2^12 - 1. It must match the factor used for the samples below, or
  // full white would not be read as white.
  static const uint32_t white[1] = {4095};
  static const float black[1] = {0.0f};

  TIFFSetField(tif, TIFFTAG_SUBFILETYPE, 0);
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(w));
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(h));
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 16);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, 32803); // colour filter array
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(h));
  TIFFSetField(tif, TIFFTAG_MAKE, "Tavrel");
  TIFFSetField(tif, TIFFTAG_MODEL, "Test Camera");
  if (orientation >= 1 && orientation <= 8)
    TIFFSetField(tif, TIFFTAG_ORIENTATION, uint16_t(orientation));
  TIFFSetField(tif, TIFFTAG_DNGVERSION, dngVersion);
  TIFFSetField(tif, TIFFTAG_DNGBACKWARDVERSION, backward);
  TIFFSetField(tif, TIFFTAG_UNIQUECAMERAMODEL, "Tavrel Test Camera");
  TIFFSetField(tif, TIFFTAG_CFAREPEATPATTERNDIM, repeat);
  // TIFFSetField takes untyped arguments, so the count passed before an array must match its
  // length.
  TIFFSetField(tif, TIFFTAG_CFAPATTERN, 4, cfa);
  TIFFSetField(tif, TIFFTAG_COLORMATRIX1, 9, colorMatrix);
  TIFFSetField(tif, TIFFTAG_CALIBRATIONILLUMINANT1, uint16_t(21));
  TIFFSetField(tif, TIFFTAG_ASSHOTNEUTRAL, 3, neutral);
  TIFFSetField(tif, TIFFTAG_WHITELEVEL, 1, white);
  TIFFSetField(tif, TIFFTAG_BLACKLEVEL, 1, black);

  std::vector<uint16_t> row(static_cast<size_t>(w));
  bool ok = true;
  for (int y = 0; y < h && ok; ++y) {
    const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      const QRgb p = line[x];
      // Even rows alternate red and green, odd rows green and blue, which must agree with the cfa
      // table above.
      const int channel = (y & 1) == 0 ? ((x & 1) == 0 ? qRed(p) : qGreen(p)) : ((x & 1) == 0 ? qGreen(p) : qBlue(p));
      // Stretches 0..255 to 0..4095, for example 51 to 819. Multiplying first keeps the precision
      // that an early integer division would lose.
      row[size_t(x)] = uint16_t(channel * 4095 / 255);
    }
    ok = TIFFWriteScanline(tif, row.data(), uint32_t(y), 0) == 1;
  }
  // Finishes the mosaic's directory; the tags set after this belong to the preview.
  ok = ok && TIFFWriteDirectory(tif) == 1;
  if (ok && previewSide > 0)
    ok = writePreview(tif, image, previewSide);
  // Reached on success and failure alike once the file is open. After a failure the partial file
  // stays on disk.
  TIFFClose(tif);
  return ok;
}
