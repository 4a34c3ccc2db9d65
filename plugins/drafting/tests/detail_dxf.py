# Reads a drawing with detail views with ezdxf, audits it and prints: every model-space entity
# in drawing order (coordinates rounded to 3 decimals), the record "ZLQ-DETAIL" of each detail
# reference as the types of the parts it names ("-" for an empty handle), the entities of each
# detail block ZLQDET*, the groups by their members' types, and DIMLFAC and USERR2. Exit
# status 1 when the audit found errors.
# Usage: detail_dxf.py FILE.dxf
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


def shape(e):
    kind = e.dxftype()
    if kind == "LINE":
        return "%s %s" % (pt(e.dxf.start), pt(e.dxf.end))
    if kind == "CIRCLE":
        return "%s r%s" % (pt(e.dxf.center), num(e.dxf.radius))
    if kind == "ARC":
        return "%s r%s %s-%s" % (pt(e.dxf.center), num(e.dxf.radius), num(e.dxf.start_angle), num(e.dxf.end_angle))
    if kind in ("XLINE", "RAY"):
        return "%s dir %s" % (pt(e.dxf.start), pt(e.dxf.unit_vector))
    if kind == "LWPOLYLINE":
        return " ".join(pt(p) for p in e.get_points("xy")) + (" closed" if e.closed else "")
    if kind == "POLYLINE":
        return "%d vertices" % len(e.vertices) + (" closed" if e.is_closed else "")
    if kind == "INSERT":
        return "%s %s x%s r%s" % (e.dxf.name, pt(e.dxf.insert), num(e.dxf.xscale), num(e.dxf.rotation))
    if kind == "TEXT":
        return "\"%s\" %s h%s r%s" % (e.dxf.text, pt(e.dxf.insert), num(e.dxf.height), num(e.dxf.rotation))
    return ""


def describe(handle):
    if not handle:
        return "-"
    e = doc.entitydb.get(handle)
    if e is None:
        return "?"
    return e.dxftype() + (":" + e.dxf.name if e.dxftype() == "INSERT" else "")


msp = doc.modelspace()
for e in msp:
    print("%s %s %s" % (e.dxftype(), e.dxf.layer, shape(e)))
for e in msp.query("INSERT"):
    if not e.dxf.name.startswith("ZLQDET") or not e.has_xdata("ZELKO"):
        continue
    tags = [t.value for t in e.get_xdata("ZELKO") if t.code == 1005]
    print("RECORD %s %s" % (e.dxf.name, " ".join(describe(h) for h in tags)))
for block in doc.blocks:
    if block.name.startswith("ZLQDET"):
        print("BLOCK %s base %s" % (block.name, pt(block.block.dxf.base_point)))
        for e in block:
            print("  %s %s %s" % (e.dxftype(), e.dxf.layer, shape(e)))
for name, group in doc.groups:
    print("GROUP " + " ".join(sorted(describe(e.dxf.handle) for e in group)))
print("DIMLFAC %s USERR2 %s" % (num(doc.header.get("$DIMLFAC", 1)), num(doc.header.get("$USERR2", 0))))
sys.exit(1 if auditor.errors else 0)
