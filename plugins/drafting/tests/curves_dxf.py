# The centre-line and conversion fixture for draftkit under cadhost, and its check.
#   curves_dxf.py make DIR STYLE TURN   writes DIR/curves.dxf (circles, arcs, an ellipse, line
#       pairs drawn both ways, a polyline with an arc, a spline, a text and circles on the layers
#       CCONVERT converts) and DIR/session.scr, the commands with every point given in a UCS
#       turned by TURN degrees about Z; STYLE is the configured axis make style.
#   curves_dxf.py check DIR STYLE FILE.dxf   audits the saved drawing with ezdxf and compares its
#       entities, unnamed groups and layers with the table below (world coordinates, worked out
#       by hand from the fixture); prints "ok" or each difference, exit status 1 on a difference.
import math
import sys

import ezdxf

STYLE_FACTOR = 0.04   # [Drawing] axisFactor
STYLE_BEYOND = 2.0    # [Drawing] axisBeyond


def make(folder, style, turn):
    doc = ezdxf.new("R2000")
    for name in ("CONTOUR", "HIDDEN", "PARTAXIS", "NOTES"):
        doc.layers.add(name)
    msp = doc.modelspace()
    on = {"layer": "CONTOUR"}
    msp.add_circle((0, 0), 5, dxfattribs=on)
    msp.add_arc((20, 0), 4, 0, 180, dxfattribs=on)
    msp.add_ellipse((40, 0), major_axis=(6, 0), ratio=0.5, dxfattribs=on)
    msp.add_line((0, 20), (10, 20), dxfattribs=on)
    msp.add_line((0, 24), (10, 24), dxfattribs=on)
    msp.add_line((20, 20), (30, 20), dxfattribs=on)
    msp.add_line((30, 24), (20, 24), dxfattribs=on)   # opposite direction
    msp.add_lwpolyline([(50, 0, 0, 0, 1), (60, 0, 0, 0, 0), (60, 10, 0, 0, 0)], dxfattribs=on)
    msp.add_spline([(0, -20), (5, -15), (10, -20), (15, -15)], dxfattribs=on)
    msp.add_text("note", dxfattribs={"layer": "NOTES", "height": 2.5, "insert": (30, -20)})
    msp.add_line((0, 60), (20, 60), dxfattribs=on)
    msp.add_arc((40, 60), 5, 0, 180, dxfattribs=on)
    msp.add_circle((60, 60), 5, dxfattribs=on)
    msp.add_arc((80, 60), 10, 0, 90, dxfattribs=on)
    msp.add_arc((110, 60), 10, 0, 90, dxfattribs=on)
    msp.add_circle((0, -40), 2.5, dxfattribs={"layer": "HIDDEN"})
    msp.add_circle((10, -40), 1.5, dxfattribs={"layer": "PARTAXIS"})
    msp.add_circle((20, -40), 2, dxfattribs=on)
    doc.saveas(folder + "/curves.dxf")

    a = math.radians(turn)

    def p(x, y):
        # The world point in the turned UCS.
        c, s = math.cos(a), math.sin(a)
        return "%.10g,%.10g" % (c * x + s * y, -s * x + c * y)

    lines = ["UCS _z %g" % turn] if turn else []
    cmd = lines.append
    # The axes of a circle, an arc, an ellipse, two line pairs and a polyline arc; style 0
    # drags each to size, style 2 takes the preset overhang.
    size = {0: None, 1: None, 2: ""}[style]
    for pick, drag in (((0, -5), (0, -7)), ((20, 4), (20, 6)), ((40, 3), (49, 0)), ((55, -5), (55, -7))):
        cmd("TQAXIS")
        cmd("")
        cmd(p(*pick))
        if style == 0:
            cmd(p(*drag))
        elif style == 2:
            cmd("")
    for first, second in (((5, 20), (5, 24)), ((25, 20), (25, 24))):
        cmd("TQAXIS")
        cmd("")
        cmd(p(*first))
        cmd(p(*second))
        if style == 0:
            cmd(p(5 + 6 if first[0] == 5 else 25 + 6, 22))
        elif style == 2:
            cmd("")
    # Two points.
    cmd("TQAXIS")
    cmd(p(70, 0))
    cmd(p(80, 0))
    if style == 0:
        cmd(p(75, 5))   # at D/2 from the midpoint: unchanged
    elif style == 2:
        cmd("")
    # A centre mark (always dragged) and a cancelled one.
    cmd("TQAXIS")
    cmd(p(90, 0))
    cmd("")
    cmd(p(93, 0))
    cmd("TQAXIS")
    cmd(p(100, 0))
    cmd("")
    cmd("^C")
    # A spline has no axes.
    cmd("TQAXIS")
    cmd("")
    cmd(p(5, -15))
    # A circle with its axes.
    cmd("TQCIRCLEAXIS")
    cmd(p(0, 40))
    cmd(p(4, 40))
    if style == 0:
        cmd(p(0, 45))
    elif style == 2:
        cmd("")
    if style == 0:
        # Tubes: a line, an arc, a circle at its top (0 and -2 are refused first).
        cmd("TQTUBE")
        cmd(p(10, 60))
        cmd("4")
        cmd("TQTUBE")
        cmd(p(40, 65))
        cmd("2")
        cmd("TQTUBE")
        cmd(p(60, 65))
        cmd("0")
        cmd("-2")
        cmd("2")
        cmd("TQTUBE")
        cmd(p(31, -19.4))   # on the text: ends
        # Arc to circle, with both keywords, and on a line (nothing happens).
        cmd("TQARC2CIRCLE")
        cmd(p(80 + 10 * math.cos(math.pi / 4), 60 + 10 * math.sin(math.pi / 4)))
        cmd("")
        cmd("TQARC2CIRCLE")
        cmd(p(110 + 10 * math.cos(math.pi / 4), 60 + 10 * math.sin(math.pi / 4)))
        cmd("Complement")
        cmd("TQARC2CIRCLE")
        cmd(p(5, 20))
        # Escape held: the run is taken back; then the real run.
        cmd("%hold Escape")
        cmd("TQCCONVERT")
        cmd("%release Escape")
        cmd("TQCCONVERT")
        cmd("TQLAYXLINE")
        cmd(p(0, 80))
        cmd(p(10, 80))
        cmd("")
    with open(folder + "/session.scr", "w") as out:
        out.write("\n".join(lines) + "\n")


