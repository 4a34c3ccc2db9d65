// In-place block editing in a drawing of 20 000 entities: BLKEDIT on the one reference of a block
// of 100 lines (every other entity marked and greyed, the block exploded, the edit recorded) and
// BLKCOMP of that edit (the drawing selected and filtered, the block redefined, every mark taken
// off again). Each should stay under 1 s.
#include <benchmark/benchmark.h>

#include <memory>

#include "blockcompose.h"
#include "blockedit.h"
#include "cad/commandline.h"
#include "cad/documents.h"
#include "cad/entlist.h"
#include "common/blockdef.h"
#include "common/blockref.h"
#include "common/curves.h"
#include "common/wrapperarrays.h"
#include "common/wrappers.h"
#include "common/zelkoxdata.h"
#include "core/kernel.h"
#include "core/kernelsrv_impl.h"
#include "core/registry.h"
#include "core/uisrv_impl.h"
#include "core/utilssrv_impl.h"
#include "win/paths.h"
#include "win/testing.h"
#include "coreservices.h"

namespace {

constexpr int kEntities = 20000, kBlockLines = 100;

// The drawing and the services the commands use; the settings file of the temporary root holds
// the edit record. Answers the reference.
CTQEname drawingWithOneReference(win::test::TempRoot& root) {
  cad::resetEditorState();
  cad::newDocument("Blocks.dwg");
  bindCoreServices();
  tqRegisterWrapperClasses();
  new CTQUtilsSrv;
  new CTQUISrv;
  new CTQKernelSrv;
  root.write("bin/torqvane.cfg", "[DrawingData]\nBlockEditName=\nBlockEditId=\n");
  tqKernel().cfgFile = win::windowsPath(root.native("bin/torqvane.cfg")).c_str();
  acdbRegApp(kZelkoAppName);   // as the core's drawing start does
  {
    CTQBlockDef definition;
    definition.begin("PART", 0, tqOrigin);
    for (int i = 0; i < kBlockLines; ++i) {
      CTQLine line(CTQPoint3d(i, 0, 0), CTQPoint3d(i, 10, 0));
      line.make();
    }
    definition.end();
  }
  for (int i = 0; i < kEntities - 1; ++i) {
    const CTQPoint3d at(i % 200 * 10.0, i / 200 * 10.0, 0);
    CTQLine line(at, at + CTQPoint3d(5, 3, 0));
    line.make();
  }
  CTQBlock reference;
  reference.createInsert("PART", CTQPoint3d(500, 500, 0), 0.0, 1, 1, 1, 0);
  return reference.getEntityName();
}

int openEdit(const CTQEname& name) {
  std::unique_ptr<CTQObject> object(CTQObject::createFromName(name));
  CTQBlock* reference = object ? CTQBlock::cast(object.get()) : nullptr;
  return reference ? tqOpenBlockEdit(*reference) : 0;
}

bool editOpen() {
  CString block, handle;
  tqGetBlockEditRecord(block, handle);
  return !block.IsEmpty();
}

void closeDrawing() {
  tqDestroyKernel();
  tqSweepServiceRegistry();
  cad::closeAllDocuments();
}

void BM_BlockEdit(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    win::test::TempRoot root;
    const CTQEname reference = drawingWithOneReference(root);
    state.ResumeTiming();
    const int opened = openEdit(reference);
    state.PauseTiming();
    if (!opened || !editOpen()) state.SkipWithError("no edit was opened");
    closeDrawing();
    state.ResumeTiming();
  }
  state.counters["entities"] = kEntities;
}

void BM_BlockCompose(benchmark::State& state) {
  int lines = 0;
  for (auto _ : state) {
    state.PauseTiming();
    win::test::TempRoot root;
    const CTQEname reference = drawingWithOneReference(root);
    if (!openEdit(reference)) state.SkipWithError("no edit was opened");
    state.ResumeTiming();
    cmdBlockCompose();
    state.PauseTiming();
    CTQBlockDef block("PART");
    CTQEntityArray inside;
    block.getEntities(inside);
    lines = inside.GetSize();
    const bool open = editOpen();
    closeDrawing();
    state.ResumeTiming();
    if (open) state.SkipWithError("the edit is still open");
  }
  state.counters["entities"] = kEntities;
  state.counters["block_lines"] = lines;
}

}  // namespace

BENCHMARK(BM_BlockEdit)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BlockCompose)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
