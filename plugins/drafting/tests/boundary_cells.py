"""Cells for TQBOUNDARY against -BOUNDARY: outlines of lines and arcs, or polylines with bulges
(of either sign, below, at and above 1, either way round, seen from above or below), nested and
side by side, with squares inside, beside, level with their corners and touching them. A point of
every face of a cell is picked; the loops each command draws there are checked against a model
of the cell (shapely's faces of the same curves as chords of 0.05 degree).

  boundary_cells.py generate SEED COUNT CELLS.json   COUNT cells in rows, the same for a seed
  boundary_cells.py sessions CELLS.json DIR          DIR/T.scr and DIR/H.scr (the cells drawn, a
                                                     pick each on a layer of its own) and
                                                     DIR/picks.json (the loops the model has)
  boundary_cells.py compare DIR T.dxf H.dxf          a line for each pick where a command's loops
                                                     differ from the model's, then
                                                     "picks N differing K"

A cell: {"rings": [{"verts": [[x, y, bulge], ...] counter-clockwise, "as": "pline", "pline-mirror",
"arcs" or "arcs-mirror", "clockwise": drawn the other way round}], "squares": [{"at": [x, y],
"side": s, "as": "pline" or "lines"}]}. Loops are compared by their areas: the outer loop's, then
the islands' in order.
"""
import json
import math
import random
import sys

from shapely.geometry import LineString, Polygon
from shapely.ops import polygonize, unary_union

STEP = 0.05  # degrees of arc per chord in the model
PITCH = (400.0, 300.0)  # cells lie this far apart


def arc_points(c, r, a0, sweep):
    n = max(8, int(abs(math.degrees(sweep)) / STEP))
    return [(c[0] + r * math.cos(a0 + sweep * k / n), c[1] + r * math.sin(a0 + sweep * k / n)) for k in range(n + 1)]


def bulge_arc(a, b, bulge):
    """The centre, radius, start angle and signed sweep of the arc of a bulge from a to b."""
    dx, dy = b[0] - a[0], b[1] - a[1]
    chord = math.hypot(dx, dy)
    theta = 4 * math.atan(bulge)
    r = chord / (2 * math.sin(abs(theta) / 2))
    h = r * math.cos(abs(theta) / 2)
    m = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
    n = (-dy / chord, dx / chord)
    c = (m[0] + n[0] * h, m[1] + n[1] * h) if theta > 0 else (m[0] - n[0] * h, m[1] - n[1] * h)
    return c, r, math.atan2(a[1] - c[1], a[0] - c[0]), theta


def ring_points(verts):
    """A closed ring of (x, y, bulge) as points, the vertices exact."""
    pts = []
    for i, (x, y, b) in enumerate(verts):
        pts.append((x, y))
        if b:
            nx, ny, _ = verts[(i + 1) % len(verts)]
            c, r, s, th = bulge_arc((x, y), (nx, ny), b)
            pts.extend(arc_points(c, r, s, th)[1:-1])
    pts.append(pts[0])
    return pts


def square_verts(sq):
    (x, y), s = sq["at"], sq["side"]
    return [[x, y, 0], [x + s, y, 0], [x + s, y + s, 0], [x, y + s, 0]]


def arcs_of(verts):
    out = []
    for i, (x, y, b) in enumerate(verts):
        if b:
            nx, ny, _ = verts[(i + 1) % len(verts)]
            out.append(bulge_arc((x, y), (nx, ny), b))
    return out


# --- Drawing ---

def fmt(v):
    return ("%.6f" % v).rstrip("0").rstrip(".")


def lwpolyline(verts, mirror=False):
    """By entmake; seen from below (normal -Z) the object's x is the world's -x."""
    body = ""
    for x, y, b in verts:
        body += " (10 %s %s)" % (fmt(-x if mirror else x), fmt(y))
        if b:
            body += " (42 . %s)" % fmt(-b if mirror else b)
    return ("(entmake '((0 . \"LWPOLYLINE\") (100 . \"AcDbEntity\") (8 . \"0\") (100 . \"AcDbPolyline\") (90 . %d) "
            "(70 . 1)%s%s))\n" % (len(verts), body, " (210 0.0 0.0 -1.0)" if mirror else ""))


