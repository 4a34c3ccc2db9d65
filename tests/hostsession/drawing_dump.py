"""Prints what a drawing holds as ezdxf reads it, for comparing two drawings: every entity of
every block (model space included) with its type, layer and attributes (handles and owners left
out, numbers rounded to 6 decimals), then the layers with their state. Blocks named with a
generated part ("ZELK...") are numbered in drawing order instead. Usage: drawing_dump.py FILE.dxf"""
import sys

import ezdxf

SKIPPED = {"handle", "owner"}


def value(v, names):
    if isinstance(v, str):
        return names.get(v, v)
    if isinstance(v, float):
        return "%.6f" % v
    if isinstance(v, (tuple, list)) or hasattr(v, "x"):
        return "(" + " ".join(value(float(c), names) for c in v) + ")"
    return str(v)


def main(path):
    doc = ezdxf.readfile(path)
    generated = [block.name for block in doc.blocks if block.name.upper().startswith("ZELK")]
    names = {name: "ZELK#%d" % i for i, name in enumerate(generated)}
    for block in doc.blocks:
        print("BLOCK", names.get(block.name, block.name))
        for e in block:
            attribs = sorted((k, value(v, names)) for k, v in e.dxfattribs().items() if k not in SKIPPED)
            print(" ", e.dxftype(), " ".join("%s=%s" % a for a in attribs))
    for layer in doc.layers:
        print("LAYER", layer.dxf.name, layer.dxf.flags, layer.dxf.color, layer.dxf.linetype)


if __name__ == "__main__":
    main(sys.argv[1])