def axis_lines(style):
    # Each axis line as (x1, y1, x2, y2) rounded; crosses list their four lines.
    k = 2 * STYLE_FACTOR + 1.0
    out, crosses = [], []

    def cross(cx, cy, la, lb=None):
        lb = la if lb is None else lb
        four = [(cx, cy, cx + la, cy), (cx, cy, cx, cy + lb), (cx, cy, cx, cy - lb), (cx, cy, cx - la, cy)]
        out.extend(four)
        crosses.append(four)

    by = {0: lambda r, dragged: dragged, 1: lambda r, d: k * r, 2: lambda r, d: r + STYLE_BEYOND}[style]
    cross(0, 0, by(5, 7))
    cross(20, 0, by(4, 6))
    if style == 0:
        cross(40, 0, 9, 4.5)           # dragged to 1.5 x the major half-axis
    elif style == 1:
        cross(40, 0, 6 * k, 3 * k)
    else:
        cross(40, 0, 8, 5)
    cross(55, 0, by(5, 7))
    for x in (0, 20):
        d = {0: 1.0, 1: 10 * STYLE_FACTOR, 2: STYLE_BEYOND}[style]
        out.append((x - d, 22, x + 10 + d, 22))
    d = {0: 0.0, 1: 10 * STYLE_FACTOR, 2: STYLE_BEYOND}[style]
    out.append((70 - d, 0, 80 + d, 0))
    cross(90, 0, 3)
    cross(0, 40, by(4, 5))
    return out, crosses


def key(values):
    return tuple(round(v + 0.0, 4) + 0.0 for v in values)


