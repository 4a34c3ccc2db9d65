#!/usr/bin/env bash
# Demo: Parts lists of the bill of materials: the list editor (played by the test module fakeparts.arx from prepared answers) numbers the gearbox bill and asks for a list, placed in two pages at picked points; a second answer changes the nuts and the tables are rebuilt in place with the nuts' attributes; ezdxf reads the cells back
set -euo pipefail
out="$TORQVANE_ROOT/drawings/partslists"
modules="$TORQVANE_ROOT/../tests-bin"
here="$(cd "$(dirname "$0")/.." && pwd)"
mkdir -p "$out"
# A gearbox written by ezdxf: four screws with washers and nuts, a key and a shaft, each a block
# insert whose attributes carry the part's values (NAME and DESIGNATION are the bill's key).
/usr/bin/python3 - "$out/gearbox.dxf" <<'EOF2'
import sys
import ezdxf
doc = ezdxf.new("R2000")
msp = doc.modelspace()
parts = [("ISO4017_M10X40", "Hexagon head screw", "ISO 4017 - M10 x 40 - 8.8", "Steel 8.8", "0.0358"),
         ("ISO7089_10", "Washer", "ISO 7089 - 10 - 200 HV", "Steel 200 HV", "0.0036"),
         ("ISO4032_M10", "Hexagon nut", "ISO 4032 - M10 - 8", "Steel 8", "0.0094"),
         ("DIN6885_A8X7X40", "Parallel key", "DIN 6885 - A 8 x 7 x 40", "C45+C", "0.0168"),
         ("GB_SHAFT", "Shaft", "GB-100-01", "C45E", "1.973")]
for name, *_ in parts:
    block = doc.blocks.new(name)
    block.add_lwpolyline([(0, 0), (10, 0), (10, 5)], close=True)
    for i, tag in enumerate(["POS", "QTY", "NAME", "DESIGNATION", "MATERIAL", "MASS"]):
        block.add_attdef(tag, (1, -4 - 4 * i), dxfattribs={"height": 2.5, "invisible": tag != "POS"})
def place(part, x, y):
    name, title, designation, material, mass = part
    ref = msp.add_blockref(name, (x, y))
    ref.add_auto_attribs({"POS": "", "QTY": "1", "NAME": title, "DESIGNATION": designation,
                          "MATERIAL": material, "MASS": mass})
for i in range(4):
    for k, dy in enumerate((0, 5, 10)):
        place(parts[k], 20 + 40 * i, 20 + dy)
place(parts[3], 120, 80)
place(parts[4], 200, 100)
doc.saveas(sys.argv[1])
EOF2
for answer in answer refresh; do
  calchost protocol import "GB${answer^^}" "$here/plugins/partslist/tests/fixtures/gearbox_$answer.txt"
done
cat > "$out/partslists.scr" <<EOF2
TQCREATEBOM
All
%set 1000 GEARBOX
%click 1
FPANSWER
GBANSWER
300,20
300,10
300,25
300,55
500,20

FPCLOSE
TQREFRPARTLIST
FPANSWER
GBREFRESH
EOF2
echo "\$ cadhost --load torqvane.arx --load fakeparts.arx --open gearbox.dxf --script partslists.scr --save gearbox-lists.dxf"
cadhost --load "$TORQVANE_ROOT/bin/torqvane.arx" --load "$modules/fakeparts.arx" --open "$out/gearbox.dxf" \
  --script "$out/partslists.scr" --save "$out/gearbox-lists.dxf" --transcript "$out/partslists.txt" \
  | sed -n '/^Command: TQCREATEBOM/,$p' | grep -v '^\[progress'
echo
echo "What ezdxf reads of the saved drawing (table cells, then the nuts' attributes):"
/usr/bin/python3 "$here/plugins/partslist/tests/read_tables.py" "$out/gearbox-lists.dxf" | grep -E '^(table|part ISO4032)' 
/usr/bin/python3 "$here/plugins/partslist/tests/read_tables.py" "$out/gearbox-lists.dxf" | grep -c '^cell' \
  | sed 's/^/cells: /'
