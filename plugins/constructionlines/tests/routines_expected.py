# The points of the construction cases of routines_cases.txt, computed with numpy from the plain
# geometry: tangent points from the right triangle of centre, point and contact (the contact
# lies where the circle about the point with the tangent length meets the circle), points across
# a vector along its left perpendicular. One line per case: the points with 4 decimals, or "none".
# Usage: routines_expected.py CASES
import math
import sys

import numpy as np


def point(text):
    return np.array([float(v) for v in text.split(",")])


def num(v):
    text = ("%.4f" % v).rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def show(points):
    return " ".join("%s,%s" % (num(p[0]), num(p[1])) for p in points) if points else "none"


for line in open(sys.argv[1]):
    if not line.strip() or line.startswith("#"):
        continue
    kind, a, b, r = line.split()
    a, b, r = point(a), point(b), float(r)
    if kind == "TANGENT":
        d = np.linalg.norm(a - b)
        if d <= r:
            print(show([]))
            continue
        # Angle at the centre between the centre-to-point line and the radius to a contact.
        phi = math.acos(r / d)
        base = math.atan2(a[1] - b[1], a[0] - b[0])
        contacts = [b + r * np.array([math.cos(base + s * phi), math.sin(base + s * phi)]) for s in (1, -1)]
        print(show(sorted(contacts, key=lambda p: (round(p[0], 6), round(p[1], 6)))))
    else:
        n = np.array([-a[1], a[0]]) / np.linalg.norm(a)
        print(show([b + r * n, b - r * n]))
