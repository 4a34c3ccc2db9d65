// Growth tables of benchmarks: wall seconds kept by name and size, and a table printed at the end
// giving each time against the size before it (near 10 and 2 for sizes 10 000, 100 000 and
// 200 000 when the cost is linear).
#pragma once

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

// Seconds by benchmark and size.
inline std::map<std::string, std::map<long, double>>& grown() {
  static std::map<std::string, std::map<long, double>> seconds;
  return seconds;
}

template <typename Fn>
double timed(Fn&& fn) {
  const auto start = std::chrono::steady_clock::now();
  fn();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline void printGrowth() {
  if (grown().empty()) return;
  std::printf("\n%-28s %10s %12s %16s\n", "growth", "size", "seconds", "x the size before");
  for (const auto& [what, bySize] : grown()) {
    double before = 0;
    long sizeBefore = 0;
    for (const auto& [size, seconds] : bySize) {
      if (before > 0)
        std::printf("%-28s %10ld %12.4f %9.2f (size x%ld)\n", what.c_str(), size, seconds, seconds / before,
                    size / sizeBefore);
      else
        std::printf("%-28s %10ld %12.4f %9s\n", what.c_str(), size, seconds, "");
      before = seconds;
      sizeBefore = size;
    }
  }
}
