// One pick of the loop engine on a plate: a wavy outline of lines and arcs with round holes and
// slots in it (20 000 pieces and 2 000 holes at full size), from the pieces to the loop and its
// islands. The figure by size shows the cost growing about linearly.
#include <benchmark/benchmark.h>

#include <cmath>

#include "boundary/loops.h"

namespace {

using boundary::Piece;
using boundary::Point;

constexpr double kPi = 3.14159265358979323846;

// A plate of about `pieces` lines and arcs with `holes` holes (circles and slots in turn).
std::vector<Piece> plate(int pieces, int holes) {
  std::vector<Piece> v;
  int slots = holes / 2, circles = holes - slots;
  int teeth = std::max(1, (pieces - 4 * slots - 2 * circles - 2) / 4);  // per long side, 2 pieces each
  double w = 2.0 * teeth;
  int cols = std::max(1, static_cast<int>(w / 10) - 1);
  int rows = (holes + cols - 1) / cols;
  double h = 10.0 * rows + 10;
  for (int k = 0; k < teeth; ++k) {
    double x = 2.0 * k;
    v.push_back(Piece::line({x, 0}, {x + 1, 0}));
    v.push_back(Piece::arcOf({x + 1.5, 0}, 0.5, kPi, 2 * kPi));  // a scallop bulging out
    v.push_back(Piece::line({x + 1, h}, {x, h}));
    v.push_back(Piece::arcOf({x + 1.5, h}, 0.5, 0, kPi));
  }
  v.push_back(Piece::line({w, 0}, {w, h}));
  v.push_back(Piece::line({0, h}, {0, 0}));
  for (int i = 0; i < holes; ++i) {
    double cx = 10.0 * (i % cols) + 10, cy = 10.0 * (i / cols) + 10;
    if (i % 2 == 0) {
      v.push_back(Piece::arcOf({cx, cy}, 3, 0, kPi));
      v.push_back(Piece::arcOf({cx, cy}, 3, kPi, 0));
    } else {
      v.push_back(Piece::line({cx - 2, cy - 2}, {cx + 2, cy - 2}));
      v.push_back(Piece::arcOf({cx + 2, cy}, 2, -kPi / 2, kPi / 2));
      v.push_back(Piece::line({cx + 2, cy + 2}, {cx - 2, cy + 2}));
      v.push_back(Piece::arcOf({cx - 2, cy}, 2, kPi / 2, 3 * kPi / 2));
    }
  }
  return v;
}

void BM_OnePick(benchmark::State& state) {
  int pieces = static_cast<int>(state.range(0));
  int holes = pieces / 10;
  std::vector<Piece> v = plate(pieces, holes);
  size_t loops = 0;
  for (auto _ : state) {
    boundary::Arrangement arr(v);
    auto found = arr.find({5.3, 5.7});
    loops = found.size();
    benchmark::DoNotOptimize(found);
  }
  if (loops != static_cast<size_t>(holes) + 1) state.SkipWithError("the plate's loop and holes were not found");
  state.counters["pieces"] = static_cast<double>(v.size());
  state.counters["loops"] = static_cast<double>(loops);
  state.SetComplexityN(static_cast<int64_t>(v.size()));
}
BENCHMARK(BM_OnePick)->Arg(2500)->Arg(5000)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
