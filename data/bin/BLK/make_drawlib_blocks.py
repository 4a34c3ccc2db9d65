#!/usr/bin/python3
"""Writes the library drawings that outside programs place through the drawing library (DXF text,
AutoCAD 2000, under the name <name>.dwg, entities in model space around the insertion point 0,0,
millimetres). Values:

  flange     weld-neck flange EN 1092-1:2018 type 11, DN 50, PN 16, front view: outside diameter
             D 165, bolt circle K 125 (centre line), four bolt holes of 18 mm (M16 bolts), the
             neck for a pipe of 60.3 mm outside diameter (EN 10220, DN 50, series 1).
  hexnut     hexagon nut ISO 4032 M12 in two views: top view across flats s 18 (the drawn
             hexagon's corners at s / cos 30 degrees; ISO 4032 asks e min 19.85 of the real
             chamfered nut), thread M12 (nominal 12, minor diameter D1 10.106 of ISO 724 for the
             pitch 1.75) as a three-quarter circle; side view beside it, height m 10.8.
  titleblock title block of ISO 7200:2004, 180 mm wide (the standard's largest width), with one
             attribute definition per field: the identifying fields (legal owner, identification
             number, revision index, date of issue, language code, sheet number), the descriptive
             fields (title, supplementary title) and the administrative fields (responsible
             department, technical reference, approval person, creator, document type,
             classification, document status), plus material, scale and mass. Lettering height
             2.5 for the values (ISO 3098-1), 1.8 for the field names; the owner's field has a
             constant attribute definition with the company name.

Run with the system Python and ezdxf: /usr/bin/python3 make_drawlib_blocks.py
"""
import math
import os

import ezdxf


def flange(msp):
    msp.add_circle((0, 0), 165 / 2)
    msp.add_circle((0, 0), 60.3 / 2)
    msp.add_circle((0, 0), 125 / 2, dxfattribs={"linetype": "CENTER"})
    for k in range(4):
        a = math.radians(45 + 90 * k)
        msp.add_circle((125 / 2 * math.cos(a), 125 / 2 * math.sin(a)), 18 / 2)
    msp.add_line((-90, 0), (90, 0), dxfattribs={"linetype": "CENTER"})
    msp.add_line((0, -90), (0, 90), dxfattribs={"linetype": "CENTER"})


def hexnut(msp):
    s, m = 18.0, 10.8
    r = s / 2 / math.cos(math.radians(30))
    corners = [(r * math.cos(math.radians(60 * k)), r * math.sin(math.radians(60 * k))) for k in range(6)]
    for a, b in zip(corners, corners[1:] + corners[:1]):
        msp.add_line(a, b)
    msp.add_circle((0, 0), 10.106 / 2)
    msp.add_arc((0, 0), 12 / 2, 0, 270)  # thread: three quarters of the nominal circle
    x0 = 2 * r + 5  # side view across corners, standing on the axis line
    msp.add_line((x0 - r, 0), (x0 + r, 0))
    msp.add_line((x0 + r, 0), (x0 + r, m))
    msp.add_line((x0 + r, m), (x0 - r, m))
    msp.add_line((x0 - r, m), (x0 - r, 0))
    msp.add_line((x0 - r / 2, 0), (x0 - r / 2, m))
    msp.add_line((x0 + r / 2, 0), (x0 + r / 2, m))


# tag, prompt, default, column (x), row (from the top), width
FIELDS = [
    ("TITLE", "Title", "", 0, 0, 110),
    ("SUPPLEMENTARY", "Supplementary title", "", 0, 1, 110),
    ("IDENTIFICATION", "Identification number", "", 110, 0, 70),
    ("REVISION", "Revision index", "A", 110, 1, 20),
    ("DATE", "Date of issue", "", 130, 1, 30),
    ("LANGUAGE", "Language code", "en", 160, 1, 20),
    ("SHEET", "Sheet number", "1/1", 110, 2, 20),
    ("DOCTYPE", "Document type", "Detail drawing", 130, 2, 50),
    ("DEPARTMENT", "Responsible department", "", 0, 2, 40),
    ("REFERENCE", "Technical reference", "", 40, 2, 35),
    ("APPROVED", "Approval person", "", 75, 2, 35),
    ("CREATOR", "Creator", "", 0, 3, 40),
    ("CLASSIFICATION", "Classification/security key", "", 40, 3, 35),
    ("STATUS", "Document status", "Released", 75, 3, 35),
    ("MATERIAL", "Material", "", 110, 3, 30),
    ("SCALE", "Scale", "1:1", 140, 3, 20),
    ("MASS", "Mass", "", 160, 3, 20),
]
ROW = 9.0


def titleblock(msp):
    width, height = 180.0, 4 * ROW
    msp.add_lwpolyline([(0, 0), (width, 0), (width, height), (0, height)], close=True)
    for tag, prompt, default, x, row, w in FIELDS:
        top = height - row * ROW
        msp.add_lwpolyline([(x, top - ROW), (x + w, top - ROW), (x + w, top), (x, top)], close=True)
        msp.add_text(prompt, dxfattribs={"height": 1.8, "insert": (x + 1, top - 2.5)})
        msp.add_attdef(tag, (x + 1, top - ROW + 1.5), default, dxfattribs={"height": 2.5, "prompt": prompt})
    owner = msp.add_attdef("OWNER", (width - 69, height + 2), "Company", dxfattribs={"height": 2.5, "prompt": "Legal owner"})
    owner.is_const = True


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for name, draw in (("flange", flange), ("hexnut", hexnut), ("titleblock", titleblock)):
        doc = ezdxf.new("R2000", setup=True)
        doc.header["$INSUNITS"] = 4  # millimetres
        doc.header["$INSBASE"] = (0, 0, 0)
        draw(doc.modelspace())
        doc.saveas(os.path.join(here, name + ".dwg"))


if __name__ == "__main__":
    main()
