# Reads a drawing with ezdxf, audits it and prints the model-space entities in drawing order,
# each as "#n" with its layer and geometry rounded to 0.01: dimensions with their companion keys
# (498 underline, 500/501 tolerance texts, 502 arc symbol, 503 extension arc) naming entities by
# number, texts with their value, point, height and rotation, ellipses, leaders with their arrow
# block; then the groups with their members. Exit status 1 when the audit found errors.
# Usage: companions_dxf.py FILE.dxf
import math
import sys

import ezdxf

KINDS = {0: "rotated", 1: "aligned", 2: "angular", 3: "diameter", 4: "radius", 5: "angular3", 6: "ordinate"}

doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
print("errors %d" % len(auditor.errors))
for error in auditor.errors:
    print("  %s" % error.message)

entities = list(doc.modelspace())
number = {e.dxf.handle.upper(): "#%d" % i for i, e in enumerate(entities)}


def pt(p):
    return "(%s)" % ",".join(("%.2f" % v).replace("-0.00", "0.00") for v in (p[0], p[1]))


def keys(e):
    if not e.has_xdata("ZELKO"):
        return ""
    tags = list(e.get_xdata("ZELKO"))
    out = []
    for i, (code, value) in enumerate(tags):
        if code == 1070 and value in (498, 500, 501, 502, 503) and i + 1 < len(tags) and tags[i + 1][0] == 1005:
            out.append("%d=%s" % (value, number.get(tags[i + 1][1].upper(), "gone")))
    return (" keys " + " ".join(out)) if out else ""


def arrow(e):
    if not e.has_xdata("ACAD"):
        return ""
    tags = list(e.get_xdata("ACAD"))
    for i, (code, value) in enumerate(tags):
        if code == 1070 and value == 341 and i + 1 < len(tags):
            record = doc.entitydb.get(tags[i + 1][1])
            return " arrow " + (record.dxf.name if record is not None else "?")
    return ""


for i, e in enumerate(entities):
    kind = e.dxftype()
    head = "#%d %s %s" % (i, kind, e.dxf.layer)
    if kind == "DIMENSION":
        print(head + " " + KINDS.get(e.dimtype & 7, "?") + keys(e))
    elif kind == "LINE":
        print(head + " %s-%s" % (pt(e.dxf.start), pt(e.dxf.end)))
    elif kind == "TEXT":
        print(head + " %r at %s h=%.2f r=%.2f" % (e.dxf.text, pt(e.dxf.insert), e.dxf.height,
                                                  e.dxf.get("rotation", 0.0)))
    elif kind == "ELLIPSE":
        print(head + " c=%s major=%s ratio=%.3f" % (pt(e.dxf.center), pt(e.dxf.major_axis), e.dxf.ratio))
    elif kind == "LEADER":
        print(head + " " + " ".join(pt(v) for v in e.vertices) + arrow(e))
    elif kind == "ARC":
        print(head + " c=%s r=%.2f %.2f..%.2f" % (pt(e.dxf.center), e.dxf.radius, e.dxf.start_angle % 360,
                                                  e.dxf.end_angle % 360))
    elif kind == "MTEXT":
        print(head + " %r" % e.text)
    else:
        print(head)
groups = []
for name, group in doc.groups:
    members = sorted((number.get(m.dxf.handle.upper(), "#?") for m in group), key=lambda n: (len(n), n))
    groups.append("group %s %s" % ("unnamed" if name.startswith("*") else name, " ".join(members)))
for line in sorted(groups, key=lambda g: (len(g.split()[2]), g)):
    print(line)
sys.exit(1 if auditor.errors else 0)
