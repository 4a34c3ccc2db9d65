// The calculation against a stiffness model of its own: Timoshenko beam elements (Euler-Bernoulli
// where the program drops shear) in both planes on a fine mesh through every element end,
// support and load, springs, prescribed displacements and clamps, uniform line loads and own
// weight; moments and torques from the statics of the solved reactions. Seeded random beams at
// several sample counts: the reactions, the values at supports and loads and every largest
// figure (resultant deflection, bending stress |Mx|/Wx + |My|/Wy, torsion stress, twist) must be
// the model's whatever the count. TORQ_DIFF_SEEDS sets how many beams (default 40).

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "beam_fixture.h"
#include "testsupport/beam_stiffness.h"

namespace beamtest::differential {
namespace {

using testsupport::StiffnessBeam;
using testsupport::StiffnessModel;

// The beam as the model sees it; shear compliance only where the program takes it (no support
// clamped, its check box set).
StiffnessBeam ModelBeam(const BeamModel& m) {
    StiffnessBeam b;
    const bool shear = m.ChkBeta && std::none_of(m.Supports.begin(), m.Supports.end(), [](const BeamSupport& s) { return s.fixed == 1; });
    for (const BeamElement& e : m.Elements) {
        StiffnessBeam::Stretch s;
        s.length = e.L;
        s.EJ[0] = e.E * e.J[0], s.EJ[1] = e.E * e.J[1];
        s.shear = shear ? e.Beta / (e.G * e.S) : 0.0;
        s.weight = m.ChkRo ? (m.IsInch() ? 1.0 : 9.806) * e.ro * e.S : 0.0;
        b.stretches.push_back(s);
    }
    for (const BeamSupport& s : m.Supports) {
        StiffnessBeam::Support t;
        t.x = s.PX;
        t.clamped = s.fixed == 1;
        for (int p = 0; p < 2; ++p) t.compliance[p] = s.Pp[p], t.displacement[p] = s.PV[p];
        b.supports.push_back(t);
    }
    for (const BeamLoad& l : m.Loads) {
        StiffnessBeam::Load t;
        t.x = l.ZX;
        t.torque = l.ZM[2];
        for (int p = 0; p < 2; ++p) t.force[p] = l.ZF[p], t.moment[p] = l.ZM[p], t.intensity[p] = l.ZQ[p];
        b.loads.push_back(t);
    }
    return b;
}

::testing::AssertionResult Near(double actual, double expected, double tolerance) {
    if (std::fabs(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not " << expected << " (tolerance " << tolerance << ")";
}

// The model's largest figures: the resultant deflection (µm or µin), |Mx|/Wx + |My|/Wy, |T|/Wk
// on both sides of every break, and the twist in degrees.
struct Expected {
    Expected(const BeamModel& m, const StiffnessModel& model) {
        const double unit = m.IsInch() ? 1e6 : 1e3;
        deflection = unit * model.Largest([&](double s, bool) { return std::hypot(model.Deflection(s, 0), model.Deflection(s, 1)); }, 4);
        sigma = model.Largest(
            [&](double s, bool right) {
                const BeamElement& e = m.Elements[model.StretchAt(s, right)];
                return std::fabs(model.Moment(s, 0, right)) / e.W[0] + std::fabs(model.Moment(s, 1, right)) / e.W[1];
            },
            32);
        const std::vector<double>& breaks = model.Breaks();
        for (double s : breaks)
            for (bool right : {false, true}) {
                const BeamElement& e = m.Elements[model.StretchAt(s, right)];
                if (e.Wk > 0) tk = std::max(tk, std::fabs(model.Torque(s, right)) / e.Wk);
            }
        for (size_t i = 0; i + 1 < breaks.size(); ++i) {
            const BeamElement& e = m.Elements[model.StretchAt(0.5 * (breaks[i] + breaks[i + 1]))];
            if (e.G * e.Jk > 0) twist += model.Torque(breaks[i], true) * (breaks[i + 1] - breaks[i]) / (e.G * e.Jk) * 180 / 3.14159265358979;
        }
        for (int p = 0; p < 2; ++p) {
            for (size_t i = 0; i < m.Supports.size(); ++i) force = std::max(force, std::fabs(model.Reaction(i, p)));
            for (const BeamLoad& l : m.Loads) yMax = std::max(yMax, std::fabs(model.DeflectionAtNode(l.ZX, p)));
        }
        yMax = std::max(yMax, deflection / unit);
    }
    double deflection = 0, sigma = 0, tk = 0, twist = 0, force = 1, yMax = 0;
};

// Every figure of a calculated beam against the model.
void ExpectModel(const BeamModel& m, const StiffnessModel& model, const Expected& e) {
    const BeamResults& r = m.results;
    const double force = e.force, yMax = e.yMax;
    for (size_t i = 0; i < m.Supports.size(); ++i)
        for (int p = 0; p < 2; ++p) {
            EXPECT_TRUE(Near(m.Supports[i].PF[p], model.Reaction(i, p), 1e-6 * force)) << "support " << i << " plane " << p;
            EXPECT_TRUE(Near(m.Supports[i].PM[p], model.ClampMoment(i, p), 1e-6 * force * model.Length()))
                << "support " << i << " plane " << p;
            EXPECT_TRUE(Near(r.YS[i][size_t(p)], model.DeflectionAtNode(m.Supports[i].PX, p), 1e-5 * yMax));
        }
    for (size_t i = 0; i < m.Loads.size(); ++i)
        for (int p = 0; p < 2; ++p) EXPECT_TRUE(Near(r.YF[i][size_t(p)], model.DeflectionAtNode(m.Loads[i].ZX, p), 1e-5 * yMax));
    const double deflection = e.deflection, sigma = e.sigma;
    EXPECT_TRUE(Near(r.MaxDeflection, deflection, 1e-5 * deflection + 1e-9)) << "largest deflection";
    EXPECT_TRUE(Near(r.SigmaMax, sigma, 1e-5 * sigma + 1e-9)) << "largest bending stress";
    const double tk = e.tk, twist = e.twist;
    EXPECT_TRUE(Near(r.TkMax, tk, 1e-6 * tk + 1e-9)) << "largest torsion stress";
    EXPECT_TRUE(Near(r.Twist, twist, 1e-5 * std::fabs(twist) + 1e-9)) << "twist";
}

const char* const kCounts[] = {"1", "2", "3", "5", "13", "600"};

// Two elements on pins, the torque carried only by the slender second one (Wk 1000 mm3,
// 100 N·m): 100 MPa at every count, the section on the side the torque acts.
TEST(Differential, TorsionStressTakesTheSectionTheTorqueActsOn) {
    BeamModel m = MakeBeam(2);
    m.Elements[0].Wk = 100000;
    m.Elements[1].Wk = 1000;
    AddSupport(m, 0);
    AddSupport(m, 2000);
    AddLoad(m, 1000).ZM[2] = 1e5;
    AddLoad(m, 2000).ZM[2] = -1e5;
    for (const char* ndx : kCounts) {
        SCOPED_TRACE(ndx);
        m.NdxText = ndx;
        ASSERT_TRUE(Calculate(m));
        EXPECT_FLOAT_EQ(m.results.TkMax, 100);
        const StiffnessModel model(ModelBeam(m));
        ExpectModel(m, model, Expected(m, model));
    }
}

// 1000 N in plane XY at 100 mm and in plane XZ at 900 mm: the resultant deflection and the
// combined bending stress peak between the planes' peaks (57.68 µm, not 56.45).
TEST(Differential, CombinedPeaksBetweenThePlanesPeaks) {
    BeamModel m = MakeBeam();
    AddSupport(m, 0);
    AddSupport(m, 1000);
    AddLoad(m, 100).ZF[0] = 1000;
    AddLoad(m, 900).ZF[1] = 1000;
    AddLoad(m, 300).ZQ[1] = 2;
    AddLoad(m, 700).ZQ[1] = -2;
    for (const char* ndx : kCounts) {
        SCOPED_TRACE(ndx);
        m.NdxText = ndx;
        ASSERT_TRUE(Calculate(m));
        const StiffnessModel model(ModelBeam(m));
        ExpectModel(m, model, Expected(m, model));
    }
}

// The beam seen from its other end: elements, supports and loads in reverse, moment loads and
// the changes of line load with the other sign (a torque keeps its sign).
BeamModel Mirror(const BeamModel& m) {
    BeamModel r = m;
    std::reverse(r.Elements.begin(), r.Elements.end());
    r.Supports.clear();
    r.Loads.clear();
    double L = 0;
    for (const BeamElement& e : m.Elements) L += e.L;
    for (const BeamSupport& s : m.Supports) {
        BeamSupport& t = AddSupport(r, L - s.PX, s.fixed);
        t.axial = s.axial;
        for (int p = 0; p < 2; ++p) t.Pp[p] = s.Pp[p], t.PV[p] = s.PV[p];
    }
    for (const BeamLoad& l : m.Loads) {
        BeamLoad& t = AddLoad(r, L - l.ZX);
        for (int p = 0; p < 3; ++p) t.ZF[p] = l.ZF[p];
        for (int p = 0; p < 2; ++p) t.ZM[p] = -l.ZM[p], t.ZQ[p] = -l.ZQ[p];
        t.ZM[2] = l.ZM[2];
    }
    return r;
}

// A calculated beam and its calculated mirror image agree: the same reactions, clamp moments of
// the other sign, the same deflections at supports and loads and the same largest figures.
void ExpectMirrored(const BeamModel& m, const BeamModel& r, double force, double length) {
    for (size_t i = 0; i < m.Supports.size(); ++i)
        for (int p = 0; p < 2; ++p) {
            EXPECT_TRUE(Near(r.Supports[i].PF[p], m.Supports[i].PF[p], 1e-6 * force)) << "support " << i << " plane " << p;
            EXPECT_TRUE(Near(r.Supports[i].PM[p], -m.Supports[i].PM[p], 1e-6 * force * length)) << "support " << i << " plane " << p;
        }
    const BeamResults &a = m.results, &b = r.results;
    const double yMax = a.MaxDeflection * (m.IsInch() ? 1e-6 : 1e-3);
    for (size_t i = 0; i < a.YS.size(); ++i)
        for (size_t p = 0; p < 2; ++p) EXPECT_TRUE(Near(b.YS[i][p], a.YS[i][p], 1e-5 * yMax)) << "support " << i;
    for (size_t i = 0; i < a.YF.size(); ++i)
        for (size_t p = 0; p < 2; ++p) EXPECT_TRUE(Near(b.YF[i][p], a.YF[i][p], 1e-5 * yMax)) << "load " << i;
    EXPECT_TRUE(Near(b.MaxDeflection, a.MaxDeflection, 1e-5 * a.MaxDeflection)) << "largest deflection";
    EXPECT_TRUE(Near(b.SigmaMax, a.SigmaMax, 1e-5 * a.SigmaMax)) << "largest bending stress";
    EXPECT_TRUE(Near(b.TkMax, a.TkMax, 1e-6 * a.TkMax + 1e-9)) << "largest torsion stress";
}

// A clamp with a support close to it on either side, at an end or inside the beam: the system is
// solved however short the gap, down to the two millionths of the beam below which supports
// stand at one place, as the stiffness model solves it and as its mirror image is solved (a pin
// 1 mm beyond a clamp at 810 mm, pins 0.02 to 0.1 mm before a clamp at the right end).
TEST(Differential, ClampWithASupportCloseToIt) {
    struct Case {
        int elements;
        double length, clamp, pin, other;
    };
    auto make = [](const Case& c) {
        BeamModel m = MakeBeam(c.elements, c.length);
        AddSupport(m, c.clamp, 1);
        AddSupport(m, c.pin);
        if (c.other >= 0) AddSupport(m, c.other);
        AddLoad(m, 400).ZF[0] = 1000;
        AddLoad(m, 700).ZF[1] = -800;
        return m;
    };
    const Case cases[] = {
        /*  1 */ {1, 811, 810, 811, 0},
        /*  2 */ {1, 811, 810, 809, 0},
        /*  3 */ {2, 1000, 0, 17, 2000},
        /*  4 */ {1, 1000, 0, 0.1, -1},
        /*  5 */ {1, 1000, 0, 0.1, 1000},
        /*  6 */ {2, 1000, 2000, 1983, 0},
        /*  7 */ {1, 1000, 500, 499, 0},
        /*  8 */ {1, 1000, 1000, 999.98, 0},
        /*  9 */ {1, 1000, 1000, 999.95, 0},
        /* 10 */ {1, 1000, 1000, 999.9, 0},
        /* 11 */ {1, 1000, 0, 0.005, 1000},
        /* 12 */ {1, 1000, 500, 500.1, 0},
        /* 13 */ {1, 1000, 500, 499.95, 1000},
        /* 14 */ {1, 1000, 1000, 999.998, 0},
        /* 15 */ {3, 1000, 1000, 1000.05, 0},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("row " + std::to_string(++row));
        BeamModel m = make(c);
        for (const char* ndx : {"1", "600"}) {
            m.NdxText = ndx;
            ASSERT_TRUE(Calculate(m));
            const StiffnessModel model(ModelBeam(m));
            ExpectModel(m, model, Expected(m, model));
            BeamModel mirrored = Mirror(m);
            ASSERT_TRUE(Calculate(mirrored));
            ExpectMirrored(m, mirrored, 1000, model.Length());
        }
    }
}

// Uniform in [lo, hi) from the generator's raw output: the same numbers with every library.
double Uniform(std::mt19937& g, double lo, double hi) { return lo + (hi - lo) * (g() / 4294967296.0); }

BeamModel RandomBeam(std::mt19937& g) {
    const int count = 1 + int(g() % 4);
    BeamModel m = MakeBeam(count);
    for (BeamElement& e : m.Elements) {
        const double c = Uniform(g, 0.6, 1.8), r = Uniform(g, 0.5, 2);
        e.L = Uniform(g, 200, 1500);
        e.S *= c * c;
        e.J[0] *= c * c * c * c * r;
        e.J[1] *= c * c * c * c / r;
        e.W[0] *= c * c * c * std::sqrt(r);
        e.W[1] *= c * c * c / std::sqrt(r);
        e.Wk *= c * c * c;
        e.Jk *= c * c * c * c;
        if (g() % 3 == 0) e.E = 70000, e.G = 26000;
    }
    double L = 0;
    for (const BeamElement& e : m.Elements) L += e.L;
    m.ChkBeta = g() % 2 == 0;
    m.ChkRo = g() % 2 == 0;
    // Supports apart by a twentieth of the beam at least.
    std::vector<double> places;
    const int supports = 1 + int(g() % 4);
    while (int(places.size()) < supports) {
        const double x = g() % 4 == 0 ? (g() % 2 ? 0.0 : L) : Uniform(g, 0, L);
        if (std::all_of(places.begin(), places.end(), [&](double p) { return std::fabs(p - x) > L / 20; })) places.push_back(x);
    }
    for (size_t i = 0; i < places.size(); ++i) {
        BeamSupport& s = AddSupport(m, places[i], supports == 1 || g() % 4 == 0 ? 1 : 0);
        if (s.fixed == 0 && supports > 1 && g() % 3 == 0)
            for (double& p : s.Pp) p = Uniform(g, 1e-6, 1e-4);
        if (g() % 5 == 0)
            for (double& v : s.PV) v = Uniform(g, -0.5, 0.5);
    }
    const int loads = 1 + int(g() % 5);
    for (int i = 0; i < loads; ++i) {
        BeamLoad& l = AddLoad(m, Uniform(g, 0, L));
        for (int p = 0; p < 2; ++p) {
            l.ZF[p] = Uniform(g, -5000, 5000);
            if (g() % 3 == 0) l.ZM[p] = Uniform(g, -1e6, 1e6);
        }
    }
    // Torques and line loads in pairs that balance.
    for (int pair = int(g() % 3); pair > 0; --pair) {
        const double a = Uniform(g, 0, L), b = Uniform(g, 0, L), T = Uniform(g, -1e6, 1e6);
        AddLoad(m, a).ZM[2] = T;
        AddLoad(m, b).ZM[2] = -T;
    }
    for (int pair = int(g() % 3); pair > 0; --pair) {
        const double a = Uniform(g, 0, L), b = Uniform(g, 0, L);
        BeamLoad& first = AddLoad(m, std::min(a, b));
        const double q0 = Uniform(g, -5, 5), q1 = Uniform(g, -5, 5);
        first.ZQ[0] = q0, first.ZQ[1] = q1;
        BeamLoad& second = AddLoad(m, std::max(a, b));
        second.ZQ[0] = -q0, second.ZQ[1] = -q1;
    }
    return m;
}

std::string Describe(const BeamModel& m) {
    std::ostringstream o;
    o << "beta " << m.ChkBeta << " ro " << m.ChkRo << "\n";
    for (const BeamElement& e : m.Elements) o << "E " << e.E << " L " << e.L << " J " << e.J[0] << "/" << e.J[1] << " S " << e.S << "\n";
    for (const BeamSupport& s : m.Supports)
        o << "S x " << s.PX << " fixed " << s.fixed << " Pp " << s.Pp[0] << "/" << s.Pp[1] << " PV " << s.PV[0] << "/" << s.PV[1] << "\n";
    for (const BeamLoad& l : m.Loads)
        o << "L x " << l.ZX << " F " << l.ZF[0] << "/" << l.ZF[1] << " M " << l.ZM[0] << "/" << l.ZM[1] << "/" << l.ZM[2] << " Q " << l.ZQ[0] << "/" << l.ZQ[1] << "\n";
    return o.str();
}

TEST(Differential, RandomBeamsAgainstTheModelAtEveryCount) {
    const char* env = std::getenv("TORQ_DIFF_SEEDS");
    const int beams = env ? std::atoi(env) : 40;
    for (int seed = 1; seed <= beams; ++seed) {
        std::mt19937 g(static_cast<uint32_t>(seed));
        BeamModel m = RandomBeam(g);
        SCOPED_TRACE("seed " + std::to_string(seed));
        ASSERT_TRUE(Calculate(m));  // places the supports and loads
        const StiffnessModel model(ModelBeam(m));
        const Expected expected(m, model);
        for (const char* ndx : kCounts) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", ndx " + ndx + "\n" + Describe(m));
            m.NdxText = ndx;
            ASSERT_TRUE(Calculate(m));
            ExpectModel(m, model, expected);
        }
    }
}

// Random beams as above with a support added within 0.1 mm of a clamp (one made if there is
// none), on either side: each against the model, and its mirror image against it.
TEST(Differential, RandomBeamsWithASupportCloseToAClampAndTheirMirrorImages) {
    const char* env = std::getenv("TORQ_DIFF_SEEDS");
    const int beams = env ? std::atoi(env) : 40;
    for (int seed = 1; seed <= beams; ++seed) {
        std::mt19937 g(static_cast<uint32_t>(seed));
        BeamModel m = RandomBeam(g);
        double L = 0;
        for (const BeamElement& e : m.Elements) L += e.L;
        auto clamp = std::find_if(m.Supports.begin(), m.Supports.end(), [](const BeamSupport& s) { return s.fixed == 1; });
        if (clamp == m.Supports.end()) {
            clamp = m.Supports.begin() + long(g() % m.Supports.size());
            clamp->fixed = 1;
            clamp->Pp[0] = clamp->Pp[1] = 0;
        }
        const double at = clamp->PX, gap = Uniform(g, 0.01, 0.1);
        const bool before = at + gap > L || (at - gap >= 0 && g() % 2 == 0);
        // The support takes the clamp's prescribed displacement: a different one over a gap of
        // hundredths of a millimetre would bend the beam beyond its small deflections.
        const double PV[2] = {clamp->PV[0], clamp->PV[1]};
        BeamSupport& pin = AddSupport(m, before ? at - gap : at + gap);
        pin.PV[0] = PV[0], pin.PV[1] = PV[1];
        SCOPED_TRACE("seed " + std::to_string(seed) + "\n" + Describe(m));
        ASSERT_TRUE(Calculate(m));
        const StiffnessModel model(ModelBeam(m));
        const Expected expected(m, model);
        for (const char* ndx : {"1", "600"}) {
            SCOPED_TRACE(std::string("ndx ") + ndx);
            m.NdxText = ndx;
            ASSERT_TRUE(Calculate(m));
            ExpectModel(m, model, expected);
            BeamModel mirrored = Mirror(m);
            ASSERT_TRUE(Calculate(mirrored));
            ExpectMirrored(m, mirrored, expected.force, model.Length());
        }
    }
}

}  // namespace
}  // namespace beamtest::differential
