// DIMHOLES after its input on 1 000 and on 2 000 circles: one host diameter dimension per
// circle at the common angle. 1 000 circles should take under 2 s and 2 000 at most 2.2 times
// as long (the work grows with the circles, not with the drawing already made).
#include <benchmark/benchmark.h>

#include "common/curves.h"
#include "common/wrapperarrays.h"
#include "halfholes.h"
#include "measurafixture.h"

namespace {

void BM_DimholesCircles(benchmark::State& state) {
  const int circles = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    openMeasuraDrawing("Holes.dwg");
    CTQEntityArray selected;
    for (int i = 0; i < circles; ++i) {
      auto* circle = new CTQCircle(CTQPoint3d(20.0 * (i % 50), 20.0 * (i / 50), 0), 4.0, CTQPoint3d(0, 0, 1));
      circle->update();
      selected.Add(circle);
    }
    state.ResumeTiming();
    tqDimensionHoles(selected, 0.7853981633974483);
    state.PauseTiming();
    state.counters["dimensions"] = countMeasuraDimensions();
    selected.deleteAll();
    closeMeasuraDrawing();
    state.ResumeTiming();
  }
  state.counters["circles"] = circles;
}

}  // namespace

BENCHMARK(BM_DimholesCircles)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
