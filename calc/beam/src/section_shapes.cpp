// Section values of the own cross-section shapes. Torsion of the open shapes is the thin-wall sum
// with the usual rolled-section factors; the triangle's and the trapezoid's is solved on a grid,
// for no closed formula holds for all their proportions.

#include "beam/section_shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace Profiles {

namespace {

double sq(double v) { return v * v; }
double cube(double v) { return v * v * v; }

double At(const std::vector<double>& p, size_t i) { return i < p.size() ? p[i] : 0.0; }

// One row of the regular polygons (d across flats).
struct PolygonRow {
    int sides;
    double cS, cJ, cW, cK, cT, beta;
};

//                                sides  cS                  cJ             cW                  cK         cT        Beta
constexpr PolygonRow kPolygons[] = {{4,  1.0,                1.0 / 12,      1.0,                0.141,     0.208,    1.177},
                                    {6,  0.866025403784439,  0.06014065305, 0.866025403784439,  0.1154375, 0.188875, 1.16},
                                    {8,  0.828427124746189,  0.05473785413, 1.0,                0.107875,  0.185125, 1.15},
                                    {10, 0.812299240582265,  0.052,         0.951056516295154,  0.104,     0.186,    1.14},
                                    {12, 0.803847577293367,  0.051,         1.0,                0.102,     0.19,     1.135}};

// Saint-Venant torsion of a convex polygon (corners counter-clockwise) by Prandtl's stress
// function: the Poisson equation lap(phi) = -2, phi = 0 on the outline, solved on a square grid
// laid symmetrically over the polygon with the boundary's true distances (Shortley-Weller), so
// that a shape gives the same values whichever way up. Jk = 2 * integral of phi; the largest
// shear stress lies on the outline, where phi grows as g*s - s^2 with the distance s from an edge,
// and Wk = Jk / g.
struct Torsion {
    double Jk = 0, Wk = 0;
};

Torsion ConvexPolygonTorsion(const std::vector<std::array<double, 2>>& corners) {
    struct Edge {
        double x0, y0, nx, ny;  // a point and the inward unit normal
    };
    std::vector<Edge> edges;
    double xMin = corners[0][0], xMax = xMin, yMin = corners[0][1], yMax = yMin;
    for (size_t k = 0; k < corners.size(); ++k) {
        const auto& a = corners[k];
        const auto& b = corners[(k + 1) % corners.size()];
        xMin = std::min(xMin, a[0]), xMax = std::max(xMax, a[0]), yMin = std::min(yMin, a[1]), yMax = std::max(yMax, a[1]);
        const double dx = b[0] - a[0], dy = b[1] - a[1], length = std::hypot(dx, dy);
        if (length > 0) edges.push_back({a[0], a[1], -dy / length, dx / length});
    }
    // The distance of a point inside from the edge's line, and along a ray to the outline.
    auto distance = [](const Edge& e, double x, double y) { return (x - e.x0) * e.nx + (y - e.y0) * e.ny; };
    auto ray = [&](double x, double y, double ux, double uy) {
        double t = std::numeric_limits<double>::infinity();
        for (const Edge& e : edges) {
            const double along = -(ux * e.nx + uy * e.ny);
            if (along > 0) t = std::min(t, distance(e, x, y) / along);
        }
        return t;
    };
    const double width = xMax - xMin, height = yMax - yMin;
    // About 80 steps across the narrower extent, at most some 250 000 nodes.
    double h = std::min(width, height) / 80;
    h = std::max(h, std::sqrt(width * height / 250000));
    const int nx = static_cast<int>(std::floor(width / 2 / h)), ny = static_cast<int>(std::floor(height / 2 / h));
    const double cx = (xMin + xMax) / 2, cy = (yMin + yMax) / 2;
    struct Node {
        double x, y;
        double arm[4];  // +x, -x, +y, -y: h, or the shorter distance to the outline
        int next[4];    // the neighbour's index, -1 at the outline
        double phi = 0;
        double edge = 0;  // distance to the nearest edge
    };
    std::vector<Node> nodes;
    std::vector<int> at(static_cast<size_t>((2 * nx + 1) * (2 * ny + 1)), -1);
    auto slot = [&](int i, int j) { return static_cast<size_t>((j + ny) * (2 * nx + 1) + (i + nx)); };
    for (int j = -ny; j <= ny; ++j)
        for (int i = -nx; i <= nx; ++i) {
            const double x = cx + i * h, y = cy + j * h;
            double nearest = std::numeric_limits<double>::infinity();
            for (const Edge& e : edges) nearest = std::min(nearest, distance(e, x, y));
            if (nearest <= h * 1e-9) continue;
            Node n{x, y, {}, {}, 0, nearest};
            at[slot(i, j)] = static_cast<int>(nodes.size());
            nodes.push_back(n);
        }
    static const int di[4] = {1, -1, 0, 0}, dj[4] = {0, 0, 1, -1};
    for (int j = -ny; j <= ny; ++j)
        for (int i = -nx; i <= nx; ++i) {
            const int index = at[slot(i, j)];
            if (index < 0) continue;
            Node& n = nodes[static_cast<size_t>(index)];
            for (int d = 0; d < 4; ++d) {
                const int ni = i + di[d], nj = j + dj[d];
                const int neighbour = std::abs(ni) <= nx && std::abs(nj) <= ny ? at[slot(ni, nj)] : -1;
                const double toOutline = ray(n.x, n.y, di[d], dj[d]);
                n.next[d] = neighbour >= 0 && toOutline >= h ? neighbour : -1;
                n.arm[d] = n.next[d] >= 0 ? h : std::min(h, toOutline);
            }
        }
    // Successive over-relaxation with the factor of the narrower extent.
    const double steps = std::min(width, height) / h;
    const double omega = 2 / (1 + std::sin(kPi / std::max(steps, 2.0)));
    for (int sweep = 0; sweep < 20000; ++sweep) {
        double change = 0, largest = 0;
        for (Node& n : nodes) {
            double diagonal = 0, sum = 2;
            for (int axis = 0; axis < 2; ++axis) {
                const double a = n.arm[2 * axis], b = n.arm[2 * axis + 1], f = 2 / (a + b);
                diagonal += f * (1 / a + 1 / b);
                if (n.next[2 * axis] >= 0) sum += f / a * nodes[static_cast<size_t>(n.next[2 * axis])].phi;
                if (n.next[2 * axis + 1] >= 0) sum += f / b * nodes[static_cast<size_t>(n.next[2 * axis + 1])].phi;
            }
            const double updated = n.phi + omega * (sum / diagonal - n.phi);
            change = std::max(change, std::abs(updated - n.phi));
            largest = std::max(largest, updated);
            n.phi = updated;
        }
        if (change <= 1e-11 * largest) break;
    }
    Torsion t;
    double gradient = 0;
    for (const Node& n : nodes) {
        t.Jk += 2 * n.phi * h * h;
        if (n.edge < 1.5 * h) gradient = std::max(gradient, n.phi / n.edge + n.edge);
    }
    t.Wk = gradient > 0 ? t.Jk / gradient : 0;
    return t;
}

bool Valid(int shape, const std::vector<double>& p) {
    const double a = At(p, 0), b = At(p, 1), c = At(p, 2), d = At(p, 3), e = At(p, 4), f = At(p, 5);
    switch (shape) {
    case kTube: return a > 0 && b >= 0 && b < a;
    case kPolygon: return a > 0;
    case kRectangle: return a > 0 && b > 0 && c >= 0 && d >= 0 && c < a && d < b;
    case kTriangle: return a > 0 && b > 0;
    case kTrapezoid: return a > 0 && b > 0 && c >= 0;
    case kISection:
        return a > 0 && b > 0 && c > 0 && d > 0 && e > 0 && f > 0 && d <= c && d <= a && e + f < b;
    case kLSection: return a > 0 && b > 0 && c > 0 && d > 0 && c <= b && d <= a;
    case kUSection: return a > 0 && b > 0 && c >= 0 && d > 0 && c < b && d <= a;
    default: return false;
    }
}

SectionValues Tube(double D, double d) {
    SectionValues v;
    v.S = (sq(D) - sq(d)) * kPi / 4;
    v.Jx = v.Jy = (sq(sq(D)) - sq(sq(d))) * kPi / 64;
    v.Jk = 2 * v.Jx;
    v.Wx = v.Wy = 2 * v.Jx / D;
    v.Wk = 2 * v.Wx;
    v.Beta = 0.87 * sq(d) / sq(D) + 1.128;
    return v;
}

SectionValues Polygon(double d, int listPos) {
    const PolygonRow& r = kPolygons[listPos >= 0 && listPos <= 3 ? listPos : 4];
    SectionValues v;
    v.S = r.cS * sq(d);
    v.Jx = v.Jy = r.cJ * sq(sq(d));
    v.Wx = 2 * v.Jx / d;
    v.Wy = r.cW * v.Wx;
    v.Jk = r.cK * sq(sq(d));
    v.Wk = r.cT * cube(d);
    v.Beta = r.beta;
    return v;
}

SectionValues Rectangle(double B, double H, double b, double h, double alfa) {
    const double a = alfa * kPi / 180, c = std::cos(a), s = std::sin(a);
    SectionValues v;
    v.S = B * H - b * h;
    v.Jx = (B * H * (sq(H * c) + sq(B * s)) - b * h * (sq(h * c) + sq(b * s))) / 12;
    v.Jy = (B * H * (sq(B * c) + sq(H * s)) - b * h * (sq(b * c) + sq(h * s))) / 12;
    // The extreme fibres of the turned rectangle lie at half these extents whatever the angle.
    v.Wx = 2 * v.Jx / (H * std::abs(c) + B * std::abs(s));
    v.Wy = 2 * v.Jy / (B * std::abs(c) + H * std::abs(s));
    const bool turn = B > H;
    const double p = turn ? H : B, q = turn ? B : H, pi = turn ? h : b, qi = turn ? b : h;
    const double x = p / q;
    v.Jk = (q * cube(p) - qi * cube(pi)) / TorsionConstantDivisor(x);
    v.Wk = (q * sq(p) - sq(qi) * cube(pi) / (p * q)) / TorsionModulusDivisor(x);
    v.Beta = 1.29 * b * h / (B * H) + 1.177;
    return v;
}

SectionValues Triangle(double B, double H) {
    SectionValues v;
    v.S = B * H / 2;
    v.Jx = B * cube(H) / 36;
    v.Wx = B * sq(H) / 24;
    v.Jy = H * cube(B) / 48;
    v.Wy = 2 * v.Jy / B;
    const Torsion t = ConvexPolygonTorsion({{-B / 2, 0}, {B / 2, 0}, {0, H}});
    v.Jk = t.Jk;
    v.Wk = t.Wk;
    v.Beta = 1.25;
    return v;
}

SectionValues Trapezoid(double B, double H, double b) {
    SectionValues v;
    v.S = (B + b) * H / 2;
    v.Jx = (sq(B) + 4 * B * b + sq(b)) * cube(H) / (B + b) / 36;
    double e = H * (1 + b / (B + b)) / 3;
    if (H / e > 2) e = H - e;
    v.Wx = v.Jx / e;
    if (B == b) {
        v.Jy = H * cube(B) / 12;
    } else {
        const double hf = H * B / (B - b);
        v.Jy = (hf * cube(B) - (hf - H) * cube(b)) / 48;
    }
    v.Wy = 2 * v.Jy / (b > B ? b : B);
    const Torsion t = b > 0 ? ConvexPolygonTorsion({{-B / 2, 0}, {B / 2, 0}, {b / 2, H}, {-b / 2, H}})
                            : ConvexPolygonTorsion({{-B / 2, 0}, {B / 2, 0}, {0, H}});
    v.Jk = t.Jk;
    v.Wk = t.Wk;
    v.Beta = 0.07 * std::abs(B - b) / std::max(B, b) + 1.177;
    return v;
}

SectionValues ISection(double B, double H, double b, double t, double t1, double t2) {
    SectionValues v;
    const double web = H - t1 - t2;
    v.S = web * t + B * t2 + b * t1;
    const double e = (t2 * (2 * H - t2) * (B - t) + sq(t1) * (b - t) + sq(H) * t) / (2 * v.S);
    v.Jx = (B * cube(H - e) + b * cube(e) - (B - t) * cube(H - e - t2) - (b - t) * cube(e - t1)) / 3;
    v.Jy = (t2 * cube(B) + t1 * cube(b) + web * cube(t)) / 12;
    if (B >= b) {
        v.Wx = v.Jx / e;
        v.Wy = 2 * v.Jy / B;
    } else {
        v.Wx = v.Jx / (H - e);
        v.Wy = 2 * v.Jy / b;
    }
    v.Jk = 1.3 * (b * cube(t1) + B * cube(t2) + web * cube(t)) / 3;
    const double tm = std::max({t, t1, t2});
    v.Wk = v.Jk / tm;
    v.Beta = v.S / (tm * H);
    return v;
}

SectionValues LSection(double B, double H, double t1, double t2) {
    SectionValues v;
    v.S = (H - t1) * t2 + B * t1;
    const double ex = (sq(H) * t2 + (B - t2) * sq(t1)) / (2 * v.S);
    v.Jx = (t2 * cube(H - ex) + B * cube(ex) - (B - t2) * cube(ex - t1)) / 3;
    v.Wx = v.Jx / (H - ex);
    const double ey = (sq(B) * t1 + (H - t1) * sq(t2)) / (2 * v.S);
    v.Jy = (t1 * cube(B - ey) + H * cube(ey) - (H - t1) * cube(ey - t2)) / 3;
    v.Wy = v.Jy / (B - ey);
    v.Jk = 0.99 * (B * cube(t1) + (H - t1) * cube(t2)) / 3;
    v.Wk = v.Jk / std::max(t1, t2);
    v.Beta = 2.177 - t2 / B;
    return v;
}

SectionValues USection(double B, double H, double h, double t) {
    SectionValues v;
    v.S = B * H - (B - t) * h;
    v.Jx = (cube(H) * B - cube(h) * (B - t)) / 12;
    v.Wx = 2 * v.Jx / H;
    const double xw = (sq(B) * (H - h) + sq(t) * h) / (2 * B * H - 2 * h * (B - t));
    v.Jy = (cube(B) * (H - h) + cube(t) * h) / 3 - sq(xw) * v.S;
    v.Wy = v.Jy / (B - xw);
    v.Jk = 1.12 * (H * cube(t) + B * cube(H - h) / 4) / 3;
    v.Wk = v.Jk / std::max(t, (H - h) / 2);
    v.Beta = 2;
    return v;
}

bool Finite(const SectionValues& v) {
    for (double x : {v.S, v.Wx, v.Wy, v.Jx, v.Jy, v.Wk, v.Jk, v.Beta})
        if (!std::isfinite(x)) return false;
    return true;
}

}  // namespace

