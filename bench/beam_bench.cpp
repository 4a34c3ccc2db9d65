// One whole beam calculation (positions, input checks, both planes with two passes for the
// clamped support, curves, values at supports and loads, stresses and maxima) of a four-element
// beam on four supports, one of them clamped, with point, moment, torque and line loads, by ndx.

#include <benchmark/benchmark.h>

#include "beam/calculation.h"

namespace {

class NoMessages : public BeamMessages {
public:
    std::string Text(int) override { return {}; }
    void Warning(int, const std::string&) override {}
    void InputError(int, int, const std::string&) override {}
};

BeamModel BenchBeam(int ndx) {
    BeamModel m;
    BeamGlb::NewBeam(m, "Steel");
    BeamElement e = m.Elements[0];
    m.Elements.assign(4, e);
    m.Elements[1].L = 1500;
    m.Elements[2].J[0] = 1.2e6;
    m.Elements[2].W[0] = 32000;
    m.NdxText = std::to_string(ndx);
    auto support = [&](int element, double xrel, int fixed) {
        BeamSupport s;
        s.PShaftID = static_cast<int16_t>(element);
        s.PXrel = xrel;
        s.fixed = static_cast<int16_t>(fixed);
        m.Supports.push_back(s);
    };
    m.Supports.clear();
    support(1, 0, 1);
    support(2, 800, 0);
    support(3, 1000, 0);
    support(4, 1000, 0);
    m.Supports[0].axial = 1;
    m.Supports[2].Pp[1] = 1e-5;
    m.Loads.clear();
    auto load = [&](int element, double xrel) -> BeamLoad& {
        BeamLoad l;
        l.ZShaftID = static_cast<int16_t>(element);
        l.ZXrel = xrel;
        m.Loads.push_back(l);
        return m.Loads.back();
    };
    load(1, 500).ZF[0] = 2000;
    BeamLoad& twist = load(2, 300);
    twist.ZM[2] = 5e4;
    twist.ZQ[0] = 2;
    twist.ZF[1] = 800;
    BeamLoad& off = load(3, 600);
    off.ZQ[0] = -2;
    off.ZM[1] = 1e5;
    off.ZF[2] = 300;
    load(4, 400).ZM[2] = -5e4;
    return m;
}

void BM_BeamCalculation(benchmark::State& state) {
    BeamModel m = BenchBeam(static_cast<int>(state.range(0)));
    NoMessages messages;
    for (auto _ : state) {
        bool ok = Vypocet::CalculateBeam(m, messages);
        benchmark::DoNotOptimize(ok);
        if (!ok) state.SkipWithError("the bench beam did not calculate");
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BeamCalculation)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
