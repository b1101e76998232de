#pragma once
// What the benchmarks measure with: the thread's own processor time and the median of rounds.
#include <algorithm>
#include <ctime>
#include <vector>

namespace tornaline {

// The thread's own processor time: on a shared machine the clock also counts other programs' turns.
inline double ThreadMilliseconds() {
  timespec Now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &Now);
  return Now.tv_sec * 1e3 + Now.tv_nsec / 1e6;
}

inline double Median(std::vector<double> Values) {
  std::sort(Values.begin(), Values.end());
  const std::size_t Half = Values.size() / 2;
  return Values.size() % 2 ? Values[Half] : (Values[Half - 1] + Values[Half]) / 2.0;
}

} // namespace tornaline
