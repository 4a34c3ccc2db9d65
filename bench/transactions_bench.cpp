// Commands as transactions, at 10 000, 100 000 and 200 000 entities: U after a COPY ALL of as
// many dimensions (each copy an anonymous block of its own) and after a command that made as
// many layers; and COPY ALL, MOVE ALL and EXPLODE of a multiple insert of 10 000, 50 000 and
// 100 000 copies (the most one reference explodes into) cancelled by Escape held down from their first prompt after the selection (the loop stops at
// its cancel point and the command is rolled back). At the end a table gives each time against
// the size before it: near 10 and 2 when the cost is linear.
#include <benchmark/benchmark.h>

#include <string>

#include "cad/commandline.h"
#include "cad/commands.h"
#include "cad/curves.h"
#include "cad/dimensions.h"
#include "cad/documents.h"
#include "cad/entlist.h"
#include "cad/lisp.h"
#include "cad/tables.h"
#include "cadscript.h"
#include "growth.h"

namespace {

AcDbDatabase* database() { return acdbHostApplicationServices()->workingDatabase(); }

long gLayers = 0;

// A command making gLayers layers.
cad::CommandResult makeLayers() {
  AcDbLayerTable* table = nullptr;
  if (database()->getLayerTable(table, AcDb::kForWrite) != Acad::eOk) return cad::CommandResult::Failed;
  for (long k = 0; k < gLayers; ++k) {
    auto* rec = new AcDbLayerTableRecord;
    rec->setName(("L" + std::to_string(k)).c_str());
    AcDbObjectId id;
    if (table->add(id, rec) == Acad::eOk) rec->close();
    else delete rec;
  }
  table->close();
  return cad::CommandResult::Ended;
}

// A new drawing of n entities (lines, or dimensions) in model space.
void drawingOf(long n, bool dimensions) {
  freshBenchDrawing();
  AcDbDatabase* db = database();
  AcDbBlockTableRecord* ms = nullptr;
  acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite);
  for (long k = 0; k < n; ++k) {
    const double x = static_cast<double>(k % 1000) * 2, y = static_cast<double>(k / 1000) * 2;
    AcDbEntity* e = nullptr;
    if (dimensions)
      e = new AcDbRotatedDimension(0, AcGePoint3d(x, y, 0), AcGePoint3d(x + 1, y, 0), AcGePoint3d(x, y + 1, 0));
    else
      e = new AcDbLine(AcGePoint3d(x, y, 0), AcGePoint3d(x + 1, y + 1, 0));
    e->setDatabaseDefaults(db);
    ms->appendAcDbEntity(e);
    e->close();
  }
  ms->close();
}

long entities() {
  std::string printed;
  cad::evalLisp("(sslength (ssget \"X\"))", &printed);
  return std::atol(printed.c_str());
}

void BM_UndoCopyOfDimensions(benchmark::State& state) {
  const long n = state.range(0);
  for (auto _ : state) {
    state.PauseTiming();
    drawingOf(n, true);
    runBenchScript("COPY ALL \n0,0 0,5000\n");
    if (entities() != 2 * n) state.SkipWithError("the copies were not made");
    state.ResumeTiming();
    grown()["U after COPY of dimensions"][n] = timed([] { runBenchScript("U\n"); });
    if (entities() != n) state.SkipWithError("the copies were not taken back");
  }
}

void BM_UndoNewLayers(benchmark::State& state) {
  const long n = state.range(0);
  static const bool registered = [] {
    cad::addHostCommand("BENCHLAYERS", makeLayers);
    return true;
  }();
  (void)registered;
  for (auto _ : state) {
    state.PauseTiming();
    freshBenchDrawing();
    gLayers = n;
    runBenchScript("BENCHLAYERS\n");
    state.ResumeTiming();
    grown()["U after new layers"][n] = timed([] { runBenchScript("U\n"); });
    resbuf* left = acdbTblSearch("LAYER", ("L" + std::to_string(n - 1)).c_str(), 0);
    if (left) state.SkipWithError("a layer was left");
    acutRelRb(left);
  }
}

// A command cancelled by Escape held from its first prompt after the selection.
void cancelled(benchmark::State& state, const char* what, const std::string& lines, bool minsert) {
  const long n = state.range(0);
  for (auto _ : state) {
    state.PauseTiming();
    if (minsert) {
      drawingOf(0, false);
      runBenchScript("LINE 0,0 1,0 \nBLOCK M 0,0 L \n(entmake '((0 . \"INSERT\") (2 . \"M\") (10 0.0 0.0 0.0) (70 . 1000) (71 . " +
                     std::to_string(n / 1000) + ") (44 . 2.0) (45 . 2.0)))\n");
    } else {
      drawingOf(n, false);
    }
    const long before = entities();
    cad::commandLine().clearTranscript();
    state.ResumeTiming();
    grown()[what][n] = timed([&] { runBenchScript(lines + "%release Escape\n"); });
    state.PauseTiming();
    if (entities() != before) state.SkipWithError("the cancelled command changed the drawing");
    if (cad::commandLine().transcript().find("*Cancel*") == std::string::npos) state.SkipWithError("not cancelled");
    state.ResumeTiming();
  }
}

void BM_CancelledCopy(benchmark::State& state) {
  cancelled(state, "cancelled COPY ALL", "COPY ALL \n%hold Escape\n0,0 3,3\n", false);
}
void BM_CancelledMove(benchmark::State& state) {
  cancelled(state, "cancelled MOVE ALL", "MOVE ALL \n%hold Escape\n0,0 3,3\n", false);
}
void BM_CancelledExplode(benchmark::State& state) {
  cancelled(state, "cancelled EXPLODE", "%hold Escape\nEXPLODE L \n", true);
}

#define SIZES ->Arg(10000)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(1)
BENCHMARK(BM_UndoCopyOfDimensions)->ArgName("dimensions") SIZES;
BENCHMARK(BM_UndoNewLayers)->ArgName("layers") SIZES;
BENCHMARK(BM_CancelledCopy)->ArgName("lines") SIZES;
BENCHMARK(BM_CancelledMove)->ArgName("lines") SIZES;
// one reference explodes into at most kMostExploded (100 000) objects
BENCHMARK(BM_CancelledExplode)->ArgName("copies")->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);


}  // namespace

int main(int argc, char** argv) { return runGrowthBenchmarks(argc, argv); }
