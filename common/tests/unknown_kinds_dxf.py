#!/usr/bin/env python3
"""Drawings with entities the host keeps as unknown (no wrapper class stands for them).

usage: unknown_kinds_dxf.py OUT.dxf [KIND ...]

OUT.dxf (R2018) holds a LINE from 0,0 to 10,0 and a linear DIMENSION over it on layer 0, then
one entity of each KIND in the order given (all of them by default): MULTILEADER, MESH, WIPEOUT,
IMAGE, ARC_DIMENSION, ACAD_PROXY_ENTITY and XREF (a reference of an external drawing's block),
each on the layer NEWER, away from the line. Prints the handles of those entities, one a line.
"""

import sys

import ezdxf
from ezdxf.math import Vec2

KINDS = ["MULTILEADER", "MESH", "WIPEOUT", "IMAGE", "ARC_DIMENSION", "ACAD_PROXY_ENTITY", "XREF"]


def add(doc, msp, kind, at):
    attribs = {"layer": "NEWER"}
    if kind == "MULTILEADER":
        ml = msp.add_multileader_mtext("Standard")
        ml.set_content("Note")
        ml.add_leader_line(ezdxf.render.mleader.ConnectionSide.left, [Vec2(at, 20)])
        ml.build(insert=Vec2(at + 10, 30))
        ml.multileader.dxf.layer = "NEWER"
    elif kind == "MESH":
        mesh = msp.add_mesh(dxfattribs=attribs)
        with mesh.edit_data() as data:
            data.vertices = [(at, 20, 0), (at + 5, 20, 0), (at + 5, 25, 0)]
            data.faces = [(0, 1, 2)]
    elif kind == "WIPEOUT":
        msp.add_wipeout([(at, 20), (at + 5, 20), (at + 5, 25)], dxfattribs=attribs)
    elif kind == "IMAGE":
        image = doc.add_image_def(filename="picture.png", size_in_pixel=(10, 10))
        msp.add_image(image, insert=(at, 20), size_in_units=(5, 5), dxfattribs=attribs)
    elif kind in ("ARC_DIMENSION", "ACAD_PROXY_ENTITY"):
        msp.new_entity(kind, attribs)
    elif kind == "XREF":
        if "XREF1" not in doc.blocks:
            doc.add_xref_def("other.dxf", "XREF1")
        msp.add_blockref("XREF1", (at, 20), dxfattribs=attribs)
    else:
        raise SystemExit("unknown kind " + kind)


def main():
    out, kinds = sys.argv[1], sys.argv[2:] or KINDS
    doc = ezdxf.new("R2018")
    doc.layers.add("NEWER")
    msp = doc.modelspace()
    msp.add_line((0, 0), (10, 0))
    msp.add_linear_dim(base=(0, 5), p1=(0, 0), p2=(10, 0)).render()
    for i, kind in enumerate(kinds):
        add(doc, msp, kind, 100 + 20 * i)
        print(msp[-1].dxf.handle)
    doc.saveas(out)


if __name__ == "__main__":
    main()
