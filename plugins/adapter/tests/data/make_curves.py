# Writes curves.dxf with ezdxf: a model-space UCS turned 90 degrees about Z at (10,20,0) (UCS x =
# world y - 20, UCS y = 10 - world x), one curve of each described kind, a closed polyline with
# line and arc segments, and the blocks CIRC (a circle, referenced with scale 2) and BAR (a line,
# referenced turned 90 degrees).
# Run: /usr/bin/python3 make_curves.py  (writes beside itself)
import math
import os

import ezdxf

doc = ezdxf.new("R2000")
doc.header["$UCSORG"] = (10, 20, 0)
doc.header["$UCSXDIR"] = (0, 1, 0)
doc.header["$UCSYDIR"] = (-1, 0, 0)
msp = doc.modelspace()
msp.add_line((0, 0), (10, 0), dxfattribs={"layer": "EDGES"})
msp.add_arc((5, 5), 2, 0, 90)
msp.add_circle((20, 0), 3)
msp.add_ellipse((0, 10), major_axis=(4, 0, 0), ratio=0.5)
msp.add_ellipse((0, 20), major_axis=(4, 0, 0), ratio=0.5, start_param=0, end_param=math.pi / 2)
msp.add_xline((1, 1), (1, 0))
msp.add_ray((2, 2), (0, 1))
# Segments: 0 line (30,0)-(40,0), 1 arc of bulge 1 to (40,10) through (45,5), 2 line to (30,10),
# 3 line back to (30,0).
msp.add_lwpolyline([(30, 0, 0), (40, 0, 1), (40, 10, 0), (30, 10, 0)], format="xyb", close=True)
circ = doc.blocks.new("CIRC")
circ.add_circle((1, 0), 1)
bar = doc.blocks.new("BAR")
bar.add_line((0, 0), (5, 0))
msp.add_blockref("CIRC", (100, 0), dxfattribs={"xscale": 2, "yscale": 2, "zscale": 2})
msp.add_blockref("BAR", (50, 50), dxfattribs={"rotation": 90})
doc.saveas(os.path.join(os.path.dirname(os.path.abspath(__file__)), "curves.dxf"))
