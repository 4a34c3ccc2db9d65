#!/usr/bin/env bash
# Demo: CIRCLE through points and tangent to picked lines and circles
# CIRCLE through points and tangent to picked lines and circles (deferred tangents)
# expect: (4 circles)
# expect-file: drawings/tangents.dxf
set -euo pipefail
out="$TORQVANE_ROOT/drawings"
mkdir -p "$out"
cat > "$out/tangents.scr" <<'EOF2'
; Two edges of a plate and a hole; circles touch the edges and the hole.
LINE 0,0 60,0 
LINE 0,0 0,40 
CIRCLE 40,25 6
; tangent to both edges, through 8,8
CIRCLE _3p _TAN 20,0 _TAN 0,20 _none 8,8
; tangent to the bottom edge and the hole, through 50,5
CIRCLE _3p _TAN 50,0 _TAN 40,19 _none 50,5
; tangent to the hole, through two points
CIRCLE _3p _TAN 34,25 _none 20,30 _none 20,20
; no circle through two points on either side of an edge touches it
CIRCLE _3p _TAN 30,0 _none 30,2 _none 30,-2
EOF2
echo "\$ cadhost --script tangents.scr --save tangents.dxf"
cadhost --script "$out/tangents.scr" --save "$out/tangents.dxf" --transcript "$out/tangents.txt"
echo
grep -F "Circle does not exist." "$out/tangents.txt" || true
echo "Drawing saved as $out/tangents.dxf ($(grep -c '^CIRCLE$' "$out/tangents.dxf") circles); transcript in $out/tangents.txt"
