# Reads a drawing with ezdxf, audits it and prints its model-space circles, block references,
# lines and dimensions, one a line, in drawing order: a circle's centre and radius; a reference's
# block, insertion point and X scale; a line's ends and layer; a
# dimension's kind, measured value (group 42), text (group 1), its points 13 14 10 15 (and the text
# point 11 of a radius or diameter), and the corner offsets kept under the keys 13 and 14 of its "ZELKO" extended data.
# Entities right of x 500 belong to a copy drawn under a UCS with its origin at 1000,0 turned 30
# degrees: their points are given in that UCS (offsets turned alike), so that both copies print
# alike. Exit status 1 when the audit found errors.
# Usage: geomedit_dxf.py FILE.dxf
import math
import sys

import ezdxf

KINDS = {0: "rotated", 1: "aligned", 2: "angular", 3: "diameter", 4: "radius", 5: "angular3", 6: "ordinate"}

doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
print("errors %d" % len(auditor.errors))
for error in auditor.errors:
    print("  %s" % error.message)


def turn(x, y, turned, offset=False):
    if turned:
        if not offset:
            x -= 1000.0
        c, s = math.cos(math.radians(-30)), math.sin(math.radians(-30))
        x, y = x * c - y * s, x * s + y * c
    return "%g,%g" % (round(x, 3) + 0.0, round(y, 3) + 0.0)


def point(p, turned):
    return turn(p[0], p[1], turned)


def windows(e, turned):
    if not e.has_xdata("ZELKO"):
        return ""
    tags = list(e.get_xdata("ZELKO"))
    out, key, points = [], None, []
    for code, value in tags:
        if code == 1002 and value == "{":
            key, points = None, []
        elif code == 1070 and key is None:
            key = value
        elif code == 1010 and key in (13, 14):
            points.append(turn(value[0], value[1], turned, offset=True))
        elif code == 1002 and value == "}" and key in (13, 14):
            out.append("w%d=%s" % (key, ";".join(points)))
    return (" " + " ".join(sorted(out))) if out else ""


for e in doc.modelspace():
    kind = e.dxftype()
    if kind == "CIRCLE":
        turned = e.dxf.center[0] > 500
        print("circle %s %g %s" % (point(e.dxf.center, turned), round(e.dxf.radius, 4), e.dxf.layer))
    elif kind == "INSERT":
        turned = e.dxf.insert[0] > 500
        print("insert %s %s %g" % (e.dxf.name, point(e.dxf.insert, turned), round(e.dxf.xscale, 4)))
    elif kind == "LINE":
        turned = max(e.dxf.start[0], e.dxf.end[0]) > 500
        print("line %s %s %s" % (point(e.dxf.start, turned), point(e.dxf.end, turned), e.dxf.layer))
    elif kind == "DIMENSION":
        turned = e.dxf.defpoint[0] > 500
        # The text point of radii and diameters only: where the host puts a linear one's text
        # under a turned UCS is its own choice.
        names = ("defpoint2", "defpoint3", "defpoint", "defpoint4") + (("text_midpoint",) if e.dxf.dimtype & 7 in (3, 4) else ())
        pts = [point(e.dxf.get(n), turned) if e.dxf.hasattr(n) else "-" for n in names]
        print("%s %g '%s' %s%s" % (KINDS.get(e.dxf.dimtype & 7, "?"), round(e.dxf.get("actual_measurement", -1), 4),
                                   e.dxf.get("text", ""), " ".join(pts), windows(e, turned)))
sys.exit(1 if auditor.errors else 0)
