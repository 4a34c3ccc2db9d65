# The DXF import against ezdxf's own reading. Usage:
#   import_ezdxf.py write FILE        writes the cases with ezdxf (R2000: handles and subclass
#                                     markers between the coordinates), lines ended by CR LF
#   import_ezdxf.py expect FILE X Y A ezdxf's reading of FILE as the import should place it:
#                                     moved to X,Y and turned by A degrees about that point
#   import_ezdxf.py read FILE         the entities of a saved drawing, in the same form
# One line per entity: type, colour, points, radius and angles in degrees, texts with their
# alignments (the alignment point when a mode is set, else the insertion point). A circle is
# listed as the two half arcs the import makes of it.
import io
import math
import sys

import ezdxf


def num(v):
    text = "%.4f" % v
    text = text.rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def angle(a):
    a = a % 360.0
    return num(0 if abs(a - 360) < 1e-7 else a)


class Place:
    def __init__(self, x=0.0, y=0.0, degrees=0.0):
        self.x, self.y, self.a = x, y, degrees
        self.c, self.s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))

    def pt(self, p):
        return "%s,%s" % (num(self.c * p[0] - self.s * p[1] + self.x), num(self.s * p[0] + self.c * p[1] + self.y))

    def vec(self, v):
        return "%s,%s" % (num(self.c * v[0] - self.s * v[1]), num(self.s * v[0] + self.c * v[1]))


def colour(e):
    c = e.dxf.get("color", 256)
    return c if 1 <= c <= 256 else 256


def describe(e, place, source):
    kind, d = e.dxftype(), e.dxf
    head = "%s %d " % (kind, colour(e))
    if kind == "LINE":
        return [head + "%s %s" % (place.pt(d.start), place.pt(d.end))]
    if kind == "ARC":
        return [head + "c %s r %s %s..%s" % (place.pt(d.center), num(d.radius), angle(d.start_angle + place.a),
                                              angle(d.end_angle + place.a))]
    if kind == "CIRCLE":
        arc = "ARC %d c %s r %s " % (colour(e), place.pt(d.center), num(d.radius))
        return [arc + "%s..%s" % (angle(place.a), angle(180 + place.a)),
                arc + "%s..%s" % (angle(180 + place.a), angle(360 + place.a))]
    if kind == "ELLIPSE":
        return [head + "c %s major %s ratio %s" % (place.pt(d.center), place.vec(d.major_axis), num(d.ratio))]
    if kind == "SOLID":
        return [head + " ".join(place.pt(d.get(n)) for n in ("vtx0", "vtx1", "vtx2", "vtx3"))]
    if kind in ("TEXT", "ATTDEF"):
        if source and kind == "TEXT" and d.text == " ":
            return []
        h = d.get("halign", 0)
        v = d.get("valign", 0) if kind == "TEXT" or not source else d.get("valign", 0)
        at = d.align_point if (h or v) and d.hasattr("align_point") else d.insert
        what = head + "'%s' at %s h %s rot %s modes %d/%d width %s oblique %s" % (
            d.text, place.pt(at), num(d.height), angle(d.get("rotation", 0) + place.a), h, v,
            num(d.get("width", 1)), angle(d.get("oblique", 0)))
        if kind == "ATTDEF":
            what += " tag %s prompt %s" % (d.tag, d.get("prompt", ""))
        return [what]
    return []


def write(path):
    doc = ezdxf.new("R2000")
    for name in ("3", "7", "abc"):
        doc.layers.add(name)
    msp = doc.modelspace()
    msp.add_line((0, 0), (10, 0), dxfattribs={"layer": "3", "color": 0})
    msp.add_line((2, 3), (-4, 7), dxfattribs={"layer": "3", "color": 257})
    msp.add_arc((1, 2), 3, 30, 300, dxfattribs={"layer": "7", "color": 5})
    msp.add_arc((0, 0), 2, 0, 90, dxfattribs={"layer": "abc"})
    msp.add_circle((5, 5), 5, dxfattribs={"color": 2})
    msp.add_ellipse((3, 1), major_axis=(4, 2), ratio=0.25)
    msp.add_solid([(0, 0), (4, 0), (0, 3), (4, 3)])
    msp.add_text(" ", dxfattribs={"insert": (1, 1), "height": 2})
    k = 0
    for h in range(6):
        for v in range(4):
            if h in (3, 4, 5) and v:
                continue  # aligned, middle and fit have no vertical mode
            t = msp.add_text("T%d%d" % (h, v), dxfattribs={"height": 2.5, "rotation": 15 * k, "width": 0.9,
                                                            "oblique": 10, "layer": "7"})
            t.dxf.insert = (20 + 10 * h, 5 * v)
            if h or v:
                t.dxf.halign, t.dxf.valign = h, v
                t.dxf.align_point = (24 + 10 * h, 5 * v + 1)
            k += 1
    msp.add_attdef("SIZE", (2, 2), "M12", dxfattribs={"height": 1.8, "prompt": "Size", "halign": 1,
                                                      "valign": 2, "align_point": (3, 2)})
    msp.add_attdef("NOTE", (2, 6), "free", dxfattribs={"height": 2.5, "prompt": "Note", "rotation": 45})
    text = io.StringIO()
    doc.write(text)
    with open(path, "w", newline="") as f:
        f.write(text.getvalue().replace("\r\n", "\n").replace("\n", "\r\n"))


def main():
    mode, path = sys.argv[1], sys.argv[2]
    if mode == "write":
        write(path)
        return
    doc = ezdxf.readfile(path)
    place = Place(*(float(a) for a in sys.argv[3:6])) if mode == "expect" else Place()
    for e in doc.modelspace():
        for line in describe(e, place, mode == "expect"):
            print(line)


main()