double TorsionModulusDivisor(double x) { return -0.3256 * cube(x) - 0.1194 * sq(x) + 2.271 * x + 2.982; }

double TorsionConstantDivisor(double x) { return 0.746 * cube(x) + 1.578 * sq(x) + 1.7635 * x + 3.009; }

std::optional<SectionValues> ComputeSectionValues(int shape, const std::vector<double>& fields, int polygonListPos) {
    // The sketches give the I's wide flange B the thickness t1 and the L's leg along H the
    // thickness t1; the formulas below take them the other way round.
    std::vector<double> p = fields;
    if (shape == kISection && p.size() >= 6) std::swap(p[4], p[5]);
    if (shape == kLSection && p.size() >= 4) std::swap(p[2], p[3]);
    if (!Valid(shape, p)) return std::nullopt;
    SectionValues v;
    switch (shape) {
    case kTube: v = Tube(At(p, 0), At(p, 1)); break;
    case kPolygon: v = Polygon(At(p, 0), polygonListPos); break;
    case kRectangle: v = Rectangle(At(p, 0), At(p, 1), At(p, 2), At(p, 3), At(p, 4)); break;
    case kTriangle: v = Triangle(At(p, 0), At(p, 1)); break;
    case kTrapezoid: v = Trapezoid(At(p, 0), At(p, 1), At(p, 2)); break;
    case kISection: v = ISection(At(p, 0), At(p, 1), At(p, 2), At(p, 3), At(p, 4), At(p, 5)); break;
    case kLSection: v = LSection(At(p, 0), At(p, 1), At(p, 2), At(p, 3)); break;
    case kUSection: v = USection(At(p, 0), At(p, 1), At(p, 2), At(p, 3)); break;
    default: return std::nullopt;
    }
    if (!Finite(v)) return std::nullopt;
    return v;
}

