"""Reads a drawing made by the host's dimension commands with ezdxf: the drawing must read and
audit without errors or fixes. Prints one line per DIMENSION and LEADER in the order of the file:
the kind, the measurement, whether the text was placed by the user (group 70 bit 128), the text
override, the "ACAD" "DSTYLE" overrides by variable name, and the text the dimension's block shows
(a leader: its annotation's text). Last, how many associativity objects (DIMASSOC) there are.

usage: dim_commands.py DRAWING.dxf"""
import sys

import ezdxf

KINDS = {0: "rotated", 1: "aligned", 2: "angular2l", 3: "diameter", 4: "radius", 5: "angular3p", 6: "ordinate"}
NAMES = {3: "DIMPOST", 40: "DIMSCALE", 47: "DIMTP", 48: "DIMTM", 71: "DIMTOL", 72: "DIMLIM", 144: "DIMLFAC",
         147: "DIMGAP", 341: "DIMLDRBLK"}


def overrides(e, doc):
    tags = e.get_xdata("ACAD") if e.has_xdata("ACAD") else []
    out, inside, pending = [], False, None
    for code, value in tags:
        if code == 1000 and value == "DSTYLE":
            inside = True
        elif not inside or code == 1002:
            continue
        elif pending is None:
            pending = value
        else:
            if code == 1005:
                block = doc.entitydb.get(value)
                value = block.dxf.name if block is not None else "?" + value
            elif code == 1040:
                value = "%g" % value
            out.append("%s=%s" % (NAMES.get(pending, str(pending)), value))
            pending = None
    return "{" + " ".join(out) + "}"


def main(path):
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    if auditor.has_errors or auditor.has_fixes:
        for e in auditor.errors + auditor.fixes:
            print("audit:", e.message)
        return 1
    for e in doc.modelspace():
        if e.dxftype() == "DIMENSION":
            block = doc.blocks.get(e.dxf.geometry)
            texts = [t.text for t in block if t.dxftype() == "MTEXT"] if block is not None else ["<no block>"]
            print("%-9s %9.4f user=%d text=%-12r %s shows %r" % (
                KINDS[e.dimtype & 7], e.dxf.actual_measurement, 1 if e.dxf.dimtype & 128 else 0,
                e.dxf.text, overrides(e, doc), texts[0] if texts else None))
        elif e.dxftype() == "LEADER":
            note = doc.entitydb.get(e.dxf.annotation_handle) if e.dxf.hasattr("annotation_handle") else None
            print("leader    %d points %s shows %r" % (len(e.vertices), overrides(e, doc),
                                                      note.text if note is not None else None))
    print("associativity objects:", len(doc.objects.query("DIMASSOC")))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
