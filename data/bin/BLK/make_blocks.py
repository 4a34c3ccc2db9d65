#!/usr/bin/python3
"""Writes the block library of the plug-ins: one drawing per block, DXF text (AutoCAD 2000)
under the name <BLOCK>.dwg, the block's entities in model space around the insertion point 0,0.
The plug-ins insert a missing block from "BLK\\<name>.dwg" beside the core (and find it as
"BLK\\<name>.dwg" or "blk/<name>.dwg" through the kernel's file search).

Sizes are for a unit block, scaled by the caller (the arrow and symbol size of the dimension
style or the lettering height):
  ARROW    filled closed arrowhead, tip at the insertion point, pointing to +X, 3:1 long to wide
           (ISO 129-1:2018 filled arrowhead; ASME Y14.2-2014 arrowhead about 3:1).
  ORIGIN   origin indicator of running dimensions: an open circle (ISO 129-1:2018, 5.4.3),
           diameter 1.
  P-HLFARW half arrow of half dimensions (diameters of parts drawn to their axis): one side of
           ARROW, a filled closed triangle with its tip at the insertion point, pointing to +X,
           length 1, the barb on the +Y side (ISO 129-1:2018 filled arrowhead, 3:1).
  OBLIQUE  oblique stroke for dimension line terminations: a line at 45 degrees through the
           insertion point, length 1 (ISO 129-1:2018).
  DATUM    datum feature triangle: a filled equilateral triangle standing on the insertion
           point's horizontal, side 1 (ISO 5459:2011, ISO 1101:2017).
  zlcirtop circle marker of the drafting module: a circle of radius 1 about the insertion point
           on layer "0", colour and linetype BYLAYER, so that a reference scaled to a radius
           draws in the reference's layer (centre-line or hidden-line circles).
  GEARDATA_SPUR, GEARDATA_HELICAL
           table stamps of the drafting module ([Tablestamps] of torqvane.cfg): the data table
           of a spur and of a helical gear with the items ISO 1340:1976 asks the drawing to
           give (normal module, number of teeth, normal pressure angle, helix angle and hand,
           profile shift coefficient, accuracy grade of ISO 1328-1:2013, mating gear). One
           attribute per value; defaults are a module of the ISO 54 first series (2 mm), the
           basic rack pressure angle of ISO 53 (20 degrees) and accuracy grade 7. Drawn at
           scale 1 in millimetres with its lower-right corner at the insertion point, so that
           it stands above a title block; frame on TABLEFRAME, inner lines on TABLELINE,
           texts on TABLETEXT-2.5 and the heading on TABLETEXT-5 (layer definitions 28, 35,
           29 and 30 of torqvane.cfg).
  hidebox, hidearc, hidearc2, hidecirc
           masks of the drafting module over hidden areas: a filled unit square (corners 0,0 and
           1,1), a half disc above the X axis, a quarter disc in the first quadrant and a full
           disc, each of radius 1 about the insertion point. Filled SOLIDs (discs as fans of
           triangles, 64 to the full turn) on layer "0", so that a reference fills on the mask
           layer it is inserted on and shows as outlines when FILLMODE is 0.
  p-dot    dot terminator of dimension lines (ISO 129-1:2018): a filled circle about the
           insertion point, diameter 0.5 of the unit arrow length, drawn as a fan of SOLIDs.
  tol_m, tol_l, tol_e, tol_f, tol_p, tol_r, tol_s, tol_t
           the circled modifier letters of geometrical tolerancing (ISO 1101:2017 and ISO
           2692:2014: M maximum material, L least material, E envelope, F free state, P projected
           tolerance zone, R reciprocity, S regardless of feature size, T tangent plane), for a
           lettering height of 3.5: a circle of diameter 3.5 about the insertion point with the
           capital letter 2.5 high in its middle.
  tech_kr ... tech_bf
           bar and section symbols of ISO 5261:1995 for a lettering height of 3.5, the symbol's
           middle at the insertion point, 3.5 high: tech_kr round bar (circle), tech_4hr square
           bar, tech_plo flat bar (rectangle 2:1), tech_6hr hexagon bar, tech_3hr triangle bar,
           tech_sc half-round bar, tech_l angle, tech_t T section, tech_i I section, tech_u U
           (channel) section, tech_z Z section, tech_k rail, tech_bas bulb angle, tech_bf bulb
           flat.
  BALLOON_ISO, BALLOON_ISO_QTY, BALLOON_ANSI, BALLOON_ANSI_QTY
           item balloons of the bill of materials (ISO 6433:2012 item references; ASME Y14.34
           find numbers in a circle), inserted at scale 1 ([BallonVariables] poscale) with the
           circle's centre at the insertion point. The item number is 5 mm high, one step of the
           ISO 3098-1 series above the 3.5 mm lettering of the drawing, in a circle of diameter
           10 (twice the number's height); the split form holds the item number above a
           horizontal line and the quantity below it (both 3.5 mm), in a circle of diameter 14.
           The ANSI forms are in inches: the number 0.2 in high in a circle of 0.4 in, the split
           circle 0.56 in. The item number POS is the first attribute that is not constant, the
           quantity QTY the second.

Run with the system Python and ezdxf (scripts/deps.sh installs it): /usr/bin/python3 make_blocks.py
Feature modules add their blocks here.
"""
import math
import os

