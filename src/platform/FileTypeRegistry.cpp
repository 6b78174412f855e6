/*
 * Keeps the registered file types in one table and answers questions about their extensions. Both
 * patternsFor and matches split the list of names, look each one up and pass the type through
 * extensionsOf, so a panel's patterns and a drop test follow the same reading of the extensions.
 */
#include "platform/FileTypeRegistry.h"

#include <QHash>

namespace platform {

namespace {
struct Table {
  QHash<QString, FileType> byName;
  // Names in order of registration, which the hash does not keep; registerType adds to both
  // together.
  QStringList order;
};
Table &table() {
  static Table value;
  return value;
}

// Brings extensions to one form: ".JPG; jpeg;;" gives "jpg" and "jpeg".
QStringList extensionsOf(const FileType &type) {
  QStringList out;
  for (QString ext : type.Extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    ext = ext.trimmed();
    if (ext.startsWith(QLatin1Char('.')))
      ext.remove(0, 1);
    if (!ext.isEmpty())
      out << ext.toLower();
  }
  return out;
}
} // namespace

bool FileTypeRegistry::registerType(const FileType &type) {
  Table &t = table();
  if (t.byName.contains(type.Name))
    return false;
  t.byName.insert(type.Name, type);
  t.order << type.Name;
  return true;
}

std::optional<FileType> FileTypeRegistry::lookup(const QString &name) {
  const Table &t = table();
  auto it = t.byName.constFind(name);
  if (it == t.byName.constEnd())
    return std::nullopt;
  return *it;
}

int FileTypeRegistry::count() { return static_cast<int>(table().order.size()); }

QStringList FileTypeRegistry::patternsFor(const QString &names) {
  QStringList patterns;
  for (const QString &name : names.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    // A name that is not registered adds no pattern and does not stop the others.
    if (auto type = lookup(name)) {
      for (const QString &ext : extensionsOf(*type))
        patterns << QStringLiteral("*.") + ext;
    }
  }
  return patterns;
}

bool FileTypeRegistry::matches(const QString &names, const QString &fileName) {
  const QString lower = fileName.toLower();
  for (const QString &name : names.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    if (auto type = lookup(name)) {
      for (const QString &ext : extensionsOf(*type)) {
        // The dot is part of the test, so "photo.jpg" matches "jpg" but "photojpg" does not.
        if (lower.endsWith(QLatin1Char('.') + ext))
          return true;
      }
    }
  }
  return false;
}

} // namespace platform
