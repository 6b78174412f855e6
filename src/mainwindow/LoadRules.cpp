/*
 * Answers by name alone which files the loaders take and which folders they skip, and builds the
 * open panel's filters. The name tests use the fixed extension lists below, while the filters take
 * their patterns from the FileTypes1 objects, so a new format has to be added in both places.
 * openPanelFilters needs FileTypes1::_Initialize to have run, otherwise it yields just the
 * combined filter with no patterns.
 */
#include "mainwindow/LoadRules.h"

#include "mainwindow/FileTypes1.h"

#include <array>

namespace loadrules {

namespace {
constexpr std::array<const char *, 25> kAccepted = {
    ".JPG", ".JPEG", ".JFIF", ".JPE", ".CR2", ".CR3", ".NEF",  ".NRW",  ".MRW", ".PEF", ".3FR", ".MEF", ".RAF",
    ".RW2", ".SRW",  ".DNG",  ".PNG", ".TIF", ".JXL", ".TIFF", ".AVIF", ".ORF", ".SR2", ".ARW", ".HEIC"};

constexpr std::array<const char *, 22> kPackages = {
    ".app",       ".appex",         ".bundle",        ".framework",
    ".plugin",    ".kext",          ".xpc",           ".prefPane",
    ".saver",     ".qlgenerator",   ".mdimporter",    ".pkg",
    ".mpkg",      ".photoslibrary", ".photolibrary",  ".migratedphotolibrary",
    ".aplibrary", ".lrdata",        ".imovielibrary", ".fcpbundle",
    ".rtfd",      ".sparsebundle"};

bool endsWithCaseBlind(const QString &name, const char *ending) {
  return name.endsWith(QLatin1String(ending), Qt::CaseInsensitive);
}

QStringList patternsOf(const platform::FileType &type) {
  QStringList out;
  // ".jpg;.jpe" gives *.jpg, *.JPG, *.jpe and *.JPE. The dot is stripped only if present, since
  // the JPEG XL type lists its extension as plain "jxl".
  for (QString ext : type.Extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    ext = ext.trimmed();
    if (ext.startsWith(QLatin1Char('.')))
      ext.remove(0, 1);
    if (ext.isEmpty())
      continue;
    out << QStringLiteral("*.") + ext.toLower() << QStringLiteral("*.") + ext.toUpper();
  }
  return out;
}
} // namespace

bool hasAcceptedExtension(const QString &name) {
  for (const char *ext : kAccepted) {
    if (endsWithCaseBlind(name, ext))
      return true;
  }
  return false;
}

bool passesLoaderNameTest(const QString &name, bool jxlDecodes) {
  // This has to come first, because .JXL is also in kAccepted and would pass the test below.
  if (!jxlDecodes && endsWithCaseBlind(name, ".JXL"))
    return false;
  return hasAcceptedExtension(name);
}

bool isPackageFolderName(const QString &name) {
  for (const char *ext : kPackages) {
    // The extension must follow a real name: a folder called ".app" is not a package.
    if (name.size() > static_cast<qsizetype>(qstrlen(ext)) && endsWithCaseBlind(name, ext))
      return true;
  }
  return false;
}

QString allPhotosFilterName() { return QStringLiteral("All Photos"); }

QList<platform::OpenPanelFilter> openPanelFilters(bool jxlDecodes) {
  // The JPEG XL slot is null when the format can't be decoded; the loop drops it, and any type not
  // yet made.
  const QList<const platform::FileType *> order = {
      FileTypes1::Jpeg(),      FileTypes1::ImagePng(),   FileTypes1::HEIC(),
      FileTypes1::AVIF(),      FileTypes1::ImageXTiff(), jxlDecodes ? FileTypes1::ImageJXL() : nullptr,
      FileTypes1::ImageXCr2(), FileTypes1::ImageXCr3(),  FileTypes1::ImageNEF(),
      FileTypes1::ImageORF(),  FileTypes1::ImageSony(),  FileTypes1::ImagePEF(),
      FileTypes1::Image3fr(),  FileTypes1::ImageMEF(),   FileTypes1::ImageRAF(),
      FileTypes1::ImageRW2(),  FileTypes1::ImageDNG(),   FileTypes1::ImageSRW(),
      FileTypes1::ImageMRW(),  FileTypes1::ImageNRW()};
  QList<platform::OpenPanelFilter> filters;
  platform::OpenPanelFilter all{allPhotosFilterName(), {}};
  for (const platform::FileType *type : order) {
    if (!type)
      continue;
    platform::OpenPanelFilter f{type->Name, patternsOf(*type)};
    all.patterns << f.patterns;
    filters << f;
  }
  // Put in front only now, because its patterns are collected during the loop.
  filters.prepend(all);
  return filters;
}

} // namespace loadrules
