#pragma once

namespace platform {

class Appearance {
public:
  // Dark mode on Linux: the palette's window colour is dark.
  static bool isDarkMode();
};

} // namespace platform
