#!/usr/bin/env bash
# Demo: The assembly-link module solidlink.arx under the core
# The assembly-link module solidlink.arx starts under the core with svcadapt and the pin enabler
# zelkpin.dbx: its menu group, the pin display switch written back to the configuration, its
# AutoLISP queries on a circle and a region; then two parts get pins, TQTOPIN links them through the
# Edit link dialog (extrusion 5), the child moved away is placed again by TQREF, and TQPINLIST lists
# the child's pin where the link put it
# expect:   ((-5.0 -5.0 0.0) (5.0 5.0 0.0))
# expect:   12.5664
# expect:   Placing the linked parts...
# expect:   WCS Origin: 3.000,0.000,5.000
# expect:   pinDraw=1
set -euo pipefail
out="$TORQVANE_ROOT/drawings/assembly"
mkdir -p "$out"
cat > "$out/assembly.scr" <<'EOF2'
TQPINONOFF
CIRCLE 0,0 5
(TQISKINDOF (entlast) "acdbentity")
(TQISKINDOF (entlast) "AcDbLine")
(TQGETAREA (entlast))
(TQEXTENTS (entlast))
CIRCLE 20,0 2
REGION L

(TQGETAREA (entlast))
TQPINONOFF
ERASE ALL

CIRCLE 0,0 2
-BLOCK BASE 0,0 L

CIRCLE 20,0 1
-BLOCK ARM 20,0 L

-INSERT BASE 0,0 1 1 0
-INSERT ARM 20,0 1 1 0
TQPIN2D 2,0
3,0,0
0
TQPIN2D 21,0
20,-1
90
TQTOPIN 2,0 21,0
%set 1002=5
%press OK
MOVE L

0,0 40,40
TQREF

TQPINLIST 4,1
EOF2
echo "\$ cadhost --load torqvane.arx --new Assembly --script assembly.scr --save assembly.dxf"
cadhost --load torqvane.arx --new Assembly --script "$out/assembly.scr" --save "$out/assembly.dxf" \
  --transcript "$out/assembly.txt" >/dev/null
echo "What the session shows:"
grep -E "^Loading solidlink|Menu group Solidlink" "$out/assembly.txt" | sed 's/^/  /'
sed -n '/^Command: TQPINONOFF/,$p' "$out/assembly.txt" |
  grep -E "^Command: (TQ|\(TQ)|^(T|nil|[0-9.]+|\(\(.*\)\))$|Regenerating|Placing|WCS (Origin|AxisZ)" | sed 's/^/  /'
echo "pinDraw after the two switches (torqvane.cfg [Modelling]):"
grep -A4 '^\[Modelling\]' "$TORQVANE_ROOT/bin/torqvane.cfg" | grep pinDraw | sed 's/^/  /'
