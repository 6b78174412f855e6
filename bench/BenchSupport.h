#pragma once

#include "app/App.h"
#include "app/Startup.h"

#include <QElapsedTimer>
#include <algorithm>
#include <sys/resource.h>
#include <vector>

// What the benchmarks share: the program's start-up offscreen, their
// arguments, the middle of a set of timings, elapsed time and the process's
// peak memory.
namespace bench {

// The application object as the program makes it, on the offscreen platform
// unless another is asked for.
class Application {
public:
  Application(int &argc, char **argv) : prepared_(prepare()), app_(argc, argv) {}

  // The whole-number argument at `index`, or `fallback` when there is none.
  int intArgument(int index, int fallback) const {
    const QStringList args = QCoreApplication::arguments();
    return args.size() > index ? args.at(index).toInt() : fallback;
  }

private:
  static bool prepare() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
      qputenv("QT_QPA_PLATFORM", "offscreen");
    Startup::earlyStartup();
    return true;
  }

  bool prepared_;
  App app_;
};

inline double median(std::vector<double> values) {
  if (values.empty())
    return 0;
  std::sort(values.begin(), values.end());
  const size_t mid = values.size() / 2;
  return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

inline double msSince(const QElapsedTimer &timer) { return static_cast<double>(timer.nsecsElapsed()) / 1e6; }

// Peak resident memory in KiB.
inline long peakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

} // namespace bench
