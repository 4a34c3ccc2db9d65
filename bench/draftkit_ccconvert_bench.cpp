// CCONVERT's work on a drawing of 20 000 circles (a third each on the layers ending in AXIS,
// DIMENSION and HIDDEN, the rest elsewhere): the circles found by layer pattern, each replaced by
// a "zlcirtop" reference scaled to its radius, with the status-bar meter set and Escape polled
// for every circle. The whole run should stay under 1 s.
#include <benchmark/benchmark.h>

#include <string>

#include "cad/commandline.h"
#include "cad/documents.h"
#include "circleconvert.h"
#include "common/blockdef.h"
#include "common/curves.h"
#include "common/wrappers.h"
#include "core/layersrv_impl.h"
#include "core/registry.h"
#include "core/uisrv_impl.h"
#include "coreservices.h"

namespace {

constexpr int kCircles = 20000;

// Names defined layers 4, 5 and 7 as the shipped configuration does.
class NamedLayers : public CTQLayerSrv {
 public:
  int getLayerName(int n, CString* name, int) override {
    const char* names[] = {nullptr, nullptr, nullptr, nullptr, "AXIS", "DIMENSION", nullptr, "HIDDEN"};
    if (n < 0 || n > 7 || !names[n]) return 0;
    *name = names[n];
    return 1;
  }
};

void drawingWithCircles() {
  cad::resetEditorState();
  cad::newDocument("Circles.dwg");
  bindCoreServices();
  tqRegisterWrapperClasses();
  new NamedLayers;
  new CTQUISrv;
  CTQBlockDef marker;
  marker.begin("zlcirtop", 0, tqOrigin);
  CTQCircle unit;
  unit.createFromCenter(tqOrigin, 1.0, tqZAxis);
  marker.end();
  const char* layers[] = {"AXIS", "PART_DIMENSION", "HIDDEN", "CONTOUR"};
  for (int i = 0; i < kCircles; ++i) {
    CTQCircle circle;
    circle.createList(CTQPoint3d(i % 200, i / 200, 0), 0.5 + (i % 7) * 0.25, tqZAxis);
    circle.setLayer(layers[i % 4]);
    circle.make();
  }
}

void BM_ConvertCircles(benchmark::State& state) {
  long converted = 0;
  for (auto _ : state) {
    state.PauseTiming();
    drawingWithCircles();
    state.ResumeTiming();
    CArray<CTQEname, const CTQEname&> circles;
    tqCirclesToConvert(circles);
    tqConvertCircleList(circles);
    converted = circles.GetSize();
    state.PauseTiming();
    tqSweepServiceRegistry();
    cad::closeAllDocuments();
    state.ResumeTiming();
  }
  state.counters["circles"] = kCircles;
  state.counters["converted"] = static_cast<double>(converted);
}

}  // namespace

BENCHMARK(BM_ConvertCircles)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
