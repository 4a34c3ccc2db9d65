// Quick dimensioning of a generated stepped profile of 1 000, 5 000 and 20 000 segments (half of
// them steps along the stacking direction): the elements built from the selected lines, the
// positions found and one chained dimension per step, the neighbours' arrows joined. The work
// grows with the profile: 20 000 segments take less than 4 times as long as 5 000. Each size runs
// five times in a row and its best run counts, so that every size's figure follows a run of its
// own size (the first run of a size pays for the memory the drawing grows into; a small size run
// after a large one would find that memory grown already). The best run of each size and the
// ratio of the two largest are printed at the end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>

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

// The best time of each size, in seconds.
std::map<int, double>& bestTimes() {
  static std::map<int, double> best;
  return best;
}

void BM_DimquickProfile(benchmark::State& state) {
  const int segments = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    openMeasuraDrawing("Quick.dwg", true);
    CTQEntityArray selected;
    profile(segments, selected);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    {
      CTQQuickDim quick;
      quick.m_geometryLayers.AddTail("0");
      quick.m_arrangement = CTQQuickDim::kChained;
      quick.setDirection(CTQPoint3d(0, -1, 0));
      quick.buildElements(selected);
      quick.dimension();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    auto [best, fresh] = bestTimes().emplace(segments, seconds);
    if (!fresh) best->second = std::min(best->second, seconds);
    state.counters["dimensions"] = countMeasuraDimensions();
    selected.deleteAll();
    closeMeasuraDrawing();
    state.ResumeTiming();
  }
  state.counters["segments"] = segments;
}

}  // namespace

BENCHMARK(BM_DimquickProfile)->Arg(1000)->Arg(5000)->Arg(20000)->Repetitions(5)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const std::map<int, double>& best = bestTimes();
  for (const auto& [segments, seconds] : best)
    std::printf("best of %d segments: %.1f ms (%.2f us a segment)\n", segments, seconds * 1e3, seconds * 1e6 / segments);
  if (best.count(5000) && best.count(20000))
    std::printf("20 000 segments take %.2f times as long as 5 000\n", best.at(20000) / best.at(5000));
  return 0;
}
