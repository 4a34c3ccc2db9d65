"""Independent curves of splines given by fit points alone, against the host's flattening.

  fit_splines.py CASES   reads one case a line (JSON): "fit" points, "tangents" (start and end,
                         or null), "closed", the host's flattening "host" and the tolerance
                         "tol"; prints a line per case and "ok" when every case agrees

An open spline is ezdxf's curve of the format (fit_points_to_cad_cv: the cubic through the fit
points with chord-length knots and the end tangents, given or estimated, scaled to the length of
the fit polygon). A closed one is the periodic cubic of continuous curvature through them with
chord-length parameters, solved here with numpy as one dense system. Each curve is compared both
ways with the host's points (the largest distance of either from the other's polyline) and, when
closed, by the area it encloses.
"""
import json
import sys

import numpy as np
from ezdxf.math import Vec3, fit_points_to_cad_cv


def open_curve(fit, tangents):
    tool = fit_points_to_cad_cv(fit, tangents=tangents)
    return np.array([tuple(p) for p in tool.approximate(4000)])


def periodic_curve(fit):
    q = np.asarray(fit, float)
    if np.allclose(q[0], q[-1]):
        q = q[:-1]
    m = len(q)
    h = np.linalg.norm(np.roll(q, -1, axis=0) - q, axis=1)
    # unknowns: the first derivatives D[k]; continuity of the second derivative at every point
    a = np.zeros((m, m))
    r = np.zeros((m, 3))
    for k in range(m):
        hb, ha = h[k - 1], h[k]
        a[k, k - 1] += 1 / hb
        a[k, k] += 2 / hb + 2 / ha
        a[k, (k + 1) % m] += 1 / ha
        r[k] = 3 * (q[k] - q[k - 1]) / hb ** 2 + 3 * (q[(k + 1) % m] - q[k]) / ha ** 2
    d = np.linalg.solve(a, r)
    out = []
    for k in range(m):
        p0, p1, d0, d1, hk = q[k], q[(k + 1) % m], d[k], d[(k + 1) % m], h[k]
        for s in np.linspace(0, 1, 500, endpoint=False):
            h00, h10, h01, h11 = 2 * s**3 - 3 * s**2 + 1, s**3 - 2 * s**2 + s, -2 * s**3 + 3 * s**2, s**3 - s**2
            out.append(h00 * p0 + h10 * hk * d0 + h01 * p1 + h11 * hk * d1)
    out.append(q[0])
    return np.array(out)


def farthest(points, polyline):
    """The largest distance of the points from the polyline."""
    a, b = polyline[:-1], polyline[1:]
    ab = b - a
    l2 = np.maximum((ab * ab).sum(axis=1), 1e-300)
    worst = 0.0
    for p in points:
        t = np.clip(((p - a) * ab).sum(axis=1) / l2, 0, 1)
        worst = max(worst, np.sqrt((((a + ab * t[:, None]) - p) ** 2).sum(axis=1)).min())
    return worst


def area(poly):
    x, y = poly[:, 0], poly[:, 1]
    return 0.5 * abs(np.dot(x, np.roll(y, -1)) - np.dot(y, np.roll(x, -1)))


def main():
    good = True
    for n, line in enumerate(open(sys.argv[1])):
        case = json.loads(line)
        host = np.asarray(case["host"], float)
        tangents = [Vec3(t) for t in case["tangents"]] if case["tangents"] else None
        ref = periodic_curve(case["fit"]) if case["closed"] else open_curve(case["fit"], tangents)
        gap = max(farthest(host, ref), farthest(ref[::4], host))
        ok = gap <= case["tol"]
        text = f"case {n}: farthest {gap:.3g} (tolerance {case['tol']:.3g})"
        if case["closed"]:
            ra, ha = area(ref), area(host)
            ok = ok and abs(ra - ha) <= 1e-3 * ra
            text += f", area {ha:.6g} against {ra:.6g}"
        print(text + ("" if ok else "  DIFFERS"))
        good = good and ok
    print("ok" if good else "differs")
    return 0 if good else 1


if __name__ == "__main__":
    sys.exit(main())
