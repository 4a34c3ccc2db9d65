// DIMLINEAR commands from a script, each an undo step that records its overrides and builds its
// block: 10 000 of them into a new drawing, then one more. The last should cost what the first
// did; the counters give the first's and the last's cost in microseconds and their ratio, and the
// time of the 10 000 (DIMSCALE is set, so each records an override).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "cad/commandline.h"
#include "cad/documents.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string dimLinear(int k) {
  std::string y = std::to_string(20 * k), len = std::to_string(10 + k % 50);
  return "DIMLINEAR 0," + y + " " + len + "," + y + " 5," + std::to_string(20 * k + 8) + "\n";
}

// Runs script text through the command line; answers its time in microseconds.
double runScript(const std::string& text) {
  auto t0 = Clock::now();
  cad::commandLine().addScript(text);
  cad::runCommandLoop();
  double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
  cad::commandLine().clearTranscript();
  return us;
}

void BM_DimLinearCommands(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::string many = "(setvar \"DIMSCALE\" 2.0)\n";
  for (int k = 1; k < n; ++k) many += dimLinear(k);
  double first = 0, last = 0, all = 0;
  for (auto _ : state) {
    state.PauseTiming();
    cad::resetEditorState();
    cad::newDocument("Bench.dwg");
    cad::commandLine().setEcho(nullptr, false);
    state.ResumeTiming();
    first += runScript(dimLinear(0));
    all += runScript(many) / 1e6;
    last += runScript(dimLinear(n));
    state.PauseTiming();
    cad::closeAllDocuments();
    state.ResumeTiming();
  }
  double runs = static_cast<double>(state.iterations());
  state.counters["first_us"] = first / runs;
  state.counters["last_us"] = last / runs;
  state.counters["last_over_first"] = first > 0 ? last / first : 0;
  state.counters["all_s"] = all / runs;
}
BENCHMARK(BM_DimLinearCommands)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
