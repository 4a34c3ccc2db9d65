// Object snaps in a drawing of 50 000 curves (lines, circles, arcs and ellipses in a grid): one
// acedOsnap of several modes, one point input under running snaps (OSMODE 33) answered from the
// script, and the first snap after the drawing changed (the index of the snappable pieces is
// made again).
#include <benchmark/benchmark.h>

#include <string>

#include "cad/blocks.h"
#include "cad/commandline.h"
#include "cad/curves.h"
#include "cad/database.h"
#include "cad/documents.h"
#include "cad/input.h"
#include "cad/sysvars.h"
#include "cad/tables.h"

namespace {

constexpr int kCurves = 50000;
constexpr int kColumns = 250;

void appendAll(AcDbDatabase* db, int n) {
  AcDbBlockTableRecord* ms = nullptr;
  acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite);
  for (int k = 0; k < n; ++k) {
    double x = 10.0 * (k / 4 % kColumns), y = 10.0 * (k / 4 / kColumns);
    AcDbEntity* e = nullptr;
    switch (k % 4) {
      case 0: e = new AcDbLine(AcGePoint3d(x, y, 0), AcGePoint3d(x + 8, y + 3, 0)); break;
      case 1: e = new AcDbCircle(AcGePoint3d(x + 4, y + 4, 0), AcGeVector3d(0, 0, 1), 2); break;
      case 2: e = new AcDbArc(AcGePoint3d(x + 4, y + 4, 0), 3, 0, 2); break;
      default:
        e = new AcDbEllipse(AcGePoint3d(x + 4, y + 4, 0), AcGeVector3d(0, 0, 1), AcGeVector3d(4, 0, 0), 0.5);
    }
    e->setDatabaseDefaults(db);
    AcDbObjectId id;
    ms->appendAcDbEntity(id, e);
    e->close();
  }
  ms->close();
}

// A drawing of the curves, the view 76.8 units high (an aperture of 1 unit), the index made.
struct Drawing {
  Drawing() {
    cad::resetEditorState();
    doc = cad::newDocument("Bench.dwg");
    cad::commandLine().setEcho(nullptr, false);
    appendAll(doc->database(), kCurves);
    cad::viewOf(doc).height = 76.8;
    ads_point p = {0.3, 0.2, 0}, out;
    acedOsnap(p, "_end", out);
  }
  ~Drawing() {
    cad::commandLine().clearTranscript();
    cad::closeAllDocuments();
  }
  AcApDocument* doc = nullptr;
};

// Picks spread over the grid, each near a line's start.
ads_point* picks() {
  static ads_point p[64];
  for (int i = 0; i < 64; ++i) {
    int cell = (i * 7919) % (kCurves / 4);
    p[i][0] = 10.0 * (cell % kColumns) + 0.3;
    p[i][1] = 10.0 * (cell / kColumns) + 0.2;
    p[i][2] = 0;
  }
  return p;
}

void BM_Osnap(benchmark::State& state) {
  Drawing d;
  ads_point* p = picks();
  int i = 0, found = 0;
  for (auto _ : state) {
    ads_point out;
    found += acedOsnap(p[i++ % 64], "_end,_int,_cen,_mid,_qua", out) == RTNORM;
  }
  state.counters["found"] = found == static_cast<int>(state.iterations()) ? 1 : 0;
}
BENCHMARK(BM_Osnap)->Unit(benchmark::kMicrosecond);

void BM_RunningSnapOnPointInput(benchmark::State& state) {
  Drawing d;
  resbuf rb;
  rb.restype = RTSHORT;
  rb.resval.rint = 33;
  acedSetVar("OSMODE", &rb);
  ads_point* p = picks();
  int i = 0, snapped = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const double* q = p[i++ % 64];
    cad::commandLine().addScript(std::to_string(q[0]) + "," + std::to_string(q[1]) + "\n");
    state.ResumeTiming();
    ads_point out;
    acedGetPoint(nullptr, "\nPoint: ", out);
    snapped += out[0] == q[0] - 0.3;
  }
  state.counters["snapped"] = snapped == static_cast<int>(state.iterations()) ? 1 : 0;
}
BENCHMARK(BM_RunningSnapOnPointInput)->Unit(benchmark::kMicrosecond);

// The first snap after a change: the index is made again from the drawing.
void BM_FirstSnapAfterAChange(benchmark::State& state) {
  Drawing d;
  AcDbDatabase* db = d.doc->database();
  ads_point* p = picks();
  for (auto _ : state) {
    state.PauseTiming();
    AcDbBlockTableRecord* ms = nullptr;
    acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite);
    ms->close();
    state.ResumeTiming();
    ads_point out;
    acedOsnap(p[0], "_end", out);
  }
}
BENCHMARK(BM_FirstSnapAfterAChange)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
