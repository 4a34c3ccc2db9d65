# Reads a drawing with ezdxf, audits it and prints what the dimensioning commands made: one line
# per model-space entity in drawing order. A dimension shows its layer, kind and the style
# overrides the module asked for (from its "ACAD" "DSTYLE" extended data); an arc its layer,
# radius and angles in degrees, and "linked" when a dimension's "ZELKO" id block 503 names it.
# Exit status 1 when the audit found errors.
# Usage: measura_dxf.py FILE.dxf
import sys

import ezdxf

NAMES = {3: "DIMPOST", 141: "DIMCEN", 288: "DIMUPT", 172: "DIMTOFL", 73: "DIMTIH", 74: "DIMTOH",
         145: "DIMTVP", 289: "DIMATFIT", 279: "DIMTMOVE", 287: "DIMFIT"}
KINDS = {0: "rotated", 1: "aligned", 2: "angular", 3: "diameter", 4: "radius", 5: "angular3",
         6: "ordinate"}

doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
print("errors %d" % len(auditor.errors))
for error in auditor.errors:
    print("  %s" % error.message)


def overrides(e):
    if not e.has_xdata("ACAD"):
        return []
    tags = list(e.get_xdata("ACAD"))
    out = []
    for i, (code, value) in enumerate(tags):
        if code == 1070 and i + 1 < len(tags) and value in NAMES:
            v = tags[i + 1][1]
            out.append("%s=%s" % (NAMES[value], ("%g" % v) if isinstance(v, float) else v))
    return out


def linked_handles():
    handles = set()
    for e in doc.modelspace():
        if e.dxftype() == "DIMENSION" and e.has_xdata("ZELKO"):
            tags = list(e.get_xdata("ZELKO"))
            for i, (code, value) in enumerate(tags):
                if code == 1070 and value == 503 and i + 1 < len(tags) and tags[i + 1][0] == 1005:
                    handles.add(tags[i + 1][1].upper())
    return handles


links = linked_handles()
for e in doc.modelspace():
    kind = e.dxftype()
    if kind == "DIMENSION":
        print(" ".join(["DIMENSION", e.dxf.layer, KINDS.get(e.dimtype & 7, "?")] + overrides(e)))
    elif kind == "ARC":
        print("ARC %s r=%.4g %.2f..%.2f%s" % (e.dxf.layer, e.dxf.radius, e.dxf.start_angle % 360,
                                             e.dxf.end_angle % 360,
                                             " linked" if e.dxf.handle.upper() in links else ""))
    else:
        print("%s %s" % (kind, e.dxf.layer))
sys.exit(1 if auditor.errors else 0)
