/*
 * Turns a constant table of rows into heap-allocated file type objects and hands out read-only
 * pointers to them. The Member enum is the shared index: it picks the row in kRows, the slot in
 * table() and the object a getter returns. _Initialize fills the empty slots and registers the new
 * objects, so it has to run before a getter gives anything but null. The table keeps ownership
 * until the program ends, so callers must not delete what they get.
 */
#include "mainwindow/FileTypes1.h"

#include "platform/FileTypeRegistry.h"

#include <array>
#include <memory>

namespace {
// The order here must match kRows row for row and the Names in All(). A new type goes in the same
// place in all three, before kCount, which sizes both arrays.
enum Member {
  kJpeg,
  kCr2,
  kNef,
  kHeic,
  kOrf,
  kSony,
  kCr3,
  kPef,
  k3fr,
  kMef,
  kRaf,
  kRw2,
  kSrw,
  kDng,
  kMrw,
  kNrw,
  kPng,
  kTiff,
  kAvif,
  kJxl,
  kCount
};

// A function-local static is built on first use, so the table exists whichever source file asks
// for it first. Its slots start as null pointers.
std::array<std::unique_ptr<platform::FileType>, kCount> &table() {
  static std::array<std::unique_ptr<platform::FileType>, kCount> members;
  return members;
}

const platform::FileType *member(Member m) { return table()[m].get(); }

struct Row {
  const char *name, *extensions, *macType, *macCreator, *conformsTo, *uti;
  // When false, _Initialize leaves the type's UTI as the FileType constructor made it instead of
  // setting it from the row. The TIFF and JPEG XL rows use this.
  bool setUti;
};

constexpr const char *kRaw = "public.camera-raw-image";

const Row kRows[kCount] = {
    {"image/jpeg", ".jpg;.jpe;.jpeg;.jfif", "JPEG", "prvw", "", "public.jpeg", true},
    {"image/cr2", ".cr2", "", "", kRaw, "com.canon.cr2-raw-image", true},
    {"image/nef", ".nef", "", "", kRaw, "com.nikon.raw-image", true},
    {"image/heic", ".heic", "", "", "", "public.heic", true},
    {"image/orf", ".orf", "", "", kRaw, "com.olympus.raw-image", true},
    {"image/sr2", ".sr2;.arw", "", "", kRaw, "com.sony.raw-image", true},
    {"image/cr3", ".cr3", "", "", kRaw, "com.canon.cr3-raw-image", true},
    {"image/pef", ".pef", "", "", kRaw, "com.pentax.pef-raw-image", true},
    {"image/3fr", ".3fr", "", "", kRaw, "com.hasselblad.3fr-raw-image", true},
    {"image/mef", ".mef", "", "", kRaw, "com.mamiya.mef-raw-image", true},
    {"image/raf", ".raf", "", "", kRaw, "com.fujifilm.raf-raw-image", true},
    {"image/rw2", ".rw2", "", "", kRaw, "com.panasonic.rw2-raw-image", true},
    {"image/srw", ".srw", "", "", kRaw, "com.samsung.srw-raw-image", true},
    {"image/dng", ".dng", "", "", kRaw, "com.adobe.dng-raw-image", true},
    {"image/mrw", ".mrw", "", "", kRaw, "com.minolta.mrw-raw-image", true},
    {"image/nrw", ".nrw", "", "", kRaw, "com.nikon.nrw-raw-image", true},
    {"image/png", ".png", "PNGf", "", "", "public.png", true},
    {"image/x-tiff", ".tif;.tiff", "TIFF", "", "", "", false},
    {"image/avif", ".avif", "AVIF", "", "", "public.avif", true},
    {"public.jxl", "jxl", "jxl", "", "", "", false},
};
} // namespace

void FileTypes1::_Initialize() {
  for (int i = 0; i < kCount; ++i) {
    // A filled slot is kept, so a second call neither registers a type twice nor invalidates
    // pointers already handed out.
    if (table()[i])
      continue;
    const Row &r = kRows[i];
    auto type = std::make_unique<platform::FileType>();
    type->Name = QString::fromLatin1(r.name);
    type->Extensions = QString::fromLatin1(r.extensions);
    type->MacType = QString::fromLatin1(r.macType);
    type->MacCreator = QString::fromLatin1(r.macCreator);
    type->MIMEType = QString();
    type->Imported = true;
    type->ConformsTo = QString::fromLatin1(r.conformsTo);
    if (r.setUti)
      type->UTI = QString::fromLatin1(r.uti);
    platform::FileTypeRegistry::registerType(*type);
    // Only ownership moves here; the object stays at the address it had when it was registered.
    table()[i] = std::move(type);
  }
}

const platform::FileType *FileTypes1::Jpeg() { return member(kJpeg); }
const platform::FileType *FileTypes1::ImageXCr2() { return member(kCr2); }
const platform::FileType *FileTypes1::ImageNEF() { return member(kNef); }
const platform::FileType *FileTypes1::HEIC() { return member(kHeic); }
const platform::FileType *FileTypes1::ImageORF() { return member(kOrf); }
const platform::FileType *FileTypes1::ImageSony() { return member(kSony); }
const platform::FileType *FileTypes1::ImageXCr3() { return member(kCr3); }
const platform::FileType *FileTypes1::ImagePEF() { return member(kPef); }
const platform::FileType *FileTypes1::Image3fr() { return member(k3fr); }
const platform::FileType *FileTypes1::ImageMEF() { return member(kMef); }
const platform::FileType *FileTypes1::ImageRAF() { return member(kRaf); }
const platform::FileType *FileTypes1::ImageRW2() { return member(kRw2); }
const platform::FileType *FileTypes1::ImageSRW() { return member(kSrw); }
const platform::FileType *FileTypes1::ImageDNG() { return member(kDng); }
const platform::FileType *FileTypes1::ImageMRW() { return member(kMrw); }
const platform::FileType *FileTypes1::ImageNRW() { return member(kNrw); }
const platform::FileType *FileTypes1::ImagePng() { return member(kPng); }
const platform::FileType *FileTypes1::ImageXTiff() { return member(kTiff); }
const platform::FileType *FileTypes1::AVIF() { return member(kAvif); }
const platform::FileType *FileTypes1::ImageJXL() { return member(kJxl); }

// Spelled out rather than built from kRows, so it works before _Initialize but must be edited
// together with the rows.
QString FileTypes1::All() {
  return QStringLiteral("image/jpeg;image/cr2;image/nef;image/heic;image/orf;image/sr2;image/cr3;image/pef;"
                        "image/3fr;image/mef;image/raf;image/rw2;image/srw;image/dng;image/mrw;image/nrw;"
                        "image/png;image/x-tiff;image/avif;public.jxl");
}

QList<const platform::FileType *> FileTypes1::members() {
  QList<const platform::FileType *> out;
  for (const auto &m : table()) {
    // Empty slots are left out, so the list has no null entries, unlike the single getters before
    // _Initialize.
    if (m)
      out << m.get();
  }
  return out;
}
