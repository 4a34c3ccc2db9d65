// BOUNDARY's work in a view of 20 200 lines and arcs (a 100 x 100 grid of cells whose upright
// sides are lines and half circles by turns) with 1 000 texts in the cells: the view selected by
// its crossing window, text boxes made, everything fed to boundary.dll, the loop around one cell
// found and drawn, the aids erased. The whole search should stay under 1 s. And the search in
// three meshes of 561 vertices each (1 683, as a mesh export holds them), once as polyface meshes
// and once as the same faces in 3DFACEs: the two should take comparable times. And the hatch
// presets' -BHATCH at one small circle in a view of 100 000 lines: its work should follow what
// lies around the circle (a few ms), not the view (seconds and a hundred MB when the boundary of
// everything shown was built).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "boundarysearch.h"
#include "hatching.h"
#include "cad/commandline.h"
#include "cad/commands.h"
#include "cad/documents.h"
#include "cad/entlist.h"
#include "common/curves.h"
#include "common/texts.h"
#include "common/wrappers.h"
#include "core/layersrv_impl.h"
#include "core/registry.h"
#include "core/utilssrv_impl.h"
#include "coreservices.h"

namespace {

constexpr int kCells = 100;     // per row and column
constexpr double kSize = 10.0;
constexpr int kTexts = 1000;

void drawingWithGrid() {
  cad::resetEditorState();
  cad::newDocument("Grid.dwg");
  bindCoreServices();
  tqRegisterWrapperClasses();
  new CTQUtilsSrv;
  for (int r = 0; r <= kCells; ++r)
    for (int c = 0; c < kCells; ++c) {
      CTQLine line(CTQPoint3d(c * kSize, r * kSize, 0), CTQPoint3d((c + 1) * kSize, r * kSize, 0));
      line.make();
    }
  for (int c = 0; c <= kCells; ++c)
    for (int r = 0; r < kCells; ++r) {
      if ((c + r) % 2 == 0) {
        // A half circle bulging into the cell on the right.
        CTQArc arc(CTQPoint3d(c * kSize, (r + 0.5) * kSize, 0), tqZAxis, kSize / 2, -M_PI / 2, M_PI / 2);
        arc.make();
      } else {
        CTQLine line(CTQPoint3d(c * kSize, r * kSize, 0), CTQPoint3d(c * kSize, (r + 1) * kSize, 0));
        line.make();
      }
    }
  for (int i = 0; i < kTexts; ++i) {
    const int c = (i * 7) % kCells, r = (i * 13) % kCells;
    CTQText text(CTQPoint3d(c * kSize + 6, r * kSize + 1, 0), "T", "STANDARD", 1.5, 0.0);
    text.make();
  }
  acedCommand(RTSTR, "_zoom", RTSTR, "_e", RTNONE);
}

// Three meshes of kMeshColumns x kMeshRows vertices, 1 x 1 quads, side by side.
constexpr int kMeshes = 3, kMeshColumns = 17, kMeshRows = 33;

CTQPoint3d meshPoint(int mesh, int column, int row) { return CTQPoint3d(mesh * 40.0 + column, row, 0); }

// The 1-based indices of the quad's corners (column and row of its lower left corner).
void quadCorners(int column, int row, int corners[4]) {
  const int at = row * kMeshColumns + column + 1;
  corners[0] = at;
  corners[1] = at + 1;
  corners[2] = at + kMeshColumns + 1;
  corners[3] = at + kMeshColumns;
}

void make(resbuf* list) {
  acdbEntMake(list);
  acutRelRb(list);
}

void polyfaceMesh(int mesh) {
  const int vertices = kMeshColumns * kMeshRows, faces = (kMeshColumns - 1) * (kMeshRows - 1);
  const ads_point origin = {0, 0, 0};
  make(acutBuildList(RTDXF0, "POLYLINE", 66, 1, 10, origin, 70, 64, 71, vertices, 72, faces, RTNONE));
  for (int row = 0; row < kMeshRows; ++row)
    for (int column = 0; column < kMeshColumns; ++column) {
      ads_point p;
      meshPoint(mesh, column, row).toAds(p);
      make(acutBuildList(RTDXF0, "VERTEX", 10, p, 70, 192, RTNONE));
    }
  for (int row = 0; row + 1 < kMeshRows; ++row)
    for (int column = 0; column + 1 < kMeshColumns; ++column) {
      int c[4];
      quadCorners(column, row, c);
      make(acutBuildList(RTDXF0, "VERTEX", 10, origin, 70, 128, 71, c[0], 72, c[1], 73, c[2], 74, c[3], RTNONE));
    }
  make(acutBuildList(RTDXF0, "SEQEND", RTNONE));
}

void faceMesh(int mesh) {
  for (int row = 0; row + 1 < kMeshRows; ++row)
    for (int column = 0; column + 1 < kMeshColumns; ++column) {
      ads_point p[4];
      meshPoint(mesh, column, row).toAds(p[0]);
      meshPoint(mesh, column + 1, row).toAds(p[1]);
      meshPoint(mesh, column + 1, row + 1).toAds(p[2]);
      meshPoint(mesh, column, row + 1).toAds(p[3]);
      make(acutBuildList(RTDXF0, "3DFACE", 10, p[0], 11, p[1], 12, p[2], 13, p[3], RTNONE));
    }
}

void drawingWithMeshes(bool polyface) {
  cad::resetEditorState();
  cad::newDocument("Meshes.dwg");
  bindCoreServices();
  tqRegisterWrapperClasses();
  new CTQUtilsSrv;
  for (int mesh = 0; mesh < kMeshes; ++mesh) polyface ? polyfaceMesh(mesh) : faceMesh(mesh);
  acedCommand(RTSTR, "_zoom", RTSTR, "_e", RTNONE);
}

// The search at `point` (world) in the drawing `make` builds afresh for every run. Counters: the
// view's size, whether a loop was found, and the wall time of the view's selection and of the
// rest (aids, library, drawing) per run.
template <class Make>
void searchEachRun(benchmark::State& state, Make make, const ads_point point) {
  setenv("TORQVANE_ROOT", TORQ_BUILD_ROOT, 0);
  long selected = 0;
  int found = 0;
  double selectMs = 0, searchMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    make();
    state.ResumeTiming();
    if (!tqLoadBoundaryLibrary()) {
      state.SkipWithError("boundary.dll cannot be loaded");
      break;
    }
    const auto start = std::chrono::steady_clock::now();
    CTQEntityArray view;
    tqSelectEntitiesInView(view);
    selected = view.GetSize();
    const auto selectedAt = std::chrono::steady_clock::now();
    found = tqDrawBoundaryAround(view, point);
    const auto end = std::chrono::steady_clock::now();
    selectMs += std::chrono::duration<double, std::milli>(selectedAt - start).count();
    searchMs += std::chrono::duration<double, std::milli>(end - selectedAt).count();
    state.PauseTiming();
    view.deleteAll();
    tqSweepServiceRegistry();
    cad::closeAllDocuments();
    state.ResumeTiming();
  }
  state.counters["selected"] = static_cast<double>(selected);
  state.counters["found"] = found;
  state.counters["select_ms"] = selectMs / static_cast<double>(state.iterations());
  state.counters["search_ms"] = searchMs / static_cast<double>(state.iterations());
}

