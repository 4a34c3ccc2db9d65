# Writes an R12 drawing with ezdxf whose dimension styles name the host's arrows without their
# leading "_" (DIMBLK "ARCHTICK", "CLOSEDBLANK", "DOT", "OBLIQUE") and two dimensions drawn with them.
# Usage: write_r12_dimstyles.py OUT.dxf
import sys

import ezdxf

doc = ezdxf.new("R12", setup=True)
for name, arrow in [("TICKS", "ARCHTICK"), ("BLANK", "CLOSEDBLANK"), ("DOTS", "DOT"), ("SLASH", "OBLIQUE")]:
    style = doc.dimstyles.new(name)
    style.dxf.dimblk = arrow
    style.dxf.dimasz = 2.5
    style.dxf.dimtsz = 0
msp = doc.modelspace()
msp.add_linear_dim(base=(0, -5), p1=(0, 0), p2=(10, 0), dimstyle="TICKS").render()
msp.add_linear_dim(base=(0, -15), p1=(0, -10), p2=(10, -10), dimstyle="BLANK").render()
msp.add_line((0, 0), (10, 10))
doc.saveas(sys.argv[1])
