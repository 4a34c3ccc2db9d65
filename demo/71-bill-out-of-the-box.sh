#!/usr/bin/env bash
# Demo: A bill of materials out of the box
# A bill of materials out of the box: on a fresh copy of the installation root, cadhost with the
# core alone (no parts program, no test module) makes the gearbox's bill from the installation's own
# list formats, places the parts list the module makes itself from the parts' values, and a row of
# balloons; ezdxf reads the saved drawing back
# expect: No parts program answers: the rows keep their numbers and the parts list shows the parts' own values.
# expect: cell ISO 4017 - M10 x 40 - 8.8
# expect: marks 12, row balloon ids naming a mark: 12
# expect: leaders crossing: 0
# expect-file: drawings/outofthebox/gearbox-bill.dxf
set -euo pipefail
source "$(dirname "$0")/gearbox-setup.bash" outofthebox
fresh="$out/root"
rm -rf "$fresh"
mkdir -p "$fresh"
for item in "$TORQVANE_ROOT"/*; do
  [ "$(basename "$item")" = drawings ] || cp -r "$item" "$fresh/"
done
gearbox_drawing "$out/gearbox.dxf"
cat > "$out/bill.scr" <<'EOF2'
TQCREATEBOM
All
%set 1000 GEARBOX
%click 1
300,100

TQAUTOMATICBALLX
-20,-20
280,60


20,70

EOF2
echo "\$ cadhost --root <fresh copy> --load torqvane.arx --open gearbox.dxf --script bill.scr --save gearbox-bill.dxf"
cadhost --root "$fresh" --load "$fresh/bin/torqvane.arx" --open "$out/gearbox.dxf" --script "$out/bill.scr" \
  --save "$out/gearbox-bill.dxf" --transcript "$out/bill.txt" \
  | sed -n '/^Command: TQCREATEBOM/,$p' | grep -v '^\[progress'
echo
echo "What ezdxf reads of the saved drawing (the table's cells, then the balloons):"
/usr/bin/python3 "$here/plugins/partslist/tests/read_tables.py" "$out/gearbox-bill.dxf" | grep -E '^(table|cell)' | head -n 20
/usr/bin/python3 "$here/plugins/partslist/tests/check_balloons.py" "$out/gearbox-bill.dxf" | tail -n 3
rm -rf "$fresh"
