// TQDIMTOLTBL by frame over a drawing of 5 000 dimensions that carry 200 distinct fits (40 sizes
// times 5 zones) with the installed limits-and-fits library: the frame's crossing selection, the
// rows collected (every dimension linked) and the table block built. Under 1 s.
#include <benchmark/benchmark.h>

#include <string>

#include "common/blockdef.h"
#include "common/blockref.h"
#include "common/curves.h"
#include "common/dimkinds.h"
#include "common/wrapperarrays.h"
#include "dudezurilib.h"
#include "measurafixture.h"
#include "tolerancetable.h"

namespace {

constexpr int kDimensions = 5000;
constexpr int kSizes = 40;
const char* const kZones[] = {"H7", "g6", "h6", "f7", "k6"};

// Dimensions in rows of 50, each "<>" + its zone; the frame a block of four lines around them.
CTQEname makeDrawing() {
  for (int i = 0; i < kDimensions; ++i) {
    const double size = 10.0 + 5.0 * (i % kSizes);
    const double x = 300.0 * (i % 50), y = 40.0 * (i / 50);
    const std::string text = std::string("<>") + kZones[(i / kSizes) % 5];
    CTQRotatedDimension dimension;
    dimension.createList(CTQPoint3d(x, y, 0), CTQPoint3d(x + size, y, 0), CTQPoint3d(x + size / 2, y + 10, 0), 0.0,
                         text.c_str());
    dimension.update();
  }
  const double right = 300.0 * 50 + 10, top = 40.0 * (kDimensions / 50) + 10;
  CTQBlockDef frame;
  frame.begin("FRAME", 0, tqOrigin);
  const CTQPoint3d corners[4] = {{-10, -10, 0}, {right, -10, 0}, {right, top, 0}, {-10, top, 0}};
  for (int k = 0; k < 4; ++k) {
    CTQLine edge(corners[k], corners[(k + 1) % 4]);
    edge.update();
  }
  frame.end();
  CTQBlock reference;
  reference.createInsert("FRAME", tqOrigin, 0.0, 1.0, 1.0, 1.0, 0);
  reference.update();
  return reference.getEntityName();
}

void BM_ToleranceTableByFrame(benchmark::State& state) {
  openMeasuraDrawing("Fits.dwg");
  cad::commandLine().setEcho(nullptr, false);
  CDUDezUriLib fits;
  fits.setFileName(TORQ_BUILD_ROOT "/Oxtrelle/DuDezUri.Dll");
  if (!fits.load()) {
    state.SkipWithError("the limits-and-fits library did not load");
    return;
  }
  const CTQEname frameName = makeDrawing();
  size_t rows = 0;
  int linked = 0;
  for (auto _ : state) {
    CTQToleranceTable table(&fits);
    CTQObject* object = CTQObject::createFromName(frameName);
    CTQSelectionSet selected;
    table.selectByFrame(*static_cast<CTQEntity*>(object), selected);
    delete object;
    table.collectRows(selected);
    table.buildBlock();
    rows = table.rows().size();
    linked = table.linkedDimensions().GetSize();
  }
  state.counters["dimensions"] = kDimensions;
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["linked"] = linked;
  closeMeasuraDrawing();
}

}  // namespace

BENCHMARK(BM_ToleranceTableByFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
