#pragma once

// The start-up sequence from the process entry to the event loop.
class Startup {
public:
  static int run(int argc, char **argv);
  // The early steps before the application object is made: the image file
  // types and the image libraries. Tests and benchmarks start the same way.
  static void earlyStartup();
};