def line(a, b):
    return "(entmake '((0 . \"LINE\") (8 . \"0\") (10 %s %s 0.0) (11 %s %s 0.0)))\n" % (
        fmt(a[0]), fmt(a[1]), fmt(b[0]), fmt(b[1]))


def arc(c, r, start, sweep, mirror):
    """By entmake, counter-clockwise from start through |sweep|; seen from below the angle t is
    pi - t in the object's coordinates."""
    if sweep < 0:
        start, sweep = start + sweep, -sweep
    end = start + sweep
    if mirror:
        c = (-c[0], c[1])
        start, end = math.pi - end, math.pi - start
    return "(entmake '((0 . \"ARC\") (8 . \"0\") (10 %s %s 0.0) (40 . %s) (50 . %r) (51 . %r)%s))\n" % (
        fmt(c[0]), fmt(c[1]), fmt(r), start % (2 * math.pi), end % (2 * math.pi),
        " (210 0.0 0.0 -1.0)" if mirror else "")


def draw_ring(ring):
    verts = ring["verts"]
    if ring.get("clockwise"):  # reversed: each bulge goes with the vertex before, negated
        n = len(verts)
        verts = [[verts[-i % n][0], verts[-i % n][1], -verts[(-i - 1) % n][2]] for i in range(n)]
    if ring["as"].startswith("pline"):
        return lwpolyline(verts, ring["as"] == "pline-mirror")
    out = ""
    for i, (x, y, b) in enumerate(verts):
        nx, ny, _ = verts[(i + 1) % len(verts)]
        if b:
            c, r, s, th = bulge_arc((x, y), (nx, ny), b)
            out += arc(c, r, s, th, ring["as"] == "arcs-mirror")
        else:
            out += line((x, y), (nx, ny))
    return out


def draw_cell(cell):
    out = "".join(draw_ring(r) for r in cell["rings"])
    for sq in cell["squares"]:
        v = square_verts(sq)
        out += lwpolyline(v) if sq["as"] == "pline" else "".join(line(v[i], v[(i + 1) % 4]) for i in range(4))
    return out


# --- The model ---

def loop_areas(face):
    """The loops that bound a face, by area: its outside (less the holes that touch it), then the
    outer contour of each group of holes that touch one another."""
    outer = Polygon(face.exterior).area
    holes = unary_union([Polygon(i) for i in face.interiors])
    islands = []
    for g in ([] if holes.is_empty else getattr(holes, "geoms", [holes])):
        if g.exterior.distance(face.exterior) < 1e-7:
            outer -= g.area
        else:
            islands.append(round(Polygon(g.exterior).area, 3))
    return [round(outer, 3)] + sorted(islands)


def faces_of(cell):
    rings = [r["verts"] for r in cell["rings"]] + [square_verts(s) for s in cell["squares"]]
    return list(polygonize(unary_union([LineString(ring_points(v)) for v in rings])))


def picks_of(cell):
    """A point well inside every face of the cell, and the loops around it."""
    out = []
    for f in faces_of(cell):
        inner = f.buffer(-1.0)
        if not inner.is_empty:
            p = inner.representative_point()
            out.append({"at": [round(p.x, 6), round(p.y, 6)], "loops": loop_areas(f)})
    return out


# --- Generated cells ---

def outline(rnd, ox, oy, w, h):
    """A rectangle, counter-clockwise, with one or two sides bulged out (a little, a half circle,
    more) or in."""
    bulges = [0.0] * 4
    for side in rnd.sample(range(4), rnd.choice([1, 1, 2])):
        kind = rnd.choice(["out", "half", "more", "in"])
        b = {"out": lambda: rnd.uniform(0.1, 0.9), "half": lambda: 1.0, "more": lambda: rnd.uniform(1.1, 2.5),
             "in": lambda: -rnd.uniform(0.1, 0.45)}[kind]()
        bulges[side] = round(b, 4)
    corners = [(ox, oy), (ox + w, oy), (ox + w, oy + h), (ox, oy + h)]
    return [[x, y, b] for (x, y), b in zip(corners, bulges)]


