# Reads a drawing with ezdxf, audits it and prints each model-space dimension as quick
# dimensioning checks it: kind, measured value (group 42), text (group 1), the definition points
# that say what is measured (linear: 13 14 and the line point 10; ordinate: 13 14; radial and
# diametric: 10 15), the layer, and the overrides of its "ACAD" "DSTYLE" extended data (arrow
# blocks by name). A dimension of the second copy of the drawing, drawn under a UCS with its
# origin at 1000,0 turned 30 degrees, has its points given in that UCS, so that both copies print
# alike. Exit status 1 when the audit found errors.
# Usage: quickdim_dxf.py FILE.dxf
import math
import sys

import ezdxf

NAMES = {3: "DIMPOST", 6: "DIMBLK1", 7: "DIMBLK2", 40: "DIMSCALE", 144: "DIMLFAC", 75: "DIMSE1", 76: "DIMSE2",
         174: "DIMTIX", 173: "DIMSAH", 279: "DIMTMOVE", 172: "DIMTOFL", 289: "DIMATFIT", 343: "DIMBLK1",
         344: "DIMBLK2"}
KINDS = {0: "rotated", 1: "aligned", 2: "angular", 3: "diameter", 4: "radius", 5: "angular3", 6: "ordinate"}

DEBUG = len(sys.argv) > 2
doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
print("errors %d" % len(auditor.errors))
for error in auditor.errors:
    print("  %s" % error.message)


def block_name(handle):
    record = doc.entitydb.get(str(handle).upper())
    return record.dxf.name if record is not None else "?"


def overrides(e):
    if not e.has_xdata("ACAD"):
        return []
    tags = list(e.get_xdata("ACAD"))
    out = []
    i = next((k + 1 for k, (code, value) in enumerate(tags) if code == 1002 and value == "{"), len(tags))
    # Pairs of a group code (1070) and its value up to the closing "}".
    while i + 1 < len(tags) and tags[i][0] == 1070:
        code, v = tags[i][1], tags[i + 1][1]
        if code in NAMES:
            if code in (343, 344):
                v = block_name(v)
            out.append("%s=%s" % (NAMES[code], ("%g" % v) if isinstance(v, float) else v))
        i += 2
    return sorted(out)


def local(p, turned):
    x, y = p[0], p[1]
    if turned:
        x, y = x - 1000.0, y
        c, s = math.cos(math.radians(-30)), math.sin(math.radians(-30))
        x, y = x * c - y * s, x * s + y * c
    return "%g,%g" % (round(x, 3) + 0.0, round(y, 3) + 0.0) + ("[%g,%g]" % (p[0], p[1]) if DEBUG else "")


for e in doc.modelspace():
    if e.dxftype() != "DIMENSION":
        continue
    kind = e.dimtype & 7
    codes = {0: ("defpoint2", "defpoint3", "defpoint"), 1: ("defpoint2", "defpoint3", "defpoint"),
             6: ("defpoint2", "defpoint3"), 3: ("defpoint", "defpoint4"), 4: ("defpoint", "defpoint4")}
    names = codes.get(kind, ())
    points = [e.dxf.get(n) for n in names]
    turned = bool(points) and points[0][0] > 500
    value = e.dxf.get("actual_measurement", None)
    shown = "%.4g" % value if value is not None else "-"
    print(" ".join(["%s %s %r" % (KINDS.get(kind, "?"), shown, e.dxf.get("text", ""))]
                   + [local(p, turned) for p in points] + [e.dxf.layer] + overrides(e)))
sys.exit(1 if auditor.errors else 0)
