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
  OBLIQUE  oblique stroke for dimension line terminations: a line at 45 degrees through the
           insertion point, length 1 (ISO 129-1:2018).
  DATUM    datum feature triangle: a filled equilateral triangle standing on the insertion
           point's horizontal, side 1 (ISO 5459:2011, ISO 1101:2017).
  zlcirtop circle marker of the drafting module: a circle of radius 1 about the insertion point
           on layer "0", colour and linetype BYLAYER, so that a reference scaled to a radius
           draws in the reference's layer (centre-line or hidden-line circles).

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


BLOCKS = {"ARROW": arrow, "ORIGIN": origin, "OBLIQUE": oblique, "DATUM": datum, "zlcirtop": circle_marker}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for name, draw in BLOCKS.items():
        doc, msp = drawing()
        draw(msp)
        doc.saveas(os.path.join(here, name + ".dwg"))


if __name__ == "__main__":
    main()
