# Reads a drawing after block editing, composition or visibility outlines with ezdxf, audits it
# and prints: the open-edit record of the drawing's settings copy, the mask layer's state, every
# model-space entity in drawing order (colour, hidden flag, attribute tags, edit mark and level of
# the product's extended data), and each named block with its entities; a region shows its area,
# computed from the loops the drawing stores for it. Exit status 1 when the audit found errors.
# Usage: blocks_dxf.py FILE.dxf
import math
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


def zelko(e):
    """The product's id blocks of the entity: {id: [values]}."""
    blocks = {}
    if not e.has_xdata("ZELKO"):
        return blocks
    key = None
    for tag in e.get_xdata("ZELKO"):
        if tag.code == 1002:
            key = None if tag.value == "}" else "start"
        elif key == "start":
            key = tag.value
            blocks[key] = []
        elif key is not None:
            blocks[key].append(tag.value)
    return blocks


def region_area(e):
    """The area of the region's loops (outer minus holes) from its stored edges."""
    points, loops = [], []
    # ezdxf decodes the lines as the product's modeller encodes them; this host writes them plain.
    for line in e.acis_data:
        f = "".join(c if c == " " else chr(159 - ord(c)) for c in line).split()
        if not f:
            continue
        if f[0] == "loop":
            points = []
            loops.append(points)
        elif f[0] == "line":
            points.append((float(f[1]), float(f[2])))
        elif f[0] == "arc":
            cx, cy, ux, uy, vx, vy, t0, sweep = map(float, f[1:9])
            for k in range(4096):
                t = t0 + sweep * k / 4096
                points.append((cx + ux * math.cos(t) + vx * math.sin(t), cy + uy * math.cos(t) + vy * math.sin(t)))
    areas = []
    for loop in loops:
        s = sum(loop[i][0] * loop[(i + 1) % len(loop)][1] - loop[(i + 1) % len(loop)][0] * loop[i][1]
                for i in range(len(loop)))
        areas.append(abs(s) / 2)
    return areas[0] - sum(areas[1:]) if areas else 0


def shape(e):
    kind = e.dxftype()
    if kind == "LINE":
        return "%s %s" % (pt(e.dxf.start), pt(e.dxf.end))
    if kind == "CIRCLE":
        return "%s r%s" % (pt(e.dxf.center), num(e.dxf.radius))
    if kind == "INSERT":
        return "%s %s r%s" % (e.dxf.name, pt(e.dxf.insert), num(e.dxf.rotation))
    if kind in ("TEXT", "ATTDEF"):
        return "\"%s\" %s" % (e.dxf.text, pt(e.dxf.insert))
    if kind == "REGION":
        return "area %s" % num(region_area(e))
    return ""


def describe(e):
    words = [e.dxftype(), e.dxf.layer, shape(e), "c%d" % e.dxf.color]
    if e.dxf.get("invisible", 0):
        words.append("hidden")
    if e.dxf.get("paperspace", 0):
        words.append("paper")
    if e.dxftype() == "INSERT" and len(e.attribs):
        words.append("attribs " + " ".join(a.dxf.tag for a in e.attribs))
    ids = zelko(e)
    if 250 in ids:
        words.append("mark%d" % ids[250][0])
    if 110 in ids:
        words.append("level%s" % num(ids[110][0]))
    return " ".join(w for w in words if w)


record = {}
for tag in doc.layers.get("0").get_xdata("ZELKO") if doc.layers.get("0").has_xdata("ZELKO") else []:
    if tag.code == 1000 and tag.value.startswith("$BlockEdit"):
        key, _, value = tag.value[1:].partition("=")
        record[key] = value
handle = record.get("BlockEditId", "")
target = doc.entitydb.get(handle) if handle else None
print("RECORD %s %s" % (record.get("BlockEditName") or "-",
                        "-" if not handle else (target.dxftype() + ":" + target.dxf.name) if target else "?"))
mask = doc.layers.get("VISIBILITY") if doc.layers.has_entry("VISIBILITY") else None
print("MASK %s" % ("none" if mask is None else "off" if mask.is_off() else "on"))
for e in doc.modelspace():
    print(describe(e))
for name in doc.layout_names():
    if name != "Model":
        for e in doc.layout(name):
            print(describe(e))
for block in doc.blocks:
    if block.name.startswith("*"):
        continue
    print("BLOCK %s flags%d base %s" % (block.name, block.block.dxf.flags, pt(block.block.dxf.base_point)))
    for e in block:
        print("  " + describe(e))
sys.exit(1 if auditor.errors else 0)
