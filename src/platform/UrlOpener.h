#pragma once

#include <QUrl>
#include <functional>

namespace platform {

// Hands an address to the desktop's URL handler. Tests install a handler that
// records the address instead.
class UrlOpener {
public:
  static void open(const QUrl &url);
  static void setHandler(std::function<void(const QUrl &)> handler);
};

} // namespace platform
