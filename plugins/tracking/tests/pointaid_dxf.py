"""Prints the lines and circles of a drawing as ezdxf reads them, one per line:
LINE x1,y1,z1 x2,y2,z2 / CIRCLE cx,cy,cz r nx,ny,nz (WCS centre), numbers rounded to 6 places."""
import sys

import ezdxf
from ezdxf.math import OCS


def fmt(v):
    return ",".join("%g" % round(c, 6) + "" for c in (v.x, v.y, v.z)).replace("-0,", "0,")


doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace():
    if e.dxftype() == "LINE":
        print("LINE", fmt(e.dxf.start), fmt(e.dxf.end))
    elif e.dxftype() == "CIRCLE":
        centre = OCS(e.dxf.extrusion).to_wcs(e.dxf.center)
        print("CIRCLE", fmt(centre), "%g" % round(e.dxf.radius, 6), fmt(e.dxf.extrusion))
