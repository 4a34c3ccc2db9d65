// A round detail's work in a drawing of 20 000 lines, about 1 000 of them inside the circle:
// the boundary drawn by the host's ELLIPSE, everything touching it selected, cut along it,
// written to the temporary drawing and the drawing put back, then the detail block inserted
// from that file. The prompts and drags of DETCIRC take no time that grows with the drawing.
// The whole run should stay under 1 s.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "cad/commandline.h"
#include "cad/commands.h"
#include "cad/documents.h"
#include "cad/entlist.h"
#include "cad/sysvars.h"
#include "common/blockdef.h"
#include "common/curves.h"
#include "common/polylines.h"
#include "common/wrappers.h"
#include "core/registry.h"
#include "core/utilssrv_impl.h"
#include "detailview.h"
#include "coreservices.h"

namespace {

constexpr int kEntities = 20000;
constexpr double kRadius = 178.0;   // about 1 000 grid cells of 10 x 10 inside

void drawingOfLines() {
  cad::resetEditorState();
  cad::newDocument("Lines.dwg");
  bindCoreServices();
  tqRegisterWrapperClasses();
  new CTQUtilsSrv;
  for (int i = 0; i < kEntities; ++i) {
    const CTQPoint3d at(i % 200 * 10.0, i / 200 * 10.0, 0);
    CTQLine line(at, at + CTQPoint3d(5, 3, 0));
    line.make();
  }
}

CTQEname boundary(double x, double y) {
  resbuf one{};
  one.restype = RTSHORT;
  one.resval.rint = 1;
  acedSetVar("PELLIPSE", &one);
  const double c[3] = {x, y, 0}, p1[3] = {x + kRadius, y, 0}, p2[3] = {x, y + kRadius, 0};
  acedCommand(RTSTR, "_ellipse", RTSTR, "_c", RTSTR, "_none", RT3DPOINT, c, RTSTR, "_none", RT3DPOINT, p1, RTSTR,
              "_none", RT3DPOINT, p2, RTNONE);
  ads_name last = {0, 0};
  acdbEntLast(last);
  return CTQEname(last);
}

void BM_DetailCircle(benchmark::State& state) {
  char folder[] = "/tmp/detailbenchXXXXXX";
  if (!mkdtemp(folder) || chdir(folder) != 0) {
    state.SkipWithError("no temporary folder");
    return;
  }
  int inside = 0;
  for (auto _ : state) {
    state.PauseTiming();
    drawingOfLines();
    state.ResumeTiming();
    const CTQEname circle = boundary(1000, 500);
    CTQPolyline polyline;
    polyline.open(circle);
    DetailViewMaker maker;
    const int cut = maker.cutOutDetail(polyline, {1000, 500, 0});
    const double at[3] = {3000, 500, 0};
    acedCommand(RTSTR, "_-insert", RTSTR, maker.name.GetString(), RTSTR, "_none", RT3DPOINT, at, RTREAL, 2.0, RTSTR,
                "", RTREAL, 0.0, RTNONE);
    state.PauseTiming();
    if (!cut) state.SkipWithError("nothing was cut out");
    CTQBlockDef block;
    CTQEntityArray parts;
    if (block.open("ZLQDET0") && block.getEntities(parts)) inside = parts.GetSize();
    tqSweepServiceRegistry();
    cad::closeAllDocuments();
    state.ResumeTiming();
  }
  state.counters["entities"] = kEntities;
  state.counters["in_detail"] = inside;
  std::system((std::string("rm -rf ") + folder).c_str());
}

}  // namespace

BENCHMARK(BM_DetailCircle)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
