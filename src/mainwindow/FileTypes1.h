#pragma once

#include "platform/FileType.h"

#include <QList>
#include <QString>

// The twenty image file types the program opens, made once at start-up in
// table order and registered under their Names.
class FileTypes1 {
public:
  static void _Initialize();

  static const platform::FileType *Jpeg();
  static const platform::FileType *ImageXCr2();
  static const platform::FileType *ImageNEF();
  static const platform::FileType *HEIC();
  static const platform::FileType *ImageORF();
  static const platform::FileType *ImageSony();
  static const platform::FileType *ImageXCr3();
  static const platform::FileType *ImagePEF();
  static const platform::FileType *Image3fr();
  static const platform::FileType *ImageMEF();
  static const platform::FileType *ImageRAF();
  static const platform::FileType *ImageRW2();
  static const platform::FileType *ImageSRW();
  static const platform::FileType *ImageDNG();
  static const platform::FileType *ImageMRW();
  static const platform::FileType *ImageNRW();
  static const platform::FileType *ImagePng();
  static const platform::FileType *ImageXTiff();
  static const platform::FileType *AVIF();
  static const platform::FileType *ImageJXL();

  // The twenty Names in table order joined by ";" (a constant).
  static QString All();

  // All members in table order (empty before _Initialize).
  static QList<const platform::FileType *> members();
};
