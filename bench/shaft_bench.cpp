// One whole shaft calculation (input checks, both planes, bearing compliances settled, result
// sampling) of a 10-element shaft on three supports, two of them ball bearings, by ndx; and of
// the largest shafts a protocol may hold, by the number of supports.

#include <benchmark/benchmark.h>

#include <algorithm>

#include "shaft/calculation.h"

namespace {

// Builds the model in three steps, elements, then supports, then loads, and takes the size from
// ndx alone, so runs with different arguments calculate the same shaft.
ShaftModel BenchShaft(int ndx) {
    ShaftModel m;
    const double d[] = {40, 45, 50, 55, 60, 60, 55, 50, 45, 40};
    m.OuterCount = 10;
    for (int k = 1; k <= 10; ++k) {
        ShaftElement& e = m.Outer(k);
        // Outer counts from 1 and d from 0, hence k - 1; the lengths run from 85 for k = 1 to 130
        // for k = 10.
        e.at(kDiameter) = d[k - 1];
        e.at(kLength) = 80 + 5 * k;
        e.at(kFeatureType) = Plain;
    }
    // Must follow the loop, which sets every element to Plain.
    m.Outer(5).at(kFeatureType) = Cone;
    m.Outer(5).at(kFeatureParam1) = 70;
    m.InnerCount = 1;
    m.Inner(1).at(kDiameter) = 20;
    m.Inner(1).at(kLength) = 300;
    m.ro = 7.85e-6;
    m.Beta = 1.188;
    // The field has 16 bits, so an argument above 32767 would not fit; the largest registered is
    // 10000.
    m.ndx = static_cast<int16_t>(ndx);
    auto support = [&](int element, double xrel, int kind, double D) {
        SupportRecord s;
        s.PShaftID = static_cast<int16_t>(element);
        s.PXrel = xrel;
        s.TypID = static_cast<int16_t>(kind);
        s.Pdd = D;
        m.Supports.push_back(s);
    };
    support(1, 20, 1, 80);
    support(6, 40, 0, 0);
    support(10, 100, 1, 80);
    // The reference returned points into Loads, which may move its records as it grows, so each
    // load is filled in before the next call.
    auto load = [&](int element, double xrel) -> LoadRecord& {
        LoadRecord l;
        l.ZShaftID = static_cast<int16_t>(element);
        l.ZXrel = xrel;
        m.Loads.push_back(l);
        return m.Loads.back();
    };
    LoadRecord& a = load(3, 45);
    a.ZF0 = 3000, a.ZF1 = -1200, a.ZM2 = 2e5;
    LoadRecord& b = load(8, 30);
    b.ZF0 = -800, b.ZF1 = 2500, b.ZM2 = -2e5, b.ZQ0 = 1.5;
    LoadRecord& c = load(9, 60);
    c.ZQ0 = -1.5;
    return m;
}

void BM_ShaftCalculation(benchmark::State& state) {
    ShaftModel shaft = BenchShaft(static_cast<int>(state.range(0)));
    CalcMessages quiet;
    ShaftResults results;
    for (auto _ : state) {
        // Each pass calculates on a fresh copy, so nothing Calculate may change in the model
        // reaches the next pass; the copying is part of the time measured.
        ShaftModel m = shaft;
        bool ok = Vypocet::Calculate(m, results, quiet);
        if (!ok) state.SkipWithError("calculation failed");
        benchmark::DoNotOptimize(results.ResultDeflection[0].data());
    }
    // Both counters come from the last pass, as results is reused by all of them.
    state.counters["points"] = static_cast<double>(results.ResultX.size());
    state.counters["bearing_passes"] = results.BearingPasses;
    // Gives ndx as the N against which Complexity fits the times.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ShaftCalculation)->Arg(100)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);

// The largest shafts a protocol may hold: 25 elements, `supports` rigid supports (100 at most)
// and ten loads per support (1000 at most) spread over the shaft, ndx 600.
ShaftModel CrowdedShaft(int supports) {
    ShaftModel m;
    m.OuterCount = 25;
    for (int k = 1; k <= 25; ++k) {
        ShaftElement& e = m.Outer(k);
        e.at(kDiameter) = 40 + (k % 5) * 5;
        e.at(kLength) = 40;
        e.at(kFeatureType) = Plain;
    }
    m.ndx = 600;
    const double length = 25 * 40;
    auto place = [&](double x, int16_t& element, double& xrel) {
        // At x = 500 this gives element 13 and xrel 20. The shaft's end, x = 1000, would give 26,
        // so the limit puts it on element 25 at xrel 40.
        int k = std::min(25, static_cast<int>(x / 40) + 1);
        element = static_cast<int16_t>(k);
        xrel = x - (k - 1) * 40;
    };
    for (int i = 0; i < supports; ++i) {
        SupportRecord s;
        // Dividing by supports - 1 puts the first support at 0 and the last at 1000; it needs at
        // least two supports.
        place(length * i / (supports - 1), s.PShaftID, s.PXrel);
        m.Supports.push_back(s);
    }
    for (int i = 0; i < 10 * supports; ++i) {
        LoadRecord l;
        // The half step centres each load in its share of the length: 100 loads stand at 5, 15 and
        // so on to 995, never on an end.
        place(length * (i + 0.5) / (10 * supports), l.ZShaftID, l.ZXrel);
        l.ZF0 = 100 + i % 7, l.ZF1 = -50;
        m.Loads.push_back(l);
    }
    return m;
}

void BM_ShaftCalculationBySupports(benchmark::State& state) {
    ShaftModel shaft = CrowdedShaft(static_cast<int>(state.range(0)));
    CalcMessages quiet;
    ShaftResults results;
    for (auto _ : state) {
        ShaftModel m = shaft;
        if (!Vypocet::Calculate(m, results, quiet)) state.SkipWithError("calculation failed");
        benchmark::DoNotOptimize(results.ResultDeflection[0].data());
    }
    state.counters["loads"] = static_cast<double>(shaft.LoadCount());
}
BENCHMARK(BM_ShaftCalculationBySupports)->Arg(10)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
