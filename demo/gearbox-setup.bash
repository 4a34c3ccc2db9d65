# Sourced by the demonstration steps on the gearbox's bill of materials (run.sh runs only *.sh):
# $1 names the step's folder under drawings/. Sets out, modules and here, writes the gearbox
# drawing and imports the list editor's numbering answer.
out="$TORQVANE_ROOT/drawings/$1"
modules="$TORQVANE_ROOT/../tests-bin"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
mkdir -p "$out"

# A gearbox written by ezdxf: four screws with washers and nuts, a key and a shaft, each a block
# insert whose attributes carry the part's values (NAME and DESIGNATION are the bill's key).
# $1 is the file; with $2 "pos-visible" the POS attribute shows, all others are invisible.
gearbox_drawing() {
  /usr/bin/python3 - "$1" "${2:-}" <<'EOF'
import sys
import ezdxf
doc = ezdxf.new("R2000")
msp = doc.modelspace()
pos_visible = sys.argv[2] == "pos-visible"
parts = [("ISO4017_M10X40", "Hexagon head screw", "ISO 4017 - M10 x 40 - 8.8", "Steel 8.8", "0.0358"),
         ("ISO7089_10", "Washer", "ISO 7089 - 10 - 200 HV", "Steel 200 HV", "0.0036"),
         ("ISO4032_M10", "Hexagon nut", "ISO 4032 - M10 - 8", "Steel 8", "0.0094"),
         ("DIN6885_A8X7X40", "Parallel key", "DIN 6885 - A 8 x 7 x 40", "C45+C", "0.0168"),
         ("GB_SHAFT", "Shaft", "GB-100-01", "C45E", "1.973")]
for name, *_ in parts:
    block = doc.blocks.new(name)
    block.add_lwpolyline([(0, 0), (10, 0), (10, 5), (0, 5)], close=True)
    for i, tag in enumerate(["POS", "QTY", "NAME", "DESIGNATION", "MATERIAL", "MASS"]):
        invisible = not (pos_visible and tag == "POS")
        block.add_attdef(tag, (1, -4 - 4 * i), dxfattribs={"height": 2.5, "invisible": invisible})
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
}

calchost protocol import --replace GBANSWER "$here/plugins/partslist/tests/fixtures/gearbox_answer.txt"

# The script lines that make the bill of all parts and let the list editor number it from the
# imported answer, placing its list in two pages; the editor's window stays open.
gearbox_numbering_script() {
  cat <<'EOF'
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

EOF
}

# Runs $out/$1.scr on the gearbox with the test list editor loaded, saves $out/$2 and shows the
# command line from the first command named $3 on.
gearbox_run() {
  echo "\$ cadhost --load torqvane.arx --load fakeparts.arx --open gearbox.dxf --script $1.scr --save $2"
  cadhost --load "$TORQVANE_ROOT/bin/torqvane.arx" --load "$modules/fakeparts.arx" --open "$out/gearbox.dxf" \
    --script "$out/$1.scr" --save "$out/$2" --transcript "$out/$1.txt" \
    | sed -n "/^Command: $3/,\$p" | grep -v '^\[progress'
}

# Writes the test drawing of kind $1 (make_parts.py), makes its parts list by a script (the bill,
# then the script lines $4, printf's escapes), saves it as $out/$1-bill.dxf and shows the host's
# lines that match $2 and the list's cells as ezdxf reads them, from cell $3 to the 40th.
parts_list_of() {
  local kind=$1 said=$2 from=$3 extra=${4:-}
  local tests="$here/plugins/partslist/tests"
  /usr/bin/python3 "$tests/make_parts.py" "$kind" R2000 "$out/$kind.dxf"
  printf "TQCREATEBOM\nAll\n%%set 1000 PARTS\n%%click 1\n300,100\n\n$extra" > "$out/bill.scr"
  echo "\$ cadhost --load torqvane.arx --open $kind.dxf --script bill.scr --save $kind-bill.dxf"
  cadhost --load "$TORQVANE_ROOT/bin/torqvane.arx" --open "$out/$kind.dxf" --script "$out/bill.scr" \
    --save "$out/$kind-bill.dxf" --transcript "$out/$kind.txt" | grep -E "$said"
  echo "The parts list's cells as ezdxf reads them (item, quantity, name, designation, ...):"
  /usr/bin/python3 "$tests/read_tables.py" "$out/$kind-bill.dxf" | grep -E '^cell' | sed -n "$from,40p" |
    paste -sd'|' | sed 's/cell //g' | fold -w 100
}
