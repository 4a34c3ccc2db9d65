# Reads a drawing with ezdxf, audits it and prints the geometry of every model-space entity in
# drawing order (coordinates rounded to 3 decimals, polyline vertices with their bulges), then
# the size of each group. Exit status 1 when the audit found errors.
# Usage: shapes_dxf.py FILE.dxf
import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
print("errors %d" % len(auditor.errors))


def num(v):
    text = ("%.3f" % v).rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def pt(p):
    return "%s,%s" % (num(p[0]), num(p[1]))


for e in doc.modelspace():
    kind = e.dxftype()
    if kind == "LINE":
        shape = "%s %s" % (pt(e.dxf.start), pt(e.dxf.end))
    elif kind == "CIRCLE":
        shape = "%s r%s" % (pt(e.dxf.center), num(e.dxf.radius))
    elif kind == "ARC":
        shape = "%s r%s %s-%s" % (pt(e.dxf.center), num(e.dxf.radius), num(e.dxf.start_angle), num(e.dxf.end_angle))
    elif kind == "LWPOLYLINE":
        shape = " ".join("%s/%s" % (pt(p), num(p[2])) for p in e.get_points("xyb"))
        shape += " closed" if e.closed else ""
    elif kind == "POLYLINE":
        shape = " ".join("%s/%s" % (pt(v.dxf.location), num(v.dxf.bulge)) for v in e.vertices)
        shape += " closed" if e.is_closed else ""
    elif kind == "INSERT":
        shape = "%s %s x%s" % (e.dxf.name, pt(e.dxf.insert), num(e.dxf.xscale))
    elif kind == "SOLID":
        shape = " ".join(pt(e.dxf.get("vtx%d" % i)) for i in range(4))
    else:
        shape = ""
    print("%s %s %s" % (kind, e.dxf.layer, shape))
for name, group in doc.groups:
    print("GROUP %d" % len(group))
sys.exit(1 if auditor.errors else 0)
