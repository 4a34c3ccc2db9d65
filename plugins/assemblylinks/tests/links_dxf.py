# Reads a drawing saved by the host with ezdxf and prints what the placement tests look at: the
# audit's error count; each block reference of model space with its block, insertion point (in
# world coordinates), rotation and normal; each other entity of model space with its layer; and every pin
# (ASSEMBLYPIN, an entity ezdxf does not know) with the block that holds it, its layer and number.
import sys

import ezdxf


def pin_tags(entity):
    tags = [t for sub in entity.xtags.subclasses for t in sub]
    layer = [t.value for t in tags if t.code == 8]
    number = [t.value for t in tags if t.code == 41]
    return (layer[0] if layer else "?", number[0] if number else "?")


doc = ezdxf.readfile(sys.argv[1])
print("errors %d" % len(doc.audit().errors))
for e in doc.modelspace():
    kind = e.dxftype()
    if kind == "INSERT":
        p, n = e.ocs().to_wcs(e.dxf.insert), e.dxf.extrusion
        print("insert %s at %.3f,%.3f,%.3f rot %.3f normal %.3f,%.3f,%.3f"
              % (e.dxf.name, p[0], p[1], p[2], e.dxf.rotation % 360.0, n[0], n[1], n[2]))
    elif kind == "ASSEMBLYPIN":
        print("pin in model space layer %s" % pin_tags(e)[0])
    elif kind == "LINE":
        s, t = e.dxf.start, e.dxf.end
        print("line layer %s %.3f,%.3f,%.3f %.3f,%.3f,%.3f" % (e.dxf.layer, s[0], s[1], s[2], t[0], t[1], t[2]))
    elif kind == "POLYLINE":
        points = " ".join("%.3f,%.3f,%.3f" % tuple(v.dxf.location) for v in e.vertices)
        print("polyline layer %s %s" % (e.dxf.layer, points))
    else:
        print("%s layer %s" % (kind.lower(), e.dxf.layer))
for block in doc.blocks:
    if block.block_record.is_any_layout:
        continue
    for e in block:
        if e.dxftype() == "ASSEMBLYPIN":
            layer, number = pin_tags(e)
            print("pin in %s layer %s number %s" % (block.name, layer, number))
