// The dimensioning module's work around one TQDIMLIN in a drawing of 20 000 dimensions: the
// request handed over, the host command's start (variables applied), its end (given back) and
// the adjustment of the one dimension it appended. It looks only at that dimension, so it should
// stay under 5 ms whatever the drawing holds. The dimension itself (the host's work) is made
// outside the timing.
#include <benchmark/benchmark.h>

#include "common/dimkinds.h"
#include "creation.h"
#include "eventhandler.h"
#include "measurafixture.h"

namespace {

constexpr int kDimensions = 20000;

class CountingAdjuster : public CTQDimAdjuster {
 public:
  void adjustModified(CTQDimension&) override { ++count; }
  void adjustCopied(CTQDimension&) override { ++count; }
  long count = 0;
};

CTQEname makeDimension(double y) {
  CTQRotatedDimension dimension;
  dimension.create(CTQPoint3d(0, y, 0), CTQPoint3d(10, y, 0), CTQPoint3d(5, y + 3, 0), 0.0, "");
  return dimension.getEntityName();
}

void BM_DimlinCommandEnd(benchmark::State& state) {
  openMeasuraDrawing("Dimensions.dwg");
  for (int i = 0; i < kDimensions; ++i) makeDimension(10.0 * i);
  CTQDimEventHandler handler;
  CountingAdjuster adjuster;
  handler.setAdjuster(&adjuster);
  double y = -100.0;
  for (auto _ : state) {
    handler.saveCommandVariables("DIMLINEAR", tqDimFamilyVariables("DIMRAD3"));
    handler.commandEnded("TQDIMLIN");
    handler.commandWillStart("DIMLINEAR");
    state.PauseTiming();
    const CTQEname made = makeDimension(y -= 10.0);
    state.ResumeTiming();
    handler.commandEnded("DIMLINEAR");
    handler.onListItem1(made.adsName());
  }
  state.counters["dimensions"] = kDimensions;
  state.counters["adjusted"] = static_cast<double>(adjuster.count);
  closeMeasuraDrawing();
}

}  // namespace

BENCHMARK(BM_DimlinCommandEnd)->Unit(benchmark::kMillisecond)->Iterations(200);

BENCHMARK_MAIN();
