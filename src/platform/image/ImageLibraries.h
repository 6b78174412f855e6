#pragma once

namespace platform {

// Sets up the image libraries once per process (exiv2 with BMFF files, XMP,
// quiet logging; Qt's reader allocation bound). Call at start-up; safe to
// call again.
class ImageLibraries {
public:
  static void initialize();
};

} // namespace platform
