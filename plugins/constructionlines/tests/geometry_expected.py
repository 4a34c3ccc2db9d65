# The results of the cases of geometry_cases.txt, computed with numpy from the plain geometry
# (not from the module's code): tangent lines from the contact points of circles, common
# tangents from the angles of their normals, circle centres from linear equations and from
# line-circle roots, arcs from the circumcentre. One line per case, as geometry_cases.txt says.
# Usage: geometry_expected.py CASES
import math
import sys

import numpy as np


def point(text):
    return np.array([float(v) for v in text.split(",")])


def num(v):
    text = ("%.4f" % v).rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def xy(p):
    return "%s,%s" % (num(p[0]), num(p[1]))


def unit(v):
    return v / np.linalg.norm(v)


def left(v):
    return np.array([-v[1], v[0]])


def cross(a, b):
    return a[0] * b[1] - a[1] * b[0]


def line(base, direction):
    d = unit(direction)
    if d[0] < -1e-9 or (abs(d[0]) <= 1e-9 and d[1] < 0):
        d = -d
    foot = base - np.dot(base, d) * d
    return "%s %s" % (xy(foot), xy(d))


def lines(items):
    return "; ".join(sorted(line(b, d) for b, d in items)) if items else "none"


def direction(kind, s, e):
    u = unit(e - s)
    return left(u) if kind == "across" else u


def along(kind, c, r, s, e):
    d = direction(kind, s, e)
    n = left(d)
    return [(c + r * n, d), (c - r * n, d), (c, d)]


def nearest(kind, c, r, s, e, k):
    d = direction(kind, s, e)
    n = left(d)
    a, b = c + r * n, c - r * n
    t = a if np.linalg.norm(b - k) > np.linalg.norm(a - k) else b
    cosine = np.dot(unit(k - c), unit(t - c))
    return [(c if cosine < math.cos(math.pi / 4) else t, d)]


def from_point(p, c, r):
    dist = np.linalg.norm(p - c)
    if dist > r:
        phi = math.acos(r / dist)
        base = math.atan2(p[1] - c[1], p[0] - c[0])
        return [(p, c + r * np.array([math.cos(base + s * phi), math.sin(base + s * phi)]) - p) for s in (1, -1)]
    if dist < 1e-10:
        return []
    t = c + r * unit(p - c)
    return [(t, left(unit(p - c)))]


def common(c1, r1, k1, c2, r2, k2):
    d = np.linalg.norm(c2 - c1)
    if d < 1e-10:
        return []
    e = unit(c2 - c1)
    pick = k2 - k1
    if abs(cross(pick, e)) < 1e-12:
        return []
    # Where the pick line meets the centre line, as a multiple of e from c1.
    t = cross(k1 - c1, pick) / cross(e, pick)
    if abs(t) < d and abs(t - d) < d:
        if r1 + r2 >= d:
            return []
        # Normals n of the first circle at the contacts, with n . e = (r1 + r2) / d.
        phi = math.acos((r1 + r2) / d)
        contacts = [c1 + r1 * np.array([math.cos(a), math.sin(a)]) for a in
                    (math.atan2(e[1], e[0]) + phi, math.atan2(e[1], e[0]) - phi)]
        # The contact nearer to the first pick (the second on a tie).
        t1 = contacts[0] if np.linalg.norm(contacts[1] - k1) > np.linalg.norm(contacts[0] - k1) else contacts[1]
        h = c1 + e * d * r1 / (r1 + r2)
        return [(h, t1 - h)]
    side = cross(e, k1 - c1)
    if abs(side) < 1e-10 or abs(r1 - r2) > d:
        return []
    phi = math.acos((r1 - r2) / d)
    a = math.atan2(e[1], e[0]) + (phi if side > 0 else -phi)
    n = np.array([math.cos(a), math.sin(a)])
    return [(c1 + r1 * n, left(n))]


def circle3(p1, p2, p3):
    m = np.array([[2 * (p2[0] - p1[0]), 2 * (p2[1] - p1[1])], [2 * (p3[0] - p1[0]), 2 * (p3[1] - p1[1])]])
    if abs(np.linalg.det(m)) < 1e-12:
        return None
    rhs = np.array([np.dot(p2, p2) - np.dot(p1, p1), np.dot(p3, p3) - np.dot(p1, p1)])
    return np.linalg.solve(m, rhs)


