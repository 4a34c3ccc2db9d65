# Reads a drawing with ezdxf, audits it and prints every model-space entity in drawing order with
# its layer and geometry as ezdxf reads it: lines their ends, arcs centre, radius and angles in
# degrees, circles, ellipses (centre, major axis, ratio), splines (degree, fit points), 2-D solids
# their four corners, polylines their kind, closed flag and vertices with widths. Numbers are
# rounded to 4 decimals. Exit status 1 when the audit found errors.
# Usage: drawlib_dxf.py FILE.dxf
import sys

import ezdxf


def num(v):
    text = "%.4f" % v
    text = text.rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def pt(p):
    return ",".join(num(c) for c in p)


doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
print("errors %d" % len(auditor.errors))
for e in doc.modelspace():
    kind, d = e.dxftype(), e.dxf
    if kind == "LINE":
        what = "%s %s" % (pt(d.start), pt(d.end))
    elif kind == "ARC":
        what = "c %s r %s %s..%s" % (pt(d.center), num(d.radius), num(d.start_angle), num(d.end_angle))
    elif kind == "CIRCLE":
        what = "c %s r %s" % (pt(d.center), num(d.radius))
    elif kind == "ELLIPSE":
        what = "c %s major %s ratio %s" % (pt(d.center), pt(d.major_axis), num(d.ratio))
    elif kind == "SPLINE":
        what = "degree %d fit %s" % (d.degree, " ".join(pt(p) for p in e.fit_points))
    elif kind == "SOLID":
        what = " ".join(pt(e.dxf.get(name)) for name in ("vtx0", "vtx1", "vtx2", "vtx3"))
    elif kind == "POLYLINE":
        vertices = " ".join("%s(%s/%s)" % (pt(v.dxf.location), num(v.dxf.get("start_width", 0)),
                                            num(v.dxf.get("end_width", 0))) for v in e.vertices)
        what = "%s %s %s" % ("3d" if e.is_3d_polyline else "2d", "closed" if e.is_closed else "open", vertices)
    else:
        what = ""
    print("%s %s %s" % (kind, d.layer, what))
sys.exit(1 if auditor.errors else 0)
