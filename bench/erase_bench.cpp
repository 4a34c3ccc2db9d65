// ERASE after a long history: a script of N rounds, each drawing a line and erasing it again
// (by "L", the last object, and by a pick on the line), through the host's command line. The
// time per round stays flat when an ERASE costs the same whatever was erased before it; the
// 40 000 rounds should take under a second.
//
// Growth with the drawing: (ssget "X") over N lines, ERASE ALL of them and its UNDO, and an
// AutoLISP list of N items grown by CONS, and (ssget "WP") and (ssget "F") with N vertices over N
// points or lines, at 10 000, 100 000 and 200 000. At the end a table
// gives each time against the size before it: near 10 and 2 when the cost is linear.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "cad/commandline.h"
#include "cad/curves.h"
#include "cad/database.h"
#include "cad/lisp.h"
#include "cad/selection.h"
#include "cad/tables.h"
#include "cadscript.h"
#include "growth.h"

namespace {

std::string Rounds(long n, bool byPick) {
  std::string script;
  for (long i = 0; i < n; ++i) {
    const std::string x = std::to_string(i);
    script += "LINE " + x + ",0 " + x + ",10 \n" + (byPick ? "ERASE " + x + ",5 \n" : std::string("ERASE L \n"));
  }
  return script;
}

void BM_LineAndErase(benchmark::State& state) {
  const long rounds = state.range(0);
  const std::string script = Rounds(rounds, state.range(1) != 0);
  for (auto _ : state) {
    state.PauseTiming();
    freshBenchDrawing();
    state.ResumeTiming();
    runBenchScript(script);
    state.PauseTiming();
    cad::commandLine().clearTranscript();
    state.ResumeTiming();
  }
  state.counters["per_round"] = benchmark::Counter(static_cast<double>(rounds),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}
BENCHMARK(BM_LineAndErase)
    ->ArgNames({"rounds", "pick"})
    ->Args({5000, 0})
    ->Args({40000, 0})
    ->Args({5000, 1})
    ->Args({40000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// A new drawing of n lines in model space, one undo step.
void drawingOfLines(long n) {
  freshBenchDrawing();
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbBlockTableRecord* ms = nullptr;
  acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite);
  for (long k = 0; k < n; ++k) {
    auto* line = new AcDbLine(AcGePoint3d(static_cast<double>(k % 1000), static_cast<double>(k / 1000), 0),
                              AcGePoint3d(k % 1000 + 0.5, k / 1000 + 0.5, 0));
    line->setDatabaseDefaults(db);
    ms->appendAcDbEntity(line);
    line->close();
  }
  ms->close();
}

void BM_SelectAll(benchmark::State& state) {
  const long n = state.range(0);
  for (auto _ : state) {
    state.PauseTiming();
    drawingOfLines(n);
    state.ResumeTiming();
    std::string printed;
    grown()["(ssget \"X\")"][n] = timed([&] { cad::evalLisp("(sslength (ssget \"X\"))", &printed); });
    if (printed != std::to_string(n)) state.SkipWithError(("selected " + printed).c_str());
  }
}

void BM_EraseAllAndUndo(benchmark::State& state) {
  const long n = state.range(0);
  for (auto _ : state) {
    state.PauseTiming();
    drawingOfLines(n);
    state.ResumeTiming();
    grown()["ERASE ALL"][n] = timed([] { runBenchScript("ERASE ALL \n"); });
    grown()["UNDO of it"][n] = timed([] { runBenchScript("U\n"); });
    state.PauseTiming();
    std::string printed;
    cad::evalLisp("(sslength (ssget \"X\"))", &printed);
    if (printed != std::to_string(n)) state.SkipWithError(("after the undo " + printed).c_str());
    cad::commandLine().clearTranscript();
    state.ResumeTiming();
  }
}

void BM_ConsLoop(benchmark::State& state) {
  const long n = state.range(0);
  const std::string loop = "(progn (setq l nil i 0) (repeat " + std::to_string(n) +
                           " (setq l (cons (list i 0.0) l) i (1+ i))) (length l))";
  for (auto _ : state) {
    state.PauseTiming();
    freshBenchDrawing();
    state.ResumeTiming();
    std::string printed;
    grown()["AutoLISP CONS loop"][n] = timed([&] { cad::evalLisp(loop, &printed); });
    if (printed != std::to_string(n)) state.SkipWithError(("made " + printed).c_str());
    state.PauseTiming();
    cad::evalLisp("(setq l nil)");
    state.ResumeTiming();
  }
}

// A chain of RTPOINT buffers (ads points) for acedSSGet.
std::vector<resbuf> pointChain(const std::vector<AcGePoint2d>& pts) {
  std::vector<resbuf> chain(pts.size());
  for (size_t k = 0; k < pts.size(); ++k) {
    chain[k].restype = RTPOINT;
    chain[k].resval.rpoint[0] = pts[k].x;
    chain[k].resval.rpoint[1] = pts[k].y;
    chain[k].resval.rpoint[2] = 0;
    chain[k].rbnext = k + 1 < pts.size() ? &chain[k + 1] : nullptr;
  }
  return chain;
}

// (ssget "WP") with a polygon of n + 3 vertices (a zigzag under a row of n points) and
// (ssget "F") with a fence of n + 1 vertices along a row of n short lines: each takes all n.
void BM_FenceAndPolygon(benchmark::State& state) {
  const long n = state.range(0);
  for (auto _ : state) {
    state.PauseTiming();
    freshBenchDrawing();
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbBlockTableRecord* ms = nullptr;
    acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite);
    std::vector<AcGePoint2d> polygon, fence;
    for (long k = 0; k < n; ++k) {
      const double x = static_cast<double>(k) + 0.5;
      for (AcDbEntity* e : {static_cast<AcDbEntity*>(new AcDbPoint(AcGePoint3d(x, 0, 0))),
                            static_cast<AcDbEntity*>(new AcDbLine(AcGePoint3d(x, 2, 0), AcGePoint3d(x, 3, 0)))}) {
        e->setDatabaseDefaults(db);
        ms->appendAcDbEntity(e);
        e->close();
      }
    }
    ms->close();
    for (long k = 0; k <= n; ++k) {
      polygon.emplace_back(static_cast<double>(k), k % 2 ? -1.0 : -1.5);
      fence.emplace_back(static_cast<double>(k), k % 2 ? 2.6 : 2.4);
    }
    polygon.emplace_back(static_cast<double>(n), 1.0);
    polygon.emplace_back(0.0, 1.0);
    std::vector<resbuf> wp = pointChain(polygon), f = pointChain(fence);
    ads_name ss;
    long len = 0;
    acedSSGet("X", nullptr, nullptr, nullptr, ss);  // the pick index made before the timing
    acedSSFree(ss);
    state.ResumeTiming();
    grown()["(ssget \"WP\")"][n] = timed([&] { acedSSGet("WP", wp.data(), nullptr, nullptr, ss); });
    if (acedSSLength(ss, &len) != RTNORM || len != n) state.SkipWithError("WP did not take every point");
    acedSSFree(ss);
    grown()["(ssget \"F\")"][n] = timed([&] { acedSSGet("F", f.data(), nullptr, nullptr, ss); });
    if (acedSSLength(ss, &len) != RTNORM || len != n) state.SkipWithError("F did not take every line");
    acedSSFree(ss);
  }
}

BENCHMARK(BM_SelectAll)->ArgName("lines")->Arg(10000)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_EraseAllAndUndo)->ArgName("lines")->Arg(10000)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FenceAndPolygon)->ArgName("entities")->Arg(10000)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ConsLoop)->ArgName("items")->Arg(10000)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(1);


}  // namespace

int main(int argc, char** argv) { return runGrowthBenchmarks(argc, argv); }
