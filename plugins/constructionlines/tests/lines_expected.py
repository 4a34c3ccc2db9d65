# The construction lines that the cases of lines_cases.txt must make, computed here from the
# plain geometry with numpy (not from the module's code): one line per construction line as
# auxgeom_dxf.py prints it, in drawing order, after the fixture's own entities. The cases run in
# a UCS turned about Z by the given angle, so every result is turned likewise; the two angle
# commands measure their angles from the world X axis, so their directions are world directions.
# Usage: lines_expected.py CASES ANGLE_DEGREES
import math
import sys

import numpy as np

CLEAR = 0.2   # a pick nearer than this to an earlier construction line would be ambiguous


def point(text):
    return np.array([float(v) for v in text.split(",")[:2]])


def unit(v):
    return v / np.linalg.norm(v)


def perp(v):
    return np.array([-v[1], v[0]])


def angle_between(a, b):
    return math.acos(max(-1.0, min(1.0, float(np.dot(unit(a), unit(b))))))


def on_segment(p, a, b):
    ab = b - a
    t = float(np.dot(p - a, ab) / np.dot(ab, ab))
    return 0 <= t <= 1 and np.linalg.norm(a + t * ab - p) < 1e-6


class Drawing:
    def __init__(self):
        self.segments = []   # (start, end, kind) kind "line", "arc"
        self.circles = []
        self.xlines = []     # (base, direction)
        self.report = []

    def pick(self, p):
        for base, d, _ in self.xlines:
            u = unit(d)
            off = p - base
            assert abs(off[0] * u[1] - off[1] * u[0]) > CLEAR, "pick %s lies on a construction line" % p
        for s, e, kind in self.segments:
            if kind == "line" and on_segment(p, s, e):
                return s, e, "line"
            if kind == "arc":
                c, r = s, e
                if abs(np.linalg.norm(p - c) - r) < 1e-6:
                    return None, None, "arc"
        for c, r in self.circles:
            if abs(np.linalg.norm(p - c) - r) < 1e-6:
                return c, r, "circle"
        raise AssertionError("pick %s finds nothing" % p)

    def xline(self, base, d, world=None):
        self.xlines.append((base, d, world))


def polyline(drawing, items):
    vertices = [(point(v), float(v.split(",")[2])) for v in items]
    for (a, bulge), (b, _) in zip(vertices, vertices[1:]):
        if bulge == 0:
            drawing.segments.append((a, b, "line"))
        else:
            chord = np.linalg.norm(b - a)
            theta = 4 * math.atan(bulge)
            r = chord / (2 * math.sin(theta / 2))
            mid = (a + b) / 2
            h = math.sqrt(max(r * r - (chord / 2) ** 2, 0.0))
            c = mid + perp(unit(b - a)) * h * (1 if bulge * (theta - math.pi) < 0 else -1)
            drawing.segments.append((c, abs(r), "arc"))


