// DIMAUDIT on a drawing of 10 000 dimensions, 2 000 of them with tolerances (half symmetric,
// half with two deviations): the first run makes 3 000 tolerance texts, every later run finds
// and moves them. Either should stay under 2 s.
#include <benchmark/benchmark.h>

#include "audit.h"
#include "common/dimkinds.h"
#include "measurafixture.h"

namespace {

constexpr int kDimensions = 10000;
constexpr int kToleranced = 2000;

void makeDrawing() {
  for (int i = 0; i < kDimensions; ++i) {
    const double y = 10.0 * i;
    CTQRotatedDimension dimension;
    dimension.createList(CTQPoint3d(0, y, 0), CTQPoint3d(40, y, 0), CTQPoint3d(20, y + 5, 0), 0.0, "");
    if (i % (kDimensions / kToleranced) == 0) {
      dimension.setDimtol(1);
      dimension.setDimtdec(2);
      dimension.setDimtp(0.1);
      dimension.setDimtm(i % 2 ? 0.2 : 0.1);
    }
    dimension.update();
  }
}

void BM_DimauditRun(benchmark::State& state) {
  openMeasuraDrawing("Audit.dwg");
  makeDrawing();
  for (int i = 0; i < state.range(0); ++i) cmdDimaudit();   // texts made before the timing
  for (auto _ : state) cmdDimaudit();
  state.counters["dimensions"] = kDimensions;
  state.counters["toleranced"] = kToleranced;
  closeMeasuraDrawing();
}

}  // namespace

// Argument 0: the run that makes the texts; 1: runs that find and move them.
BENCHMARK(BM_DimauditRun)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DimauditRun)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
