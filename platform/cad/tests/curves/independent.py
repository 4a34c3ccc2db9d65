"""Independent answers for the host's curve queries, computed with numpy.

  independent.py CASES   reads one case a line (JSON): the curves as their defining values
                         (lines, arcs and circles with their normals, ellipses, splines by
                         control points and knots, polylines with bulges), the query, the
                         host's points and the tolerance of the row; prints a line per case and
                         "ok" when every case agrees

Curves are evaluated here from their definitions (the arbitrary-axis rule, bulge arcs and de
Boor's algorithm written again); intersections come from dense samples refined by Gauss-Newton,
feet and tangent points from sign changes refined by bisection.
"""
import json
import math
import sys

import numpy as np


def arbitrary_x(n):
    n = np.asarray(n, float) / np.linalg.norm(n)
    w = np.array([0, 1.0, 0]) if abs(n[0]) < 1 / 64 and abs(n[1]) < 1 / 64 else np.array([0, 0, 1.0])
    x = np.cross(w, n)
    return x / np.linalg.norm(x)


def conic(c, u, v, a0, a1):
    c, u, v = (np.asarray(q, float) for q in (c, u, v))
    return (lambda t: c + np.outer(np.cos(t), u) + np.outer(np.sin(t), v)), a0, a1


def de_boor(ctrl, knots, p, t):
    ctrl, knots = np.asarray(ctrl, float), np.asarray(knots, float)
    n = len(ctrl)
    out = []
    for x in np.atleast_1d(t):
        k = int(np.clip(np.searchsorted(knots, x, side='right') - 1, p, n - 1))
        d = [ctrl[j + k - p].copy() for j in range(p + 1)]
        for r in range(1, p + 1):
            for j in range(p, r - 1, -1):
                i = j + k - p
                den = knots[i + p + 1 - r] - knots[i]
                a = 0 if den == 0 else (x - knots[i]) / den
                d[j] = (1 - a) * d[j - 1] + a * d[j]
        out.append(d[p])
    return np.array(out)


def bulge_arc(p0, p1, b):
    p0, p1 = np.asarray(p0, float), np.asarray(p1, float)
    chord = p1 - p0
    c = np.linalg.norm(chord)
    right = np.array([chord[1], -chord[0], 0]) / c
    mid = (p0 + p1) / 2 + right * (b * c / 2)
    # the circle through the ends and the middle of the arc
    ax, ay, bx, by, cx, cy = p0[0], p0[1], mid[0], mid[1], p1[0], p1[1]
    d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by))
    ux = ((ax * ax + ay * ay) * (by - cy) + (bx * bx + by * by) * (cy - ay) + (cx * cx + cy * cy) * (ay - by)) / d
    uy = ((ax * ax + ay * ay) * (cx - bx) + (bx * bx + by * by) * (ax - cx) + (cx * cx + cy * cy) * (bx - ax)) / d
    centre = np.array([ux, uy, p0[2]])
    r = np.linalg.norm(p0 - centre)
    a0 = math.atan2(p0[1] - uy, p0[0] - ux)
    sweep = 4 * math.atan(b)
    return lambda t: centre + r * np.stack([np.cos(a0 + sweep * t), np.sin(a0 + sweep * t), 0 * t], 1)


def pieces(d):
    """A curve as a list of (f, t0, t1)."""
    k = d['kind']
    if k == 'line':
        a, b = np.array(d['a'], float), np.array(d['b'], float)
        return [(lambda t: a + np.outer(t, b - a), 0, 1)]
    if k in ('circle', 'arc'):
        n = np.array(d['normal'], float)
        n /= np.linalg.norm(n)
        x = arbitrary_x(n)
        y = np.cross(n, x)
        r = d['r']
        a0, a1 = (0, 2 * math.pi) if k == 'circle' else (d['a0'], d['a1'])
        while a1 <= a0:
            a1 += 2 * math.pi
        return [conic(d['c'], x * r, y * r, a0, a1)]
    if k == 'ellipse':
        m = np.array(d['major'], float)
        n = np.array(d['normal'], float) / np.linalg.norm(d['normal'])
        a0, a1 = d['a0'], d['a1']
        while a1 <= a0:
            a1 += 2 * math.pi
        return [conic(d['c'], m, np.cross(n, m) * d['ratio'], a0, a1)]
    if k == 'spline':
        p, knots, ctrl = d['degree'], d['knots'], d['ctrl']
        return [(lambda t: de_boor(ctrl, knots, p, t), knots[p], knots[len(ctrl)])]
    if k == 'poly':
        v = d['verts']  # x, y, bulge
        out = []
        segs = len(v) if d['closed'] else len(v) - 1
        for i in range(segs):
            p0 = np.array([v[i][0], v[i][1], 0.0])
            p1 = np.array([v[(i + 1) % len(v)][0], v[(i + 1) % len(v)][1], 0.0])
            if v[i][2] == 0:
                out.append(((lambda a, b: lambda t: a + np.outer(t, b - a))(p0, p1), 0, 1))
            else:
                out.append((bulge_arc(p0, p1, v[i][2]), 0, 1))
        return out
    raise ValueError(k)