def run(case, drawing, state, turn):
    words = case.split()
    cmd, answers = words[0], words[1:]
    queue = list(answers)
    take = lambda: queue.pop(0) if queue else "~"
    X, Y = np.array([1.0, 0.0]), np.array([0.0, 1.0])
    make = drawing.xline
    if cmd in ("XLHOR", "XLVER", "XLHORVER"):
        while (a := take()) != "~":
            p = point(a)
            if cmd != "XLVER":
                make(p, X)
            if cmd != "XLHOR":
                make(p, Y)
    elif cmd == "XL2PTS":
        while (a := take()) != "~" and (b := take()) != "~":
            if np.linalg.norm(point(a) - point(b)) > 1e-10:
                make(point(a), unit(point(a) - point(b)))
    elif cmd == "XLSPTS":
        a = point(take())
        while (b := take()) != "~":
            make(a, unit(a - point(b)))
            a = point(b)
    elif cmd in ("XLTHROUGH", "XLPARPOS", "XLPERPOS"):
        while (k := take()) != "~":
            s, e, kind = drawing.pick(point(k))
            if cmd == "XLTHROUGH":
                make(s, unit(s - e))
                continue
            p = point(take())
            make(p, e - s if cmd == "XLPARPOS" else unit(perp(e - s)))
    elif cmd == "XLPERMID":
        while queue:
            s, e, kind = drawing.pick(point(take()))
            if kind != "line":
                break
            make(s + 0.5 * (e - s), perp(unit(e - s)))
    elif cmd == "XLMIDANG":
        while (k1 := take()) != "~" and (k2 := take()) != "~":
            (s1, e1, _), (s2, e2, _) = drawing.pick(point(k1)), drawing.pick(point(k2))
            u1, u2 = unit(e1 - s1), unit(e2 - s2)
            if abs(u1[0] * u2[1] - u1[1] * u2[0]) < 1e-12:
                make((s1 + s2) / 2, u1)
                continue
            t = np.linalg.solve(np.column_stack([u1, -u2]), s2 - s1)
            c = s1 + t[0] * u1
            for u, k in ((u1, point(k1)), (u2, point(k2))):
                if np.linalg.norm(c + 10 * u - k) > np.linalg.norm(c - 10 * u - k):
                    u *= -1
            make(c, unit(u1 + u2))
    elif cmd in ("XLPARDIST", "XL1PARDIST"):
        while (k := take()) != "~":
            s, e, _ = drawing.pick(point(k))
            typed = take()
            if typed == "~":
                if state["distance"] < 0:
                    break
                distances = [state["distance"]]
            else:
                distances = [float(v) for v in typed.split(";") if v.strip()]
            u = unit(e - s)
            n = perp(u)
            if cmd == "XL1PARDIST":
                q = point(take())
            for m in distances:
                state["distance"] = m
                a, b = s + m * n, s - m * n
                if cmd == "XLPARDIST":
                    make(a, u)
                    make(b, u)
                else:
                    make(a if np.linalg.norm(b - q) > np.linalg.norm(a - q) else b, u)
    elif cmd == "XLABSANG":
        # The UCS X axis' inclination modulo pi, in (-pi/2, pi/2].
        theta = -((-turn + math.pi / 2) % math.pi - math.pi / 2)
        alpha = math.radians(float(take()))
        while (a := take()) != "~":
            d = np.array([math.cos(alpha), math.sin(alpha)])
            make(point(a), d, np.array([math.cos(alpha + theta), math.sin(alpha + theta)]))
    elif cmd == "XLRELANG":
        alpha = math.radians(float(take()))
        while (k := take()) != "~":
            s, e, _ = drawing.pick(point(k))
            incline = math.atan2(e[1] - s[1], e[0] - s[0]) % math.pi
            world = (incline + turn) % math.pi
            d = np.array([math.cos(incline + alpha), math.sin(incline + alpha)])
            make(point(take()), d, np.array([math.cos(world + alpha), math.sin(world + alpha)]))
    elif cmd == "XLAUTOM":
        points = []
        while (k := take()) != "~":
            a, b, kind = drawing.pick(point(k))
            if kind == "line":
                points += [a, b]
            else:
                points += [a, a + b * Y, a - b * Y, a - b * X, a + b * X]
        xs, ys = [], []
        for p in points:
            if all(abs(p[0] - q[0]) >= 0.001 for q in xs):
                xs.append(p)
            if all(abs(p[1] - q[1]) >= 0.001 for q in ys):
                ys.append(p)
        for p in xs:
            make(p, Y)
        for p in ys:
            make(p, X)
    else:
        raise AssertionError("unknown command " + cmd)


def num(v):
    text = ("%.4f" % v).rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def main():
    lines = [l.strip() for l in open(sys.argv[1]) if l.strip() and not l.startswith("#")]
    turn = math.radians(float(sys.argv[2]))
    rot = np.array([[math.cos(turn), -math.sin(turn)], [math.sin(turn), math.cos(turn)]])
    drawing, state, fixture = Drawing(), {"distance": 1.0}, []
    for line in lines:
        kind, *rest = line.split()
        if kind == "LINE":
            drawing.segments.append((point(rest[0]), point(rest[1]), "line"))
            fixture.append("LINE 0")
        elif kind == "CIRCLE":
            drawing.circles.append((point(rest[0]), float(rest[1])))
            fixture.append("CIRCLE 0")
        elif kind == "PLINE":
            polyline(drawing, rest)
            fixture.append("POLYLINE 0")
        else:
            run(line, drawing, state, turn)
    print("errors 0")
    for f in fixture:
        print(f)
    for base, d, world in drawing.xlines:
        b, u = rot @ base, (rot @ unit(d) if world is None else unit(world))
        print("XLINE CONSTRUCTION 8 ISO02W100 %s,%s %s,%s" % (num(b[0]), num(b[1]), num(u[0]), num(u[1])))


main()
