#pragma once

#include <QString>

namespace platform {

// Where the application folder lies. The folder holds bin/ (the executable),
// Info.plist and Resources/; it is found from the running executable so that
// the folder works wherever it is copied.
class AppPaths {
public:
  static QString executableFolder();
  static QString applicationFolder();
  static QString resourcesFolder();

  // Tests point the program at a folder of their own; empty restores.
  static void setResourcesFolderOverride(const QString &folder);
  static void setApplicationFolderOverride(const QString &folder);
};

} // namespace platform
