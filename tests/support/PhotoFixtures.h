#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPair>
#include <QSize>
#include <QString>
#include <QStringList>

// Photos made for a test, in a folder the test owns (a QTemporaryDir). Each
// shows the pattern below so that a test can tell a turn from a mirror.
class PhotoFixtures {
public:
  enum class Type { Jpeg, Png, Tiff, Heic, Avif, JpegXl, Dng };

  struct Options {
    QSize size = QSize(640, 480);
    int orientation = 0;                // 0: no orientation tag
    QSize exifThumbnail;                // JPEG: an EXIF thumbnail of this size; empty: none
    int heifThumbnail = 0;              // HEIC/AVIF: heif-enc -t bound; 0: none
    int dngPreview = 256;               // DNG: the JPEG preview's longest side; 0: none
    QStringList exiftoolArguments;      // more tags, e.g. "-GPSLatitude=33.5"
    QImage content;                     // when set, used in place of the pattern (size ignored)
    bool black = false;                 // JPEG, PNG, TIFF: a black picture of that size made by vips, cheap at any size
    bool codestreamOrientation = false; // JPEG XL: made by libjxl, orientation in the codestream, no EXIF
    QByteArray jxlXmp;                  // with codestreamOrientation: an XMP packet in a Brotli-compressed "xml " box
    // DNG: without its DNG tags and with this camera, a stand-in for that
    // maker's TIFF-structured raw files that LibRaw takes as its own.
    QString cameraMake;
    QString cameraModel;
    // EXIF tags written through exiv2 in the tag's own EXIF type, as cameras
    // store them: {"Exif.GPSInfo.GPSLatitude", "47/1 12/1 2564660003/100000000"}.
    // A key followed by a blank and an exiv2 type name stores the tag in
    // that type instead: {"Exif.GPSInfo.GPSLatitude SRational", "-33/1 -30/1 0/1"}.
    // Ascii and Undefined values are the bytes themselves, one Latin-1
    // character each.
    QList<QPair<QString, QString>> exifTags;
    // HEIC/AVIF: the ftyp box rewritten to this major brand, with "mif1" and
    // the brand heif-enc wrote ("heic", "avif") first among the compatible
    // ones, as several phones write it.
    QByteArray heifMajorBrand;
  };

  explicit PhotoFixtures(const QString &folder) : folder_(folder) {}

  // The file's path, or an empty text when a tool failed (see lastError()).
  QString make(Type type, const QString &fileName, const Options &options);
  QString make(Type type, const QString &fileName) { return make(type, fileName, Options()); }
  QString lastError() const { return error_; }
  QString folder() const { return folder_; }

  // Red top-left, green top-right, blue bottom-left, white bottom-right.
  static QImage pattern(QSize size);
  // The quadrant colours as letters R, G, B, W (or ? for none of them), in
  // the order top-left, top-right, bottom-left, bottom-right: "RGBW" is the
  // pattern as made, "BRWG" a quarter turn clockwise, "GWRB" counter-
  // clockwise, "WBGR" a half turn, "GRWB" mirrored.
  static QString layout(const QImage &image);

  // One PNG chunk of that type and body, with its length and CRC.
  static QByteArray pngChunk(const char *type, const QByteArray &body);

  // A valid PNG header that declares width by height pixels, with a tiny body.
  static QByteArray pngDeclaring(quint32 width, quint32 height);

  // Runs a program to its end; false when it fails or cannot start.
  static bool run(const QString &program, const QStringList &arguments, QString *output = nullptr);

private:
  QString writeSource(const QString &fileName, const Options &options, const char *format);
  bool exiftool(const QString &path, const Options &options, bool orientationToo);
  bool writeExifTags(const QString &path, const Options &options);
  static bool encodeJxl(const QString &path, const QImage &image, int orientation, const QByteArray &xmp,
                        const QByteArray &exif = {});

  QString folder_;
  QString error_;
};
