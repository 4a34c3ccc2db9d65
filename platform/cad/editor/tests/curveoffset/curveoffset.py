"""OFFSET of ellipses, elliptical arcs, splines, construction lines and rays through cadhost,
checked with ezdxf and numpy.

  curveoffset.py make DIR    writes DIR/curves.dxf (the curves, made by ezdxf) and
                             DIR/offset.scr (cadhost's OFFSET answers, picks by handle)
  curveoffset.py check DIR   reads DIR/out.dxf: ezdxf audits it clean; every offset made is
                             compared with the true offset worked out here from the curve's own
                             formula (ellipses) or ezdxf's evaluation of it (splines): each point
                             of the result lies at the distance from the source, and each true
                             offset point lies on the result. One line per offset: "ok NAME" or
                             "FAIL NAME why".
"""
import math
import sys

import ezdxf
import numpy as np
N = 8000  # samples of a curve; a chord leaves these curves by far less than the tolerance
CHECKED = 400  # points of each side looked at


def distances(points, line):
    """The distance of each point to the polyline (numpy, segment by segment)."""
    a, b = line[:-1], line[1:]
    ab = b - a
    length2 = np.maximum((ab * ab).sum(axis=1), 1e-300)
    out = np.empty(len(points))
    for k, p in enumerate(points):
        t = np.clip(((p - a) * ab).sum(axis=1) / length2, 0.0, 1.0)
        foot = a + ab * t[:, None]
        out[k] = np.sqrt(((foot - p) ** 2).sum(axis=1).min())
    return out


def ellipse_fn(c, major, ratio, t0, t1):
    a = np.array([major[0], major[1]], float)
    b = np.array([-a[1], a[0]]) * ratio
    c = np.array([c[0], c[1]], float)

    def f(t):
        t = np.asarray(t)[:, None]
        return c + a * np.cos(t) + b * np.sin(t), -a * np.sin(t) + b * np.cos(t)
    return f, [t0, t1]


def spline_fn(sp):
    bs = sp.construction_tool()
    breaks = sorted(set(bs.knots()))

    def f(t):
        p, d = [], []
        for u in t:
            q, dq = bs.derivative(min(u, breaks[-1]), 1)
            p.append((q.x, q.y))
            d.append((dq.x, dq.y))
        return np.array(p), np.array(d)
    return f, breaks


# name, the source curve, distance, side point, whether it has an offset
CASES = [
    ('ellipse outside', 'ellipse', 2.0, (20, 0), True),
    ('ellipse inside', 'ellipse', 2.0, (0, 0), True),
    ('ellipse beyond its curvature', 'ellipse', 3.0, (0, 0), False),
    ('elliptical arc', 'arc', 1.0, (40, 0), True),
    ('spline left', 'spline', 1.5, (10, 40), True),
    ('spline right', 'spline', 1.5, (10, 20), True),
    ('rational quarter circle', 'quarter', 1.0, (70, 0), True),
    ('spline with a corner', 'corner', 0.5, (100, -10), True),
    ('construction line', 'xline', 3.0, (0, -10), True),
    ('ray', 'ray', 2.0, (60, -10), True),
]


def make(folder):
    doc = ezdxf.new('R2000')
    msp = doc.modelspace()
    h = {}
    h['ellipse'] = msp.add_ellipse((0, 0), major_axis=(10, 0), ratio=0.5).dxf.handle
    h['arc'] = msp.add_ellipse((40, 0), major_axis=(0, 8), ratio=0.5, start_param=0.3,
                               end_param=2.5).dxf.handle
    h['spline'] = msp.add_open_spline([(0, 30), (5, 35), (10, 25), (15, 35), (20, 30)], degree=3).dxf.handle
    w = math.sqrt(0.5)
    h['quarter'] = msp.add_rational_spline([(65, 0), (65, 5), (60, 5)], [1, w, 1], degree=2).dxf.handle
    h['corner'] = msp.add_spline(dxfattribs={'degree': 2})
    h['corner'].apply_construction_tool(ezdxf.math.BSpline(
        [(90, 0), (95, 2), (100, 0), (105, 2), (110, 0)], order=3, knots=[0, 0, 0, 1, 1, 2, 2, 2]))
    h['corner'] = h['corner'].dxf.handle
    h['xline'] = msp.add_xline((0, -20), (1, 1)).dxf.handle
    h['ray'] = msp.add_ray((50, -20), (0, 1)).dxf.handle
    doc.saveas(f'{folder}/curves.dxf')
    # a pick point on each source (the handle decides, the point only has to be near)
    pick = {'ellipse': (10, 0), 'arc': (40, 4), 'spline': (10, 30), 'quarter': (65, 0), 'corner': (100, 0),
            'xline': (0, -20), 'ray': (50, -20)}
    with open(f'{folder}/offset.scr', 'w') as s:
        for name, src, d, side, _ in CASES:
            px, py = pick[src]
            s.write(f'OFFSET {d} #{h[src]}@{px},{py} _none {side[0]},{side[1]} \n')


