/*
 * Passes a URL to the installed handler, or to the desktop through QDesktopServices when none is
 * set; an empty function removes the handler.
 */
#include "platform/UrlOpener.h"

#include <QDesktopServices>

namespace platform {

namespace {
std::function<void(const QUrl &)> &handler() {
  static std::function<void(const QUrl &)> value;
  return value;
}
} // namespace

void UrlOpener::open(const QUrl &url) {
  if (handler()) {
    handler()(url);
    return;
  }
  QDesktopServices::openUrl(url);
}

void UrlOpener::setHandler(std::function<void(const QUrl &)> h) { handler() = std::move(h); }

} // namespace platform