void BM_BoundaryInAFullView(benchmark::State& state) {
  // The middle of cell (51, 50), whose right side bulges out.
  const ads_point point = {51.5 * kSize, 50.5 * kSize, 0};
  searchEachRun(state, drawingWithGrid, point);
}

// Argument 1: polyface meshes, 0: 3DFACEs. The point lies in a cell of the middle mesh.
void BM_BoundaryInMeshes(benchmark::State& state) {
  const bool polyface = state.range(0) == 1;
  const ads_point point = {48.5, 16.5, 0};
  searchEachRun(state, [polyface] { drawingWithMeshes(polyface); }, point);
}

constexpr int kHatchLines = 100000;

// 100 000 lines in rows of 1 000 (each 9 long, 10 apart, rows 10 apart) and a circle of radius 2
// between them.
void drawingWithLinesAndACircle() {
  cad::resetEditorState();
  cad::newDocument("Lines.dwg");
  bindCoreServices();
  tqRegisterWrapperClasses();
  new CTQUtilsSrv;
  for (int i = 0; i < kHatchLines; ++i) {
    const double x = (i % 1000) * 10.0, y = (i / 1000) * 10.0;
    CTQLine line(CTQPoint3d(x, y, 0), CTQPoint3d(x + 9, y, 0));
    line.make();
  }
  CTQCircle circle(CTQPoint3d(5005, 505, 0), 2.0, tqZAxis);
  circle.make();
  acedCommand(RTSTR, "_zoom", RTSTR, "_e", RTNONE);
}

// The command line of TQHATCHSMALL at the circle's centre, run for every run on a fresh drawing.
// Counters: whether a hatch was made and the wall time of -BHATCH.
void BM_HatchPresetAtOneSmallCircle(benchmark::State& state) {
  setenv("TORQVANE_ROOT", TORQ_BUILD_ROOT, 0);
  double hatchMs = 0;
  long hatches = 0;
  for (auto _ : state) {
    state.PauseTiming();
    drawingWithLinesAndACircle();
    ads_name before = {0, 0}, after = {0, 0};
    acdbEntLast(before);
    state.ResumeTiming();
    CTQPointArray points;
    points.Add(CTQPoint3d(5005, 505, 0));
    resbuf* command = tqBuildHatchCommand(0.0, 1.0, 0, points, 1);
    const auto start = std::chrono::steady_clock::now();
    acedCmd(command);
    hatchMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    acutRelRb(command);
    state.PauseTiming();
    acdbEntLast(after);
    hatches = after[0] != before[0] || after[1] != before[1] ? 1 : 0;
    tqSweepServiceRegistry();
    cad::closeAllDocuments();
    state.ResumeTiming();
  }
  state.counters["hatched"] = static_cast<double>(hatches);
  state.counters["hatch_ms"] = hatchMs / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(BM_HatchPresetAtOneSmallCircle)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BoundaryInAFullView)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BoundaryInMeshes)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
