// Growth tables of benchmarks: seconds kept by name and size, and a table printed at the end
// giving each time against the size before it (near 10 and 2 for sizes 10 000, 100 000 and
// 200 000 when the cost is linear); a time that grows more than a quarter faster than its size
// (above 2.5 at a doubling) is marked super-linear. A benchmark files its sizes itself with
// timed() (wall time), or runs under GROWTH_BENCHMARK_MAIN(), which files every run's processor
// time per iteration under its function's name and first argument.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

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
        std::printf("%-28s %10ld %12.4f %9.2f (size x%ld)%s\n", what.c_str(), size, seconds, seconds / before,
                    size / sizeBefore, seconds / before > 1.25 * size / sizeBefore ? "  super-linear" : "");
      else
        std::printf("%-28s %10ld %12.4f %9s\n", what.c_str(), size, seconds, "");
      before = seconds;
      sizeBefore = size;
    }
  }
}

// The console's lines, and each run filed into grown(): the size is the first argument, the name
// the function's with any further arguments; of repeated runs the fastest is kept.
class GrowthReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.error_occurred || r.run_type != Run::RT_Iteration || r.iterations == 0) continue;
      const std::string& args = r.run_name.args;
      const size_t slash = args.find('/');
      const std::string first = args.substr(0, slash);
      const std::string rest = slash == std::string::npos ? std::string() : args.substr(slash);
      const long size = std::atol(first.c_str() + (first.rfind(':') == std::string::npos ? 0 : first.rfind(':') + 1));
      const double seconds = r.cpu_accumulated_time / static_cast<double>(r.iterations);
      auto [at, made] = grown()[r.run_name.function_name + rest].emplace(size, seconds);
      if (!made && seconds < at->second) at->second = seconds;
    }
  }
};

// Runs the program's benchmarks (shown through `reporter`, the console's when null) and prints
// the growth table; main()'s exit status.
inline int runGrowthBenchmarks(int argc, char** argv, benchmark::BenchmarkReporter* reporter = nullptr) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks(reporter);
  benchmark::Shutdown();
  printGrowth();
  return 0;
}

// main() of a benchmark program whose every run is filed in its growth table.
#define GROWTH_BENCHMARK_MAIN()                        \
  int main(int argc, char** argv) {                    \
    GrowthReporter reporter;                           \
    return runGrowthBenchmarks(argc, argv, &reporter); \
  }
