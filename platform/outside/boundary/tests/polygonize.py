"""The oracle for the loop fixtures: shapely's polygonize of the same pieces (arcs as chords of a
quarter degree). Prints one line per pick: name x y, then the area of the face's outside and the
areas of its holes, or "none"."""
import math
import sys

from shapely.geometry import LineString, Point, Polygon
from shapely.ops import polygonize, unary_union


def arc_points(cx, cy, r, a0, a1):
    sweep = (a1 - a0) % 360.0
    if sweep == 0:
        sweep = 360.0
    n = max(2, int(math.ceil(sweep / 0.25)))
    return [snap(cx + r * math.cos(math.radians(a0 + sweep * k / n)), cy + r * math.sin(math.radians(a0 + sweep * k / n)))
            for k in range(n + 1)]


def snap(x, y):
    """Ends meet where they agree to 1e-7 (the chords' ends are computed, the lines' are given)."""
    return (round(x, 7) + 0.0, round(y, 7) + 0.0)


def read(path):
    fixtures = []
    for raw in open(path):
        words = raw.split()
        if not words or words[0].startswith("#"):
            continue
        kind, nums = words[0], [float(w) for w in words[1:]] if words[0] != "fixture" else []
        if kind == "fixture":
            fixtures.append({"name": words[1], "lines": [], "picks": []})
            continue
        f = fixtures[-1]
        if kind == "line":
            f["lines"].append([snap(nums[0], nums[1]), snap(nums[2], nums[3])])
        elif kind == "rect":
            x0, y0, x1, y1 = nums
            f["lines"].append([(x0, y0), (x1, y0), (x1, y1), (x0, y1), (x0, y0)])
        elif kind == "arc":
            if nums[2] > 0:
                f["lines"].append(arc_points(*nums))
        elif kind == "circle":
            f["lines"].append(arc_points(nums[0], nums[1], nums[2], 0, 360))
        elif kind == "pick":
            f["picks"].append((nums[0], nums[1]))
    return fixtures


def main():
    for f in read(sys.argv[1]):
        lines = [LineString(l) for l in f["lines"] if LineString(l).length > 0]
        faces = list(polygonize(unary_union(lines)))
        for x, y in f["picks"]:
            p = Point(x, y)
            hit = [face for face in faces if face.contains(p)]
            if not hit:
                print(f["name"], x, y, "none")
                continue
            face = min(hit, key=lambda g: Polygon(g.exterior).area)
            holes = sorted(Polygon(r).area for r in face.interiors)
            print(f["name"], x, y, "%.9g" % Polygon(face.exterior).area, " ".join("%.9g" % a for a in holes))


main()
