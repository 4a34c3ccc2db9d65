// Dimensions made one by one through the list interface (entmake), each building its "*Dn"
// block: 10 000 of them into a new drawing, then one more. The last should cost what the first
// did (building a block looks at its dimension only); the counters give the first's and the
// last's cost in microseconds and their ratio, the mean cost of the 2nd to 101st and of the
// last hundred of the 10 000, and the time of the 10 000.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "cad/adscodes.h"
#include "cad/database.h"
#include "cad/commandline.h"
#include "cad/documents.h"
#include "cad/entlist.h"
#include "cad/resbuf.h"
#include "cadscript.h"

namespace {

using Clock = std::chrono::steady_clock;

// A rotated dimension of length 10 + k % 50 at row k, an undoable step of its own (as a script
// line's entmake is).
double makeDimension(int k) {
  acdbCurDwg()->undoJournal().newStep();
  double y = 20.0 * k;
  ads_point a = {0, y, 0}, b = {10.0 + k % 50, y, 0}, c = {0, y + 8, 0};
  resbuf* l = acutBuildList(RTDXF0, "DIMENSION", 100, "AcDbEntity", 100, "AcDbDimension", 10, c, 70, 32, 1, "", 100,
                            "AcDbAlignedDimension", 13, a, 14, b, 50, 0.0, 100, "AcDbRotatedDimension", 0);
  auto t0 = Clock::now();
  acdbEntMake(l);
  auto t1 = Clock::now();
  acutRelRb(l);
  return std::chrono::duration<double, std::micro>(t1 - t0).count();
}

void BM_DimensionsOneByOne(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  double first = 0, last = 0, all = 0, early = 0, late = 0;
  for (auto _ : state) {
    state.PauseTiming();
    freshBenchDrawing();
    state.ResumeTiming();
    auto t0 = Clock::now();
    first += makeDimension(0);
    for (int k = 1; k < n; ++k) {
      double us = makeDimension(k);
      if (k <= 100) early += us / 100;
      if (k >= n - 100) late += us / 100;
    }
    all += std::chrono::duration<double>(Clock::now() - t0).count();
    last += makeDimension(n);
    state.PauseTiming();
    cad::closeAllDocuments();
    state.ResumeTiming();
  }
  double runs = static_cast<double>(state.iterations());
  state.counters["first_us"] = first / runs;
  state.counters["last_us"] = last / runs;
  state.counters["last_over_first"] = first > 0 ? last / first : 0;
  state.counters["all_s"] = all / runs;
  state.counters["mean_2_101_us"] = early / runs;  // steadier than one dimension each
  state.counters["mean_last100_us"] = late / runs;
}
BENCHMARK(BM_DimensionsOneByOne)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
