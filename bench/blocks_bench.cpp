// The block commands on a large drawing, each as one command of a script through the host's
// command line: WBLOCK of 20 000 entities (lines and circles) to a drawing file, -INSERT of that
// file (read, defined as a block, referenced) and EXPLODE of the reference (20 000 clones placed
// by its transform). Each should take well under a second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "cad/blocks.h"
#include "cad/commandline.h"
#include "cad/curves.h"
#include "cad/database.h"
#include "cad/documents.h"
#include "cad/tables.h"

namespace {

constexpr int kEntities = 20000;

std::string file() { return "/tmp/blocks_bench_" + std::to_string(getpid()) + ".dwg"; }

void fill(AcDbDatabase* db, int n) {
  AcDbBlockTableRecord* ms = nullptr;
  acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite);
  for (int k = 0; k < n; ++k) {
    AcDbEntity* e = k % 2 ? static_cast<AcDbEntity*>(new AcDbCircle(AcGePoint3d(k % 200, k / 200, 0), AcGeVector3d(0, 0, 1), 0.4))
                          : new AcDbLine(AcGePoint3d(k % 200, k / 200, 0), AcGePoint3d(k % 200 + 0.8, k / 200 + 0.5, 0));
    e->setDatabaseDefaults(db);
    ms->appendAcDbEntity(e);
    e->close();
  }
  ms->close();
}

void fresh() {
  cad::resetEditorState();
  cad::newDocument("Bench.dwg");
  cad::commandLine().setEcho(nullptr, false);
}

void runScript(const std::string& text) {
  cad::commandLine().addScript(text);
  cad::runCommandLoop();
  cad::commandLine().clearTranscript();
}

void BM_WblockObjects(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    fresh();
    fill(curDoc()->database(), kEntities);
    std::remove(file().c_str());
    state.ResumeTiming();
    runScript("WBLOCK " + file() + "\n\n0,0\nALL \n");
  }
  state.counters["entities"] = kEntities;
}
BENCHMARK(BM_WblockObjects)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_InsertFile(benchmark::State& state) {
  fresh();
  fill(curDoc()->database(), kEntities);
  std::remove(file().c_str());
  runScript("WBLOCK " + file() + "\n\n0,0\nALL \n");
  for (auto _ : state) {
    state.PauseTiming();
    fresh();
    state.ResumeTiming();
    runScript("-INSERT " + file() + " 10,10 2 1 30\n");
  }
  state.counters["entities"] = kEntities;
}
BENCHMARK(BM_InsertFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExplodeReference(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    fresh();
    runScript("-INSERT " + file() + " 10,10 2 1 30\n");
    state.ResumeTiming();
    runScript("EXPLODE L \n");
  }
  state.counters["entities"] = kEntities;
  std::remove(file().c_str());
}
BENCHMARK(BM_ExplodeReference)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
