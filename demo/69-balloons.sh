#!/usr/bin/env bash
# Demo: Balloons of the bill of materials on the gearbox: the list editor (fakeparts.arx) numbers the bill; balloons picked with a free leader and from the part, an automatic row and column whose leaders cross nowhere, the missing ones added, marks collected into one balloon in a row and a column, a balloon mirrored (by the command and by the service's slot from another module); with the editor's window open the leader, manual, note and mirror commands still run; ezdxf reads the balloons back and LibreCAD draws them
set -euo pipefail
out="$TORQVANE_ROOT/drawings/balloons"
modules="$TORQVANE_ROOT/../tests-bin"
here="$(cd "$(dirname "$0")/.." && pwd)"
mkdir -p "$out"
# The gearbox of the parts-lists demo: four screws with washers and nuts, a key and a shaft.
/usr/bin/python3 - "$out/gearbox.dxf" <<'EOF'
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
    block.add_lwpolyline([(0, 0), (10, 0), (10, 5), (0, 5)], close=True)
    for i, tag in enumerate(["POS", "QTY", "NAME", "DESIGNATION", "MATERIAL", "MASS"]):
        block.add_attdef(tag, (1, -4 - 4 * i), dxfattribs={"height": 2.5, "invisible": True})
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
EOF
calchost protocol import GBANSWER "$here/plugins/partslist/tests/fixtures/gearbox_answer.txt"
cat > "$out/balloons.scr" <<'EOF'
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

; the list editor's window is open: the bill's commands wait, the drawing ones run
TQBALL2
TQBALLLEADER
230,60
250,75


TQMANUALBALL
A1
260,60
270,75

^C
TQBALLINFO
125,81
%select 1145 Name
%click 1144
%select 1145 Reference
%click 1144
%click 1
140,100
160,100


TQBALLMIRROR
275,75
FPCLOSE
; balloons by picking (cursor samples before each point), then from the part
TQBALL2
25,20
~30,40
55,65


TQBALL1
65,25
~75,70


; an automatic row of the nuts 8 apart, moved once, and a column of screws and washers
TQAUTOMATICBALLX
25,30
65,30
105,30
145,30

8
20,-10
~30,-20

TQAUTOMATICBALLY
100,22
140,22
110,27
150,27


260,130

; the parts still without a balloon
TQCHECKBALL
60,0

0,45

120,110

230,150

; the washer's mark beside the screw's, the key's above the top one of the column
TQHORCOLLECT
60,65
80,70
70,60


TQVERCOLLECT
265,130
125,110
260,160


TQBALLMIRROR
55,70
FPMIRROR
55,70
; the row of a nut's balloon in the part's dialog, closed with OK
TQEDITBALLROW
35,-20
%show
%click 1
EOF
echo "\$ cadhost --load torqvane.arx --load fakeparts.arx --open gearbox.dxf --script balloons.scr --save gearbox-balloons.dxf"
cadhost --load "$TORQVANE_ROOT/bin/torqvane.arx" --load "$modules/fakeparts.arx" --open "$out/gearbox.dxf" \
  --script "$out/balloons.scr" --save "$out/gearbox-balloons.dxf" --transcript "$out/balloons.txt" \
  | sed -n '/^Command: TQBALL2/,$p' | grep -v '^\[progress'
echo
echo "What ezdxf reads of the saved drawing (each balloon: its marks, its leader by handle (700), its radius (701)):"
/usr/bin/python3 "$here/plugins/partslist/tests/check_balloons.py" "$out/gearbox-balloons.dxf"
if command -v librecad >/dev/null; then
  (cd "$out" && QT_QPA_PLATFORM=offscreen librecad dxf2pdf gearbox-balloons.dxf >/dev/null 2>&1 || true)
  [ -f "$out/gearbox-balloons.pdf" ] && echo "LibreCAD drew $out/gearbox-balloons.pdf"
fi