def ring(rnd, verts):
    return {"verts": verts, "as": rnd.choice(["pline", "pline-mirror", "arcs", "arcs-mirror"]),
            "clockwise": rnd.random() < 0.5}


def generated_cell(rnd, ox, oy):
    w, h = rnd.choice([60, 80, 100]), rnd.choice([40, 60, 80])
    main = outline(rnd, ox, oy, w, h)
    poly = Polygon(ring_points(main))
    if not poly.is_valid:
        return None
    rings = [ring(rnd, main)]
    if rnd.random() < 0.25:  # nested
        inner = outline(rnd, ox + w * 0.3, oy + h * 0.3, w * 0.4, h * 0.4)
        ip = Polygon(ring_points(inner))
        if ip.is_valid and poly.contains(ip) and poly.exterior.distance(ip) > 2:
            rings.append(ring(rnd, inner))
    if rnd.random() < 0.2:  # side by side, apart or on a common side
        gap = rnd.choice([0, 0, 15])
        other = outline(rnd, ox + w + gap, oy, w, h)
        op = Polygon(ring_points(other))
        if op.is_valid and (gap == 0 or op.distance(poly) > 2) and op.intersection(poly).area < 1e-6:
            rings.append(ring(rnd, other))
    arcs = [LineString(arc_points(c, r, s, th)) for rg in rings for c, r, s, th in arcs_of(rg["verts"])]
    x0, y0, x1, y1 = unary_union([Polygon(ring_points(r["verts"])) for r in rings]).bounds
    x0, y0, x1, y1 = x0 - 25, y0 - 25, x1 + 25, y1 + 25
    squares = []
    for _ in range(rnd.choice([1, 2, 3, 4])):
        s = rnd.choice([6, 10, 15, 20])
        for _try in range(40):
            place = rnd.choice(["anywhere", "on-a-side", "whole", "level", "level"])
            x, y = rnd.uniform(x0, x1 - s), rnd.uniform(y0, y1 - s)
            if place != "anywhere":
                x, y = round(x), round(y)
            if place == "on-a-side":  # a side or a corner on a straight side of the outline
                side = rnd.randrange(4)
                if side < 2:
                    x = [ox, ox + w][side] - rnd.choice([0, s])
                else:
                    y = [oy, oy + h][side - 2] - rnd.choice([0, s])
            elif place == "level":  # beside, a side level with a corner of an outline
                y = rnd.choice(rnd.choice(rings)["verts"])[1] - rnd.choice([0, s])
                x = rnd.choice([x0 + rnd.uniform(0, 20), x1 - s - rnd.uniform(0, 20), x1 - s - rnd.uniform(0, 20)])
            sq = Polygon(ring_points(square_verts({"at": [x, y], "side": s})))
            # clear of arcs (touches of arcs are left to the cells kept) and of the other squares
            if all(a.distance(sq) >= 0.5 for a in arcs) and all(
                    Polygon(ring_points(square_verts(q))).distance(sq) >= 0.5 for q in squares):
                squares.append({"at": [round(x, 6), round(y, 6)], "side": s, "as": rnd.choice(["pline", "lines"])})
                break
    return {"rings": rings, "squares": squares}


