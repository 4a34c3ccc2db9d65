# Reads a drawing with ezdxf, audits it and prints what the construction commands drew: one line
# per model-space entity in drawing order. A construction line gives its layer, the layer's
# colour and linetype, its base point and its direction made a unit vector; other entities give
# their type and layer, and with --geometry their geometry too (lines their ends, circles centre
# and radius, arcs also their angles in degrees) and the states of the layers they lie on. Every
# entity's layer and linetype must be in the drawing's tables. Coordinates are rounded to 4
# decimals. Exit status 1 when the audit found errors.
# Usage: auxgeom_dxf.py FILE.dxf [--geometry]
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


geometry = "--geometry" in sys.argv[2:]
layers = set()
for e in doc.modelspace():
    if not doc.layers.has_entry(e.dxf.layer):
        print("  %s on layer %s, which the table does not hold" % (e.dxftype(), e.dxf.layer))
    linetype = e.dxf.get("linetype", "BYLAYER")
    if linetype.upper() not in ("BYLAYER", "BYBLOCK") and not doc.linetypes.has_entry(linetype):
        print("  %s has linetype %s, which the table does not hold" % (e.dxftype(), linetype))
    layers.add(e.dxf.layer)
    layer = doc.layers.get(e.dxf.layer)
    if e.dxftype() == "XLINE":
        d = e.dxf.unit_vector
        length = math.hypot(d[0], d[1], d[2])
        unit = (d[0] / length, d[1] / length)
        print("XLINE %s %d %s %s %s" % (e.dxf.layer, layer.dxf.color, layer.dxf.linetype, xy(e.dxf.start), xy(unit)))
    elif geometry and e.dxftype() == "LINE":
        print("LINE %s %s %s" % (e.dxf.layer, xy(e.dxf.start), xy(e.dxf.end)))
    elif geometry and e.dxftype() == "CIRCLE":
        print("CIRCLE %s %s %s" % (e.dxf.layer, xy(e.dxf.center), num(e.dxf.radius)))
    elif geometry and e.dxftype() == "ARC":
        print("ARC %s %s %s %s %s" % (e.dxf.layer, xy(e.dxf.center), num(e.dxf.radius), num(e.dxf.start_angle % 360),
                                      num(e.dxf.end_angle % 360)))
    else:
        print("%s %s" % (e.dxftype(), e.dxf.layer))
if geometry:
    for name in sorted(layers):
        layer = doc.layers.get(name)
        states = [s for s, on in (("frozen", layer.is_frozen()), ("locked", layer.is_locked()), ("off", layer.is_off()))
                  if on]
        print("layer %s %s" % (name, " ".join(states) or "on"))
sys.exit(1 if auditor.errors else 0)
