// A round detail's work in a drawing of 20 000 lines, about 1 000 of them inside the circle:
// the boundary drawn by the host's ELLIPSE, everything touching it selected, cut along it,
// written to the temporary drawing and the drawing put back, then the detail block inserted
// from that file. The prompts and drags of DETCIRC take no time that grows with the drawing.
// The whole run should stay under 1 s. The same round detail of about 300 entities in drawings
// of 10 000, 100 000 and 200 000 lines prints what each doubling of the drawing costs it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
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
constexpr double kSmallRadius = 98.0;  // about 300 grid cells inside
constexpr double kRadius = 178.0;   // about 1 000 grid cells of 10 x 10 inside

void drawingOfLines(int count = kEntities) {
  cad::resetEditorState();
  cad::newDocument("Lines.dwg");
  bindCoreServices();
  tqRegisterWrapperClasses();
  new CTQUtilsSrv;
  for (int i = 0; i < count; ++i) {
    const CTQPoint3d at(i % 200 * 10.0, i / 200 * 10.0, 0);
    CTQLine line(at, at + CTQPoint3d(5, 3, 0));
    line.make();
  }
}

CTQEname boundary(double x, double y, double radius = kRadius) {
  resbuf one{};
  one.restype = RTSHORT;
  one.resval.rint = 1;
  acedSetVar("PELLIPSE", &one);
  const double c[3] = {x, y, 0}, p1[3] = {x + radius, y, 0}, p2[3] = {x, y + radius, 0};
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

// The detail's selection alone (the crossing polygon of the boundary) and its cut, by the size of
// the drawing; "per doubling" is the time against that of half as many entities (1: flat).
void BM_DetailBySize(benchmark::State& state) {
  static std::map<int, double> seconds;
  const int count = static_cast<int>(state.range(0));
  char folder[] = "/tmp/detailbenchXXXXXX";
  if (!mkdtemp(folder) || chdir(folder) != 0) {
    state.SkipWithError("no temporary folder");
    return;
  }
  drawingOfLines(count);
  double total = 0;
  int cut = 0, runs = 0;
  for (auto _ : state) {
    const CTQEname circle = boundary(1000, 200, kSmallRadius);
    CTQPolyline polyline;
    polyline.open(circle);
    DetailViewMaker maker;
    const auto start = std::chrono::steady_clock::now();
    cut = maker.cutOutDetail(polyline, {1000, 200, 0});
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++runs;
  }
  if (!cut) state.SkipWithError("nothing was cut out");
  const double each = total / std::max(runs, 1);
  seconds[count] = each;
  state.counters["entities"] = count;
  if (auto half = seconds.find(count / 2); half != seconds.end() && half->second > 0)
    state.counters["per_doubling"] = each / half->second;
  tqSweepServiceRegistry();
  cad::closeAllDocuments();
  std::system((std::string("rm -rf ") + folder).c_str());
}

}  // namespace

BENCHMARK(BM_DetailBySize)->Unit(benchmark::kMillisecond)->Iterations(2)->Arg(10000)->Arg(20000)->Arg(50000)->Arg(100000)->Arg(200000);
BENCHMARK(BM_DetailCircle)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
