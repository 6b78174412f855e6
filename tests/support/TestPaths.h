#pragma once

#include <QString>

// Folders the tests read and write.
class TestPaths {
public:
  static QString sourceDir();
  static QString buildDir();
  static QString appDir();
  // A folder under the build folder for files a test wants to keep (screenshots).
  static QString artifactsDir();
};
