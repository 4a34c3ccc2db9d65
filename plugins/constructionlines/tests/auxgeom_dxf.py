# Reads a drawing with ezdxf, audits it and prints what the construction commands drew: one line
# per model-space entity in drawing order. A construction line gives its layer, the layer's
# colour and linetype, its base point and its direction made a unit vector; other entities give
# their type and layer. Coordinates are rounded to 4 decimals. Exit status 1 when the audit found
# errors.
# Usage: auxgeom_dxf.py FILE.dxf
import math
import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
print("errors %d" % len(auditor.errors))
for error in auditor.errors:
    print("  %s" % error.message)


def num(v):
    text = "%.4f" % v
    text = text.rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def xy(p):
    return "%s,%s" % (num(p[0]), num(p[1]))


for e in doc.modelspace():
    layer = doc.layers.get(e.dxf.layer)
    if e.dxftype() == "XLINE":
        d = e.dxf.unit_vector
        length = math.hypot(d[0], d[1], d[2])
        unit = (d[0] / length, d[1] / length)
        print("XLINE %s %d %s %s %s" % (e.dxf.layer, layer.dxf.color, layer.dxf.linetype, xy(e.dxf.start), xy(unit)))
    else:
        print("%s %s" % (e.dxftype(), e.dxf.layer))
sys.exit(1 if auditor.errors else 0)
