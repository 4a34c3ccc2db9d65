// DIMBASEEDIT and DIMCONTEDIT after their selection on chains of 1 000 dimensions: a baseline
// chain from one base point (sorted, then each dimension moved out one spacing), and a continued
// chain of neighbours (all lines moved to one point, each restyled, the arrows of each pair
// joined). Each should take under 1 s.
#include <benchmark/benchmark.h>

#include "chainspacing.h"
#include "common/dimkinds.h"
#include "common/wrapperarrays.h"
#include "measurafixture.h"

namespace {

// Horizontal dimensions: from 0,0 to each length (baseline) or from each step to the next
// (continued), their lines at heights that say nothing about the order.
void dimensions(int count, bool baseline, CTQEntityArray& out) {
  for (int i = 0; i < count; ++i) {
    const int k = (i * 7919) % count;   // a scrambled order
    auto* d = new CTQRotatedDimension;
    const CTQPoint3d a(baseline ? 0.0 : 4.0 * k, 0, 0), b(4.0 * (k + 1), 0, 0);
    d->create(a, b, CTQPoint3d(b.x, 5.0 + (k % 13), 0), 0.0, "");
    out.Add(d);
  }
}

void BM_Dimbaseedit(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    openMeasuraDrawing("Chains.dwg", true);
    CTQEntityArray selected;
    dimensions(count, true, selected);
    state.ResumeTiming();
    {
      CTQDimSpacing chain;
      chain.collectFrom(selected);
      chain.respace();
      chain.updateChanged();
      state.counters["chain"] = static_cast<double>(chain.elements().size());
    }
    state.PauseTiming();
    closeMeasuraDrawing();
    state.ResumeTiming();
  }
}

void BM_Dimcontedit(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    openMeasuraDrawing("Chains.dwg", true);
    CTQEntityArray selected;
    dimensions(count, false, selected);
    state.ResumeTiming();
    {
      CTQDimContSpacing chain;
      chain.collectFrom(selected);
      chain.lineUp(CTQPoint3d(0, 30, 0));
      state.counters["chain"] = static_cast<double>(chain.elements().size());
    }
    state.PauseTiming();
    closeMeasuraDrawing();
    state.ResumeTiming();
  }
}

}  // namespace

BENCHMARK(BM_Dimbaseedit)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Dimcontedit)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
