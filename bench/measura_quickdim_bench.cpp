// Quick dimensioning of a generated stepped profile of 1 000, 5 000 and 20 000 segments (half of
// them steps along the stacking direction): the elements built from the selected lines, the
// positions found and one chained dimension per step, the neighbours' arrows joined. The work
// grows with the profile: 20 000 segments take less than 4 times as long as 5 000. Each size
// runs twice: the first run of the process also pays for the memory the drawing grows into.
#include <benchmark/benchmark.h>

#include "common/curves.h"
#include "common/wrapperarrays.h"
#include "measurafixture.h"
#include "quickdim.h"

namespace {

// A staircase of `segments` lines on layer 0: a step up or down of 2 or 3, then 5 along X.
void profile(int segments, CTQEntityArray& lines) {
  double x = 0.0, y = 0.0;
  for (int i = 0; i < segments; ++i) {
    const bool step = i % 2 == 0;
    const double nx = step ? x : x + 5.0;
    const double ny = step ? (i % 4 == 0 ? y + 3.0 : y - 2.0) : y;
    auto* line = new CTQLine(CTQPoint3d(x, y, 0), CTQPoint3d(nx, ny, 0));
    line->setLayer("0");
    line->update();
    lines.Add(line);
    x = nx;
    y = ny;
  }
}

void BM_DimquickProfile(benchmark::State& state) {
  const int segments = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    openMeasuraDrawing("Quick.dwg", true);
    CTQEntityArray selected;
    profile(segments, selected);
    state.ResumeTiming();
    {
      CTQQuickDim quick;
      quick.m_geometryLayers.AddTail("0");
      quick.m_arrangement = CTQQuickDim::kChained;
      quick.setDirection(CTQPoint3d(0, -1, 0));
      quick.buildElements(selected);
      quick.dimension();
    }
    state.PauseTiming();
    state.counters["dimensions"] = countMeasuraDimensions();
    selected.deleteAll();
    closeMeasuraDrawing();
    state.ResumeTiming();
  }
  state.counters["segments"] = segments;
}

}  // namespace

BENCHMARK(BM_DimquickProfile)->Arg(1000)->Arg(1000)->Arg(5000)->Arg(5000)->Arg(20000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
