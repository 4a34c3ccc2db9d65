"""CIRCLE 3P with deferred tangents through cadhost, checked with ezdxf and numpy.

  circletan.py make DIR    writes DIR/world.scr (fixtures drawn by the script, then the
                           circles), DIR/turned.dxf (the fixtures in a drawing whose UCS is
                           turned 30 degrees at 10,5) and DIR/turned.scr (the circles only)
  circletan.py check DIR   reads DIR/world-out.dxf and DIR/turned-out.dxf: ezdxf audits each
                           clean and finds every circle the table expects, solved here on its own
                           (Newton's method from a grid of starts on the squared conditions, the
                           solution whose tangent points lie nearest to the picks)
"""
import math
import sys

import ezdxf
import numpy as np

# Fixtures and picks in UCS coordinates. ('tan', x, y) picks the curve at that point.
ROWS = [
    ([('line', 0, 0, 10, 0), ('line', 0, 0, 0, 10)], [('tan', 5, 0), ('tan', 0, 5), ('pt', 3, 3)]),
    ([('line', -10, -20, 10, -20)], [('tan', 5, -20), ('pt', 0, -18), ('pt', 4, -18)]),
    ([('circle', 40, 0, 1)], [('tan', 40, 1), ('pt', 43, 0), ('pt', 37, 0)]),
    ([('line', 50, 0, 70, 0), ('circle', 60, 5, 2)], [('tan', 55, 0), ('tan', 60, 3), ('pt', 63, 1)]),
    ([('circle', 80, 0, 2), ('circle', 90, 0, 2)], [('tan', 82, 0), ('tan', 88, 0), ('pt', 85, 3)]),
    ([('line', 100, 0, 110, 0)], [('tan', 105, 0), ('pt', 105, 1), ('pt', 105, -1)]),  # none
]
NO_CIRCLE = {5}
ANGLE = math.radians(30)
ORIGIN = np.array([10.0, 5.0])
XDIR = np.array([math.cos(ANGLE), math.sin(ANGLE)])
YDIR = np.array([-math.sin(ANGLE), math.cos(ANGLE)])


def to_wcs(x, y):
    return ORIGIN + XDIR * x + YDIR * y


def to_ucs(p):
    d = np.asarray(p[:2], dtype=float) - ORIGIN
    return np.array([d @ XDIR, d @ YDIR])


def circle_text(cmd):
    words = ['CIRCLE', '_3p']
    for kind, x, y in cmd:
        words += ['_TAN' if kind == 'tan' else '_none', f'{x},{y}']
    return ' '.join(words) + '\n'


def fixture_text(fix):
    out = ''
    for f in fix:
        if f[0] == 'line':
            out += f'LINE {f[1]},{f[2]} {f[3]},{f[4]} \n'
        else:
            out += f'CIRCLE {f[1]},{f[2]} {f[3]}\n'
    return out


def make(folder):
    with open(f'{folder}/world.scr', 'w') as s:
        for fix, cmd in ROWS:
            s.write(fixture_text(fix) + circle_text(cmd))
    doc = ezdxf.new('R2000')
    doc.header['$UCSORG'] = (ORIGIN[0], ORIGIN[1], 0)
    doc.header['$UCSXDIR'] = (XDIR[0], XDIR[1], 0)
    doc.header['$UCSYDIR'] = (YDIR[0], YDIR[1], 0)
    msp = doc.modelspace()
    for fix, _ in ROWS:
        for f in fix:
            if f[0] == 'line':
                msp.add_line(tuple(to_wcs(f[1], f[2])), tuple(to_wcs(f[3], f[4])))
            else:
                msp.add_circle(tuple(to_wcs(f[1], f[2])), f[3])
    doc.saveas(f'{folder}/turned.dxf')
    with open(f'{folder}/turned.scr', 'w') as s:
        for _, cmd in ROWS:
            s.write(circle_text(cmd))


def conditions(fix, cmd):
    """Each pick as a condition: ('pt', P) or ('line', p0, n, pick) or ('circle', O, R, pick)."""
    out = []
    for kind, x, y in cmd:
        p = np.array([x, y], dtype=float)
        if kind == 'pt':
            out.append(('pt', p))
            continue
        best = None
        for f in fix:
            if f[0] == 'line':
                a, b = np.array(f[1:3], float), np.array(f[3:5], float)
                d = (b - a) / np.linalg.norm(b - a)
                t = np.clip((p - a) @ d, 0, np.linalg.norm(b - a))
                dist = np.linalg.norm(a + d * t - p)
                cond = ('line', a, np.array([-d[1], d[0]]), p)
            else:
                o = np.array(f[1:3], float)
                dist = abs(np.linalg.norm(p - o) - f[3])
                cond = ('circle', o, f[3], p)
            if best is None or dist < best[0]:
                best = (dist, cond)
        out.append(best[1])
    return out


