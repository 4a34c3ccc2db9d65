# Linetypes that a drawing's entities and layers name, and what a second DXF library reads of them.
# Usage: linetypes.py write OUT.dxf   (R2000 whose LTYPE table lacks DASHED, the linetype of a line
#                                      and of a layer)
#        linetypes.py read IN.dxf     (the version and the audit's errors and fixes; per layer but
#                                      "0" and "Defpoints" and per entity of model space its
#                                      linetype; per linetype but the standard ones its pattern,
#                                      "-" when none)
import sys

import ezdxf


def write(path):
    doc = ezdxf.new("R2000", setup=False)
    doc.layers.add("HIDDENEDGES", linetype="DASHED")
    msp = doc.modelspace()
    msp.add_line((0, 0), (100, 0), dxfattribs={"linetype": "DASHED"})
    msp.add_line((0, 10), (100, 10), dxfattribs={"layer": "HIDDENEDGES"})
    doc.saveas(path)


def read(path):
    doc = ezdxf.readfile(path)
    lines = []
    for layer in doc.layers:
        if layer.dxf.name not in ("0", "Defpoints"):
            lines.append("LAYER %s %s" % (layer.dxf.name, layer.dxf.linetype))
    for e in doc.modelspace():
        lines.append("%s %s %s" % (e.dxftype(), e.dxf.layer, e.dxf.get("linetype", "BYLAYER")))
    for ltype in doc.linetypes:
        if ltype.dxf.name.upper() in ("BYBLOCK", "BYLAYER", "CONTINUOUS"):
            continue
        pattern = ltype.simplified_line_pattern()
        lines.append("LTYPE %s %s" % (ltype.dxf.name, ",".join("%g" % d for d in pattern) if pattern else "-"))
    auditor = doc.audit()  # after the names are read: its fixes change them
    print("version %s errors %d fixes %d" % (doc.dxfversion, len(auditor.errors), len(auditor.fixes)))
    print("\n".join(lines))


if __name__ == "__main__":
    {"write": write, "read": read}[sys.argv[1]](sys.argv[2])
