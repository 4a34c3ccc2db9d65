# Drawings for draftkit's commands under cadhost, made with ezdxf, and checks of what the
# commands drew against geometry worked out here from the fixture (closed forms, not the
# module's code).
#   geometry_dxf.py make KIND FILE [ARGS]   writes the fixture KIND to FILE.dxf
#   geometry_dxf.py check KIND FILE [ARGS]  audits the saved drawing and compares; prints "ok" or
#                                           each difference, exit status 1 on a difference
# Kinds:
#   factor S0 S K     a 16 long line on a drawing of scale 1:S0 (DIMSCALE S0); checked: a detail
#                     of scale S (0.5 = 2:1) inserted at K = S0 / S, and every dimension drawn in
#                     it reads the model length 16; DIMLFAC 1 / K, USERR2 S.
#   rect              lines at 30 and 60 degrees from (0,-20) and (0,-40); checked (W H A ANGLE
#                     TURN X Y): the chamfered rectangle W x H with legs A and B = A tan ANGLE
#                     (as the dialog shows it, to three decimals), its sides along a UCS turned
#                     by TURN, the middle of its left side at the UCS point X,Y.
#   masks             a block reference and no mask layer VISIBILITY; checked: (1) BLKEDIT made
#                     no mask layer; (2 TURN X1 Y1 X2 Y2) HIDEBOX drew the box
#                     between the two corners, given in a UCS turned by TURN, as one SOLID on it.
#   fillets           two L-shaped lightweight polylines, a line and an L of a line and a
#                     polyline; checked (R A B): FILLETDIM's and CHAMFERDIM's corners in the
#                     polylines and their lines to the sharp corners on layer DIMENSION.
#   detailcut         an ellipse, a circle turned about X, a circle of normal -Z, a line at z 5
#                     and an obround lightweight polyline; checked (MODE): the detail block's
#                     pieces of these curves lie inside the boundary with their ends on it and
#                     cover what lies inside (sampled here): MODE 1 [TURN] the rectangle 10,-30
#                     40,30 of a UCS turned by TURN,
#                     MODE 2 the obround (the boundary of DETUPDATE, bulges kept).
#   tube              an ellipse, a spline, a construction line, a ray and a SOLID (no curve);
#                     checked (D): each curve has
#                     two new curves of its kind's offset on it, every point of which lies D / 2
#                     from it (distances to a dense sampling of the curve), one on either side.
import math
import re
import sys

import ezdxf

TOL = 1e-6


def near(a, b, tol=TOL):
    return abs(a - b) <= tol * max(1.0, abs(a), abs(b))


def dimension_value(doc, dim):
    # The number the dimension shows: the text of its block (the measurement with DIMLFAC).
    block = doc.blocks.get(dim.dxf.geometry)
    for e in block:
        if e.dxftype() == "MTEXT":
            text = e.plain_text()
        elif e.dxftype() == "TEXT":
            text = e.dxf.text
        else:
            continue
        m = re.search(r"-?\d+(\.\d+)?", text)
        if m:
            return float(m.group(0))
    return None


def make_factor(path, s0):
    doc = ezdxf.new("R2000")
    doc.header["$DIMSCALE"] = s0
    doc.header["$OSMODE"] = 0
    msp = doc.modelspace()
    msp.add_line((0, 0), (16, 0))
    msp.add_line((8, -5), (8, 5))
    doc.saveas(path)


def check_factor(doc, s0, s, k):
    problems = []
    msp = doc.modelspace()
    refs = [e for e in msp.query("INSERT") if e.dxf.name.startswith("ZLQDET")]
    if len(refs) != 1 or not near(refs[0].dxf.xscale, k):
        problems.append("detail reference scale: got %s, want %g" % ([r.dxf.xscale for r in refs], k))
    dims = list(msp.query("DIMENSION"))
    if len(dims) != 2:
        problems.append("dimensions: got %d, want 2" % len(dims))
    for i, dim in enumerate(dims):
        value = dimension_value(doc, dim)
        if value is None or not near(value, 16.0):
            problems.append("dimension %d shows %s, want the model length 16" % (i, value))
    dimlfac, userr2 = doc.header.get("$DIMLFAC", 1.0), doc.header.get("$USERR2", 0.0)
    if not near(dimlfac, 1.0 / k) or not near(userr2, s):
        problems.append("DIMLFAC %g USERR2 %g, want %g and %g" % (dimlfac, userr2, 1.0 / k, s))
    return problems


