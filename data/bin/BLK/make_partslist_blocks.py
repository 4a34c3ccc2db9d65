#!/usr/bin/python3
"""Writes the block library drawings of the bill of materials (DXF text, AutoCAD 2000, under the
name <BLOCK>.dwg, the block's entities in model space around the insertion point 0,0).

  SOUCAST  the placeholder part of a parts-list row that has no drawn part. It carries one
           non-constant attribute definition per column of the item list of ISO 7573:2008
           (Technical product documentation - Parts lists): item number POS, quantity QTY,
           name NAME, designation (reference or standard) DESIGNATION, MATERIAL and MASS, in
           the standard's column order, lettering height 2.5 (ISO 3098-1, the smallest
           preferred height above 1.8), one line pitch 4 apart, in a 24 x 24 frame. The
           bill's code inserts it invisibly at the drawing scale.

Run with the system Python and ezdxf: /usr/bin/python3 make_partslist_blocks.py
"""
import os

import ezdxf

# tag, prompt, default text
COLUMNS = [
    ("POS", "Item number", ""),
    ("QTY", "Quantity", "1"),
    ("NAME", "Name", ""),
    ("DESIGNATION", "Designation", ""),
    ("MATERIAL", "Material", ""),
    ("MASS", "Mass", ""),
]


def soucast(msp):
    height, pitch = 2.5, 4.0
    msp.add_lwpolyline([(0, 0), (24, 0), (24, -pitch * len(COLUMNS)), (0, -pitch * len(COLUMNS))], close=True)
    for row, (tag, prompt, text) in enumerate(COLUMNS):
        msp.add_attdef(tag, (1, -pitch * (row + 1) + 0.75), text,
                       dxfattribs={"height": height, "prompt": prompt})


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    doc = ezdxf.new("R2000", setup=False)
    doc.header["$INSUNITS"] = 4  # millimetres
    doc.header["$INSBASE"] = (0, 0, 0)
    soucast(doc.modelspace())
    doc.saveas(os.path.join(here, "SOUCAST.dwg"))


if __name__ == "__main__":
    main()
