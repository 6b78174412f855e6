#pragma once

#include <QString>

namespace platform {

// Where the update server is: "https://" + the build's update host, unless
// a test has pointed it at a server of its own.
class UpdateServer {
public:
  static QString baseUrl();
  // Empty restores the build setting.
  static void setBaseUrl(const QString &base);
};

} // namespace platform
