// Section values of the own cross-section shapes. Torsion of the open shapes is the thin-wall sum
// with the usual rolled-section factors; the triangle's and the trapezoid's is solved on a grid,
// for no closed formula holds for all their proportions, and so is the closed box's (a rectangle
// with a hole) unless its walls are thin enough for Bredt's formula.

#include "beam/section_shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <tuple>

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

// Saint-Venant torsion of a rectangle B x H with a centred rectangular hole b x h, a closed
// section. Prandtl's stress function phi (lap(phi) = -2) is 0 on the outline and one constant on
// the hole's, found with it: the hole counts as one node of the grid, and the energy
// sum(|grad phi|^2 / 2 - 2 phi) over the whole rectangle is made least, which is the condition that
// the shear flow around the hole closes. The grid's lines run along the outline and the hole's
// edges (finite volumes on a rectilinear grid, solved by conjugate gradients). Jk = 2 * integral of
// phi over the whole rectangle; Wk = Jk / the largest gradient at the middle of a wall's faces.
// Walls thin against the section (up to 2 % of its smaller side) take Bredt's formula instead:
// Jk = 4 A^2 / (loop of ds / t) + sum(s t^3 / 3) over the mid-line's area A and the walls' lengths
// s, and Wk = Jk / (Jk / (2 A t) + t) in the thinner wall t.
Torsion HollowRectangleTorsion(double B, double H, double b, double h) {
    const double tB = (B - b) / 2, tH = (H - h) / 2, wall = std::min(tB, tH);
    Torsion t;
    if (std::max(tB, tH) <= 0.02 * std::min(B, H)) {
        const double area = (B - tB) * (H - tH);
        t.Jk = 4 * sq(area) / (2 * (H - tH) / tB + 2 * (B - tB) / tH) + 2 * ((H - tH) * cube(tB) + (B - tB) * cube(tH)) / 3;
        // The thinner wall's shear flow Jk / (2 A) over its thickness, and its own open part.
        t.Wk = t.Jk / (t.Jk / (2 * area * wall) + wall);
        return t;
    }
    // Grid lines of one direction: the outline, the hole's edges, the pieces between them cut in
    // cells of about a tenth of the thinner wall (fewer along the hole, where phi varies slowly).
    auto lines = [&](double outer, double inner) {
        const double target = wall / 10;
        std::vector<double> x{-outer / 2};
        for (auto [from, to, across] : {std::tuple{-outer / 2, -inner / 2, true}, {-inner / 2, inner / 2, false},
                                       {inner / 2, outer / 2, true}}) {
            const double length = to - from;
            const int cells = std::clamp(static_cast<int>(std::lround(length / (across ? target : std::max(target, length / 160)))), 4, 160);
            for (int k = 1; k <= cells; ++k) x.push_back(k == cells ? to : from + length * k / cells);
        }
        return x;
    };
    const std::vector<double> xs = lines(B, b), ys = lines(H, h);
    const size_t nx = xs.size(), ny = ys.size();
    auto inHole = [&](size_t i, size_t j) { return std::abs(xs[i]) <= b / 2 + 1e-12 * B && std::abs(ys[j]) <= h / 2 + 1e-12 * H; };
    // The unknowns: one per inner node off the hole, then the hole's value; -1 on the outline.
    std::vector<int> unknown(nx * ny, -1);
    int count = 0;
    for (size_t j = 1; j + 1 < ny; ++j)
        for (size_t i = 1; i + 1 < nx; ++i)
            if (!inHole(i, j)) unknown[j * nx + i] = count++;
    const int hole = count++;
    for (size_t j = 1; j + 1 < ny; ++j)
        for (size_t i = 1; i + 1 < nx; ++i)
            if (inHole(i, j)) unknown[j * nx + i] = hole;
    // Each node's share of the area (its dual cell), and the edges with their weights.
    auto half = [](const std::vector<double>& v, size_t i) {
        return ((i > 0 ? v[i] - v[i - 1] : 0) + (i + 1 < v.size() ? v[i + 1] - v[i] : 0)) / 2;
    };
    std::vector<double> load(static_cast<size_t>(count), 0.0), areaOf(static_cast<size_t>(count), 0.0);
    struct Link {
        int a, b;
        double w;
    };
    std::vector<Link> links;
    for (size_t j = 0; j < ny; ++j)
        for (size_t i = 0; i < nx; ++i) {
            const int u = unknown[j * nx + i];
            if (u >= 0) areaOf[static_cast<size_t>(u)] += half(xs, i) * half(ys, j);
            if (i + 1 < nx) {
                const int v = unknown[j * nx + i + 1];
                if ((u >= 0 || v >= 0) && u != v) links.push_back({u, v, half(ys, j) / (xs[i + 1] - xs[i])});
            }
            if (j + 1 < ny) {
                const int v = unknown[(j + 1) * nx + i];
                if ((u >= 0 || v >= 0) && u != v) links.push_back({u, v, half(xs, i) / (ys[j + 1] - ys[j])});
            }
        }
    for (size_t k = 0; k < load.size(); ++k) load[k] = 2 * areaOf[k];
    auto apply = [&](const std::vector<double>& v, std::vector<double>& out) {
        std::fill(out.begin(), out.end(), 0.0);
        for (const Link& l : links) {
            const double d = (l.a >= 0 ? v[static_cast<size_t>(l.a)] : 0) - (l.b >= 0 ? v[static_cast<size_t>(l.b)] : 0);
            if (l.a >= 0) out[static_cast<size_t>(l.a)] += l.w * d;
            if (l.b >= 0) out[static_cast<size_t>(l.b)] -= l.w * d;
        }
    };
    const size_t n = load.size();
    std::vector<double> phi(n, 0.0), r = load, p = r, Ap(n);
    double rr = 0, bb = 0;
    for (size_t k = 0; k < n; ++k) rr += r[k] * r[k], bb += load[k] * load[k];
    for (int it = 0; it < 20000 && rr > 1e-24 * bb; ++it) {
        apply(p, Ap);
        double pAp = 0;
        for (size_t k = 0; k < n; ++k) pAp += p[k] * Ap[k];
        const double alpha = rr / pAp;
        double next = 0;
        for (size_t k = 0; k < n; ++k) {
            phi[k] += alpha * p[k];
            r[k] -= alpha * Ap[k];
            next += r[k] * r[k];
        }
        for (size_t k = 0; k < n; ++k) p[k] = r[k] + next / rr * p[k];
        rr = next;
    }
    for (size_t k = 0; k < n; ++k) t.Jk += 2 * phi[k] * areaOf[k];
    // The gradient at the middle of each wall's faces: phi = phi0 + g s - s^2 across the wall.
    const double K = phi[static_cast<size_t>(hole)];
    auto value = [&](size_t i, size_t j) {
        const int u = unknown[j * nx + i];
        return u >= 0 ? phi[static_cast<size_t>(u)] : 0.0;
    };
    auto middle = [](const std::vector<double>& v) { return static_cast<size_t>(std::lower_bound(v.begin(), v.end(), 0.0) - v.begin()); };
    const size_t mi = middle(xs), mj = middle(ys), ih = static_cast<size_t>(std::lower_bound(xs.begin(), xs.end(), b / 2 - 1e-12 * B) - xs.begin()),
                 jh = static_cast<size_t>(std::lower_bound(ys.begin(), ys.end(), h / 2 - 1e-12 * H) - ys.begin());
    const double gradient = std::max({value(nx - 2, mj) / (xs[nx - 1] - xs[nx - 2]) + (xs[nx - 1] - xs[nx - 2]),
                                      value(mi, ny - 2) / (ys[ny - 1] - ys[ny - 2]) + (ys[ny - 1] - ys[ny - 2]),
                                      std::abs((value(ih + 1, mj) - K) / (xs[ih + 1] - xs[ih]) + (xs[ih + 1] - xs[ih])),
                                      std::abs((value(mi, jh + 1) - K) / (ys[jh + 1] - ys[jh]) + (ys[jh + 1] - ys[jh]))});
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
    if (b > 0 && h > 0) {
        const Torsion t = HollowRectangleTorsion(B, H, b, h);
        v.Jk = t.Jk;
        v.Wk = t.Wk;
    } else {
        const bool turn = B > H;
        const double p = turn ? H : B, q = turn ? B : H;
        const double x = p / q;
        v.Jk = q * cube(p) / TorsionConstantDivisor(x);
        v.Wk = q * sq(p) / TorsionModulusDivisor(x);
    }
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
