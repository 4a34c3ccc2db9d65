#!/usr/bin/env bash
# Demo: Quick dimensioning of a shaft outline
# quick dimensioning of a shaft outline (chained, symmetric diameters, and through the settings
# dialog a baseline with its chamfer, fillet and holes), a baseline chain respaced and a continued
# chain lined up, read back with ezdxf and rendered by LibreCAD
# expect:   rotated 54 '' 120,-10 66,15 60,29
# expect:   rotated 2 '<>x45%%d' 0,-18 2,-20 0,-26
# expect:   radius 5 '' 122.071,-17.071 118.536,-13.536
# expect:   rotated 24 '' 206,40 230,40 230,60
# expect-file: drawings/quickdim/quick.pdf
set -euo pipefail
out="$TORQVANE_ROOT/drawings/quickdim"
mkdir -p "$out"
cat > "$out/quick.scr" <<EOF2
; A shaft about its axis: diameters 40 and 30, a collar of 44, chamfers, fillets and two holes.
-LAYER
M
AXIS

LINE -10,0 130,0 
-LAYER
M
CONTOUR

LINE 0,-18 0,18 2,20 60,20 60,22 63,22 63,20 66,20 66,15 115,15 
ARC _c 115,10 120,10 115,15
LINE 120,10 120,-10 
ARC _c 115,-10 115,-15 120,-10
LINE 0,-18 2,-20 60,-20 60,-22 63,-22 63,-20 66,-20 66,-15 115,-15 
CIRCLE 30,8 3
CIRCLE 30,-8 3
; Chained above the shaft.
TQDIMQUICK
W
-20,-30
140,30

Chained
90
; Symmetric diameters to the left of the axis.
TQDIMQUICK
W
-20,-30
140,30

Symmetric
125,0
-10,0
; The dialog: baseline below the shaft at a spacing of 8 with the chamfers, fillets and holes.
TQDIMQUICK
W
-20,-30
140,30

Settings
%click 1070
%set 1075 8
%tab 1068 #2
%click 1076
%click 1079
%click 1080
%click 1063
%click 1
0,0
270
; A baseline chain drawn in no order, respaced at 6; a continued chain lined up at y 60.
-LAYER
S
0

DIMLINEAR
200,0
210,0
210,5
DIMLINEAR
200,0
230,0
230,9
DIMLINEAR
200,0
220,0
220,31
TQDIMBASEEDIT
215,9
205,5
210,31

6
DIMLINEAR
200,40
203,40
200,45
DIMLINEAR
203,40
206,40
206,48
DIMLINEAR
206,40
230,40
230,52
TQDIMCONTEDIT
200,43
203,49.5
218,52

210,60
EOF2
echo "\$ cadhost --load torqvane.arx --new Quick --script quick.scr --save quick.dxf"
cadhost --load torqvane.arx --new Quick --script "$out/quick.scr" --save "$out/quick.dxf" \
  --transcript "$out/quick.txt" >/dev/null
python=python3
[ -x /usr/bin/python3 ] && python=/usr/bin/python3
if "$python" -c 'import ezdxf' 2>/dev/null; then
  echo "quick.dxf as ezdxf reads it (kind, measurement, text, points, layer, overrides):"
  "$python" "$(dirname "$0")/../plugins/dimensioning/tests/quickdim_dxf.py" "$out/quick.dxf" | sed 's/^/  /'
fi
if command -v librecad >/dev/null 2>&1; then
  (cd "$out" && QT_QPA_PLATFORM=offscreen librecad dxf2pdf -a quick.dxf >librecad.txt 2>&1) &&
    echo "LibreCAD rendered drawings/quickdim/quick.pdf ($(wc -c <"$out/quick.pdf") bytes)"
fi
