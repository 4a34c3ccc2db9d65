// PARTSOFF's work on a drawing of 20 000 entities, 2 000 of them part symbols (references of
// "ZELKSP..." blocks), 2 000 other symbol references and 16 000 lines: the drawing's block
// references selected and wrapped, the part symbols made invisible, the meter set for every
// reference. The whole run should stay under 0.5 s.
#include <benchmark/benchmark.h>

#include "cad/commandline.h"
#include "cad/documents.h"
#include "common/blockdef.h"
#include "common/blockref.h"
#include "common/curves.h"
#include "common/wrappers.h"
#include "core/registry.h"
#include "core/uisrv_impl.h"
#include "symbolgroups.h"
#include "coreservices.h"

namespace {

constexpr int kEntities = 20000, kParts = 2000, kOthers = 2000;

void block(const char* name) {
  CTQBlockDef definition;
  definition.begin(name, 0, tqOrigin);
  CTQCircle circle;
  circle.createFromCenter(tqOrigin, 2.0, tqZAxis);
  definition.end();
}

void drawingWithSymbols() {
  cad::resetEditorState();
  cad::newDocument("Symbols.dwg");
  bindCoreServices();
  tqRegisterWrapperClasses();
  new CTQUISrv;
  block("ZELKSP0001");
  block("ZELKST0001");
  for (int i = 0; i < kEntities; ++i) {
    const CTQPoint3d at(i % 200 * 10.0, i / 200 * 10.0, 0);
    if (i % 10 == 0 || i % 10 == 5) {
      CTQBlock reference;
      reference.createInsert(i % 10 == 0 ? "ZELKSP0001" : "ZELKST0001", at, 0.0, 1, 1, 1, 0);
    } else {
      CTQLine line(at, at + CTQPoint3d(5, 0, 0));
      line.make();
    }
  }
}

void BM_PartsOff(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    drawingWithSymbols();
    state.ResumeTiming();
    tqSetBlockVisibility(0, tqSymbolKindPattern(0));
    state.PauseTiming();
    tqSweepServiceRegistry();
    cad::closeAllDocuments();
    state.ResumeTiming();
  }
  state.counters["entities"] = kEntities;
  state.counters["parts"] = kParts;
  state.counters["others"] = kOthers;
}

}  // namespace

BENCHMARK(BM_PartsOff)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
