# A drawing of another program with true colours (group 420), and the colours a drawing's
# entities have as a second DXF library reads them.
# Usage: true_colors.py write OUT.dxf   (R2010: lines, a circle and a block's circle with true
#                                        colours, one beside an indexed colour, a line without)
#        true_colors.py read IN.dxf     (the version, the audit's errors, then per entity of model
#                                        space and of block PART its indexed and true colour)
import sys

import ezdxf
from ezdxf import colors


def write(path):
    doc = ezdxf.new("R2010", setup=False)
    part = doc.blocks.new("PART")
    part.add_circle((0, 0), 5, dxfattribs={"true_color": colors.rgb2int((128, 128, 128))})
    msp = doc.modelspace()
    msp.add_line((0, 0), (10, 0), dxfattribs={"true_color": colors.rgb2int((255, 128, 0))})
    msp.add_line((0, 5), (10, 5), dxfattribs={"color": 1, "true_color": colors.rgb2int((0, 0, 255))})
    msp.add_circle((20, 0), 3, dxfattribs={"true_color": colors.rgb2int((0, 0, 0))})
    msp.add_line((0, 10), (10, 10), dxfattribs={"color": 3})
    msp.add_blockref("PART", (30, 0))
    doc.saveas(path)


def read(path):
    doc = ezdxf.readfile(path)
    print("version %s errors %d" % (doc.dxfversion, len(doc.audit().errors)))
    for where, layout in (("model", doc.modelspace()), ("PART", doc.blocks.get("PART"))):
        for e in layout:
            true = e.dxf.get("true_color")
            print(where, e.dxftype(), e.dxf.get("color", 256), "-" if true is None else "#%06X" % true)


if __name__ == "__main__":
    {"write": write, "read": read}[sys.argv[1]](sys.argv[2])
