"""Writes the drawing every command is tried on (argument: the file): lines, arcs, circles,
polylines with bulges, a spline, an ellipse, a hatch, texts, parts as block references with
attributes (as the bill of materials reads them), a dimension and a turned UCS kept by name."""
import math
import sys

import ezdxf

doc = ezdxf.new("R2000", setup=True)
doc.header["$INSUNITS"] = 4
doc.header["$MEASUREMENT"] = 1
msp = doc.modelspace()

# An outline with a bore, a slot with round ends and a hatched section.
msp.add_line((0, 0), (100, 0))
msp.add_line((100, 0), (100, 50))
msp.add_line((100, 50), (0, 50))
msp.add_line((0, 50), (0, 0))
msp.add_circle((50, 25), 10)
msp.add_arc((150, 25), 15, 30, 150)
msp.add_lwpolyline([(120, -40, 0, 0, 1), (160, -40, 0, 0, 0), (160, -20, 0, 0, 1), (120, -20, 0, 0, 0)],
                   format="xyseb", close=True)
msp.add_lwpolyline([(200, 0), (240, 0), (240, 40), (200, 40)], close=True)
hatch = msp.add_hatch(color=1)
hatch.set_pattern_fill("ANSI31", scale=1)
hatch.paths.add_polyline_path([(200, 0), (240, 0), (240, 40), (200, 40)], is_closed=True)
msp.add_spline([(0, -60), (20, -50), (40, -70), (60, -55), (80, -65)])
msp.add_ellipse((50, 100), major_axis=(30, 10), ratio=0.4)
msp.add_text("SECTION A-A", dxfattribs={"height": 3.5, "insert": (0, 60)})
msp.add_mtext("Break all edges\\P0.5 x 45", dxfattribs={"char_height": 2.5, "insert": (0, 80)})

# Parts: block references whose attributes carry the part's values.
parts = [("ISO4017_M10X40", "Hexagon head screw", "ISO 4017 - M10 x 40 - 8.8", "Steel 8.8", "0.0358"),
         ("ISO7089_10", "Washer", "ISO 7089 - 10 - 200 HV", "Steel 200 HV", "0.0036")]
for name, *_ in parts:
    block = doc.blocks.new(name)
    block.add_lwpolyline([(0, 0), (10, 0), (10, 5), (0, 5)], close=True)
    for i, tag in enumerate(["POS", "QTY", "NAME", "DESIGNATION", "MATERIAL", "MASS"]):
        block.add_attdef(tag, (1, -4 - 4 * i), dxfattribs={"height": 2.5, "invisible": True})
for i in range(2):
    for k, dy in enumerate((0, 5)):
        name, title, designation, material, mass = parts[k]
        ref = msp.add_blockref(name, (300 + 40 * i, 20 + dy))
        ref.add_auto_attribs({"POS": "", "QTY": "1", "NAME": title, "DESIGNATION": designation,
                              "MATERIAL": material, "MASS": mass})

dim = msp.add_linear_dim(base=(50, -10), p1=(0, 0), p2=(100, 0), dimstyle="EZDXF")
dim.render()

# A turned UCS the drafter keeps by name.
angle = math.radians(30)
ucs = doc.ucs.new("TURNED")
ucs.dxf.origin = (10, 10, 0)
ucs.dxf.xaxis = (math.cos(angle), math.sin(angle), 0)
ucs.dxf.yaxis = (-math.sin(angle), math.cos(angle), 0)
doc.saveas(sys.argv[1])