def make_rect(path):
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    for y, degrees in ((-20, 30), (-40, 60)):
        a = math.radians(degrees)
        msp.add_line((0, y), (10 * math.cos(a), y + 10 * math.sin(a)))
    doc.saveas(path)


def same_points(got, want):
    # Equal as closed loops: one a rotation of the other.
    if len(got) != len(want):
        return False
    n = len(want)
    for shift in range(n):
        if all(near(got[(i + shift) % n][0], want[i][0], 1e-9) and near(got[(i + shift) % n][1], want[i][1], 1e-9)
               for i in range(n)):
            return True
    return False


def check_rect(doc, w, h, a, angle, turn, x, y):
    b = round(a * math.tan(math.radians(angle)), 3)
    t = math.radians(turn)
    ux, uy = (math.cos(t), math.sin(t)), (-math.sin(t), math.cos(t))

    def world(px, py):
        return (px * ux[0] + py * uy[0], px * ux[1] + py * uy[1])

    x0, y0 = x, y - h / 2
    corners = [(x0, y0), (x0 + w, y0), (x0 + w, y0 + h), (x0, y0 + h)]
    p0, p1, p2, p3 = corners
    want = [(p0[0] + a, p0[1]), (p1[0] - a, p1[1]), (p1[0], p1[1] + b), (p2[0], p2[1] - b),
            (p2[0] - a, p2[1]), (p3[0] + a, p3[1]), (p3[0], p3[1] - b), (p0[0], p0[1] + b)]
    want = [world(*p) for p in want]
    outlines = [e for e in doc.modelspace() if e.dxftype() in ("POLYLINE", "LWPOLYLINE") and e.dxf.layer == "CONTOUR"]
    if len(outlines) != 1:
        return ["outlines on CONTOUR: %d, want 1" % len(outlines)]
    e = outlines[0]
    got = [(v.dxf.location.x, v.dxf.location.y) for v in e.vertices] if e.dxftype() == "POLYLINE" else \
        [(p[0], p[1]) for p in e.get_points("xy")]
    if not same_points(got, want):
        return ["chamfered outline: got %s, want %s" % ([(round(p[0], 4), round(p[1], 4)) for p in got],
                                                         [(round(p[0], 4), round(p[1], 4)) for p in want])]
    return []


def make_masks(path):
    doc = ezdxf.new("R2000")
    block = doc.blocks.new("PLATE")
    for a, b in (((0, 0), (20, 0)), ((20, 0), (20, 20)), ((20, 20), (0, 20)), ((0, 20), (0, 0))):
        block.add_line(a, b)
    doc.modelspace().add_blockref("PLATE", (50, 50))
    doc.saveas(path)


def check_masks(doc, mode, turn=0, x1=0, y1=0, x2=0, y2=0):
    problems = []
    layer = doc.layers.get("VISIBILITY") if doc.layers.has_entry("VISIBILITY") else None
    if mode == 1:
        return ["mask layer VISIBILITY made"] if layer else []
    if layer is None or layer.is_off():
        problems.append("mask layer VISIBILITY: %s" % ("off" if layer else "missing"))
    t = math.radians(turn)

    def world(x, y):
        return (x * math.cos(t) - y * math.sin(t), x * math.sin(t) + y * math.cos(t))

    want = [world(x1, y1), world(x2, y1), world(x2, y2), world(x1, y2)]
    solids = [e for e in doc.modelspace().query("SOLID") if e.dxf.layer == "VISIBILITY"]
    if len(solids) != 1:
        return problems + ["solids on VISIBILITY: %d, want 1" % len(solids)]
    got = [(v.x, v.y) for v in solids[0].wcs_vertices()]
    if not same_points(got, want):
        problems.append("box: got %s, want %s" % (got, want))
    return problems


