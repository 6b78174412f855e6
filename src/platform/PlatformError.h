#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// The one failure type of our platform layer. Library exceptions are caught
// where the library is called and turned into this.
class PlatformError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

} // namespace platform