import ezdxf


def drawing():
    doc = ezdxf.new("R2000", setup=False)
    doc.header["$INSUNITS"] = 4  # millimetres
    doc.header["$INSBASE"] = (0, 0, 0)
    return doc, doc.modelspace()


def arrow(msp):
    half = 1.0 / 6.0
    msp.add_solid([(0, 0), (-1, half), (-1, -half)])


def half_arrow(msp):
    msp.add_solid([(0, 0), (-1, 1.0 / 6.0), (-1, 0)])


def origin(msp):
    msp.add_circle((0, 0), 0.5)


def oblique(msp):
    d = 0.5 / math.sqrt(2.0)
    msp.add_line((-d, -d), (d, d))


def datum(msp):
    h = math.sqrt(3.0) / 2.0
    msp.add_solid([(-0.5, 0), (0.5, 0), (0, h)])


def circle_marker(msp):
    msp.add_circle((0, 0), 1.0, dxfattribs={"layer": "0", "color": 256, "linetype": "BYLAYER"})


MASK = {"layer": "0", "color": 256}


def mask_box(msp):
    msp.add_solid([(0, 0), (1, 0), (0, 1), (1, 1)], dxfattribs=MASK)


def mask_sector(turn):
    """A filled sector of the unit disc from angle 0 through turn x 360 degrees."""
    def draw(msp):
        steps = int(64 * turn)
        for i in range(steps):
            a = 2.0 * math.pi * turn * i / steps
            b = 2.0 * math.pi * turn * (i + 1) / steps
            msp.add_solid([(0, 0), (math.cos(a), math.sin(a)), (math.cos(b), math.sin(b))], dxfattribs=MASK)
    return draw


# Rows of the gear data tables: caption, symbol, attribute tag, prompt, spur and helical value.
GEAR_ROWS = [
    ("Normal module", "mn", "MODULE", "Normal module (mm)", "2", "2"),
    ("Number of teeth", "z", "TEETH", "Number of teeth", "30", "30"),
    ("Normal pressure angle", "\u03b1n", "PRESSUREANGLE", "Normal pressure angle", "20%%d", "20%%d"),
    ("Helix angle", "\u03b2", "HELIXANGLE", "Helix angle", "0%%d", "15%%d"),
    ("Hand of helix", "", "HAND", "Hand of helix (left/right)", "-", "right"),
    ("Profile shift coefficient", "x", "PROFILESHIFT", "Profile shift coefficient", "0", "0"),
    ("Accuracy grade ISO 1328-1", "", "GRADE", "Accuracy grade (ISO 1328-1)", "7", "7"),
    ("Mating gear, number of teeth", "z2", "MATINGTEETH", "Mating gear: number of teeth", "-", "-"),
    ("Mating gear, drawing number", "", "MATINGDRAWING", "Mating gear: drawing number", "-", "-"),
]
ROW = 7.0
WIDTHS = (58.0, 12.0, 30.0)


