#!/usr/bin/env bash
# Demo: The drafting plug-in's centre lines, tubes and circle conversion
# The drafting plug-in's centre lines, tubes and circle conversion: AXIS on a circle and between two
# lines, CIRCLEAXIS, TUBE, ARC2CIRCLE, CCONVERT and LAYXLINE in a UCS turned by 30 degrees, checked
# with ezdxf and rendered by LibreCAD
# expect:   LINE    AXIS         (40, 20) to (55, 20)
# expect:   ARC     HIDDEN       centre (110, 20) radius 10 from 90 to 0 degrees
# expect:   unnamed groups of four centre lines: 2
# expect-file: drawings/centrelines/centrelines.pdf
set -euo pipefail
out="$TORQVANE_ROOT/drawings/centrelines"
mkdir -p "$out"
cat > "$out/centrelines.scr" <<'EOF2'
; A bore, two parallel edges, a pipe run, an arc and two small circles on the hidden layer.
TQCOUTLINE
40,20
12
LINE 0,0 80,0 
LINE 80,6 0,6 
LINE 0,-20 80,-20 
(entmake '((0 . "ARC") (8 . "CONTOUR") (10 110.0 20.0 0.0) (40 . 10.0) (50 . 0.0) (51 . 1.5707963267948966)))
TQLHIDDEN
0,60
1,60

(entmake '((0 . "CIRCLE") (8 . "HIDDEN") (10 20.0 40.0 0.0) (40 . 2.5)))
(entmake '((0 . "CIRCLE") (8 . "HIDDEN") (10 30.0 40.0 0.0) (40 . 1.5)))
; Everything below runs in a UCS turned by 30 degrees: the points are typed in it (the world
; points of the comments turned by -30 degrees), and the axes still come out in the world.
UCS _z 30
; The bore's centre lines, dragged to 15.
TQAXIS

55.0333,-8.6795
57.6314,-10.1795
; The centre line between the edges (drawn in opposite directions), dragged 10 % longer.
TQAXIS

34.6410,-20.0000
37.6410,-14.8038
74.2461,-39.4019
; A circle of radius 5 with its centre lines, dragged to 7.
TQCIRCLEAXIS
-7.0096,-42.1410
-2.6795,-44.6410
-0.9474,-45.6410
; The pipe run becomes a tube of diameter 6.
TQTUBE
24.6410,-37.3205
6
; The arc gains the rest of its circle on the hidden layer.
TQARC2CIRCLE
114.9221,-35.0913
Complement
; The hidden circles become circle markers.
TQCCONVERT
; A construction line.
TQLAYXLINE
-30.0000,-51.9615
-18.8397,-52.6314

UCS _w
EOF2
echo "\$ cadhost --load torqvane.arx --new Axes --script centrelines.scr --save centrelines.dxf"
cadhost --load torqvane.arx --new Axes --script "$out/centrelines.scr" --save "$out/centrelines.dxf" \
  --transcript "$out/centrelines.txt" >/dev/null
python=python3
[ -x /usr/bin/python3 ] && python=/usr/bin/python3
"$python" - "$out/centrelines.dxf" <<'EOF2'
import sys
try:
    import ezdxf
except ImportError:
    sys.exit(0)
def n(v):
    return f"{round(v, 3) + 0.0:g}"


doc = ezdxf.readfile(sys.argv[1])
print(f"centrelines.dxf as ezdxf reads it ({len(doc.audit().errors)} audit errors), world coordinates:")
for e in doc.modelspace():
    kind, layer = e.dxftype(), e.dxf.layer
    if kind == "LINE":
        s, t = e.dxf.start, e.dxf.end
        what = f"({n(s.x)}, {n(s.y)}) to ({n(t.x)}, {n(t.y)})"
    elif kind in ("CIRCLE", "ARC"):
        c = e.dxf.center
        what = f"centre ({n(c.x)}, {n(c.y)}) radius {n(e.dxf.radius)}"
        if kind == "ARC":
            what += f" from {e.dxf.start_angle:g} to {e.dxf.end_angle:g} degrees"
    elif kind == "INSERT":
        p = e.dxf.insert
        what = f"{e.dxf.name} at ({n(p.x)}, {n(p.y)}) scale {n(e.dxf.xscale)}"
    elif kind == "XLINE":
        p = e.dxf.start
        what = f"through ({n(p.x)}, {n(p.y)})"
    else:
        what = ""
    print(f"  {kind:7} {layer:12} {what}")
print(f"  unnamed groups of four centre lines: {sum(1 for name, g in doc.groups if name.startswith('*') and len(g) == 4)}")
EOF2
if command -v librecad >/dev/null 2>&1; then
  (cd "$out" && QT_QPA_PLATFORM=offscreen librecad dxf2pdf -a centrelines.dxf >librecad.txt 2>&1) &&
    echo "LibreCAD rendered drawings/centrelines/centrelines.pdf ($(wc -c <"$out/centrelines.pdf") bytes)"
fi
