// The values at supports, loads and element ends and the largest reduced stress do not depend on
// the result intervals: checked against a model of its own (Hermite beam elements between the
// stations, Timoshenko's stiffness with shear deflection, solved directly), which is exact at
// its nodes for point loads and uniform line loads.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "shaft/graphs.h"
#include "shaft/sections.h"
#include "shaft_fixture.h"

using namespace shafttest;

namespace {

// A stepped beam in plane XY: nodes at the given stations, element e between nodes e and e + 1
// of diameter d[e]; nodal forces (up) and moments, uniform line loads per element (up), rigid or
// spring supports at nodes.
struct BeamModel {
    std::vector<double> x, d;
    std::vector<double> force, moment, line;
    std::map<int, double> supports;  // node -> compliance (0 rigid)
    double E = 210000, G = 81000, beta = 0;

    std::vector<double> u, reactions;  // v and theta per node; reaction (up) per support

    void Solve() {
        size_t n = 2 * x.size();
        std::vector<std::vector<double>> K(n, std::vector<double>(n + 1, 0.0));
        std::vector<double> F(n, 0.0);
        for (size_t i = 0; i < x.size(); ++i) F[2 * i] = force[i], F[2 * i + 1] = moment[i];
        for (size_t e = 0; e + 1 < x.size(); ++e) {
            double L = x[e + 1] - x[e], J = Vypocet::kPi * std::pow(d[e], 4) / 64, A = Vypocet::kPi * d[e] * d[e] / 4;
            double phi = beta > 0 ? 12 * E * J * beta / (G * A * L * L) : 0;
            double c = E * J / (L * L * L * (1 + phi));
            double k[4][4] = {{12, 6 * L, -12, 6 * L},
                              {6 * L, (4 + phi) * L * L, -6 * L, (2 - phi) * L * L},
                              {-12, -6 * L, 12, -6 * L},
                              {6 * L, (2 - phi) * L * L, -6 * L, (4 + phi) * L * L}};
            double q = line[e];
            double fe[4] = {q * L / 2, q * L * L / 12, q * L / 2, -q * L * L / 12};
            for (int a = 0; a < 4; ++a) {
                F[2 * e + a] += fe[a];
                for (int b = 0; b < 4; ++b) K[2 * e + a][2 * e + b] += c * k[a][b];
            }
        }
        std::vector<std::vector<double>> free = K;
        for (auto [node, p] : supports) {
            size_t dof = 2 * static_cast<size_t>(node);
            if (p > 0) {
                K[dof][dof] += 1 / p;
            } else {
                std::fill(K[dof].begin(), K[dof].end(), 0.0);
                K[dof][dof] = 1;
                F[dof] = 0;
            }
        }
        for (size_t i = 0; i < n; ++i) K[i][n] = F[i];
        for (size_t c = 0; c < n; ++c) {
            size_t pivot = c;
            for (size_t r = c + 1; r < n; ++r)
                if (std::fabs(K[r][c]) > std::fabs(K[pivot][c])) pivot = r;
            std::swap(K[c], K[pivot]);
            for (size_t r = 0; r < n; ++r) {
                if (r == c || K[r][c] == 0) continue;
                double f = K[r][c] / K[c][c];
                for (size_t j = c; j <= n; ++j) K[r][j] -= f * K[c][j];
            }
        }
        u.assign(n, 0.0);
        for (size_t i = 0; i < n; ++i) u[i] = K[i][n] / K[i][i];
        reactions.clear();
        for (auto [node, p] : supports) {
            size_t dof = 2 * static_cast<size_t>(node);
            double ku = 0;
            for (size_t j = 0; j < n; ++j) ku += free[dof][j] * u[j];
            double external = force[node];
            for (size_t e = 0; e + 1 < x.size(); ++e)
                if (e == static_cast<size_t>(node) || e + 1 == static_cast<size_t>(node))
                    external += line[e] * (x[e + 1] - x[e]) / 2;
            reactions.push_back(ku - external);
        }
    }
};

// The shaft of the checks: five elements of 40, 55, 60, 45 and 35 mm; four supports, one of
// them compliant; forces, a moment and a line load placed off the grid of any count below.
ShaftModel SteppedShaft() {
    ShaftModel m = MakeShaft({{40, 130}, {55, 170}, {60, 205}, {45, 180}, {35, 115}});
    AddSupport(m, 37);
    AddSupport(m, 263);
    AddSupport(m, 505, 2e-5);
    AddSupport(m, 741);
    AddLoad(m, 0).ZF0 = 800;
    AddLoad(m, 151).ZF0 = -2500;
    LoadRecord& mid = AddLoad(m, 388);
    mid.ZF0 = 4200;
    mid.ZM0 = 3.5e5;
    AddLoad(m, 610).ZQ0 = 6;   // 6 N/mm from 610 ...
    AddLoad(m, 700).ZQ0 = -6;  // ... to 700
    AddLoad(m, 800).ZF0 = 1500;
    AddLoad(m, 800).ZF0 = 300;  // two loads at one place
    return m;
}

// The same shaft as the independent model: nodes at every element end, load and support.
BeamModel ModelOf(const ShaftModel& m) {
    std::vector<double> ends{0};
    for (int k = 1; k <= m.OuterCount; ++k) ends.push_back(ends.back() + m.Outer(k).l());
    std::vector<double> x = ends;
    for (const LoadRecord& l : m.Loads) x.push_back(ends[l.ZShaftID - 1] + l.ZXrel);
    for (const SupportRecord& s : m.Supports) x.push_back(ends[s.PShaftID - 1] + s.PXrel);
    std::sort(x.begin(), x.end());
    x.erase(std::unique(x.begin(), x.end()), x.end());
    auto node = [&](double at) { return static_cast<int>(std::lower_bound(x.begin(), x.end(), at - 1e-9) - x.begin()); };
    BeamModel b;
    b.x = x;
    b.force.assign(x.size(), 0.0);
    b.moment.assign(x.size(), 0.0);
    b.line.assign(x.size() - 1, 0.0);
    for (size_t e = 0; e + 1 < x.size(); ++e) {
        double mid = (x[e] + x[e + 1]) / 2;
        int k = static_cast<int>(std::upper_bound(ends.begin(), ends.end(), mid) - ends.begin());
        b.d.push_back(m.Outer(k).d());
    }
    double q = 0;
    std::vector<std::pair<double, double>> steps;
    for (const LoadRecord& l : m.Loads) {
        int i = node(ends[l.ZShaftID - 1] + l.ZXrel);
        b.force[i] -= l.ZF0;  // a positive load acts downwards
        b.moment[i] += l.ZM0;
        if (l.ZQ0 != 0) steps.push_back({x[i], l.ZQ0});
    }
    for (size_t e = 0; e + 1 < x.size(); ++e) {
        for (auto [at, dq] : steps)
            if (std::fabs(at - x[e]) < 1e-9) q += dq;
        b.line[e] = -q;
    }
    for (const SupportRecord& s : m.Supports) b.supports[node(ends[s.PShaftID - 1] + s.PXrel)] = s.Pp;
    b.E = m.E;
    b.G = m.G;
    b.beta = m.ShearDeflection ? m.ShearFactor : 0;
    return b;
}

void ExpectStationsAsModel(ShaftModel m, int ndx) {
    SCOPED_TRACE("ndx " + std::to_string(ndx) + (m.ShearDeflection ? ", shear deflection" : ""));
    m.ndx = static_cast<int16_t>(ndx);
    m.ApplyMaterialSwitches();
    BeamModel b = ModelOf(m);
    b.Solve();
    ShaftResults r = Solve(m);
    double scale = 0;
    for (size_t i = 0; i < b.x.size(); ++i) scale = std::max(scale, std::fabs(b.u[2 * i]));
    for (size_t i = 0; i < b.x.size(); ++i) {
        EXPECT_NEAR(r.At(r.ResultDeflection[0], b.x[i]), b.u[2 * i], 1e-9 * scale) << "x = " << b.x[i];
        EXPECT_NEAR(r.At(r.ResultSlope[0], b.x[i]), b.u[2 * i + 1], 1e-9 * scale / 100) << "x = " << b.x[i];
    }
    for (size_t j = 0; j < m.Supports.size(); ++j) EXPECT_NEAR(m.Supports[j].PF0, b.reactions[j], 1e-9 * 5000) << "support " << j + 1;
    // At a rigid support the shaft stays where it is.
    EXPECT_NEAR(r.SupportDeflection[0], 0, 1e-12);
    EXPECT_NEAR(r.SupportDeflection[3], 0, 1e-12);
}

TEST(ExactStations, DeflectionsSlopesAndReactionsAsTheModelAtEveryCount) {
    ShaftModel m = SteppedShaft();
    for (int ndx : {10, 13, 97, 30000}) ExpectStationsAsModel(m, ndx);
    m.ShearDeflection = true;
    for (int ndx : {10, 13, 30000}) ExpectStationsAsModel(m, ndx);
}

TEST(ExactStations, ConeAndBoreStationsDoNotFollowTheCount) {
    ShaftModel m = MakeShaft({{30, 200}, {70, 300}, {50, 250}});
    m.Outer(2).at(kFeatureType) = Cone;
    m.Outer(2).at(kFeatureParam1) = 35;
    m.InnerCount = 2;
    m.Inner(1).at(kDiameter) = 20;
    m.Inner(1).at(kLength) = 420;
    m.Inner(2).at(kDiameter) = 0;
    m.Inner(2).at(kLength) = 330;
    AddSupport(m, 50);
    AddSupport(m, 690);
    AddLoad(m, 310).ZF0 = 5000;
    AddLoad(m, 380).ZF1 = -2000;
    AddLoad(m, 740).ZF0 = 700;
    m.SelfWeight = m.ShearDeflection = true;
    auto run = [&](int ndx) {
        ShaftModel c = m;
        c.ndx = static_cast<int16_t>(ndx);
        c.ApplyMaterialSwitches();
        ShaftResults r = Solve(c);
        return std::make_pair(c, r);
    };
    auto [fine, rf] = run(30000);
    for (int ndx : {10, 11}) {
        auto [coarse, rc] = run(ndx);
        for (size_t j = 0; j < 2; ++j)
            for (int p = 0; p < 2; ++p) EXPECT_NEAR(coarse.Supports[j].PF(p), fine.Supports[j].PF(p), 1e-9 * 5000);
        for (size_t k = 0; k < 3; ++k) {
            EXPECT_NEAR(rc.LoadDeflection[k], rf.LoadDeflection[k], 1e-10 * rf.LoadDeflection[0]) << "load " << k + 1;
            EXPECT_NEAR(rc.LoadSlope[k], rf.LoadSlope[k], 1e-10 * std::fabs(rf.LoadSlope[0])) << "load " << k + 1;
        }
        ShaftGraphs gc, gf;
        Vypocet::ComputeTorsionStressGraph(coarse, rc, gc);
        Vypocet::ComputeTorsionStressGraph(fine, rf, gf);
        EXPECT_NEAR(gc.Twist, gf.Twist, 1e-12);
    }
}

// Simply supported 40 mm shaft, 1000 mm: F at mid-span, where a torque or an axial force that
// enters at the left end leaves. The peak is just left of the load.
TEST(ExactStations, LargestReducedStressOnBothSidesOfALoad) {
    const double F = 2000, T = 4e5, N = 3e4, d = 40;
    const double W = Vypocet::kPi * d * d * d / 32, Wk = 2 * W, A = Vypocet::kPi * d * d / 4;
    const double sigma = F * 1000 / 4 / W;
    struct Case {
        const char* name;
        double torque, axial, expected;
    } cases[] = {
        {"torque", T, 0, std::sqrt(sigma * sigma + 3 * (T / Wk) * (T / Wk))},
        {"axial force", 0, N, sigma + N / A},
    };
    for (const Case& c : cases)
        for (int ndx : {10, 11, 1000}) {
            SCOPED_TRACE(std::string(c.name) + ", ndx " + std::to_string(ndx));
            ShaftModel m = UniformShaft(d, 500, 2);
            m.ndx = static_cast<int16_t>(ndx);
            AddSupport(m, 0);
            AddSupport(m, 1000);
            LoadRecord& in = AddLoad(m, 0);
            in.ZM2 = c.torque;
            in.ZF2 = c.axial;
            LoadRecord& out = AddLoad(m, 500);
            out.ZF0 = F;
            out.ZM2 = -c.torque;
            out.ZF2 = -c.axial;
            ShaftResults r = Solve(m);
            ShaftGraphs g;
            Vypocet::ComputeReducedStressGraph(m, r, g);
            EXPECT_NEAR(g.SigmaMax, c.expected, 1e-9 * c.expected);
            EXPECT_EQ(r.ResultX[g.SigmaMaxIndex], 500);
        }
}

// A moment load at the place of the largest moment: the side where both add is taken.
TEST(ExactStations, ReducedStressTakesTheMomentRightOfAMomentLoad) {
    ShaftModel m = UniformShaft(40, 500, 2);
    m.ndx = 10;
    AddSupport(m, 0);
    AddSupport(m, 1000);
    LoadRecord& load = AddLoad(m, 500);
    load.ZF0 = 2000;
    load.ZM0 = -2e5;  // reactions 800 N and 1200 N: 400 N*m left, 600 N*m right of the load
    ShaftResults r = Solve(m);
    EXPECT_NEAR(m.Supports[0].PF0, 800, 1e-9);
    ShaftGraphs g;
    Vypocet::ComputeReducedStressGraph(m, r, g);
    double W = Vypocet::kPi * 40 * 40 * 40 / 32;
    double left = 800 * 500 / W, right = 1200 * 500 / W;
    EXPECT_NEAR(g.SigmaMax, std::max(left, right), 1e-9 * right);
}

}  // namespace
