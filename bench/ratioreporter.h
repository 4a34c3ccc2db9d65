// The console's lines of a benchmark, then each size's time against the size before it (the same
// benchmark with its arguments in the order they ran), so that a program says how its cost grows.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (!r.error_occurred) times_[r.run_name.function_name].push_back({r.run_name.args, r.GetAdjustedCPUTime()});
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const auto& [name, times] : times_)
      for (size_t i = 1; i < times.size(); ++i)
        std::printf("%s: %s takes %.2f times %s\n", name.c_str(), times[i].first.c_str(),
                    times[i].second / times[i - 1].second, times[i - 1].first.c_str());
  }

 private:
  std::map<std::string, std::vector<std::pair<std::string, double>>> times_;
};

// main() of a benchmark program that ends with the ratios.
#define RATIO_BENCHMARK_MAIN()                          \
  int main(int argc, char** argv) {                     \
    benchmark::Initialize(&argc, argv);                 \
    RatioReporter reporter;                             \
    benchmark::RunSpecifiedBenchmarks(&reporter);       \
    benchmark::Shutdown();                              \
    return 0;                                           \
  }
