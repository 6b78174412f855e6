/*
 * Gives the update server's address, the override when one is set and otherwise the build's host,
 * decided afresh on each call.
 */
#include "platform/http/UpdateServer.h"

#include "BuildSettings.h"

namespace platform {

namespace {
QString &baseOverride() {
  static QString value;
  return value;
}
} // namespace

QString UpdateServer::baseUrl() {
  if (!baseOverride().isEmpty())
    return baseOverride();
  return QStringLiteral("https://") + QString::fromUtf8(buildsettings::updateHost);
}

void UpdateServer::setBaseUrl(const QString &base) { baseOverride() = base; }

} // namespace platform
