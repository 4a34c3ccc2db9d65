// TQXLAUTOM on 10 000 selected lines with the core and the construction geometry module loaded as
// cadhost loads them, so that every construction line made goes through the core's layer
// service and its configuration reads (bin/torqvane.cfg). The figure asked: the whole command
// under 1 s of processor time. "grid": the ends share 101 x and 100 y values (about 200 lines
// made); "distinct": every end has its own x and y (40 000 lines made). The counters give the
// processor seconds of the command and the construction lines made.
#include <benchmark/benchmark.h>

#include <ctime>
#include <string>

#include "cad/commandline.h"
#include "cad/curves.h"
#include "cad/database.h"
#include "cad/documents.h"
#include "cad/modules.h"
#include "cad/blocks.h"
#include "cad/tables.h"
#include "mfc/uiscript.h"
#include "sessionroot.h"

namespace {

constexpr int kLines = 10000;

double processorSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void appendLines(AcDbDatabase* db, bool distinct) {
  AcDbBlockTableRecord* ms = nullptr;
  acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite);
  for (int i = 0; i < kLines; ++i) {
    auto* line = distinct ? new AcDbLine(AcGePoint3d(i * 0.37, i * 0.53, 0), AcGePoint3d(i * 0.37 + 0.011, i * 0.53 + 5.0017, 0))
                          : new AcDbLine(AcGePoint3d(i % 100, i / 100, 0), AcGePoint3d(i % 100 + 1, i / 100, 0));
    line->setDatabaseDefaults(db);
    AcDbObjectId id;
    ms->appendAcDbEntity(id, line);
    line->close();
  }
  ms->close();
}

int countXlines(AcDbDatabase* db) {
  AcDbBlockTableRecord* ms = nullptr;
  if (acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForRead) != Acad::eOk) return 0;
  int count = 0;
  for (AcDbObjectId id : ms->entityIds()) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
    if (AcDbXline::cast(e)) ++count;
    e->close();
  }
  ms->close();
  return count;
}

template <bool Distinct>
void BM_AutomaticInSession(benchmark::State& state) {
  const BenchSessionRoot root("auxgeom-session-bench", {"auxgeom.arx", "auxgeom.msg", "auxgeom.mnu"}, {"auxgeom.arx"});
  cad::resetEditorState();
  cad::commandLine().setEcho(nullptr, false);
  mfc::uiInput().setOutput(nullptr);
  const cad::LoadResult loaded = cad::loadModule((root.path / "bin/torqvane.arx").c_str());
  if (loaded != cad::LoadResult::Loaded) {
    state.SkipWithError("the core did not load");
    return;
  }
  double seconds = 0;
  int made = 0;
  for (auto _ : state) {
    state.PauseTiming();
    cad::closeAllDocuments();
    AcDbDatabase* db = cad::newDocument("Automatic.dwg")->database();
    cad::runCommandLoop();   // the drawing start of the core
    appendLines(db, Distinct);
    cad::commandLine().clearTranscript();
    state.ResumeTiming();
    const double t0 = processorSeconds();
    cad::commandLine().addScript("TQXLAUTOM\nALL\n\n");
    cad::runCommandLoop();
    seconds += processorSeconds() - t0;
    state.PauseTiming();
    made = countXlines(db);
    state.ResumeTiming();
  }
  state.counters["lines"] = kLines;
  state.counters["xlines_made"] = made;
  state.counters["command_cpu_s"] = seconds / static_cast<double>(state.iterations());
  cad::shutdownHost();
}
BENCHMARK_TEMPLATE(BM_AutomaticInSession, false)->Name("TQXLAUTOM/grid/10000")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_TEMPLATE(BM_AutomaticInSession, true)->Name("TQXLAUTOM/distinct/10000")->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
