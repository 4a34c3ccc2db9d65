#!/usr/bin/env bash
# Demo: The CAD host draws a small bracket from a script and saves it as DXF
# expect: (9 entities)
# expect-file: drawings/bracket.dxf
set -euo pipefail
out="$TORQVANE_ROOT/drawings"
mkdir -p "$out"
cat > "$out/bracket.scr" <<'EOF'
; A bracket: outline with a rounded end, two holes with centre lines, a title.
-LAYER M OUTLINE C 7 OUTLINE 
PLINE 0,0 80,0 A 80,40 L 0,40 C
-LAYER M HOLES C 1 HOLES 
CIRCLE 80,20 8
COPY L 
80,20 20,20
-LAYER M AXES C 5 AXES 
LINE 68,20 112,20 
LINE 80,8 80,32 
LINE 8,20 32,20 
LINE 20,8 20,32 
; A line drawn by mistake, undone.
LINE 0,0 50,50 
U
-LAYER M TITLE C 3 TITLE 
TEXT 0,-12 5 0 BRACKET 100 x 40
Two holes 16

(setvar "USERI1" 1)
ZOOM E
EOF
echo "\$ cadhost --script bracket.scr --save bracket.dxf"
cadhost --script "$out/bracket.scr" --save "$out/bracket.dxf" --transcript "$out/bracket.txt"
echo
echo "Drawing saved as $out/bracket.dxf ($(grep -c '^LWPOLYLINE$\|^CIRCLE$\|^LINE$\|^TEXT$' "$out/bracket.dxf") entities); transcript in $out/bracket.txt"
