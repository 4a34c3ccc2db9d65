# Reads a drawing with ezdxf, audits it and prints each model-space dimension as the run,
# smart, chamfer and half dimension commands check it: kind, measured value (group 42), text
# (group 1) and the overrides of its "ACAD" "DSTYLE" extended data by name, arrow blocks by
# their block names. Exit status 1 when the audit found errors.
# Usage: runs_dxf.py FILE.dxf
import sys

import ezdxf

NAMES = {3: "DIMPOST", 6: "DIMBLK1", 7: "DIMBLK2", 40: "DIMSCALE", 144: "DIMLFAC", 75: "DIMSE1", 76: "DIMSE2", 281: "DIMSD1",
         282: "DIMSD2", 280: "DIMJUST", 77: "DIMTAD", 174: "DIMTIX", 175: "DIMSOXD", 78: "DIMZIN",
         173: "DIMSAH", 46: "DIMDLE", 279: "DIMTMOVE", 172: "DIMTOFL", 288: "DIMUPT", 289: "DIMATFIT",
         343: "DIMBLK1", 344: "DIMBLK2", 341: "DIMLDRBLK"}
KINDS = {0: "rotated", 1: "aligned", 2: "angular", 3: "diameter", 4: "radius", 5: "angular3",
         6: "ordinate"}

doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
print("errors %d" % len(auditor.errors))
for error in auditor.errors:
    print("  %s" % error.message)


def block_name(handle):
    record = doc.entitydb.get(str(handle).upper())
    return record.dxf.name if record is not None else "?"


def overrides(e):
    if not e.has_xdata("ACAD"):
        return []
    tags = list(e.get_xdata("ACAD"))
    out = []
    for i, (code, value) in enumerate(tags):
        if code == 1070 and i + 1 < len(tags) and value in NAMES:
            v = tags[i + 1][1]
            if value in (343, 344, 341):
                v = block_name(v)
            out.append("%s=%s" % (NAMES[value], ("%g" % v) if isinstance(v, float) else v))
    return sorted(out)


for e in doc.modelspace():
    if e.dxftype() != "DIMENSION":
        continue
    value = e.dxf.get("actual_measurement", None)
    shown = "%.4g" % value if value is not None else "-"
    print(" ".join(["%s %s %s" % (KINDS.get(e.dimtype & 7, "?"), shown, repr(e.dxf.get("text", "")))]
                   + overrides(e)))
sys.exit(1 if auditor.errors else 0)
