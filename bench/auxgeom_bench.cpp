// XLAUTOM of the construction geometry module on N selected lines (up to 10 000): the objects
// are read, their 2N end points converted to the UCS, sorted into the two axis lists (points
// nearer than 0.001 to a listed one left out) and a construction line made per listed point.
// "grid": the ends share 101 x and 100 y values (about 200 lines made); "distinct": every end
// has its own x and y (4N lines made). The lists alone: 2N distinct points. XLLENGTH and XLERASE
// on N lines of the construction layer among as many on another layer: every one given length
// 100 (one undo group, the progress meter moved per line), and all erased after Enter at the
// selection.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "auxlayer.h"
#include "auxlines.h"
#include "cad/blocks.h"
#include "cad/tables.h"
#include "cad/commandline.h"
#include "cad/curves.h"
#include "cad/database.h"
#include "cad/documents.h"
#include "cad/entlist.h"
#include "common/wrappers.h"
#include "core/layersrv_impl.h"
#include "core/registry.h"
#include "core/uisrv_impl.h"
#include "core/utilssrv_impl.h"
#include "coreservices.h"

namespace {

// The construction layer is always there: the bench measures the command, not the layer system.
class PlainLayers : public CTQLayerSrv {
 public:
  int setCurrentLayer(int) override { return 1; }
  int restoreCurrentLayer() override { return 1; }
  int getLayerName(int n, CString* name, int) override {
    if (n != 3) return 0;
    *name = "CONSTRUCTION";
    return 1;
  }
};

void appendLine(AcDbDatabase* db, const AcGePoint3d& a, const AcGePoint3d& b) {
  AcDbBlockTableRecord* ms = nullptr;
  acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite);
  auto* line = new AcDbLine(a, b);
  line->setDatabaseDefaults(db);
  AcDbObjectId id;
  ms->appendAcDbEntity(id, line);
  line->close();
  ms->close();
}

void setUpHost() {
  cad::resetEditorState();
  bindCoreServices();
  tqRegisterWrapperClasses();
  new CTQUtilsSrv;
  new CTQUISrv;
  new PlainLayers;
}

void tearDownHost() {
  tqSweepServiceRegistry();
  cad::closeAllDocuments();
  cad::resetEditorState();
}

template <bool Distinct>
void BM_Automatic(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  setUpHost();
  for (auto _ : state) {
    state.PauseTiming();
    cad::closeAllDocuments();
    AcDbDatabase* db = cad::newDocument("Bench.dwg")->database();
    for (int i = 0; i < n; ++i) {
      if (Distinct)
        appendLine(db, AcGePoint3d(i * 0.37, i * 0.53, 0), AcGePoint3d(i * 0.37 + 0.011, i * 0.53 + 5.0017, 0));
      else
        appendLine(db, AcGePoint3d(i % 100, i / 100, 0), AcGePoint3d(i % 100 + 1, i / 100, 0));
    }
    cad::commandLine().setEcho(nullptr, false);
    cad::commandLine().addScript("ALL\n\n");
    state.ResumeTiming();
    tqAuxAutomatic();
  }
  tearDownHost();
  state.SetComplexityN(n);
}
BENCHMARK_TEMPLATE(BM_Automatic, false)->Name("XLAUTOM/grid")->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK_TEMPLATE(BM_Automatic, true)->Name("XLAUTOM/distinct")->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

// N lines on the construction layer and N on a layer whose name only ends in its name.
void constructionDrawing(int n) {
  cad::closeAllDocuments();
  cad::newDocument("Bench.dwg");
  for (int i = 0; i < 2 * n; ++i) {
    ads_point a = {0.0, i * 0.5, 0.0}, b = {7.0, i * 0.5 + 1.0, 0.0};
    resbuf* list = acutBuildList(RTDXF0, "LINE", 8, i % 2 ? "XCONSTRUCTION" : "CONSTRUCTION", 10, a, 11, b, RTNONE);
    acdbEntMake(list);
    acutRelRb(list);
  }
  cad::commandLine().setEcho(nullptr, false);
}

void layerCommand(benchmark::State& state, int (*body)(), const char* answers) {
  const int n = static_cast<int>(state.range(0));
  setUpHost();
  for (auto _ : state) {
    state.PauseTiming();
    constructionDrawing(n);
    cad::commandLine().addScript(answers);
    state.ResumeTiming();
    body();
  }
  tearDownHost();
  state.SetComplexityN(n);
}
void BM_Length(benchmark::State& state) { layerCommand(state, tqAuxLength, "100\n"); }
void BM_Erase(benchmark::State& state) { layerCommand(state, tqAuxErase, "\n"); }
BENCHMARK(BM_Length)->Name("XLLENGTH")->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_Erase)->Name("XLERASE")->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_AxisLists(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<CTQPoint3d> points;
  for (int i = 0; i < n; ++i) points.emplace_back(i * 0.0037 * ((i % 2) ? 1 : -1), i * 0.0041, 0);
  std::vector<CTQPoint3d> xs, ys;
  for (auto _ : state) tqAuxAxisLists(points, 0.001, xs, ys);
  state.SetComplexityN(n);
}
BENCHMARK(BM_AxisLists)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
