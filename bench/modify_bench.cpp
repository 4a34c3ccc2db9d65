// TRIM and STRETCH in a drawing of 50 000 lines, each as one command of a script through the
// host's command line: a trim of one line at a picked edge, a fence trim across ten lines, and a
// stretch of the lines a small crossing polygon meets. Only objects near the edges, the fence or
// the polygon are worked on; each command should take well under 50 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "cad/commandline.h"
#include "cad/curves.h"
#include "cad/database.h"
#include "cad/documents.h"
#include "cad/tables.h"

namespace {

constexpr int kLines = 50000;

// Rows of short horizontal lines (200 per row, 1 apart) and one vertical edge at x = 50.5.
AcDbObjectId fill(AcDbDatabase* db, AcDbObjectId& edge) {
  AcDbBlockTableRecord* ms = nullptr;
  acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite);
  AcDbObjectId first;
  for (int k = 0; k < kLines; ++k) {
    double x = k % 200, y = k / 200;
    auto* l = new AcDbLine(AcGePoint3d(x, y, 0), AcGePoint3d(x + 0.8, y, 0));
    l->setDatabaseDefaults(db);
    AcDbObjectId id;
    ms->appendAcDbEntity(id, l);
    l->close();
    if (k == 50) first = id;
  }
  auto* e = new AcDbLine(AcGePoint3d(50.5, -1, 0), AcGePoint3d(50.5, 300, 0));
  e->setDatabaseDefaults(db);
  ms->appendAcDbEntity(edge, e);
  e->close();
  ms->close();
  return first;
}

void fresh(AcDbObjectId& line, AcDbObjectId& edge) {
  cad::resetEditorState();
  cad::newDocument("Bench.dwg");
  cad::commandLine().setEcho(nullptr, false);
  line = fill(curDoc()->database(), edge);
}

void runScript(const std::string& text) {
  cad::commandLine().addScript(text);
  cad::runCommandLoop();
  cad::commandLine().clearTranscript();
}

std::string h(AcDbObjectId id) { return std::string("#") + id.handle().ascii(); }

void BM_TrimPickedLine(benchmark::State& state) {
  AcDbObjectId line, edge;
  for (auto _ : state) {
    state.PauseTiming();
    fresh(line, edge);
    state.ResumeTiming();
    runScript("TRIM " + h(edge) + " \n" + h(line) + "@50.7,0 \n");
  }
  state.counters["lines"] = kLines;
}
BENCHMARK(BM_TrimPickedLine)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TrimFence(benchmark::State& state) {
  AcDbObjectId line, edge;
  for (auto _ : state) {
    state.PauseTiming();
    fresh(line, edge);
    state.ResumeTiming();
    runScript("TRIM " + h(edge) + " \n_fence 50.7,-0.5 50.7,9.5 \n\n");
  }
  state.counters["lines"] = kLines;
}
BENCHMARK(BM_TrimFence)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_StretchPolygon(benchmark::State& state) {
  AcDbObjectId line, edge;
  for (auto _ : state) {
    state.PauseTiming();
    fresh(line, edge);
    state.ResumeTiming();
    runScript("STRETCH _CP 100.5,10.5 101.5,10.5 101.5,20.5 100.5,20.5 \n\n0,0 0.1,0\n");
  }
  state.counters["lines"] = kLines;
}
BENCHMARK(BM_StretchPolygon)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
