# Writes ucs-blocks.dxf with ezdxf: a model-space UCS turned 90 degrees about Z at (10,20,0), a
# paper-space UCS turned by atan(4/3) at (1,2,0), and two references of the block PIN (base point
# (1,1,0)): one at (10,0,0) turned 90 degrees with scale 2, one at (0,5,0) with X scale 0.
# Run: /usr/bin/python3 make_fixtures.py  (writes beside itself)
import os

import ezdxf

doc = ezdxf.new("R2000")
doc.header["$UCSORG"] = (10, 20, 0)
doc.header["$UCSXDIR"] = (0, 1, 0)
doc.header["$UCSYDIR"] = (-1, 0, 0)
doc.header["$PUCSORG"] = (1, 2, 0)
doc.header["$PUCSXDIR"] = (0.6, 0.8, 0)
doc.header["$PUCSYDIR"] = (-0.8, 0.6, 0)
pin = doc.blocks.new("PIN", base_point=(1, 1, 0))
pin.add_line((1, 1), (3, 1))
msp = doc.modelspace()
msp.add_blockref("PIN", (10, 0), dxfattribs={"rotation": 90, "xscale": 2, "yscale": 2, "zscale": 2})
msp.add_blockref("PIN", (0, 5), dxfattribs={"layer": "ZEROSCALE"})
path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "ucs-blocks.dxf")
doc.saveas(path)
# ezdxf leaves a scale of 0 out (it reads as 1): the group is written into the file here.
with open(path) as f:
    text = f.read()
marker = "  8\nZEROSCALE\n100\nAcDbBlockReference\n  2\nPIN\n 10\n0.0\n 20\n5.0\n 30\n0.0\n"
assert marker in text
text = text.replace(marker, marker + " 41\n0.0\n")
with open(path, "w") as f:
    f.write(text)
