#pragma once

#include "platform/PlatformError.h"

// A run of the metadata tool that could not be started or waited for.
class ExifToolError : public platform::PlatformError {
public:
  using platform::PlatformError::PlatformError;
};
