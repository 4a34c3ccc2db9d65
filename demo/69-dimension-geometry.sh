#!/usr/bin/env bash
# Demo: Dimension geometry editing
# dimension geometry editing: a circle's diameter typed larger (the circle, its dimension and its
# centre lines follow), a plate's width stretched through a window at each end and then again
# through the windows kept with the dimension, and a "%%C" height stretched half at each end through
# a window mirrored to the other end; read back with ezdxf and rendered by LibreCAD
# expect:   diameter 30 '' - - -10.607,-10.607 10.607,10.607 23.536,23.536
# expect:   rotated 45 '' 105,10 150,10 120,20
# expect:   rotated 30 '' 200,-15 200,15 190,0
# expect-file: drawings/geomedit/geometry.pdf
set -euo pipefail
out="$TORQVANE_ROOT/drawings/geomedit"
mkdir -p "$out"
cat > "$out/geometry.scr" <<'EOF2'
; A circle of 10 with its centre lines and its diameter, typed to 30.
CIRCLE
0,0
10
-LAYER
M
AXIS

LINE -14,0 14,0 
LINE 0,-14 0,5 
-LAYER
S
0

DIMDIAMETER
7.0711,7.0711
20,20
TQDIMGEOMEDT
12,12
30
; A plate 40 wide: a window at each end (Switch between them), then 50; then 45 with the
; windows the dimension kept.
LINE 100,0 140,0 
LINE 100,10 140,10 
LINE 100,0 100,10 
LINE 140,0 140,10 
DIMLINEAR
100,10
140,10
120,20
TQDIMGEOMEDT
115,20
95,-5
105,15
S
135,-5
145,15
50
TQDIMGEOMEDT
115,20
45
; A block 20 high with a "%%C" height: one window at its lower end, typed to 30.
LINE 200,-10 240,-10 
LINE 200,10 240,10 
(setvar "DIMPOST" "%%C<>")
DIMLINEAR
200,-10
200,10
190,0
(setvar "DIMPOST" "")
TQDIMGEOMEDT
190,3
195,-15
245,-5
30
EOF2
echo "\$ cadhost --load torqvane.arx --new Geometry --script geometry.scr --save geometry.dxf"
cadhost --load torqvane.arx --new Geometry --script "$out/geometry.scr" --save "$out/geometry.dxf" \
  --transcript "$out/geometry.txt" >/dev/null
grep -E "New (size|value)" "$out/geometry.txt" | sed 's/^/  /'
python=python3
[ -x /usr/bin/python3 ] && python=/usr/bin/python3
if "$python" -c 'import ezdxf' 2>/dev/null; then
  echo "geometry.dxf as ezdxf reads it (circles, lines, dimensions with their kept windows):"
  "$python" "$(dirname "$0")/../plugins/dimensioning/tests/geomedit_dxf.py" "$out/geometry.dxf" | sed 's/^/  /'
fi
if command -v librecad >/dev/null 2>&1; then
  (cd "$out" && QT_QPA_PLATFORM=offscreen librecad dxf2pdf -a geometry.dxf >librecad.txt 2>&1) &&
    echo "LibreCAD rendered drawings/geomedit/geometry.pdf ($(wc -c <"$out/geometry.pdf") bytes)"
fi