def gear_table(heading, column):
    def draw(msp):
        width = sum(WIDTHS)
        rows = len(GEAR_ROWS) + 1
        left, top = -width, ROW * rows
        frame = {"layer": "TABLEFRAME"}
        inner = {"layer": "TABLELINE"}
        text = {"layer": "TABLETEXT-2.5", "height": 2.5}
        msp.add_lwpolyline([(left, 0), (0, 0), (0, top), (left, top)], close=True, dxfattribs=frame)
        for r in range(1, rows):
            msp.add_line((left, ROW * r), (0, ROW * r), dxfattribs=inner)
        x = left
        for w in WIDTHS[:-1]:
            x += w
            msp.add_line((x, 0), (x, top - ROW), dxfattribs=inner)
        msp.add_text(heading, dxfattribs={"layer": "TABLETEXT-5", "height": 5.0,
                                          "insert": (left + 1.5, top - ROW + 1.0)})
        for i, (caption, symbol, tag, prompt, spur, helical) in enumerate(GEAR_ROWS):
            y = top - ROW * (i + 2) + 2.25
            msp.add_text(caption, dxfattribs=dict(text, insert=(left + 1.5, y)))
            if symbol:
                msp.add_text(symbol, dxfattribs=dict(text, insert=(left + WIDTHS[0] + 1.5, y)))
            value = (spur, helical)[column]
            msp.add_attdef(tag, (left + WIDTHS[0] + WIDTHS[1] + 1.5, y), value,
                           dxfattribs=dict(text, prompt=prompt))
    return draw


BLOCKS = {"ARROW": arrow, "ORIGIN": origin, "OBLIQUE": oblique, "DATUM": datum, "P-HLFARW": half_arrow, "zlcirtop": circle_marker,
          "GEARDATA_SPUR": gear_table("Spur gear", 0), "GEARDATA_HELICAL": gear_table("Helical gear", 1),
          "hidebox": mask_box, "hidearc": mask_sector(0.5), "hidearc2": mask_sector(0.25),
          "hidecirc": mask_sector(1.0)}


# --- symbols of the dimensioning module -------------------------------------------------------

LETTERING = 3.5


def dot(msp):
    r, n = 0.25, 16
    pts = [(r * math.cos(2 * math.pi * k / n), r * math.sin(2 * math.pi * k / n)) for k in range(n)]
    for k in range(n):
        msp.add_solid([(0, 0), pts[k], pts[(k + 1) % n]])


def circled_letter(letter):
    def draw(msp):
        msp.add_circle((0, 0), LETTERING / 2)
        text = msp.add_text(letter, dxfattribs={"height": 2.5})
        text.dxf.halign = 1  # centre
        text.dxf.valign = 2  # middle
        text.dxf.insert = (0, 0)
        text.dxf.align_point = (0, 0)
    return draw


def outline(points):
    def draw(msp):
        msp.add_lwpolyline(points, close=True)
    return draw


def regular(sides, start):
    r = LETTERING / 2
    return outline([(r * math.cos(start + 2 * math.pi * k / sides), r * math.sin(start + 2 * math.pi * k / sides))
                    for k in range(sides)])


H = LETTERING / 2      # half the symbol's height
T = 0.35               # wall thickness of the section outlines


def round_bar(msp):
    msp.add_circle((0, 0), H)


def half_round(msp):
    msp.add_line((-H, -H / 2), (H, -H / 2))
    msp.add_arc((0, -H / 2), H, 0, 180)


def bulb_flat(msp):
    msp.add_lwpolyline([(-T / 2, -H), (T / 2, -H), (T / 2, H - 0.9), (0.6, H - 0.5), (0.6, H), (-T / 2, H)],
                       close=True)


