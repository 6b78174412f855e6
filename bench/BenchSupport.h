#pragma once

#include <QElapsedTimer>
#include <algorithm>
#include <sys/resource.h>
#include <vector>

// What the benchmarks share: the middle of a set of timings, elapsed time and
// the process's peak memory.
namespace bench {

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