std::vector<double> ShapeParameters(const UserSection& s, int shape) {
    switch (shape) {
    case kTube: return {s.P1_D, s.P1_d_x};
    case kPolygon: return {s.P2_d, static_cast<double>(s.P2_n)};
    case kRectangle: return {s.P3_B, s.P3_H, s.P3_b_x, s.P3_h_x, s.P3_alfa};
    case kTriangle: return {s.P4_B, s.P4_H};
    case kTrapezoid: return {s.P5_B, s.P5_H, s.P5_b_x};
    case kISection: return {s.P6_B, s.P6_H, s.P6_b_x, s.P6_t, s.P6_t1, s.P6_t2};
    case kLSection: return {s.P7_B, s.P7_H, s.P7_t1, s.P7_t2};
    case kUSection: return {s.P8_B, s.P8_H, s.P8_h_x, s.P8_t};
    default: return {};
    }
}

int PolygonListPosition(int sides) {
    for (int i = 0; i < 4; ++i)
        if (kPolygons[i].sides == sides) return i;
    return 4;
}

void ApplySectionValues(const SectionValues& v, BeamElement& e) {
    e.S = v.S;
    e.W[0] = v.Wx;
    e.W[1] = v.Wy;
    e.J[0] = v.Jx;
    e.J[1] = v.Jy;
    e.Wk = v.Wk;
    e.Jk = v.Jk;
    e.Beta = v.Beta;
}

}  // namespace Profiles
