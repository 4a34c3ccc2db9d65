#!/usr/bin/env bash
# Demo: The CAD host hatches a flange with four bolt holes by one internal point
# The CAD host hatches a flange with four bolt holes by one internal point (-BHATCH) and outlines it
# as regions (-BOUNDARY); LibreCAD prints the drawing when it is installed
# expect: BOUNDARY created 5 regions
# expect: one hatch with 5 loops, 5 regions
# expect-file: drawings/flange.pdf
set -euo pipefail
out="$TORQVANE_ROOT/drawings"
mkdir -p "$out"
cat > "$out/flange.scr" <<'SCR'
; A flange 120 x 120 with rounded corners and four bolt holes.
PLINE 10,0 110,0 A 120,10 L 120,110 A 110,120 L 10,120 A 0,110 L 0,10 A CL
CIRCLE 20,20 6
CIRCLE 100,20 6
CIRCLE 100,100 6
CIRCLE 20,100 6
TEXT 0,-12 5 0 FLANGE 4 x 12

; Section lining ANSI31 (cast iron) from the host's pattern file, by a point in the flange.
_-bhatch _p ANSI31 1 0 _none 60,10

; The outline and its holes as regions.
_-boundary _a _o _r
 _none 60,10

ZOOM E
SCR
echo "\$ cadhost --script flange.scr --save flange.dxf"
cadhost --script "$out/flange.scr" --save "$out/flange.dxf" --transcript "$out/flange.txt" | grep "^BOUNDARY created" || true
loops=$(awk 'prev == "HATCH" {h = 1} h && $0 == " 91" {getline; print $1; exit} {prev = $0}' "$out/flange.dxf")
echo "Drawing saved as $out/flange.dxf: one hatch with $loops loops, $(grep -c '^REGION$' "$out/flange.dxf") regions"
if command -v librecad > /dev/null; then
  (cd "$out" && QT_QPA_PLATFORM=offscreen librecad dxf2pdf -a -o flange.pdf flange.dxf > /dev/null 2>&1) &&
    echo "LibreCAD printed it to $out/flange.pdf"
fi
