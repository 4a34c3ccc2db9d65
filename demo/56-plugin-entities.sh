#!/usr/bin/env bash
# Demo: A plug-in draws lines, arcs, polylines, blocks and dimensions
# A plug-in draws lines, arcs, polylines, blocks with attributes and dimensions through the entity
# wrappers; the DXF passes the ezdxf audit
# expect: circle x arc +Z (first quadrant): (4, 3)
# expect: aligned: 31.6228 (pattern "<> mm")
# expect: attribute SIZE = M10 at (100, 58), height 5
# expect: dimstyles STANDARD ZELKO_ISO
# expect-file: drawings/entities/entities.dxf
set -euo pipefail
out="$TORQVANE_ROOT/drawings/entities"
modules="$TORQVANE_ROOT/../tests-bin"
mkdir -p "$out"
# The test plug-in tqents.arx beside its message file.
cp "$modules/tqents.arx" common/tests/data/tqents.msg "$out/"
cat > "$out/entities.scr" <<'EOF2'
; Curves and their intersections, a polyline with a half circle, a block reference placed with its
; attributes, every kind of dimension and a leader.
TQECURVES
TQEPOLY
TQEBLOCK
TQEDIMS
EOF2
echo "\$ cadhost --load torqvane.arx --load tqents.arx --script entities.scr --save entities.dxf"
cadhost --load "$TORQVANE_ROOT/bin/torqvane.arx" --load "$out/tqents.arx" \
  --script "$out/entities.scr" --save "$out/entities.dxf" --transcript "$out/entities.txt"
echo
echo "\$ python3 core/tests/audit_dxf.py entities.dxf   (a second DXF library reads and audits the drawing)"
/usr/bin/python3 core/tests/audit_dxf.py "$out/entities.dxf"
