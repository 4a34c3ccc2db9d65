// The tracking aid's input loop on 10 000 cursor samples from a base point: every sample moves
// the cursor far, so the rubber band is erased and drawn again each time, then Enter ends the
// loop. The whole loop should stay under 200 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "cad/commandline.h"
#include "cad/documents.h"
#include "cad/input.h"
#include "common/wrappers.h"
#include "core/registry.h"
#include "core/utilssrv_impl.h"
#include "tracker.h"
#include "coreservices.h"

namespace {

constexpr int kSamples = 10000;

std::string samples() {
  std::string script;
  for (int i = 0; i < kSamples; ++i)
    script += "~" + std::to_string(10 + (i % 2) * 50) + "," + std::to_string(i % 100) + "\n";
  return script + "!\n";
}

void BM_TrackerLoop(benchmark::State& state) {
  cad::resetEditorState();
  cad::newDocument("Track.dwg");
  bindCoreServices();
  new CTQUtilsSrv;
  tqRegisterWrapperClasses();
  const std::string script = samples();
  int left = 0;
  for (auto _ : state) {
    state.PauseTiming();
    cad::clearGraphics();
    cad::commandLine().addScript(script);
    state.ResumeTiming();
    {
      CPointaidTracker tracker(1);
      const AcGePoint3d base(0, 0, 0);
      AcGePoint3d result;
      benchmark::DoNotOptimize(tracker.run(kLoopBase, &base, &result, "Point"));
    }
    left = cad::screenVectorCount();
    state.PauseTiming();
    cad::commandLine().clearTranscript();
    state.ResumeTiming();
  }
  state.counters["samples"] = kSamples;
  state.counters["vectors_left"] = left;
  tqSweepServiceRegistry();
  cad::closeAllDocuments();
}

}  // namespace

BENCHMARK(BM_TrackerLoop)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
