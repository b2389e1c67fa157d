// Runs a piece of work several times and prints the first, median and worst
// time against a goal.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace zrp::bench {

inline void Measure(const char* what, int runs, double goal, const std::function<void()>& work) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    const auto t0 = Clock::now();
    work();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  const double first = ms.front();
  std::sort(ms.begin(), ms.end());
  const double median = ms[ms.size() / 2];
  std::printf("%-40s first %7.2f  median %7.2f  worst %7.2f ms  (goal < %.0f ms: %s)\n", what, first, median,
              ms.back(), goal, median < goal ? "met" : "NOT met");
}

}  // namespace zrp::bench
