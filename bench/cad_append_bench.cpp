// Appending entities to model space, as commands do: N lines (or circles), each appended through a
// write open of the model-space record, in one undo step of a new drawing; and the same N lines
// as one LINE command of a script through the host's command line. The time per entity should
// not grow with N (Google Benchmark's BigO fit reports the complexity).
#include <benchmark/benchmark.h>

#include <string>

#include "cad/blocks.h"
#include "cad/commandline.h"
#include "cad/curves.h"
#include "cad/database.h"
#include "cad/documents.h"
#include "cad/tables.h"
#include "cadscript.h"

namespace {

void appendOne(AcDbDatabase* db, AcDbEntity* e) {
  AcDbBlockTableRecord* ms = nullptr;
  acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite);
  e->setDatabaseDefaults(db);
  AcDbObjectId id;
  ms->appendAcDbEntity(id, e);
  e->close();
  ms->close();
}

AcDbEntity* lineAt(int k) { return new AcDbLine(AcGePoint3d(k, 0, 0), AcGePoint3d(k + 1, 1, 0)); }
AcDbEntity* circleAt(int k) { return new AcDbCircle(AcGePoint3d(k, 0, 0), AcGeVector3d(0, 0, 1), 0.5); }

template <AcDbEntity* (*Make)(int)>
void BM_Append(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    auto* db = new AcDbDatabase(true, false);
    db->undoJournal().newStep();
    for (int k = 0; k < n; ++k) appendOne(db, Make(k));
    state.PauseTiming();
    delete db;
    state.ResumeTiming();
  }
  state.SetComplexityN(n);
}
BENCHMARK_TEMPLATE(BM_Append, lineAt)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK_TEMPLATE(BM_Append, circleAt)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond)->Complexity();

// One LINE command through N points from a script (each segment is an undoable step of LINE).
void BM_LineCommand(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::string script = "LINE";
  for (int k = 0; k <= n; ++k) script += " " + std::to_string(k) + "," + std::to_string(k % 2);
  script += " \n";
  for (auto _ : state) {
    state.PauseTiming();
    freshBenchDrawing();
    state.ResumeTiming();
    runBenchScript(script);
    state.PauseTiming();
    cad::commandLine().clearTranscript();
    cad::closeAllDocuments();
    state.ResumeTiming();
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_LineCommand)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
