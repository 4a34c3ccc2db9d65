// ERASE after a long history: a script of N rounds, each drawing a line and erasing it again
// (by "L", the last object, and by a pick on the line), through the host's command line. The
// time per round stays flat when an ERASE costs the same whatever was erased before it; the
// 40 000 rounds should take under a second.
#include <benchmark/benchmark.h>

#include <string>

#include "cad/commandline.h"
#include "cadscript.h"

namespace {

std::string Rounds(long n, bool byPick) {
  std::string script;
  for (long i = 0; i < n; ++i) {
    const std::string x = std::to_string(i);
    script += "LINE " + x + ",0 " + x + ",10 \n" + (byPick ? "ERASE " + x + ",5 \n" : std::string("ERASE L \n"));
  }
  return script;
}

void BM_LineAndErase(benchmark::State& state) {
  const long rounds = state.range(0);
  const std::string script = Rounds(rounds, state.range(1) != 0);
  for (auto _ : state) {
    state.PauseTiming();
    freshBenchDrawing();
    state.ResumeTiming();
    runBenchScript(script);
    state.PauseTiming();
    cad::commandLine().clearTranscript();
    state.ResumeTiming();
  }
  state.counters["per_round"] = benchmark::Counter(static_cast<double>(rounds),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}
BENCHMARK(BM_LineAndErase)
    ->ArgNames({"rounds", "pick"})
    ->Args({5000, 0})
    ->Args({40000, 0})
    ->Args({5000, 1})
    ->Args({40000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