def offset(s, e, r, side):
    # The parallel at r on the side of `side` (the far side when it lies on the line).
    u = unit(e - s)
    n = left(u)
    return s + (r if np.dot(side - s, n) > 0 else -r) * n, u


def tanrad(s1, e1, k1, s2, e2, k2, r):
    b1, u1 = offset(s1, e1, r, k2)
    b2, u2 = offset(s2, e2, r, k1)
    m = np.array([u1, -u2]).T
    if abs(np.linalg.det(m)) < 1e-12:
        return None
    t = np.linalg.solve(m, b2 - b1)
    return b1 + t[0] * u1


def tandiam(s, e, k, dia, p):
    b, u = offset(s, e, dia / 2, p)
    # |b + t u - p| = dia / 2
    w = b - p
    bq, cq = 2 * np.dot(u, w), np.dot(w, w) - dia * dia / 4
    disc = bq * bq - 4 * cq
    if disc < -1e-9:
        return None
    roots = sorted({round((-bq + s * math.sqrt(max(disc, 0))) / 2, 12) for s in (1, -1)})
    centres = [b + t * u for t in roots]
    return min(centres, key=lambda c: np.linalg.norm(c - k))


def degrees(a):
    # An angle in [0, 360): -180 and 180 are the same direction.
    text = num(a % 360.0)
    return "0" if text == "360" else text


def grid(b, lo, hi, step):
    if step <= 0:
        return []
    up = [b + i * step for i in range(0, int(math.ceil((hi - b) / step)) + 1)]
    down = [b - i * step for i in range(1, int(math.ceil((b - lo) / step)) + 1)]
    return [x for x in up if x < hi] + [x for x in down if x > lo]


def arc(p1, p2, p3):
    c = circle3(p1, p2, p3)
    if c is None:
        return None
    deg = [math.degrees(math.atan2(p[1] - c[1], p[0] - c[0])) for p in (p1, p3, p2)]
    start, end = min(deg[0], deg[1]), max(deg[0], deg[1])
    if not start <= deg[2] <= end:
        start, end = end, start
    return c, np.linalg.norm(p1 - c), start, end


for text in open(sys.argv[1]):
    w = text.split()
    if not w or w[0].startswith("#"):
        continue
    kind, a = w[0], w[1:]
    if kind == "ALONG":
        print(lines(along(a[0], point(a[1]), float(a[2]), point(a[3]), point(a[4]))))
    elif kind == "NEAREST":
        print(lines(nearest(a[0], point(a[1]), float(a[2]), point(a[3]), point(a[4]), point(a[5]))))
    elif kind == "FROM":
        print(lines(from_point(point(a[0]), point(a[1]), float(a[2]))))
    elif kind == "COMMON":
        print(lines(common(point(a[0]), float(a[1]), point(a[2]), point(a[3]), float(a[4]), point(a[5]))))
    elif kind == "CIRCLE3":
        c = circle3(point(a[0]), point(a[1]), point(a[2]))
        print("none" if c is None else "%s %s" % (xy(c), num(np.linalg.norm(point(a[0]) - c))))
    elif kind == "TANRAD":
        c = tanrad(*[point(v) for v in a[:6]], float(a[6]))
        print("none" if c is None else xy(c))
    elif kind == "TANDIAM":
        c = tandiam(point(a[0]), point(a[1]), point(a[2]), float(a[3]), point(a[4]))
        print("none" if c is None else xy(c))
    elif kind == "GRID":
        print(" ".join(num(x) for x in grid(*[float(v) for v in a])) or "none")
    elif kind == "LENGTH":
        s, e, length = point(a[0]), point(a[1]), float(a[2])
        m, u = (s + e) / 2, unit(e - s)
        print("%s %s" % (xy(m + u * length / 2), xy(m - u * length / 2)))
    elif kind == "ARC":
        result = arc(point(a[0]), point(a[1]), point(a[2]))
        print("none" if result is None else "%s %s %s %s" % (xy(result[0]), num(result[1]), degrees(result[2]),
                                                             degrees(result[3])))
