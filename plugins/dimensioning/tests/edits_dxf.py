# Reads a drawing with ezdxf, audits it and prints what the dimension editing and symbol commands
# left, one line per model-space entity in drawing order: a dimension's kind, measurement, text,
# text rotation (group 53, degrees), oblique angle (group 52, degrees), "moved" for a text the user
# placed, its "ACAD" "DSTYLE" overrides by name (arrow blocks by block name) and its "ZELKO" keys
# 497 (three integers), 498 and 502 (the kind of entity named); a line, an arc or a block reference
# with its layer and geometry. Exit status 1 when the audit found errors.
# Usage: edits_dxf.py FILE.dxf
import math
import sys

import ezdxf

NAMES = {3: "DIMPOST", 40: "DIMSCALE", 144: "DIMLFAC", 71: "DIMTOL", 72: "DIMLIM", 75: "DIMSE1", 76: "DIMSE2",
         146: "DIMTFAC", 147: "DIMGAP", 173: "DIMSAH", 174: "DIMTIX", 178: "DIMCLRT", 271: "DIMDEC",
         272: "DIMTDEC", 279: "DIMTMOVE", 280: "DIMJUST", 289: "DIMATFIT", 343: "DIMBLK1", 344: "DIMBLK2", 5: "DIMBLK", 6: "DIMBLK1", 7: "DIMBLK2"}
KINDS = {0: "rotated", 1: "aligned", 2: "angular", 3: "diameter", 4: "radius", 5: "angular3", 6: "ordinate"}

doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
print("errors %d" % len(auditor.errors))
for error in auditor.errors:
    print("  %s" % error.message)


def num(v):
    return "%g" % round(v, 4)


def entity_kind(handle):
    e = doc.entitydb.get(str(handle).upper())
    return e.dxftype() if e is not None else "?"


def overrides(e):
    if not e.has_xdata("ACAD"):
        return []
    tags = list(e.get_xdata("ACAD"))
    out = []
    # "DSTYLE", "{", then pairs of a group code and its value, then "}".
    i = 0
    while i < len(tags) and not (tags[i][0] == 1002 and tags[i][1] == "{"):
        i += 1
    i += 1
    while i + 1 < len(tags) and tags[i][0] == 1070:
        code, v = tags[i][1], tags[i + 1][1]
        i += 2
        if code not in NAMES:
            continue
        if code in (343, 344):
            record = doc.entitydb.get(str(v).upper())
            v = record.dxf.name if record is not None else "?"
        out.append("%s=%s" % (NAMES[code], num(v) if isinstance(v, float) else v))
    return sorted(out)


def keys(e):
    if not e.has_xdata("ZELKO"):
        return []
    tags = list(e.get_xdata("ZELKO"))
    out = []
    for i, (code, value) in enumerate(tags):
        if code != 1070 or value not in (497, 498, 502) or i + 1 >= len(tags):
            continue
        if value == 497:
            out.append("497=%s" % ",".join(str(t[1]) for t in tags[i + 1:i + 4]))
        else:
            out.append("%d=%s" % (value, entity_kind(tags[i + 1][1])))
    return out


for e in doc.modelspace():
    kind = e.dxftype()
    if kind == "DIMENSION":
        value = e.dxf.get("actual_measurement", None)
        parts = ["%s %s %r" % (KINDS.get(e.dimtype & 7, "?"), "%.4g" % value if value is not None else "-",
                               e.dxf.get("text", ""))]
        if e.dxf.get("text_rotation", 0):
            parts.append("rot=%s" % num(e.dxf.text_rotation))
        if e.dxf.get("oblique_angle", 0):
            parts.append("oblique=%s" % num(e.dxf.oblique_angle))
        if e.dxf.dimtype & 128:
            parts.append("moved")
        print(" ".join(parts + overrides(e) + keys(e)))
    elif kind == "LINE":
        print("LINE %s (%s,%s)-(%s,%s)" % (e.dxf.layer, num(e.dxf.start.x), num(e.dxf.start.y), num(e.dxf.end.x),
                                           num(e.dxf.end.y)))
    elif kind == "ARC":
        print("ARC %s r=%s %s..%s" % (e.dxf.layer, num(e.dxf.radius), num(e.dxf.start_angle % 360),
                                      num(e.dxf.end_angle % 360)))
    elif kind == "INSERT":
        print("INSERT %s %s (%s,%s) x%s %sdeg" % (e.dxf.layer, e.dxf.name, num(e.dxf.insert.x), num(e.dxf.insert.y),
                                                  num(e.dxf.xscale), num(e.dxf.rotation)))
    else:
        print("%s %s" % (kind, e.dxf.layer))
sys.exit(1 if auditor.errors else 0)