def check(folder, style, path):
    doc = ezdxf.readfile(path)
    problems = ["audit: " + e.message for e in doc.audit().errors]
    msp = doc.modelspace()
    got_axes = sorted(key((e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y))
                      for e in msp if e.dxftype() == "LINE" and e.dxf.layer == "AXIS")
    want, crosses = axis_lines(style)
    want = sorted(key(w) for w in want)
    if got_axes != want:
        problems.append("axes: got %s, want %s" % (got_axes, want))
    groups = []
    for name, group in doc.groups:
        members = sorted(key((e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y)) for e in group)
        groups.append((name.startswith("*"), members))
    want_groups = sorted((True, sorted(key(l) for l in four)) for four in crosses)
    if sorted(groups) != want_groups:
        problems.append("groups: got %s, want %s" % (sorted(groups), want_groups))
    if style == 0:
        rest = []
        for e in msp:
            kind = e.dxftype()
            if kind == "LINE" and e.dxf.layer != "AXIS":
                rest.append(("LINE", e.dxf.layer) + key((e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y)))
            elif kind == "CIRCLE":
                rest.append(("CIRCLE", e.dxf.layer) + key((e.dxf.center.x, e.dxf.center.y, e.dxf.radius)))
            elif kind == "ARC":
                rest.append(("ARC", e.dxf.layer) + key((e.dxf.center.x, e.dxf.center.y, e.dxf.radius,
                                                        e.dxf.start_angle % 360, e.dxf.end_angle % 360)))
            elif kind == "INSERT":
                rest.append(("INSERT", e.dxf.layer, e.dxf.name) +
                            key((e.dxf.insert.x, e.dxf.insert.y, e.dxf.xscale, e.dxf.yscale, e.dxf.zscale)))
            elif kind == "XLINE":
                rest.append(("XLINE", e.dxf.layer) + key((e.dxf.start.x, e.dxf.start.y)))
        c = "CONTOUR"
        want_rest = [
            ("LINE", c) + key((0, 20, 10, 20)), ("LINE", c) + key((0, 24, 10, 24)),
            ("LINE", c) + key((20, 20, 30, 20)), ("LINE", c) + key((30, 24, 20, 24)),
            ("LINE", c) + key((0, 60, 20, 60)),
            ("LINE", c) + key((0, 62, 20, 62)), ("LINE", c) + key((0, 58, 20, 58)),          # tube walls
            ("CIRCLE", c) + key((0, 0, 5)), ("CIRCLE", c) + key((60, 60, 5)),
            ("CIRCLE", c) + key((60, 60, 6)), ("CIRCLE", c) + key((60, 60, 4)),              # r +- d/2
            ("CIRCLE", c) + key((20, -40, 2)),                                                # not converted
            ("CIRCLE", c) + key((0, 40, 4)),                                                  # CIRCLEAXIS
            ("CIRCLE", c) + key((80, 60, 10)),                                                # ARC2CIRCLE
            ("ARC", c) + key((20, 0, 4, 0, 180)), ("ARC", c) + key((40, 60, 5, 0, 180)),
            ("ARC", c) + key((40, 60, 6, 0, 180)), ("ARC", c) + key((40, 60, 4, 0, 180)),
            ("ARC", c) + key((110, 60, 10, 0, 90)), ("ARC", "HIDDEN") + key((110, 60, 10, 90, 0)),
            ("INSERT", "HIDDEN", "zlcirtop") + key((0, -40, 2.5, 2.5, 2.5)),
            ("INSERT", "PARTAXIS", "zlcirtop") + key((10, -40, 1.5, 1.5, 1.5)),
            ("XLINE", "CONSTRUCTION") + key((0, 80)),
        ]
        if sorted(rest) != sorted(want_rest):
            problems.append("other entities: extra %s, missing %s" %
                            (sorted(set(rest) - set(want_rest)), sorted(set(want_rest) - set(rest))))
    print("\n".join(problems) if problems else "ok")
    return 1 if problems else 0


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(sys.argv[2], int(sys.argv[3]), float(sys.argv[4]))
    else:
        sys.exit(check(sys.argv[2], int(sys.argv[3]), sys.argv[4]))