def make_fillets(path):
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    msp.add_lwpolyline([(0, 20), (0, 0), (30, 0)])
    msp.add_lwpolyline([(50, 20), (50, 0), (80, 0)])
    msp.add_line((100, 0), (130, 0))
    msp.add_lwpolyline([(100, 20), (100, 0.5)])
    doc.saveas(path)


def segment_key(a, b):
    pa, pb = (round(a[0], 6) + 0.0, round(a[1], 6) + 0.0), (round(b[0], 6) + 0.0, round(b[1], 6) + 0.0)
    return tuple(sorted((pa, pb)))


def check_fillets(doc, r, a, b):
    problems = []
    msp = doc.modelspace()
    # The fillet's tangent points lie r from the corner (0,0) on both legs; the chamfer's legs
    # run A along the first segment picked (the vertical one) and B along the second.
    want_aids = {segment_key((0, r), (0, 0)), segment_key((r, 0), (0, 0)),
                 segment_key((50, a), (50, 0)), segment_key((50 + b, 0), (50, 0))}
    got_aids = {segment_key(e.dxf.start, e.dxf.end) for e in msp.query("LINE") if e.dxf.layer == "DIMENSION"}
    if got_aids != want_aids:
        problems.append("lines to the corners: got %s, want %s" % (sorted(got_aids), sorted(want_aids)))
    polylines = list(msp.query("LWPOLYLINE"))
    want = [[(0, 20, 0), (0, r, math.tan(math.pi / 8)), (r, 0, 0), (30, 0, 0)],
            [(50, 20, 0), (50, a, 0), (50 + b, 0, 0), (80, 0, 0)], [(100, 20, 0), (100, 0.5, 0)]]
    for i, (e, w) in enumerate(zip(polylines, want)):
        got = [(p[0], p[1], p[4]) for p in e.get_points("xyseb")]
        if len(got) != len(w) or not all(near(g[0], v[0]) and near(g[1], v[1]) and near(g[2], v[2]) for g, v in zip(got, w)):
            problems.append("polyline %d: got %s, want %s" % (i, got, w))
    if len(polylines) != 3:
        problems.append("polylines: %d, want 3" % len(polylines))
    return problems


def make_detailcut(path):
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    msp.add_ellipse((0, 0), major_axis=(20, 0), ratio=0.5)
    n = (0, math.sqrt(0.5), math.sqrt(0.5))
    msp.add_circle(ezdxf.math.OCS(n).from_wcs((40, 0, 0)), 8, dxfattribs={"extrusion": n})
    msp.add_circle(ezdxf.math.OCS((0, 0, -1)).from_wcs((25, 28, 0)), 5, dxfattribs={"extrusion": (0, 0, -1)})
    msp.add_line((0, 10, 5), (20, 10, 5))
    doc.layers.add("FRAMES")
    msp.add_lwpolyline([(10, -5, 0), (30, -5, 1), (30, 5, 0), (10, 5, 1)], format="xyb", close=True,
                       dxfattribs={"layer": "FRAMES"})
    doc.saveas(path)