def sources(doc):
    """The curves the script offsets: the first seven entities, in the order make() drew them."""
    ellipse, arc, spline, quarter, corner = list(doc.modelspace())[:5]
    return {'ellipse': ellipse_fn(ellipse.dxf.center, ellipse.dxf.major_axis, ellipse.dxf.ratio, 0, 2 * math.pi),
            'arc': ellipse_fn(arc.dxf.center, arc.dxf.major_axis, arc.dxf.ratio, arc.dxf.start_param,
                              arc.dxf.end_param),
            'spline': spline_fn(spline), 'quarter': spline_fn(quarter), 'corner': spline_fn(corner)}


def samples(fn, n=N):
    """Parameters of a curve, each smooth piece sampled with its ends (a corner is a sample)."""
    f, breaks = fn
    per = max(2, n // (len(breaks) - 1))
    return np.concatenate([np.linspace(breaks[k], breaks[k + 1], per) for k in range(len(breaks) - 1)])


def pick(points, count=CHECKED):
    return points[:: max(1, len(points) // count)]


def check_curve(name, fn, d, side, result):
    f, _ = fn
    source, dp = f(samples(fn))
    # the true offset: each curve point moved by d across its own direction, on the side of
    # the side point
    unit = dp / np.linalg.norm(dp, axis=1)[:, None]
    left = np.stack([-unit[:, 1], unit[:, 0]], axis=1)
    off_l, off_r = source + left * d, source - left * d
    side = np.array([side], float)
    expected = off_l if distances(side, off_l)[0] < distances(side, off_r)[0] else off_r
    if result.dxftype() != 'SPLINE':
        return f'FAIL {name} made a {result.dxftype()}'
    pts = np.array([(v.x, v.y) for v in result.construction_tool().approximate(N)])
    tol = 1e-6 * max(1.0, math.dist(source.min(axis=0), source.max(axis=0)) + d) * 3
    worst = np.abs(distances(pick(pts), source) - d).max()
    if worst > tol:
        return f'FAIL {name}: a point of the result is {worst:.3g} off the distance'
    miss = distances(pick(expected), pts).max()
    if miss > tol:
        return f'FAIL {name}: a true offset point is {miss:.3g} from the result'
    return f'ok {name}'


def check(folder):
    doc = ezdxf.readfile(f'{folder}/out.dxf')
    auditor = doc.audit()
    print(f'audit errors={len(auditor.errors)} fixes={len(auditor.fixes)}')
    ents = list(doc.modelspace())
    src = sources(doc)
    made = ents[7:]
    k = 0
    for name, source, d, side, has in CASES:
        if not has:
            print(f'ok {name} (none)')
            continue
        if k >= len(made):
            print(f'FAIL {name}: nothing made')
            continue
        r = made[k]
        k += 1
        if source in ('xline', 'ray'):
            want = {'xline': ((-3 / math.sqrt(2), -20 + 3 / math.sqrt(2)), (1, 1)),
                    'ray': ((52, -20), (0, 1))}[source]
            base, direction = r.dxf.start, r.dxf.unit_vector
            u = np.array(want[1], float) / np.linalg.norm(want[1])
            off = np.array([base[0], base[1]]) - np.array(want[0])
            ok = (r.dxftype() == source.upper() and abs(off[0] * u[1] - off[1] * u[0]) < 1e-9 and
                  np.allclose(np.array([direction[0], direction[1]]), u, atol=1e-12) and
                  (source == 'xline' or np.allclose(off, 0, atol=1e-9)))
            print(f'ok {name}' if ok else f'FAIL {name}: {r.dxftype()} at {base} along {direction}')
            continue
        print(check_curve(name, src[source], d, side, r))
    if k != len(made):
        print(f'FAIL {len(made) - k} objects more than asked')


if __name__ == '__main__':
    {'make': make, 'check': check}[sys.argv[1]](sys.argv[2])
