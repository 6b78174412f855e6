#pragma once

#include "platform/FileType.h"

#include <QStringList>
#include <optional>

namespace platform {

// The process-wide table of registered file types, keyed by Name. A type is
// registered once; a second registration under the same Name is ignored.
class FileTypeRegistry {
public:
  // True when the type was added, False when its Name was already known.
  static bool registerType(const FileType &type);
  static std::optional<FileType> lookup(const QString &name);
  static int count();

  // The name patterns ("*.jpg") of the types named in a ";"-separated list,
  // such as a drop filter. Extensions written without a dot count the same.
  static QStringList patternsFor(const QString &names);
  // True when the file name ends in an extension of one of the named types
  // (letter case ignored).
  static bool matches(const QString &names, const QString &fileName);
};

} // namespace platform