def generate(seed, count):
    rnd = random.Random(seed)
    cols = max(1, int(math.ceil(math.sqrt(count))))
    cells = []
    while len(cells) < count:
        k = len(cells)
        cell = generated_cell(rnd, (k % cols) * PITCH[0], (k // cols) * PITCH[1])
        if cell:
            cells.append(cell)
    return cells


# --- Sessions and their answers ---

def sessions(cells, folder):
    drawing = "".join(draw_cell(c) for c in cells) + "ZOOM\n_E\n"
    picks = []
    for n, cell in enumerate(cells):
        for p in picks_of(cell):
            p["cell"] = n
            picks.append(p)
    scripts = {"T": drawing, "H": drawing}
    for i, p in enumerate(picks):
        layer = "-LAYER\n_M\nP%d\n%s\n" % (i, "_F\nP%d\n" % (i - 1) if i else "")  # the last answer frozen
        at = "%s,%s" % (fmt(p["at"][0]), fmt(p["at"][1]))
        scripts["T"] += layer + "TQBOUNDARY\n%s\n" % at
        scripts["H"] += layer + "-BOUNDARY\n%s\n\n" % at
    for k, s in scripts.items():
        open("%s/%s.scr" % (folder, k), "w").write(s)
    json.dump(picks, open(folder + "/picks.json", "w"))


def snapped(p):
    return (round(p[0], 4), round(p[1], 4))


def loops_drawn(doc, layer):
    """The areas of the loops drawn on the layer: closed polylines one each, lines and arcs by
    the faces they bound."""
    pieces, areas = [], []
    for e in doc.modelspace().query("*[layer==\"%s\"]" % layer):
        kind = e.dxftype()
        if kind == "LINE":
            pieces.append(LineString([snapped(e.dxf.start), snapped(e.dxf.end)]))
        elif kind == "ARC":
            a0 = math.radians(e.dxf.start_angle)
            pts = arc_points(e.dxf.center, e.dxf.radius, a0, (math.radians(e.dxf.end_angle) - a0) % (2 * math.pi))
            pieces.append(LineString([snapped(pts[0])] + pts[1:-1] + [snapped(pts[-1])]))
        elif kind == "LWPOLYLINE" and e.closed and e.dxf.extrusion[2] > 0:
            areas.append(round(Polygon(ring_points([list(v) for v in e.get_points("xyb")])).area, 3))
        else:
            areas.append(kind)  # never drawn: differs from any model
    for f in polygonize(unary_union(pieces)) if pieces else []:
        areas.append(round(Polygon(f.exterior).area, 3))
    return areas


def agree(got, want):
    """The outer loop first (the largest), the islands in any order."""
    if len(got) != len(want) or any(isinstance(a, str) for a in got):
        return False
    got = sorted(got, reverse=True)
    got = got[:1] + sorted(got[1:])
    return all(abs(g - w) <= 0.02 + 2e-4 * abs(w) for g, w in zip(got, want))


def compare(folder, drawn_t, drawn_h):
    import ezdxf
    picks = json.load(open(folder + "/picks.json"))
    docs = {"TQBOUNDARY": ezdxf.readfile(drawn_t), "-BOUNDARY": ezdxf.readfile(drawn_h)}
    differing = 0
    for i, p in enumerate(picks):
        wrong = []
        for name, doc in docs.items():
            got = loops_drawn(doc, "P%d" % i)
            if not agree(got, p["loops"]):
                wrong.append("%s %s" % (name, got))
        if wrong:
            differing += 1
            print("cell %d at %s,%s: the model %s, %s" % (p["cell"], fmt(p["at"][0]), fmt(p["at"][1]), p["loops"],
                                                          ", ".join(wrong)))
    print("picks %d differing %d" % (len(picks), differing))


def main():
    what = sys.argv[1]
    if what == "generate":
        cells = generate(int(sys.argv[2]), int(sys.argv[3]))
        with open(sys.argv[4], "w") as f:
            f.write("[\n" + ",\n".join(json.dumps(c) for c in cells) + "\n]\n")
    elif what == "sessions":
        sessions(json.load(open(sys.argv[2])), sys.argv[3])
    elif what == "compare":
        compare(sys.argv[2], sys.argv[3], sys.argv[4])
    else:
        sys.exit("boundary_cells.py generate|sessions|compare ...")


main()
