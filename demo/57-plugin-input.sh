#!/usr/bin/env bash
# Demo: A plug-in asks for points, distances, keywords, picks segments
# A plug-in asks for points, distances, keywords, picks segments (also inside a rotated block) and
# drags a line through the core's interaction service
# expect: distance 1 7
# expect: Line=Draw lines/Arc: 1, option 2
# expect: intersection 1: 5,65,0
# expect:   line 0,0,0 to 0,10,0
# expect: "Bolt is 8 mm"
# allow: ^cadhost: the changes to [^ ]+ were not saved \(--save FILE\.dxf saves the drawing\)\.$
set -euo pipefail
out="$TORQVANE_ROOT/drawings/input"
modules="$TORQVANE_ROOT/../tests-bin"
mkdir -p "$out"
cp "$modules/tqinput.arx" core/tests/data/tqinput.msg "$out/"
cat > "$out/input.scr" <<'EOF2'
TQIGEOM
TQIDIST 0 7
TQIKWORD  arc a
TQIPICK 15,15
TQIPICK 100,5
TQIINTERS 1,61 1,69 
TQIDRAG Rotate 0,0 ~0,5 90
(TQstrformat "%s is %d mm" "Bolt" 8)
(TQstrformat "%s" 8)
EOF2
echo "\$ cadhost --load torqvane.arx --load tqinput.arx --script input.scr"
cadhost --load "$TORQVANE_ROOT/bin/torqvane.arx" --load "$out/tqinput.arx" \
  --script "$out/input.scr" --transcript "$out/input.txt" >/dev/null
sed -n '/TQIGEOM/,$p' "$out/input.txt"
