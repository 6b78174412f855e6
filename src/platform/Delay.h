#pragma once

#include <functional>

namespace platform {

// The pause of the loaders and of speech: the window keeps repainting and
// timers and network replies are served, but no user input is taken, so no
// second command can start inside a load.
class Delay {
public:
  static void wait(double seconds);

  // Tests and benchmarks replace the pause (record it, or skip it); an empty
  // function restores the real one.
  static void setHandler(std::function<void(double)> handler);
};

} // namespace platform
