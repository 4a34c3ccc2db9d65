#!/usr/bin/env bash
# Demo: Parts lists of the bill of materials
# Parts lists of the bill of materials: the list editor (played by the test module fakeparts.arx
# from prepared answers) numbers the gearbox bill and asks for a list, placed in two pages at picked
# points; a second answer changes the nuts and the tables are rebuilt in place with the nuts'
# attributes; ezdxf reads the cells back
# expect: [fakeparts] answer "GBANSWER" applied: 1
# expect: [fakeparts] answer "GBREFRESH" applied: 1
# expect: part ISO4032_M10 MATERIAL=Steel 10 DESIGNATION=ISO 4032 - M10 - 10
# expect: cells: 42
# expect: The point lies on the wrong side of the corner.
# expect: The page is too low for the heading and one row.
set -euo pipefail
source "$(dirname "$0")/gearbox-setup.bash" partslists
gearbox_drawing "$out/gearbox.dxf" pos-visible
calchost protocol import --replace GBREFRESH "$here/plugins/partslist/tests/fixtures/gearbox_refresh.txt"
{ gearbox_numbering_script; cat <<'EOF2'; } > "$out/partslists.scr"
FPCLOSE
TQREFRPARTLIST
FPANSWER
GBREFRESH
EOF2
gearbox_run partslists gearbox-lists.dxf TQCREATEBOM
echo
echo "What ezdxf reads of the saved drawing (table cells, then the nuts' attributes):"
/usr/bin/python3 "$here/plugins/partslist/tests/read_tables.py" "$out/gearbox-lists.dxf" | grep -E '^(table|part ISO4032)' 
/usr/bin/python3 "$here/plugins/partslist/tests/read_tables.py" "$out/gearbox-lists.dxf" | grep -c '^cell' \
  | sed 's/^/cells: /'
