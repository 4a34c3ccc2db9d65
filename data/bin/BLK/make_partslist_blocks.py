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

  PL_<STD>_ROW, PL_<STD>_HEAD_TOP, PL_<STD>_HEAD_BOTTOM
           the user blocks of a parts list put together from blocks, one set per shipped list
           format (ISO, DIN, ANSI; drive_c/Rundholm/Formats/<STD>_BOM.dft), with that format's
           column widths, row heights and text heights. The row block is one row: its frame,
           the column separators and one attribute definition per column, tagged with the
           column's name ([Heading] ColumnNames), placed in the cell by the column's
           justification. A heading block is the heading band: frame, separators and the
           heading texts as MTEXT wrapped in the column (less both margins) with the extents rule
           of the product (0.6 x height a character, lines 5/3 x height apart); its height is
           the row height times the most lines a heading takes. The two heading blocks differ
           in the heavy edge (0.7 mm, ISO 128-20) that closes the table: at the top of the
           heading placed above the rows, at the bottom of the heading placed below them.
           Every block's base point is its lower-left corner.

Run with the system Python and ezdxf: /usr/bin/python3 make_partslist_blocks.py
"""
import configparser
import math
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


def floats(text):
    return [float(item) for item in text.split(",") if item.strip()]


def ints(text, count):
    items = [int(item) for item in text.split(",") if item.strip()]
    return items + [0] * (count - len(items))


def wrapped_lines(text, height, width):
    """Lines of an MTEXT by the product's extents rule: words wrap at the width."""
    limit = max(1, int(width / (0.6 * height) + 1e-9))
    lines, line = [], ""
    for word in text.split(" "):
        candidate = word if not line else line + " " + word
        if line and len(candidate) > limit:
            lines.append(line)
            line = word
        else:
            line = candidate
    lines.append(line)
    return len(lines)


def read_format(path):
    parser = configparser.ConfigParser(interpolation=None)
    parser.optionxform = str
    with open(path, encoding="utf-8") as f:
        parser.read_file(f)
    widths = floats(parser["Columns"]["Width"])
    n = len(widths)
    return {
        "inches": parser["General"].getint("Inches", 0),
        "names": parser["Heading"]["ColumnNames"].split(","),
        "headings": parser["Heading"]["Text"].split(","),
        "heading_justify": ints(parser["Heading"]["TextJustify"], n),
        "cell_justify": ints(parser["Columns"]["TextJustify"], n),
        "widths": widths,
        "heading_row": float(parser["Heading"]["RowHeight"]),
        "heading_text": float(parser["Heading"]["TextHeight"]),
        "row": float(parser["Columns"]["RowHeight"]),
        "text": float(parser["Columns"]["TextHeight"]),
    }


def frame(msp, width, height, heavy_edge, heavy):
    """The band's outline; the heavy edge ("top", "bottom" or None) drawn wide."""
    corners = [(0, 0), (width, 0), (width, height), (0, height)]
    for i in range(4):
        start, end = corners[i], corners[(i + 1) % 4]
        edge = "bottom" if i == 0 else "top" if i == 2 else None
        attribs = {"lineweight": heavy} if edge and edge == heavy_edge else {}
        msp.add_line(start, end, dxfattribs=attribs)


def separators(msp, widths, height):
    x = 0.0
    for width in widths[:-1]:
        x += width
        msp.add_line((x, 0), (x, height))


def row_block(msp, fmt):
    height, margin = fmt["row"], (fmt["row"] - fmt["text"]) * 0.5
    frame(msp, sum(fmt["widths"]), height, None, 0)
    separators(msp, fmt["widths"], height)
    left = 0.0
    for name, width, justify in zip(fmt["names"], fmt["widths"], fmt["cell_justify"]):
        inner = width - 2 * margin
        halign = {1: 2, 2: 1}.get(justify, 0)  # right, centre, else left
        x = left + margin + (inner if justify == 1 else inner * 0.5 if justify == 2 else 0)
        base = (x, (height - fmt["text"]) * 0.5)
        attdef = msp.add_attdef(name, base, "", dxfattribs={"height": fmt["text"], "prompt": name})
        if halign:
            attdef.dxf.halign = halign
            attdef.dxf.align_point = base
        left += width


def heading_block(msp, fmt, heavy_edge):
    text, row = fmt["heading_text"], fmt["heading_row"]
    margin = (row - text) * 0.5
    lines = max(wrapped_lines(h, text, w - 2 * margin) for h, w in zip(fmt["headings"], fmt["widths"]))
    height = lines * row
    frame(msp, sum(fmt["widths"]), height, heavy_edge, 70)
    separators(msp, fmt["widths"], height)
    left = 0.0
    for heading, width, justify in zip(fmt["headings"], fmt["widths"], fmt["heading_justify"]):
        inner = width - 2 * margin
        attachment = {1: 6, 2: 5}.get(justify, 4)  # middle right, middle centre, middle left
        x = left + margin + (inner if justify == 1 else inner * 0.5 if justify == 2 else 0)
        msp.add_mtext(heading, dxfattribs={"char_height": text, "width": inner, "attachment_point": attachment,
                                           "insert": (x, height * 0.5)})
        left += width


def new_doc(inches):
    doc = ezdxf.new("R2000", setup=False)
    doc.header["$INSUNITS"] = 1 if inches else 4  # inches or millimetres
    doc.header["$INSBASE"] = (0, 0, 0)
    return doc


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    doc = new_doc(False)
    soucast(doc.modelspace())
    doc.saveas(os.path.join(here, "SOUCAST.dwg"))
    formats = os.path.join(here, "..", "..", "drive_c", "Rundholm", "Formats")
    for std in ("ISO", "DIN", "ANSI"):
        fmt = read_format(os.path.join(formats, std + "_BOM.dft"))
        for suffix, make in (("ROW", lambda m: row_block(m, fmt)),
                             ("HEAD_TOP", lambda m: heading_block(m, fmt, "top")),
                             ("HEAD_BOTTOM", lambda m: heading_block(m, fmt, "bottom"))):
            doc = new_doc(fmt["inches"])
            make(doc.modelspace())
            doc.saveas(os.path.join(here, "PL_%s_%s.dwg" % (std, suffix)))


if __name__ == "__main__":
    main()
