// BOUNDARY's work in a view of 20 200 lines and arcs (a 100 x 100 grid of cells whose upright
// sides are lines and half circles by turns) with 1 000 texts in the cells: the view selected by
// its crossing window, text boxes made, everything fed to boundary.dll, the loop around one cell
// found and drawn, the aids erased. The whole search should stay under 1 s.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "boundarysearch.h"
#include "cad/commandline.h"
#include "cad/commands.h"
#include "cad/documents.h"
#include "common/curves.h"
#include "common/texts.h"
#include "common/wrappers.h"
#include "core/layersrv_impl.h"
#include "core/registry.h"
#include "core/utilssrv_impl.h"
#include "coreservices.h"

namespace {

constexpr int kCells = 100;     // per row and column
constexpr double kSize = 10.0;
constexpr int kTexts = 1000;

void drawingWithGrid() {
  cad::resetEditorState();
  cad::newDocument("Grid.dwg");
  bindCoreServices();
  tqRegisterWrapperClasses();
  new CTQUtilsSrv;
  for (int r = 0; r <= kCells; ++r)
    for (int c = 0; c < kCells; ++c) {
      CTQLine line(CTQPoint3d(c * kSize, r * kSize, 0), CTQPoint3d((c + 1) * kSize, r * kSize, 0));
      line.make();
    }
  for (int c = 0; c <= kCells; ++c)
    for (int r = 0; r < kCells; ++r) {
      if ((c + r) % 2 == 0) {
        // A half circle bulging into the cell on the right.
        CTQArc arc(CTQPoint3d(c * kSize, (r + 0.5) * kSize, 0), tqZAxis, kSize / 2, -M_PI / 2, M_PI / 2);
        arc.make();
      } else {
        CTQLine line(CTQPoint3d(c * kSize, r * kSize, 0), CTQPoint3d(c * kSize, (r + 1) * kSize, 0));
        line.make();
      }
    }
  for (int i = 0; i < kTexts; ++i) {
    const int c = (i * 7) % kCells, r = (i * 13) % kCells;
    CTQText text(CTQPoint3d(c * kSize + 6, r * kSize + 1, 0), "T", "STANDARD", 1.5, 0.0);
    text.make();
  }
  acedCommand(RTSTR, "_zoom", RTSTR, "_e", RTNONE);
}

void BM_BoundaryInAFullView(benchmark::State& state) {
  setenv("TORQVANE_ROOT", TORQ_BUILD_ROOT, 0);
  long selected = 0;
  int found = 0;
  double selectMs = 0, searchMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    drawingWithGrid();
    state.ResumeTiming();
    if (!tqLoadBoundaryLibrary()) {
      state.SkipWithError("boundary.dll cannot be loaded");
      break;
    }
    const auto start = std::chrono::steady_clock::now();
    CTQEntityArray view;
    tqSelectEntitiesInView(view);
    selected = view.GetSize();
    const auto selectedAt = std::chrono::steady_clock::now();
    // The middle of cell (51, 50), whose right side bulges out.
    const ads_point point = {51.5 * kSize, 50.5 * kSize, 0};
    found = tqDrawBoundaryAround(view, point);
    const auto end = std::chrono::steady_clock::now();
    selectMs += std::chrono::duration<double, std::milli>(selectedAt - start).count();
    searchMs += std::chrono::duration<double, std::milli>(end - selectedAt).count();
    state.PauseTiming();
    view.deleteAll();
    tqSweepServiceRegistry();
    cad::closeAllDocuments();
    state.ResumeTiming();
  }
  state.counters["selected"] = static_cast<double>(selected);
  state.counters["found"] = found;
  // Wall time of the view's selection and of the rest (aids, library, drawing), per run.
  state.counters["select_ms"] = selectMs / static_cast<double>(state.iterations());
  state.counters["search_ms"] = searchMs / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(BM_BoundaryInAFullView)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
