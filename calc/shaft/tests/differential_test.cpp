// The calculation against a stiffness model of its own (Timoshenko elements in both planes,
// torsion from the statics; tests/support): seeded random stepped shafts on rigid and compliant
// supports under forces, moments, torques, line loads and their own weight, at several result
// intervals. The reactions, the deflections at the loads, the largest deflection, the largest
// reduced stress and the twist must be the model's whatever the count. TORQ_DIFF_SEEDS sets how
// many shafts (default 40).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>

#include "shaft/graphs.h"
#include "shaft/sections.h"
#include "shaft_fixture.h"
#include "testsupport/beam_stiffness.h"

namespace shafttest::differential {
namespace {

using testsupport::StiffnessBeam;
using testsupport::StiffnessModel;

// The bending section values of a solid round. A round's polar values are twice these, so the
// torsion terms below use 2 * Modulus and 2 * Inertia.
double Area(double d) { return Vypocet::kPi * d * d / 4; }
double Inertia(double d) { return Vypocet::kPi * d * d * d * d / 64; }
double Modulus(double d) { return Vypocet::kPi * d * d * d / 32; }

// A shaft of plain round elements after its calculation (positions placed) as the model sees it.
StiffnessBeam ModelShaft(const ShaftModel& m) {
    StiffnessBeam b;
    for (int k = 1; k <= m.OuterCount; ++k) {
        // Outer counts its elements from 1, while the model's stretches count from 0; Expected
        // adds the 1 back when it looks up a diameter.
        const double d = m.Outer(k).d();
        StiffnessBeam::Stretch s;
        s.length = m.Outer(k).l();
        s.EJ[0] = s.EJ[1] = m.E * Inertia(d);
        // A Beta of 0 leaves the stretch without shear compliance, so it bends as a plain
        // Euler-Bernoulli beam.
        s.shear = m.Beta > 0 ? m.Beta / (m.G * Area(d)) : 0.0;
        // Weight per unit of length. In metric units ro is multiplied by 9.806; in inch units it
        // is used as it stands.
        s.weight = m.ro * (m.IsInch() ? 1.0 : 9.806) * Area(d);
        b.stretches.push_back(s);
    }
    for (const SupportRecord& s : m.Supports) {
        StiffnessBeam::Support t;
        t.x = s.position;
        // One Pp serves both planes; 0 is a rigid support.
        t.compliance[0] = t.compliance[1] = s.Pp;
        b.supports.push_back(t);
    }
    for (const LoadRecord& l : m.Loads) {
        StiffnessBeam::Load t;
        t.x = l.position;
        t.torque = l.ZM2;
        // An intensity is a change of the line load at its place: +q starts a stretch of load and
        // -q further along ends it.
        for (int p = 0; p < 2; ++p) t.force[p] = l.ZF(p), t.moment[p] = l.ZM(p), t.intensity[p] = l.ZQ(p);
        b.loads.push_back(t);
    }
    return b;
}

// The model's largest figures: the resultant deflection (µm), the reduced stress
// sqrt(sigma² + Alfa·tau²) of the resultant moment and the torque, and the twist in degrees.
struct Expected {
    Expected(const ShaftModel& m, const StiffnessModel& model) {
        // The planes are combined at each place before the maximum is taken, since the two planes
        // can peak at different places. The factor 1000 turns mm into µm.
        deflection = 1000 * model.Largest([&](double s, bool) { return std::hypot(model.Deflection(s, 0), model.Deflection(s, 1)); }, 4);
        // At a step between two diameters, the flag chooses which neighbour's section counts, so
        // the stress is judged on both sides of the step.
        auto diameter = [&](double s, bool right) { return m.Outer(static_cast<int>(model.StretchAt(s, right)) + 1).d(); };
        stress = model.Largest(
            [&](double s, bool right) {
                const double d = diameter(s, right);
                const double sigma = std::hypot(model.Moment(s, 0, right), model.Moment(s, 1, right)) / Modulus(d);
                // The polar modulus of a round is twice its bending modulus, hence the 2.
                const double tau = model.Torque(s, right) / (2 * Modulus(d));
                return std::sqrt(sigma * sigma + m.Alfa * tau * tau);
            },
            32);
        const std::vector<double>& breaks = model.Breaks();
        // The torque is taken as constant between neighbouring breaks and read just right of the
        // first one. The diameter is read at the middle, where no step makes it ambiguous. The
        // member initialisers below have already set twist to 0 when this sum starts.
        for (size_t i = 0; i + 1 < breaks.size(); ++i) {
            const double d = diameter(0.5 * (breaks[i] + breaks[i + 1]), false);
            twist += model.Torque(breaks[i], true) * (breaks[i + 1] - breaks[i]) / (m.G * 2 * Inertia(d)) * 180 / Vypocet::kPi;
        }
        for (int p = 0; p < 2; ++p)
            for (size_t i = 0; i < m.Supports.size(); ++i) force = std::max(force, std::fabs(model.Reaction(i, p)));
    }
    // force starts at 1 and only grows, so the tolerance on reactions never shrinks to zero on a
    // shaft that is hardly loaded.
    double deflection = 0, stress = 0, twist = 0, force = 1;
};

void ExpectModel(const ShaftModel& m, const ShaftResults& r, const StiffnessModel& model, const Expected& e) {
    // Every reaction is held to a share of the largest one, because a reaction close to zero could
    // not meet a tolerance relative to itself.
    for (size_t i = 0; i < m.Supports.size(); ++i)
        for (int p = 0; p < 2; ++p)
            EXPECT_NEAR(m.Supports[i].PF(p), model.Reaction(i, p), 1e-6 * e.force) << "support " << i << " plane " << p;
    for (size_t i = 0; i < m.Loads.size(); ++i) {
        const double x = m.Loads[i].position;
        const double y = std::hypot(model.DeflectionAtNode(x, 0), model.DeflectionAtNode(x, 1));
        // e.deflection is in µm and LoadDeflection in mm, so the tolerance is divided by 1000.
        EXPECT_NEAR(r.LoadDeflection[i], y, 1e-6 * e.deflection / 1000) << "load " << i;
    }
    EXPECT_NEAR(Vypocet::GetMaxDeflection(m, r), e.deflection, 1e-6 * e.deflection) << "largest deflection";
    ShaftGraphs g;
    Vypocet::ComputeReducedStressGraph(m, r, g);
    EXPECT_NEAR(g.SigmaMax, e.stress, 1e-6 * e.stress) << "largest reduced stress";
    // The absolute 1e-12 is for shafts without torque, whose expected twist is 0 and would
    // otherwise allow no rounding at all.
    EXPECT_NEAR(g.Twist, e.twist, 1e-6 * std::fabs(e.twist) + 1e-12) << "twist";
}

const int kCounts[] = {10, 11, 13, 17, 100};

// 10 N/mm on a 30 mm shaft on supports 370 mm apart: the largest reduced stress qL²/8/W and the
// largest deflection 5qL⁴/(384EJ) lie between result points at odd counts.
TEST(Differential, LineLoadPeaksBetweenResultPoints) {
    ShaftModel m = UniformShaft(30, 370, 1);
    AddSupport(m, 0);
    AddSupport(m, 370);
    AddLoad(m, 0).ZQ0 = 10;
    AddLoad(m, 370).ZQ0 = -10;
    // By hand: W = 2650.7 mm³ and qL²/8 = 171125 Nmm give about 64.56 N/mm², and the deflection is
    // about 292 µm. The deflection formula covers bending alone, so it holds only with shear
    // deflection off.
    const double L = 370, q = 10, W = Modulus(30), EJ = 210000 * Inertia(30);
    for (int ndx : {10, 11, 13, 17}) {
        SCOPED_TRACE(ndx);
        m.ndx = static_cast<int16_t>(ndx);
        ShaftResults r = Solve(m);
        ShaftGraphs g;
        Vypocet::ComputeReducedStressGraph(m, r, g);
        EXPECT_NEAR(g.SigmaMax, q * L * L / 8 / W, 1e-9 * g.SigmaMax);
        EXPECT_NEAR(Vypocet::GetMaxDeflection(m, r), 1000 * 5 * q * L * L * L * L / (384 * EJ), 1e-9);
    }
}

// Point loads in both planes: the resultant deflection peaks between the planes' peaks.
TEST(Differential, ResultantDeflectionBetweenThePlanesPeaks) {
    ShaftModel m = UniformShaft(40, 250, 2);
    AddSupport(m, 0);
    AddSupport(m, 500);
    AddLoad(m, 60).ZF0 = 3000;
    AddLoad(m, 430).ZF1 = 2500;
    for (int ndx : kCounts) {
        SCOPED_TRACE(ndx);
        m.ndx = static_cast<int16_t>(ndx);
        ShaftResults r = Solve(m);
        // Built after Solve, because ModelShaft reads the positions that Solve places.
        const StiffnessModel model(ModelShaft(m));
        ExpectModel(m, r, model, Expected(m, model));
    }
}

// The standard fixes the numbers mt19937 gives but not those of std::uniform_real_distribution, so
// this scaling by 2^32 keeps a seed's shaft the same with every library.
double Uniform(std::mt19937& g, double lo, double hi) { return lo + (hi - lo) * (g() / 4294967296.0); }

ShaftModel RandomShaft(std::mt19937& g) {
    std::vector<std::pair<double, double>> elements;
    // One to four elements. The braces evaluate from left to right, so the diameter is always
    // drawn before the length; the arguments of an ordinary call would have no fixed order.
    for (int k = 1 + int(g() % 4); k > 0; --k) elements.push_back({Uniform(g, 20, 80), Uniform(g, 50, 300)});
    ShaftModel m = MakeShaft(elements);
    double L = 0;
    for (const auto& e : elements) L += e.second;
    m.SelfWeight = g() % 2 == 0;
    m.ShearDeflection = g() % 2 == 0;
    // ModelShaft reads ro and Beta, not the two flags set above.
    m.ApplyMaterialSwitches();
    std::vector<double> places;
    const int supports = 2 + int(g() % 2);
    while (int(places.size()) < supports) {
        // About one try in four lands exactly on an end of the shaft, the rest anywhere along it.
        const double x = g() % 4 == 0 ? (g() % 2 ? 0.0 : L) : Uniform(g, 0, L);
        // A place within L/20 of an earlier one is drawn again. At most two earlier places rule
        // out a fifth of the shaft, so the loop soon finds room.
        if (std::all_of(places.begin(), places.end(), [&](double p) { return std::fabs(p - x) > L / 20; })) places.push_back(x);
    }
    for (double x : places) AddSupport(m, x, g() % 3 == 0 ? Uniform(g, 1e-6, 1e-4) : 0.0);
    for (int i = 1 + int(g() % 4); i > 0; --i) {
        LoadRecord& l = AddLoad(m, Uniform(g, 0, L));
        l.ZF0 = Uniform(g, -5000, 5000);
        l.ZF1 = Uniform(g, -5000, 5000);
        if (g() % 3 == 0) l.ZM0 = Uniform(g, -5e5, 5e5), l.ZM1 = Uniform(g, -5e5, 5e5);
    }
    // Torques come in opposite pairs, so they add up to zero over the whole shaft.
    for (int pair = int(g() % 3); pair > 0; --pair) {
        const double T = Uniform(g, -5e5, 5e5);
        AddLoad(m, Uniform(g, 0, L)).ZM2 = T;
        AddLoad(m, Uniform(g, 0, L)).ZM2 = -T;
    }
    for (int pair = int(g() % 3); pair > 0; --pair) {
        const double a = Uniform(g, 0, L), b = Uniform(g, 0, L), q0 = Uniform(g, -20, 20), q1 = Uniform(g, -20, 20);
        // The smaller place gets +q and the larger -q, so the line load runs from left to right
        // and ends on the shaft. Each reference is finished with before the next AddLoad.
        LoadRecord& first = AddLoad(m, std::min(a, b));
        first.ZQ0 = q0, first.ZQ1 = q1;
        LoadRecord& second = AddLoad(m, std::max(a, b));
        second.ZQ0 = -q0, second.ZQ1 = -q1;
    }
    return m;
}

std::string Describe(const ShaftModel& m) {
    std::ostringstream o;
    o << "weight " << m.SelfWeight << " shear " << m.ShearDeflection << "\n";
    for (int k = 1; k <= m.OuterCount; ++k) o << "d " << m.Outer(k).d() << " l " << m.Outer(k).l() << "\n";
    for (const SupportRecord& s : m.Supports) o << "S x " << s.position << " Pp " << s.Pp << "\n";
    for (const LoadRecord& l : m.Loads)
        o << "L x " << l.position << " F " << l.ZF0 << "/" << l.ZF1 << " M " << l.ZM0 << "/" << l.ZM1 << "/" << l.ZM2 << " Q "
          << l.ZQ0 << "/" << l.ZQ1 << "\n";
    return o.str();
}

TEST(Differential, RandomShaftsAgainstTheModelAtEveryCount) {
    const char* env = std::getenv("TORQ_DIFF_SEEDS");
    // Seeds count from 1, so a higher number repeats the same first shafts and adds new ones.
    const int shafts = env ? std::atoi(env) : 40;
    for (int seed = 1; seed <= shafts; ++seed) {
        std::mt19937 g(static_cast<uint32_t>(seed));
        ShaftModel m = RandomShaft(g);
        Solve(m);  // places the supports and loads
        // One model serves all the counts, since nothing in it depends on ndx.
        const StiffnessModel model(ModelShaft(m));
        const Expected expected(m, model);
        for (int ndx : kCounts) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", ndx " + std::to_string(ndx) + "\n" + Describe(m));
            m.ndx = static_cast<int16_t>(ndx);
            ShaftResults r = Solve(m);
            // A calculation that is not valid ends the whole test here, while the differences
            // ExpectModel finds are reported and the run goes on.
            ASSERT_TRUE(r.CalcValid);
            ExpectModel(m, r, model, expected);
        }
    }
}

}  // namespace
}  // namespace shafttest::differential
