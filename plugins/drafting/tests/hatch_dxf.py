# Reads a drawing with ezdxf, audits it and prints its layers with their state, then every
# model-space entity in drawing order: lines and arcs with their geometry (3 decimals), a hatch
# with its pattern (angle, spacing of the lines, crossed), its number of boundary paths and the
# area it covers (outer boundaries less islands, computed with shapely from the paths, in whole
# units). Exit status 1 when the audit found errors.
# Usage: hatch_dxf.py FILE.dxf
import math
import sys

import ezdxf
from ezdxf import path
from shapely.geometry import Polygon

doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
print("errors %d" % len(auditor.errors))


def num(v):
    text = ("%.3f" % v).rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def pt(p):
    return "%s,%s" % (num(p[0]), num(p[1]))


for layer in doc.layers:
    state = []
    state.append("off" if layer.is_off() else "on")
    if layer.is_frozen():
        state.append("frozen")
    if layer.is_locked():
        state.append("locked")
    if not layer.dxf.get("plot", 1):
        state.append("noplot")
    print("LAYER %s %s" % (layer.dxf.name, " ".join(state)))


def hatch_area(hatch):
    # The largest path is the outer boundary; the others are islands inside it.
    areas = []
    for p in path.from_hatch(hatch):
        points = [(v.x, v.y) for v in p.flattening(0.001)]
        if len(points) >= 3:
            areas.append(Polygon(points).area)
    if not areas:
        return 0.0
    areas.sort(reverse=True)
    return areas[0] - sum(areas[1:])


for e in doc.modelspace():
    kind = e.dxftype()
    if kind == "LINE":
        shape = "%s %s" % (pt(e.dxf.start), pt(e.dxf.end))
    elif kind == "ARC":
        shape = "%s r%s %s-%s" % (pt(e.dxf.center), num(e.dxf.radius), num(e.dxf.start_angle), num(e.dxf.end_angle))
    elif kind == "CIRCLE":
        shape = "%s r%s" % (pt(e.dxf.center), num(e.dxf.radius))
    elif kind == "HATCH":
        lines = e.pattern.lines if e.pattern else []
        spacing = math.hypot(lines[0].offset[0], lines[0].offset[1]) if lines else 0.0
        shape = "%s angle %s spacing %s %s paths %d area %s" % (
            "user" if e.dxf.pattern_type == 0 else e.dxf.pattern_name, num(e.dxf.pattern_angle), num(spacing),
            "crossed" if e.dxf.pattern_double else "single", len(e.paths), "%.0f" % hatch_area(e))
    else:
        shape = ""
    print(("%s %s %s" % (kind, e.dxf.layer, shape)).rstrip())
sys.exit(1 if auditor.errors else 0)
