# Reads a drawing with ezdxf, audits it and prints what the tolerance commands left, in drawing
# order: each dimension's text, measurement, tolerance overrides ("ACAD" "DSTYLE" by name) and
# "ZELKO" keys 497 (three integers), 505 (the partner's text) and 506; each block reference with
# its keys 507 (settings), 200 (the frame's type) and 600 (number of dimensions linked), and for
# a tolerance table ("ZELKTT..." block) its lines and texts.
# Exit status 1 when the audit found errors.
# Usage: tolerances_dxf.py FILE.dxf
import sys

import ezdxf

NAMES = {71: "DIMTOL", 72: "DIMLIM", 47: "DIMTP", 48: "DIMTM", 146: "DIMTFAC", 283: "DIMTOLJ", 275: "DIMAUNIT",
         179: "DIMADEC"}

doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
print("errors %d" % len(auditor.errors))


def num(v):
    return "%g" % round(v, 6)


def overrides(e):
    if not e.has_xdata("ACAD"):
        return []
    tags = list(e.get_xdata("ACAD"))
    i = 0
    while i < len(tags) and not (tags[i][0] == 1002 and tags[i][1] == "{"):
        i += 1
    i += 1
    out = []
    while i + 1 < len(tags) and tags[i][0] == 1070:
        code, v = tags[i][1], tags[i + 1][1]
        i += 2
        if code in NAMES:
            out.append("%s=%s" % (NAMES[code], num(v) if isinstance(v, float) else v))
    return sorted(out)


def zelko(e):
    return list(e.get_xdata("ZELKO")) if e.has_xdata("ZELKO") else []


def dimension_keys(e):
    tags = zelko(e)
    out = []
    for i, (code, value) in enumerate(tags):
        if code != 1070 or i + 1 >= len(tags):
            continue
        if value == 497:
            out.append("497=%s" % ",".join(str(t[1]) for t in tags[i + 1:i + 4]))
        elif value == 505:
            partner = doc.entitydb.get(str(tags[i + 1][1]).upper())
            out.append("505=%r" % (partner.dxf.get("text", "") if partner is not None else "?"))
        elif value == 506:
            out.append("506=%s" % tags[i + 1][1])
    return out


def reference_keys(e):
    tags = zelko(e)
    out = []
    for i, (code, value) in enumerate(tags):
        if code != 1070 or i + 1 >= len(tags):
            continue
        if value == 507:
            out.append("507=" + ",".join(num(t[1]) for t in tags[i + 1:i + 8]))
        elif value == 200:
            frame = doc.entitydb.get(str(tags[i + 1][1]).upper())
            out.append("200=%s" % (frame.dxftype() if frame is not None else "?"))
        elif value == 600:
            j = i + 1
            while j < len(tags) and tags[j][0] == 1005:
                j += 1
            out.append("600=%d" % (j - i - 1))
    return out


for e in doc.modelspace():
    kind = e.dxftype()
    if kind == "DIMENSION":
        print(" ".join(["DIMENSION %r %s" % (e.dxf.get("text", ""), num(e.dxf.get("actual_measurement", -1)))] +
                       overrides(e) + dimension_keys(e)))
    elif kind == "INSERT":
        table = e.dxf.name.startswith("ZELKTT")
        print(" ".join(["INSERT %s %s (%s,%s) x%s" % ("table" if table else e.dxf.name, e.dxf.layer,
                                                      num(e.dxf.insert.x), num(e.dxf.insert.y), num(e.dxf.xscale))] +
                       reference_keys(e)))
        if not table:
            continue
        for b in doc.blocks[e.dxf.name]:
            if b.dxftype() == "LINE":
                print("  LINE (%s,%s)-(%s,%s)" % (num(b.dxf.start.x), num(b.dxf.start.y), num(b.dxf.end.x),
                                                  num(b.dxf.end.y)))
            elif b.dxftype() == "TEXT":
                print("  TEXT %r h=%s colour=%d (%s,%s)" % (b.dxf.text, num(b.dxf.height), b.dxf.color,
                                                           num(b.dxf.align_point.x), num(b.dxf.align_point.y)))
sys.exit(1 if auditor.errors else 0)
