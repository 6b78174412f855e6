/*
 * Waits in a local event loop that a single-shot timer ends. A handler, when set, takes over
 * completely and receives zero and negative times too.
 */
#include "platform/Delay.h"

#include <QEventLoop>
#include <QTimer>

namespace platform {

namespace {
std::function<void(double)> &handler() {
  static std::function<void(double)> value;
  return value;
}
} // namespace

void Delay::wait(double seconds) {
  if (handler()) {
    handler()(seconds);
    return;
  }
  if (seconds <= 0)
    return;
  QEventLoop loop;
  QTimer::singleShot(static_cast<int>(seconds * 1000.0), &loop, &QEventLoop::quit);
  loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void Delay::setHandler(std::function<void(double)> h) { handler() = std::move(h); }

} // namespace platform
