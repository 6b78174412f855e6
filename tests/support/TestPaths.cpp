/*
 * Takes the test folders from environment variables, an unset one giving an empty string, and
 * creates the artifacts folder on demand.
 */
#include "support/TestPaths.h"

#include <QDir>

QString TestPaths::sourceDir() { return qEnvironmentVariable("TAVREL_SOURCE_DIR"); }

QString TestPaths::buildDir() { return qEnvironmentVariable("TAVREL_BUILD_DIR"); }

QString TestPaths::appDir() { return qEnvironmentVariable("TAVREL_APP_DIR"); }

QString TestPaths::artifactsDir() {
  const QString dir = buildDir() + QStringLiteral("/test-artifacts");
  QDir().mkpath(dir);
  return dir;
}
