// DIMLINEAR commands from a script, each an undo step that records its overrides and builds its
// block: 10 000 of them into a new drawing, then one more. The last should cost what the first
// did. An editor reactor times each command from its start to its end (the script loop around
// them is not counted); the counters give the first's and the last's cost in microseconds and
// their ratio, the mean of the 2nd to 101st and of the last hundred, and the time of the whole
// script (DIMSCALE is set, so each dimension records an override).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "cad/commandline.h"
#include "cad/documents.h"
#include "cad/editorreactors.h"

namespace {

using Clock = std::chrono::steady_clock;

class Timer : public AcEditorReactor {
 public:
  void commandWillStart(const char*) override { start_ = Clock::now(); }
  void commandEnded(const char* name) override {
    if (std::string(name) == "DIMLINEAR")
      us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start_).count());
  }
  std::vector<double> us;

 private:
  Clock::time_point start_;
};

std::string dimLinear(int k) {
  std::string y = std::to_string(20 * k), len = std::to_string(10 + k % 50);
  return "DIMLINEAR 0," + y + " " + len + "," + y + " 5," + std::to_string(20 * k + 8) + "\n";
}

void BM_DimLinearCommands(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::string script = "(setvar \"DIMSCALE\" 2.0)\n";
  for (int k = 0; k <= n; ++k) script += dimLinear(k);
  double first = 0, last = 0, all = 0, early = 0, late = 0;
  for (auto _ : state) {
    state.PauseTiming();
    cad::resetEditorState();
    cad::newDocument("Bench.dwg");
    cad::commandLine().setEcho(nullptr, false);
    Timer timer;
    acedEditor->addReactor(&timer);
    state.ResumeTiming();
    auto t0 = Clock::now();
    cad::commandLine().addScript(script);
    cad::runCommandLoop();
    all += std::chrono::duration<double>(Clock::now() - t0).count();
    state.PauseTiming();
    acedEditor->removeReactor(&timer);
    if (timer.us.size() == static_cast<size_t>(n) + 1) {
      first += timer.us[0];
      last += timer.us[n];
      for (int k = 1; k <= 100; ++k) early += timer.us[k] / 100;
      for (int k = n - 100; k < n; ++k) late += timer.us[k] / 100;
    }
    cad::commandLine().clearTranscript();
    cad::closeAllDocuments();
    state.ResumeTiming();
  }
  double runs = static_cast<double>(state.iterations());
  state.counters["first_us"] = first / runs;
  state.counters["last_us"] = last / runs;
  state.counters["last_over_first"] = first > 0 ? last / first : 0;
  state.counters["mean_2_101_us"] = early / runs;
  state.counters["mean_last100_us"] = late / runs;
  state.counters["all_s"] = all / runs;
}
BENCHMARK(BM_DimLinearCommands)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
