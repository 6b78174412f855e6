#pragma once

// The start-up sequence from the process entry to the event loop.
class Startup {
public:
  static int run(int argc, char **argv);
};
