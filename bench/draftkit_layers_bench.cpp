// The drafting module's layer off-list on a drawing of 2 000 layers (every seventh off): build
// the list, switch every layer off and restore each to its state, as the hatch manager does
// around one command. The whole cycle should stay under 0.2 s.
#include <benchmark/benchmark.h>

#include <string>

#include "cad/commandline.h"
#include "cad/documents.h"
#include "common/records.h"
#include "common/wrappers.h"
#include "helpers.h"

namespace {

constexpr int kLayers = 2000;

void drawingWithLayers() {
  cad::resetEditorState();
  cad::newDocument("Layers.dwg");
  tqRegisterWrapperClasses();
  for (int i = 1; i < kLayers; ++i) {
    CTQLayer layer;
    layer.create(("L" + std::to_string(i)).c_str(), "", 1 + i % 250, i % 7 == 0, 0, 0, 0, 1, -3);
  }
}

void BM_LayerOffListCycle(benchmark::State& state) {
  drawingWithLayers();
  for (auto _ : state) {
    CTQLayerOffList list;
    list.build();
    list.switchAll(1);
    list.restore();
    benchmark::DoNotOptimize(list.count());
  }
  state.counters["layers"] = kLayers;
  cad::closeAllDocuments();
}

}  // namespace

BENCHMARK(BM_LayerOffListCycle)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
