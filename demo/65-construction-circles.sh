#!/usr/bin/env bash
# Demo: Tangent construction lines, construction circles, a grid, an outline
# Tangent construction lines, construction circles, a grid and an outline of auxgeom.arx: tangents
# common to two circles, circles by three points, by a radius tangent to two lines and through the
# host's CIRCLE 3P, concentric circles, a grid in a rectangle and an outline with an arc
# expect: CIRCLE CONSTRUCTION  centre    72.614,  -7.386 radius 12.614
# expect: ARC    CONTOUR       centre   -20.000,  60.000 radius 22.361 from -116.6 to -26.6 degrees
# expect-file: drawings/construction-circles/circles.pdf
set -euo pipefail
out="$TORQVANE_ROOT/drawings/construction-circles"
mkdir -p "$out"
cat > "$out/circles.scr" <<'EOF2'
CIRCLE 0,0 10
CIRCLE 40,0 6
TQXLTAN2CIR
0,10
46,0
-6,8
40,-6
^C
LINE 60,-20 100,-20 

LINE 60,-20 60,20 

TQXC2TANRAD
80,-20
60,0
8
^C
TQXC2TANPT
90,-20
60,10
75,5
TQXCCONCEN
10,0
4;14
^C
TQXC3PTS
-20,-30
0,-40
20,-30
^C
TQXLGRID
60,30
100,50
80,40
10
5
TQXLOUTLPTS
-30,40
-10,40
0,50



EOF2
echo "\$ cadhost --load torqvane.arx --script circles.scr --save circles.dxf"
cadhost --load torqvane.arx --new Circles --script "$out/circles.scr" --save "$out/circles.dxf" \
  --transcript "$out/circles.txt" >/dev/null
grep -E "^Command: TQ|not exist" "$out/circles.txt" || true
python=python3
[ -x /usr/bin/python3 ] && python=/usr/bin/python3
"$python" - "$out/circles.dxf" <<'EOF2'
import sys
try:
    import ezdxf
except ImportError:
    sys.exit(0)
doc = ezdxf.readfile(sys.argv[1])
print(f"(read by ezdxf: {len(doc.audit().errors)} audit errors)")
for e in doc.modelspace():
    if e.dxftype() == "XLINE":
        b, d = e.dxf.start, e.dxf.unit_vector
        print(f"XLINE  {e.dxf.layer:13} through {b.x:8.3f},{b.y:8.3f} along {d.x:7.4f},{d.y:7.4f}")
    elif e.dxftype() == "CIRCLE":
        c = e.dxf.center
        print(f"CIRCLE {e.dxf.layer:13} centre  {c.x:8.3f},{c.y:8.3f} radius {e.dxf.radius:.3f}")
    elif e.dxftype() == "ARC":
        c = e.dxf.center
        print(f"ARC    {e.dxf.layer:13} centre  {c.x:8.3f},{c.y:8.3f} radius {e.dxf.radius:.3f} "
              f"from {e.dxf.start_angle:.1f} to {e.dxf.end_angle:.1f} degrees")
    elif e.dxftype() == "LINE":
        s, t = e.dxf.start, e.dxf.end
        print(f"LINE   {e.dxf.layer:13} {s.x:8.3f},{s.y:8.3f} to {t.x:8.3f},{t.y:8.3f}")
EOF2
if command -v librecad >/dev/null 2>&1; then
  (cd "$out" && QT_QPA_PLATFORM=offscreen librecad dxf2pdf -a circles.dxf >librecad.txt 2>&1) &&
    echo "LibreCAD rendered drawings/construction-circles/circles.pdf ($(wc -c <"$out/circles.pdf") bytes)"
fi
