# Reads a drawing with ezdxf, audits it and prints what the drafting commands drew: one line per
# model-space entity in drawing order with its type, layer, the layer's linetype and its size
# (text height, reference X scale, circle radius, line length), sizes rounded to 4 decimals.
# Exit status 1 when the audit found errors.
# Usage: drafting_dxf.py FILE.dxf
import math
import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
print("errors %d" % len(auditor.errors))
for error in auditor.errors:
    print("  %s" % error.message)


def size(e):
    kind = e.dxftype()
    if kind == "TEXT":
        return e.dxf.height
    if kind == "INSERT":
        return e.dxf.xscale
    if kind == "CIRCLE":
        return e.dxf.radius
    if kind == "LINE":
        return math.dist(e.dxf.start, e.dxf.end)
    return 0.0


for e in doc.modelspace():
    layer = doc.layers.get(e.dxf.layer)
    linetype = e.dxf.get("linetype", "BYLAYER")
    if linetype.upper() == "BYLAYER":
        linetype = layer.dxf.linetype
    print("%s %s %s %s" % (e.dxftype(), e.dxf.layer, linetype, ("%.4f" % size(e)).rstrip("0").rstrip(".")))
sys.exit(1 if auditor.errors else 0)
