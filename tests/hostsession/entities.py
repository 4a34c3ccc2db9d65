"""Prints a drawing's model-space entities as ezdxf reads them, one line each, in world
coordinates: "LINE handle x1 y1 z1 x2 y2 z2", "CIRCLE handle cx cy cz r", "ARC handle cx cy cz r",
then "UCSXDIR x y z" from the header."""
import sys

import ezdxf


def main(path):
    doc = ezdxf.readfile(path)
    for e in doc.modelspace():
        kind = e.dxftype()
        if kind == "LINE":
            values = list(e.dxf.start) + list(e.dxf.end)
        elif kind in ("CIRCLE", "ARC"):
            values = list(e.dxf.center) + [e.dxf.radius]
        else:
            values = []
        print(kind, e.dxf.handle, " ".join("%.6f" % v for v in values))
    x = doc.header.get("$UCSXDIR", (1, 0, 0))
    print("UCSXDIR", " ".join("%.6f" % v for v in x))


if __name__ == "__main__":
    main(sys.argv[1])
