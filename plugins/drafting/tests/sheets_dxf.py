# The editing fixture for draftkit under cadhost, and the report the tests compare.
#   sheets_dxf.py make FILE.dxf   writes the drawing: two sheets (an A3 frame at 0,0 and one scaled
#       2 at 1000,0 whose tags are lower case), a sheet whose corners coincide, part and
#       surface-texture symbols (one part symbol nested in an assembly block), texts, a multiline
#       text and a labelled reference to edit, a flange reference with a circle on layer "0", a
#       red line on AXES and two attributes, a polyline, an arc and a line to mirror and move.
#   sheets_dxf.py report FILE.dxf   audits the drawing with ezdxf and prints "errors N", then one
#       line per model-space entity in drawing order: type, layer, colour, "hidden" when group 60
#       says so, and its geometry in world coordinates rounded to 3 decimals (reference: name,
#       position, X scale, rotation in degrees and its attributes as TAG=value); then the
#       drawing's layer names in order, as "layers A B ...", and the references inside named
#       block definitions, as "in BLOCK: INSERT ...".
import math
import sys

import ezdxf


def make(path):
    doc = ezdxf.new("R2000")
    for name in ("CONTOUR", "PARTS", "AXES", "NOTES"):
        doc.layers.add(name)

    frame = doc.blocks.new("SHEET_A3")
    frame.add_lwpolyline([(0, 0), (420, 0), (420, 297), (0, 297)], close=True)
    frame.add_attdef("DX", (0, 0), "0")
    frame.add_attdef("DY", (420, 297), "0")
    lower = doc.blocks.new("SHEET_LOWER")
    lower.add_lwpolyline([(0, 0), (420, 0), (420, 297), (0, 297)], close=True)
    lower.add_attdef("dx", (0, 0), "0")
    lower.add_attdef("dy", (420, 297), "0")
    flat = doc.blocks.new("SHEET_FLAT")
    flat.add_attdef("DX", (5, 5), "0")
    flat.add_attdef("DY", (5, 5), "0")

    part = doc.blocks.new("ZELKSP01")
    part.add_circle((0, 0), 3)
    texture = doc.blocks.new("ZELKST01")
    texture.add_line((0, 0), (2, 4))
    assembly = doc.blocks.new("ASSY")
    assembly.add_blockref("ZELKSP01", (0, 0))

    label = doc.blocks.new("LABEL")
    label.add_attdef("NAME", (0, 0), "Gear", dxfattribs={"height": 2.5})

    flange = doc.blocks.new("FLANGE")
    flange.add_circle((0, 0), 10, dxfattribs={"layer": "0"})
    flange.add_line((-12, 0), (12, 0), dxfattribs={"layer": "AXES", "color": 1})
    flange.add_attdef("ITEM", (12, 8), "7", dxfattribs={"height": 3.5})
    flange.add_attdef("MATERIAL", (12, 3), "S235", dxfattribs={"height": 2.5})

    msp = doc.modelspace()
    msp.add_blockref("SHEET_A3", (0, 0)).add_auto_attribs({"DX": "0", "DY": "0"})
    msp.add_blockref("SHEET_LOWER", (1000, 0), dxfattribs={"xscale": 2, "yscale": 2}).add_auto_attribs(
        {"dx": "0", "dy": "0"})
    msp.add_blockref("SHEET_FLAT", (3000, 0)).add_auto_attribs({"DX": "0", "DY": "0"})
    msp.add_blockref("ZELKSP01", (50, 50), dxfattribs={"layer": "PARTS"})
    msp.add_blockref("ZELKSP01", (60, 50), dxfattribs={"layer": "PARTS"})
    msp.add_blockref("ZELKST01", (70, 50), dxfattribs={"layer": "PARTS"})
    msp.add_blockref("ASSY", (80, 50), dxfattribs={"layer": "PARTS"})
    msp.add_text("Shaft", dxfattribs={"layer": "NOTES", "height": 3.5, "insert": (50, 100)})
    msp.add_mtext("Hub bore", dxfattribs={"layer": "NOTES", "char_height": 3.5, "insert": (50, 110)})
    msp.add_blockref("LABEL", (50, 120), dxfattribs={"layer": "NOTES"}).add_auto_attribs({"NAME": "Gear"})
    msp.add_blockref("FLANGE", (200, 100), dxfattribs={"layer": "PARTS"}).add_auto_attribs(
        {"ITEM": "7", "MATERIAL": "S235"})
    msp.add_lwpolyline([(100, 20), (140, 20), (140, 30)], dxfattribs={"layer": "CONTOUR"})
    msp.add_arc((160, 20), 5, 0, 90, dxfattribs={"layer": "CONTOUR"})
    msp.add_line((110, 40), (130, 40), dxfattribs={"layer": "CONTOUR"})
    msp.add_circle((120, 60), 4, dxfattribs={"layer": "CONTOUR"})
    doc.saveas(path)


def number(v):
    text = "%.3f" % v
    text = text.rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def point(p):
    return "(" + ",".join(number(c) for c in (p[0], p[1], p[2] if len(p) > 2 else 0.0)) + ")"


def geometry(e):
    kind = e.dxftype()
    if kind == "LINE":
        return point(e.dxf.start) + " " + point(e.dxf.end)
    if kind == "CIRCLE":
        return point(e.ocs().to_wcs(e.dxf.center)) + " r" + number(e.dxf.radius)
    if kind == "ARC":
        return "%s r%s %s-%sdeg" % (point(e.ocs().to_wcs(e.dxf.center)), number(e.dxf.radius),
                                    number(e.dxf.start_angle), number(e.dxf.end_angle))
    if kind == "TEXT":
        return '"%s" %s h%s' % (e.dxf.text, point(e.ocs().to_wcs(e.dxf.insert)), number(e.dxf.height))
    if kind == "MTEXT":
        return '"%s" %s' % (e.text, point(e.dxf.insert))
    if kind == "INSERT":
        attributes = " ".join("%s=%s" % (a.dxf.tag, a.dxf.text) for a in e.attribs)
        return "%s %s x%s %sdeg %s" % (e.dxf.name, point(e.ocs().to_wcs(e.dxf.insert)), number(e.dxf.xscale),
                                       number(e.dxf.rotation), attributes)
    if kind == "LWPOLYLINE":
        return " ".join(point(e.ocs().to_wcs((x, y, e.dxf.elevation))) for x, y in e.get_points("xy"))
    if kind == "POLYLINE":
        return " ".join(point(e.ocs().to_wcs(v.dxf.location)) for v in e.vertices)
    if kind == "DIMENSION":
        return e.dxf.get("dimstyle", "")
    return ""


def report(path):
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    print("errors %d" % len(auditor.errors))
    for error in auditor.errors:
        print("  %s" % error.message)
    for e in doc.modelspace():
        hidden = " hidden" if e.dxf.get("invisible", 0) else ""
        print("%s %s %d%s %s" % (e.dxftype(), e.dxf.layer, e.dxf.get("color", 256), hidden, geometry(e)))
    print("layers " + " ".join(sorted(layer.dxf.name for layer in doc.layers)))
    for block in doc.blocks:
        if block.name.startswith("*"):
            continue
        for e in block.query("INSERT"):
            hidden = " hidden" if e.dxf.get("invisible", 0) else ""
            print("in %s: INSERT%s %s" % (block.name, hidden, geometry(e)))
    return 1 if auditor.errors else 0


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(sys.argv[2])
        sys.exit(0)
    sys.exit(report(sys.argv[2]))