def curve_sampler(e):
    # (kind key, function of a parameter in [0, 1] giving the WCS point, parameter span).
    kind = e.dxftype()
    if kind == "LINE":
        s, t = ezdxf.math.Vec3(e.dxf.start), ezdxf.math.Vec3(e.dxf.end)
        return ("LINE", round(s.z, 6)), (lambda u: s + (t - s) * u), (t - s).magnitude
    if kind in ("CIRCLE", "ARC"):
        a0 = e.dxf.start_angle if kind == "ARC" else 0.0
        a1 = e.dxf.end_angle if kind == "ARC" else 360.0
        sweep = (a1 - a0) % 360.0 or 360.0
        ocs = ezdxf.math.OCS(e.dxf.extrusion)
        c = ocs.to_wcs(e.dxf.center)
        key = ("CIRCLE", tuple(round(v, 6) + 0.0 for v in c), tuple(round(v, 6) + 0.0 for v in e.dxf.extrusion),
               round(e.dxf.radius, 6))
        r = e.dxf.radius
        oc = ezdxf.math.Vec3(e.dxf.center)

        def at(u):
            a = math.radians(a0 + sweep * u)
            return ocs.to_wcs(oc + ezdxf.math.Vec3(r * math.cos(a), r * math.sin(a), 0))
        return key, at, math.radians(sweep)
    if kind == "ELLIPSE":
        t0, t1 = e.dxf.start_param, e.dxf.end_param
        sweep = (t1 - t0) % (2 * math.pi) or 2 * math.pi
        tool = e.construction_tool()
        key = ("ELLIPSE", tuple(round(v, 6) + 0.0 for v in e.dxf.center), tuple(round(v, 6) + 0.0 for v in e.dxf.major_axis))

        def at(u):
            return list(tool.vertices([t0 + sweep * u]))[0]
        return key, at, sweep
    return None


def check_detailcut(doc, mode, turn=0):
    if mode == 1:
        t = math.radians(turn)

        def ucs(p):
            return (p.x * math.cos(t) + p.y * math.sin(t), -p.x * math.sin(t) + p.y * math.cos(t))

        def inside(p):
            x, y = ucs(p)
            return 10 - 1e-6 <= x <= 40 + 1e-6 and -30 - 1e-6 <= y <= 30 + 1e-6

        def on_outline(p):
            x, y = ucs(p)
            return min(abs(x - 10), abs(x - 40), abs(y + 30), abs(y - 30)) <= 1e-6 and inside(p)
    else:
        def core(p):
            x = min(max(p.x, 10.0), 30.0)
            return math.hypot(p.x - x, p.y)

        def inside(p):
            return core(p) <= 5 + 1e-6

        def on_outline(p):
            return abs(core(p) - 5) <= 1e-6
    problems = []
    originals = {}
    for e in doc.modelspace():
        sampled = curve_sampler(e)
        if sampled and e.dxf.layer == "0":
            originals[sampled[0]] = sampled
    blocks = [b for b in doc.blocks if b.name.startswith("ZLQDET")]
    if len(blocks) != 1:
        return ["detail blocks: %d, want 1" % len(blocks)]
    covered = {key: 0.0 for key in originals}
    # A piece ends on the boundary or where its curve ends.
    ends = [at(u) for key, (_, at, span) in originals.items() for u in (0.0, 1.0)
            if key[0] == "LINE" or abs(span - 2 * math.pi) > 1e-9]

    def ends_well(p):
        return on_outline(p) or any(p.isclose(q, abs_tol=1e-6) for q in ends)

    # A detail made under a turned UCS keeps its block in that UCS: turned back into the world.
    back = ezdxf.math.Matrix44.z_rotate(math.radians(turn))
    for e in blocks[0]:
        if turn:
            e = e.copy()
            e.transform(back)
        sampled = curve_sampler(e)
        if not sampled or e.dxf.layer != "0":
            continue
        key, at, span = sampled
        if key not in originals:
            problems.append("a piece of no curve of the fixture: %s" % (key,))
            continue
        covered[key] += span
        if not all(inside(at(i / 200.0)) for i in range(201)):
            problems.append("%s: a piece leaves the boundary" % (key,))
        whole = originals[key][2]
        if abs(span - whole) > 1e-9 and not (ends_well(at(0.0)) and ends_well(at(1.0))):
            problems.append("%s: a piece ends off the boundary: %s %s" % (key, at(0.0), at(1.0)))
    for key, (_, at, span) in originals.items():
        steps = 36000
        fraction = sum(1 for i in range(steps) if inside(at((i + 0.5) / steps))) / steps
        if abs(covered[key] - fraction * span) > span * 2e-4:
            problems.append("%s: pieces cover %.6f of %.6f inside" % (key, covered[key], fraction * span))
    return problems