def residuals(conds, z):
    c, r = z[:, :2], z[:, 2]
    fs = []
    for k in conds:
        if k[0] == 'pt':
            fs.append(((c - k[1]) ** 2).sum(1) - r ** 2)
        elif k[0] == 'line':
            fs.append(((c - k[1]) @ k[2]) ** 2 - r ** 2)
        else:
            d2 = ((c - k[1]) ** 2).sum(1)
            fs.append((d2 - (r + k[2]) ** 2) * (d2 - (r - k[2]) ** 2))
    return np.stack(fs, 1)


def pick_distance(k, c, r):
    if k[0] == 'line':
        foot = c - k[2] * ((c - k[1]) @ k[2])
        return np.linalg.norm(foot - k[3])
    e = (c - k[1]) / np.linalg.norm(c - k[1])
    cands = [k[1] + e * k[2], k[1] - e * k[2]]
    t = min(cands, key=lambda q: abs(np.linalg.norm(q - c) - r))
    return np.linalg.norm(t - k[3])


def satisfied(k, c, r, tol):
    if k[0] == 'pt':
        return abs(np.linalg.norm(c - k[1]) - r) < tol
    if k[0] == 'line':
        return abs(abs((c - k[1]) @ k[2]) - r) < tol
    d = np.linalg.norm(c - k[1])
    return abs(d - (r + k[2])) < tol or abs(d - abs(r - k[2])) < tol


def solve(conds):
    pts = np.array([k[1] if k[0] == 'pt' else k[3] for k in conds])
    lo, hi = pts.min(0) - 15, pts.max(0) + 15
    g = np.stack(np.meshgrid(np.linspace(lo[0], hi[0], 17), np.linspace(lo[1], hi[1], 17),
                             [0.5, 1.5, 3, 6, 12, 25]), -1).reshape(-1, 3)
    z = g.astype(float)
    h = 1e-6
    for _ in range(60):
        f = residuals(conds, z)
        jac = np.empty((len(z), 3, 3))
        for j in range(3):
            dz = np.zeros(3)
            dz[j] = h
            jac[:, :, j] = (residuals(conds, z + dz) - residuals(conds, z - dz)) / (2 * h)
        step = np.einsum('nij,nj->ni', np.linalg.pinv(jac), f)
        z = z - np.clip(step, -5, 5)
    best = None
    for c0, c1, r in z:
        c = np.array([c0, c1])
        if not np.isfinite(r) or r <= 1e-6:
            continue
        if not all(satisfied(k, c, r, 1e-7) for k in conds):
            continue
        score = sum(pick_distance(k, c, r) for k in conds if k[0] != 'pt')
        if best is None or score < best[0] - 1e-9:
            best = (score, c, r)
    return None if best is None else (best[1], best[2])


def check(folder):
    failures = 0
    for name, turned in (('world-out.dxf', False), ('turned-out.dxf', True)):
        doc = ezdxf.readfile(f'{folder}/{name}')
        auditor = doc.audit()
        if auditor.has_errors:
            print(f'{name}: audit errors: {[str(e.message) for e in auditor.errors]}')
            failures += 1
        found = []
        for e in doc.modelspace().query('CIRCLE'):
            c = np.array([e.dxf.center.x, e.dxf.center.y])
            found.append((to_ucs(c) if turned else c, e.dxf.radius))
        fixtures = sum(1 for fix, _ in ROWS for f in fix if f[0] == 'circle')
        expected = 0
        for i, (fix, cmd) in enumerate(ROWS):
            want = solve(conditions(fix, cmd))
            if i in NO_CIRCLE:
                if want is not None:
                    print(f'{name} row {i}: numpy finds a circle where the table has none: {want}')
                    failures += 1
                continue
            if want is None:
                print(f'{name} row {i}: numpy finds no circle')
                failures += 1
                continue
            expected += 1
            hit = [f for f in found if np.linalg.norm(f[0] - want[0]) < 1e-6 and abs(f[1] - want[1]) < 1e-6]
            print(f'{name} row {i}: centre {want[0].round(6).tolist()} radius {want[1]:.6f}: '
                  f'{"found" if hit else "MISSING"}')
            failures += 0 if hit else 1
        if len(found) != fixtures + expected:
            print(f'{name}: {len(found)} circles, want {fixtures + expected}')
            failures += 1
    print('ok' if failures == 0 else f'{failures} failures')
    return 0 if failures == 0 else 1


if __name__ == '__main__':
    if sys.argv[1] == 'make':
        make(sys.argv[2])
        sys.exit(0)
    sys.exit(check(sys.argv[2]))
