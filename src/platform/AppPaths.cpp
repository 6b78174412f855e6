/*
 * Derives the folders from the executable's place unless an override is set: an executable in
 * /opt/app/bin gives /opt/app and /opt/app/Resources.
 */
#include "platform/AppPaths.h"

#include <QCoreApplication>
#include <QDir>

namespace platform {

namespace {
QString &resourcesOverride() {
  static QString value;
  return value;
}
QString &applicationOverride() {
  static QString value;
  return value;
}
} // namespace

QString AppPaths::executableFolder() { return QCoreApplication::applicationDirPath(); }

QString AppPaths::applicationFolder() {
  if (!applicationOverride().isEmpty())
    return applicationOverride();
  QDir dir(executableFolder());
  dir.cdUp();
  return dir.absolutePath();
}

QString AppPaths::resourcesFolder() {
  // This override is asked first. With only the application override set, the resources folder
  // lies below that one.
  if (!resourcesOverride().isEmpty())
    return resourcesOverride();
  return applicationFolder() + QStringLiteral("/Resources");
}

void AppPaths::setResourcesFolderOverride(const QString &folder) { resourcesOverride() = folder; }

void AppPaths::setApplicationFolderOverride(const QString &folder) { applicationOverride() = folder; }

} // namespace platform