SYMBOLS = {
    "p-dot": dot,
    "tol_m": circled_letter("M"), "tol_l": circled_letter("L"), "tol_e": circled_letter("E"),
    "tol_f": circled_letter("F"), "tol_p": circled_letter("P"), "tol_r": circled_letter("R"),
    "tol_s": circled_letter("S"), "tol_t": circled_letter("T"),
    "tech_kr": round_bar,
    "tech_4hr": outline([(-H, -H), (H, -H), (H, H), (-H, H)]),
    "tech_plo": outline([(-H, -H / 2), (H, -H / 2), (H, H / 2), (-H, H / 2)]),
    "tech_6hr": regular(6, 0.0),
    "tech_3hr": regular(3, math.pi / 2),
    "tech_sc": half_round,
    "tech_l": outline([(-H, -H), (H, -H), (H, -H + T), (-H + T, -H + T), (-H + T, H), (-H, H)]),
    "tech_t": outline([(-H, H), (H, H), (H, H - T), (T / 2, H - T), (T / 2, -H), (-T / 2, -H), (-T / 2, H - T),
                       (-H, H - T)]),
    "tech_i": outline([(-H * 0.6, H), (H * 0.6, H), (H * 0.6, H - T), (T / 2, H - T), (T / 2, -H + T),
                       (H * 0.6, -H + T), (H * 0.6, -H), (-H * 0.6, -H), (-H * 0.6, -H + T), (-T / 2, -H + T),
                       (-T / 2, H - T), (-H * 0.6, H - T)]),
    "tech_u": outline([(H * 0.6, H), (-H * 0.6, H), (-H * 0.6, -H), (H * 0.6, -H), (H * 0.6, -H + T),
                       (-H * 0.6 + T, -H + T), (-H * 0.6 + T, H - T), (H * 0.6, H - T)]),
    "tech_z": outline([(-H * 0.7, H), (T / 2, H), (T / 2, -H + T), (H * 0.7, -H + T), (H * 0.7, -H), (-T / 2, -H),
                       (-T / 2, H - T), (-H * 0.7, H - T)]),
    "tech_k": outline([(-0.6, H), (0.6, H), (0.6, H - 0.8), (T / 2, H - 1.0), (T / 2, -H + 0.5), (H * 0.7, -H + 0.3),
                       (H * 0.7, -H), (-H * 0.7, -H), (-H * 0.7, -H + 0.3), (-T / 2, -H + 0.5), (-T / 2, H - 1.0),
                       (-0.6, H - 0.8)]),
    "tech_bas": outline([(-H, -H), (H - 0.4, -H), (H, -H + 0.4), (H - 0.4, -H + T + 0.2), (-H + T, -H + T),
                         (-H + T, H), (-H, H)]),
    "tech_bf": bulb_flat,
}
BLOCKS.update(SYMBOLS)


def centred_attdef(msp, tag, prompt, at, height, text=""):
    attdef = msp.add_attdef(tag, at, text, dxfattribs={"height": height, "prompt": prompt})
    attdef.dxf.halign = 1  # centre
    attdef.dxf.valign = 2  # middle
    attdef.dxf.align_point = at


def balloon(unit, split):
    """An item balloon: the number 5 mm high (unit: 1 for mm, 1/25.4 for inches)."""
    height = 5.0 if unit == 1 else 0.2
    def draw(msp):
        if not split:
            msp.add_circle((0, 0), height)
            centred_attdef(msp, "POS", "Item number", (0, 0), height)
            return
        r = 1.4 * height
        msp.add_circle((0, 0), r)
        msp.add_line((-r, 0), (r, 0))
        centred_attdef(msp, "POS", "Item number", (0, r / 2), height * 0.7)
        centred_attdef(msp, "QTY", "Quantity", (0, -r / 2), height * 0.7, "1")
    return draw


BALLOONS = {
    "BALLOON_ISO": (balloon(1, False), False),
    "BALLOON_ISO_QTY": (balloon(1, True), False),
    "BALLOON_ANSI": (balloon(0, False), True),
    "BALLOON_ANSI_QTY": (balloon(0, True), True),
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for name, draw in BLOCKS.items():
        doc, msp = drawing()
        draw(msp)
        doc.saveas(os.path.join(here, name + ".dwg"))
    for name, (draw, inches) in BALLOONS.items():
        doc, msp = drawing()
        if inches:
            doc.header["$INSUNITS"] = 1
        draw(msp)
        doc.saveas(os.path.join(here, name + ".dwg"))


if __name__ == "__main__":
    main()