def sample(ps, n=1500):
    pts, params = [], []
    for i, (f, t0, t1) in enumerate(ps):
        t = np.linspace(t0, t1, n)
        pts.append(f(t))
        params += [(i, x) for x in t]
    return np.vstack(pts), params


def point_of(ps, i, t):
    f, t0, t1 = ps[i]
    return f(np.array([min(max(t, t0), t1)]))[0]


def intersections(a, b):
    pa, qa = sample(a)
    pb, qb = sample(b)
    best = np.empty(len(pa))
    arg = np.empty(len(pa), int)
    for s in range(0, len(pa), 400):
        d = np.linalg.norm(pa[s:s + 400, None, :] - pb[None, :, :], axis=2)
        best[s:s + 400] = d.min(1)
        arg[s:s + 400] = d.argmin(1)
    spacing = max(np.median(np.linalg.norm(np.diff(pa, axis=0), axis=1)),
                  np.median(np.linalg.norm(np.diff(pb, axis=0), axis=1)))
    found = []
    for k in range(len(pa)):
        if best[k] > 4 * spacing:
            continue
        if (k > 0 and best[k - 1] < best[k]) or (k + 1 < len(pa) and best[k + 1] < best[k]):
            continue
        (i, t), (j, s) = qa[k], qb[arg[k]]
        for _ in range(80):  # Gauss-Newton on A(t) - B(s)
            h = 1e-7
            fa, fb = point_of(a, i, t), point_of(b, j, s)
            ja = (point_of(a, i, t + h) - point_of(a, i, t - h)) / (2 * h)
            jb = (point_of(b, j, s + h) - point_of(b, j, s - h)) / (2 * h)
            step = np.linalg.lstsq(np.stack([ja, -jb], 1), -(fa - fb), rcond=None)[0]
            t = min(max(t + step[0], a[i][1]), a[i][2])
            s = min(max(s + step[1], b[j][1]), b[j][2])
        p = point_of(a, i, t)
        if np.linalg.norm(p - point_of(b, j, s)) < 1e-7 and all(np.linalg.norm(p - q) > 1e-6 for q in found):
            found.append(p)
    return found


def sign_roots(ps, g):
    """Points where g(point, derivative) changes sign, refined by bisection."""
    out = []
    for f, t0, t1 in ps:
        def val(t):
            h = 1e-7 * max(1.0, abs(t1 - t0))
            return g(f(np.array([t]))[0], (f(np.array([t + h]))[0] - f(np.array([t - h]))[0]) / (2 * h))
        ts = np.linspace(t0, t1, 1500)
        vs = [val(t) for t in ts]
        for k in range(len(ts) - 1):
            if vs[k] == 0 or (vs[k] < 0) != (vs[k + 1] < 0):
                lo, hi, vlo = ts[k], ts[k + 1], vs[k]
                for _ in range(80):
                    m = (lo + hi) / 2
                    vm = val(m)
                    if (vm < 0) == (vlo < 0):
                        lo, vlo = m, vm
                    else:
                        hi = m
                p = f(np.array([(lo + hi) / 2]))[0]
                if all(np.linalg.norm(p - q) > 1e-6 for q in out):
                    out.append(p)
    return out


def answer(case):
    a = pieces(case['a'])
    q = case['query']
    if q == 'intersect':
        return intersections(a, pieces(case['b']))
    p = np.array(case['point'], float)
    if q == 'perp':
        return sign_roots(a, lambda x, dx: (x - p) @ dx)
    if q == 'tan':
        return sign_roots(a, lambda x, dx: (x - p)[0] * dx[1] - (x - p)[1] * dx[0])
    raise ValueError(q)


def main(path):
    failures = 0
    for n, line in enumerate(open(path)):
        case = json.loads(line)
        want = answer(case)
        got = [np.array(p, float) for p in case['host']]
        tol = case['tol']
        ok = len(want) == len(got) and all(min(np.linalg.norm(g - w) for g in got) <= tol for w in want)
        print(f"row {n} ({case['name']}): numpy {[list(np.round(w, 6)) for w in want]} "
              f"host {[list(np.round(g, 6)) for g in got]} tol {tol}: {'ok' if ok else 'DIFFERENT'}")
        failures += 0 if ok else 1
    print('ok' if failures == 0 else f'{failures} different')
    return 0 if failures == 0 else 1


if __name__ == '__main__':
    sys.exit(main(sys.argv[1]))
