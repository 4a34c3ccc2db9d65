#!/usr/bin/env bash
# Demo: The assembly-link module solidlink.arx starts under the core with svcadapt and the pin enabler zelkpin.dbx: its menu group, the pin display switch written back to the configuration, its AutoLISP queries on a circle and a region, and a link command of a later version saying so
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
TQTOPIN
EOF2
echo "\$ cadhost --load torqvane.arx --new Assembly --script assembly.scr --save assembly.dxf"
cadhost --load torqvane.arx --new Assembly --script "$out/assembly.scr" --save "$out/assembly.dxf" \
  --transcript "$out/assembly.txt" >/dev/null
echo "What the session shows:"
grep -E "^Loading solidlink|Menu group Solidlink" "$out/assembly.txt" | sed 's/^/  /'
sed -n '/^Command: TQPINONOFF/,$p' "$out/assembly.txt" |
  grep -E "^Command: (TQ|\(TQ)|^(T|nil|[0-9.]+|\(\(.*\)\))$|Regenerating|not available" | sed 's/^/  /'
echo "pinDraw after the two switches (torqvane.cfg [Modelling]):"
grep -A4 '^\[Modelling\]' "$TORQVANE_ROOT/bin/torqvane.cfg" | grep pinDraw | sed 's/^/  /'
