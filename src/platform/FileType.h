#pragma once

#include <QString>

namespace platform {

// One file type record: what the open panel and the drop filter are built from.
struct FileType {
  QString Name;
  QString Extensions; // separated by ";"
  QString MacType;
  QString MacCreator;
  QString MIMEType;
  bool Imported = false;
  QString ConformsTo;
  QString UTI;
};

} // namespace platform
