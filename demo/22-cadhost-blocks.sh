#!/usr/bin/env bash
# Demo: The CAD host makes a flange as a block
# The CAD host makes a flange as a block, writes it to a drawing file, inserts and explodes it
# expect: Distance = 100.0000
# expect-file: drawings/flange.dxf
# expect-file: drawings/flange-part.dwg
set -euo pipefail
out="$TORQVANE_ROOT/drawings"
mkdir -p "$out"
rm -f "$out/flange-part.dwg"
cat > "$out/flange.scr" <<EOF2
; A flange: an ellipse-shaped plate, four holes, a filled key; made a block of its own.
ELLIPSE _c 0,0 40,0 25
CIRCLE 28,0 4
CIRCLE -28,0 4
CIRCLE 0,16 4
CIRCLE 0,-16 4
SOLID -3,-3 3,-3 -3,3 3,3 
BLOCK FLANGE 0,0 C -41,-26 41,26 

; The flange written to its own drawing, then brought back twice: turned and stretched.
-INSERT FLANGE 0,0 1 1 0
WBLOCK $out/flange-part.dwg

0,0
L 

-INSERT $out/flange-part.dwg 100,0 1 1 30
-INSERT flange-part 200,0 1.5 1 0
; The stretched one in pieces (it holds the flange's reference): its holes become ellipses.
EXPLODE L 

EXPLODE L 

-GROUP 
PIECES
the exploded flange
C 150,-30 265,30 

XLINE H 0,-40 
DIST 100,0 200,0
EOF2
echo "\$ cadhost --script flange.scr --save flange.dxf"
cadhost --script "$out/flange.scr" --save "$out/flange.dxf" --transcript "$out/flange.txt"
echo
echo "Drawing saved as $out/flange.dxf, the flange alone as $out/flange-part.dwg; transcript in $out/flange.txt"
grep -A1 '^Distance = ' "$out/flange.txt" || true
