# Reads a drawing with ezdxf and prints what the levels and the visibility leave in it: the
# layers, each model-space entity with its layer, height, thickness or z scale and level, and
# the entities of the named blocks with their layers and hidden-edge marks. Exit status 1 when
# the audit found errors.
# Usage: levels_dxf.py FILE.dxf
import sys

import ezdxf


def zelko(entity):
    """The "ZELKO" blocks of the entity as {id: [values]}."""
    if not entity.has_xdata("ZELKO"):
        return {}
    blocks, current = {}, None
    tags = list(entity.get_xdata("ZELKO"))
    for i, tag in enumerate(tags):
        if tag.code == 1002 and tag.value == "{" and i + 1 < len(tags) and tags[i + 1].code == 1070:
            current = tags[i + 1].value
            blocks[current] = []
        elif tag.code == 1002 and tag.value == "}":
            current = None
        elif current is not None and not (tag.code == 1070 and tags[i - 1].code == 1002):
            blocks[current].append(tag.value)
    return blocks


def describe(entity):
    kind = entity.dxftype()
    parts = [kind, entity.dxf.layer]
    if kind == "INSERT":
        parts.append("%s z=%g zscale=%g" % (entity.dxf.name, entity.dxf.insert.z, entity.dxf.zscale))
    elif kind == "LINE":
        parts.append("z=%g thickness=%g" % (entity.dxf.start.z, entity.dxf.thickness))
    elif kind in ("CIRCLE", "ARC"):
        parts.append("z=%g thickness=%g" % (entity.dxf.center.z, entity.dxf.thickness))
    elif kind == "SOLID":
        parts.append("z=%g" % entity.dxf.vtx0.z)
    blocks = zelko(entity)
    if 110 in blocks:
        parts.append("level=%s" % (",".join("%g" % v for v in blocks[110]) or "none"))
    if 305 in blocks:
        parts.append("hidden-edge")
    return " ".join(parts)


doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
print("errors %d" % len(auditor.errors))
print("layers " + " ".join(sorted(layer.dxf.name for layer in doc.layers)))
for entity in doc.modelspace():
    print("  " + describe(entity))
for block in doc.blocks:
    if not block.name.startswith("*"):
        print(block.name)
        for entity in block:
            print("  " + describe(entity))
sys.exit(1 if auditor.errors else 0)
