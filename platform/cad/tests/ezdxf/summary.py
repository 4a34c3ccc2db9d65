# Reads a drawing with ezdxf (the second DXF library) and prints what it holds: the audit's
# errors, entity types per layout, layers, blocks with their entity types, extended data.
# Usage: summary.py FILE.dxf
import json
import sys

import ezdxf


def entity_key(e):
    t = e.dxftype()
    if t == "DIMENSION":
        return "DIMENSION:%d" % (e.dxf.dimtype & 7)
    if t == "POLYLINE":
        return "POLYLINE:%s" % ("3D" if e.is_3d_polyline else "2D")
    return t


def xdata_of(e):
    out = {}
    if e.xdata:
        for app, tags in e.xdata.data.items():
            out[app] = [[t.code, str(t.value)] for t in tags]
    return out


doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
result = {
    "version": doc.dxfversion,
    "errors": [str(err.message) for err in auditor.errors],
    "layers": sorted(layer.dxf.name for layer in doc.layers),
    "modelspace": {},
    "paperspace": {},
    "blocks": {},
    "xdata": {},
    "attribs": {},
}
for space, layout in (("modelspace", doc.modelspace()), ("paperspace", doc.layout("Layout1") if "Layout1" in doc.layouts else doc.paperspace())):
    for e in layout:
        k = entity_key(e)
        result[space][k] = result[space].get(k, 0) + 1
        xd = xdata_of(e)
        if xd:
            result["xdata"][e.dxf.handle] = xd
        if e.dxftype() == "INSERT":
            result["attribs"][e.dxf.name] = sorted((a.dxf.tag, a.dxf.text) for a in e.attribs)
for block in doc.blocks:
    name = block.name
    if name.lower().startswith("*model_space") or name.lower().startswith("*paper_space"):
        continue
    if name.upper().startswith("*D"):
        name = "*D"
    kinds = result["blocks"].setdefault(name, {})
    for e in block:
        k = entity_key(e)
        kinds[k] = kinds.get(k, 0) + 1
print(json.dumps(result, sort_keys=True, indent=1))
