"""Checks the flanges that flange.scr draws and hatches, with ezdxf (a second DXF library) and
shapely: the drawing audits clean, each hatch has the outline and four holes as its loops and
the hatched area of the flange, and the hatch lines ezdxf makes from the hatch's own pattern
lines fall inside the flange and outside its holes. Draws what ezdxf sees into a PNG.
Usage: check_flange.py FILE.dxf FILE.png; prints "ok" and exits 0 when everything holds."""
import math
import sys

import ezdxf
from ezdxf import path as ezdxf_path
from ezdxf.render.hatching import hatch_entity
from PIL import Image, ImageDraw
from shapely.geometry import Point, Polygon

EXPECTED_AREA = 120 * 120 - 4 * (100 - 25 * math.pi) - 4 * 36 * math.pi
problems = []


def ring(boundary):
    """A boundary path (polyline or edges) as a ring of points, by ezdxf's own reading of it."""
    return [(v.x, v.y) for v in ezdxf_path.from_hatch_boundary_path(boundary).flattening(0.001)]


def main():
    doc = ezdxf.readfile(sys.argv[1])
    auditor = doc.audit()
    if auditor.has_errors or auditor.fixes:
        problems.append("audit: %d errors, %d fixes" % (len(auditor.errors), len(auditor.fixes)))
    msp = doc.modelspace()
    hatches = msp.query("HATCH")
    if [h.dxf.pattern_name for h in hatches] != ["_USER", "ANSI31"]:
        problems.append("hatches: %s" % [h.dxf.pattern_name for h in hatches])
    segments = []
    for h in hatches:
        paths = list(h.paths)
        if len(paths) != 5:
            problems.append("%s: %d loops" % (h.dxf.pattern_name, len(paths)))
            continue
        rings = sorted((ring(p) for p in paths), key=lambda r: -Polygon(r).area)
        face = Polygon(rings[0], rings[1:])
        if abs(face.area - EXPECTED_AREA) > 1e-3 * EXPECTED_AREA:
            problems.append("%s: area %.3f, not %.3f" % (h.dxf.pattern_name, face.area, EXPECTED_AREA))
        lines = list(hatch_entity(h))
        if len(lines) < 20:
            problems.append("%s: %d hatch lines" % (h.dxf.pattern_name, len(lines)))
        for a, b in lines:
            mid = Point((a.x + b.x) / 2, (a.y + b.y) / 2)
            if face.buffer(0.01).disjoint(mid):
                problems.append("%s: a hatch line outside the flange at %.2f,%.2f" % (h.dxf.pattern_name, mid.x, mid.y))
                break
        segments += lines
    regions = msp.query("REGION")
    if len(regions) != 5:
        problems.append("%d regions" % len(regions))
    draw(msp, segments, sys.argv[2])
    for p in problems:
        print(p)
    if not problems:
        print("ok: %d hatch lines, %d regions" % (len(segments), len(regions)))
    return 1 if problems else 0


def draw(msp, segments, png):
    scale, ox, oy, height = 3.0, 20, 60, 420
    img = Image.new("RGB", (int(300 * scale) + 40, height), "white")
    d = ImageDraw.Draw(img)
    to = lambda x, y: (ox + x * scale, height - oy - y * scale)
    for e in msp.query("LINE"):
        d.line([to(e.dxf.start.x, e.dxf.start.y), to(e.dxf.end.x, e.dxf.end.y)], fill="black", width=2)
    for e in msp.query("ARC CIRCLE"):
        c, r = e.dxf.center, e.dxf.radius
        a0, a1 = (e.dxf.start_angle, e.dxf.end_angle) if e.dxftype() == "ARC" else (0, 360)
        sweep = (a1 - a0) % 360 or 360
        pts = [to(c.x + r * math.cos(math.radians(a0 + sweep * k / 48)), c.y + r * math.sin(math.radians(a0 + sweep * k / 48)))
               for k in range(49)]
        d.line(pts, fill="black", width=2)
    for a, b in segments:
        d.line([to(a.x, a.y), to(b.x, b.y)], fill="blue", width=1)
    img.save(png)


sys.exit(main())
