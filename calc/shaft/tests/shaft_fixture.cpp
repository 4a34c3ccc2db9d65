// Test shafts and the run helper.

#include "shaft_fixture.h"

#include <gtest/gtest.h>

namespace shafttest {

ShaftModel MakeShaft(const std::vector<std::pair<double, double>>& elements) {
    ShaftModel m;
    m.OuterCount = static_cast<int16_t>(elements.size());
    for (size_t i = 0; i < elements.size(); ++i) {
        ShaftElement& e = m.Outer(static_cast<int>(i) + 1);
        e.at(kDiameter) = elements[i].first;
        e.at(kLength) = elements[i].second;
        e.at(kFeatureType) = Plain;
    }
    m.E = 210000;
    m.G = 81000;
    m.ndx = 100;
    return m;
}

ShaftModel UniformShaft(double d, double length, int count) {
    return MakeShaft(std::vector<std::pair<double, double>>(static_cast<size_t>(count), {d, length}));
}

namespace {

// Picks the first element whose end is at or after x: with two elements of 500, x = 500 gives
// element 1 and xrel 500. A position past the shaft stays with the last element, with xrel beyond
// its length. Without elements both outputs keep their old values.
void Locate(const ShaftModel& m, double x, int16_t& element, double& xrel) {
    double start = 0;
    for (int k = 1; k <= m.OuterCount; ++k) {
        double l = m.Outer(k).l();
        if (x <= start + l || k == m.OuterCount) {
            element = static_cast<int16_t>(k);
            xrel = x - start;
            return;
        }
        start += l;
    }
}

}  // namespace

// The reference points into m.Supports, so use it before the next support is added, which may move
// the records.
SupportRecord& AddSupport(ShaftModel& m, double x, double Pp) {
    SupportRecord s;
    Locate(m, x, s.PShaftID, s.PXrel);
    s.Pp = Pp;
    m.Supports.push_back(s);
    return m.Supports.back();
}

// Set the forces through the reference before another load is added.
LoadRecord& AddLoad(ShaftModel& m, double x) {
    LoadRecord load;
    Locate(m, x, load.ZShaftID, load.ZXrel);
    m.Loads.push_back(load);
    return m.Loads.back();
}

ShaftModel SimplySupported() {
    ShaftModel m = UniformShaft(50, 500, 2);
    AddSupport(m, 0);
    AddSupport(m, 1000);
    AddLoad(m, 500).ZF0 = 1000;
    return m;
}

// EXPECT_TRUE records a failure but does not stop, so the results come back even after a failed
// run. The messages collected here are dropped.
ShaftResults Solve(ShaftModel& m) {
    RecordingMessages messages;
    ShaftResults r;
    bool ok = Vypocet::Calculate(m, r, messages);
    EXPECT_TRUE(ok) << "message " << r.Error;
    return r;
}

double At(const ShaftResults& r, const std::vector<double>& values, double x) { return r.At(values, x); }

}  // namespace shafttest
