#!/usr/bin/env bash
# Demo: The host's modifying commands on a small plate
# the host's modifying commands on a small plate: FILLET, CHAMFER, OFFSET, TRIM, MIRROR, STRETCH
# expect: (10 lines, 2 arcs, 4 circles)
# expect: Radius is too large.
set -euo pipefail
out="$TORQVANE_ROOT/drawings"
mkdir -p "$out"
cat > "$out/modify.scr" <<'EOF2'
; Two edges of a plate, rounded at one corner and chamfered at the other.
LINE 0,0 60,0 
LINE 0,0 0,40 
LINE 60,0 60,40 
FILLET _radius 5
FILLET _none 30,0 _none 0,20
CHAMFER _distance 4 6
CHAMFER _none 30,0 _none 60,20
; A hole and a ring around it; a centre line trimmed back to the ring.
CIRCLE 30,20 6
OFFSET 3 _none 36,20 _none 45,20 
LINE 30,5 30,35 
TRIM 39,20 
_none 30,34 

; The plate mirrored above its top edge, then made 10 wider by its right side.
MIRROR ALL 
_none 0,40 _none 60,40 _N
STRETCH _CP 55,-5 70,-5 70,85 55,85 

_none 0,0 _none 10,0
; A radius that does not fit is refused.
FILLET _radius 100
FILLET _none 20,80 _none 0,60
EOF2
echo "\$ cadhost --script modify.scr --save modify.dxf"
cadhost --script "$out/modify.scr" --save "$out/modify.dxf" --transcript "$out/modify.txt"
echo
grep -F "Radius is too large." "$out/modify.txt" || true
echo "Drawing saved as $out/modify.dxf ($(grep -c '^LINE$' "$out/modify.dxf") lines, $(grep -c '^ARC$' "$out/modify.dxf") arcs, $(grep -c '^CIRCLE$' "$out/modify.dxf") circles); transcript in $out/modify.txt"