def make_tube(path):
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    msp.add_ellipse((0, 0), major_axis=(20, 0), ratio=0.5)
    # By control points, so that the host and ezdxf draw one curve.
    msp.add_open_spline([(40, 0), (45, 15), (55, -5), (60, 10), (70, 0)], degree=3)
    msp.add_xline((0, 40), (1, 0))
    msp.add_ray((0, 60), (1, 1))
    msp.add_solid([(100, 100), (110, 100), (100, 110), (110, 110)])
    doc.saveas(path)


def tube_sources(curves):
    # The fixture's curves with a dense sampling of each (WCS).
    out = []
    for e in curves:
        kind = e.dxftype()
        if kind == "ELLIPSE":
            pts = list(e.construction_tool().vertices([2 * math.pi * i / 20000 for i in range(20000)]))
        elif kind == "SPLINE":
            pts = list(e.construction_tool().approximate(20000))
        else:
            b, d = ezdxf.math.Vec3(e.dxf.start), ezdxf.math.Vec3(e.dxf.unit_vector).normalize()
            lo = 0.0 if kind == "RAY" else -200.0
            pts = [b + d * (lo + (200.0 - lo) * i / 20000) for i in range(20001)]
        out.append((kind, pts))
    return out


def check_tube(doc, d):
    problems = []
    msp = doc.modelspace()
    entities = list(msp)
    # The fixture's four curves come first, in the order they were made.
    sources = tube_sources(entities[:4])
    made = entities[4:]
    if len(sources) != 4:
        return ["fixture curves: %d, want 4" % len(sources)]

    def sample(e):
        kind = e.dxftype()
        if kind in ("XLINE", "RAY"):
            b, u = ezdxf.math.Vec3(e.dxf.start), ezdxf.math.Vec3(e.dxf.unit_vector).normalize()
            return [b + u * (10.0 * i) for i in range(0, 11)]
        if kind == "SPLINE":
            return list(e.construction_tool().approximate(200))
        if kind == "ELLIPSE":
            return list(e.construction_tool().vertices([2 * math.pi * i / 200 for i in range(200)]))
        if kind in ("LWPOLYLINE", "POLYLINE"):
            return [ezdxf.math.Vec3(p) for p in ezdxf.path.make_path(e).flattening(0.001)]
        return []

    for kind, pts in sources:
        near_pts = []
        for e in made:
            s = sample(e)
            if not s:
                continue
            dist = [min(math.hypot(p.x - q.x, p.y - q.y) for q in pts) for p in s[:20]]
            if all(abs(x - d / 2) <= 1e-3 * max(1.0, d) for x in dist):
                near_pts.append(e)
        if len(near_pts) != 2:
            problems.append("%s: %d curves at %g from it, want 2" % (kind, len(near_pts), d / 2))
            continue
        # On either side: the two curves pass no closer than the diameter to each other.
        a, b = sample(near_pts[0]), sample(near_pts[1])
        gap = min(math.hypot(p.x - q.x, p.y - q.y) for p in a[:20] for q in b)
        if gap < 0.9 * d:
            problems.append("%s: both curves on one side (%g apart)" % (kind, gap))
    return problems


def main():
    action, kind, path = sys.argv[1], sys.argv[2], sys.argv[3]
    args = [float(a) for a in sys.argv[4:]]
    if action == "make":
        {"factor": make_factor, "rect": make_rect, "masks": make_masks, "fillets": make_fillets,
         "detailcut": make_detailcut, "tube": make_tube}[kind](path, *args)
        return 0
    doc = ezdxf.readfile(path)
    problems = ["audit: " + e.message for e in doc.audit().errors]
    problems += {"factor": check_factor, "rect": check_rect, "masks": check_masks, "fillets": check_fillets,
                 "detailcut": check_detailcut, "tube": check_tube}[kind](doc, *args)
    print("\n".join(problems) if problems else "ok")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
