#!/usr/bin/env bash
# Demo: The core's layers
# The core's layers: the shipped ISO layer definitions made by number, two layer groups, switched
# off and on, frozen and thawed in the Super Layer Properties dialog
# expect: ("HUB$TEXT" 1 6)
# expect: (2 0)
# expect: SHAFT$AXIS            1 ISO04W100            25     4    1
# expect: HUB$DIMENSION         4 CONTINUOUS           25     0    1
# expect-file: drawings/layers/layers.dxf
set -euo pipefail
out="$TORQVANE_ROOT/drawings/layers"
mkdir -p "$out"
cat > "$out/layers.scr" <<'EOF'
; The layer group SHAFT, made in the dialog from defined layer 0 and made current; then a shaft
; drawn on the defined layers of bin/torqvane.cfg (ISO 128 line types and widths), each made in
; the group by number: outline, centre line, hidden edge, hatching, dimension, text.
TQSETLAY0
TQSLAYERS
%click 3
%type SHAFT
%key Enter
%click 4
%press OK
LINE 0,0 100,0 100,40 0,40 C
TQSETLAY4
LINE -5,20 105,20 
TQSETLAY7
LINE 60,5 60,35 
TQSETLAY2
LINE 0,0 10,10 
TQSETLAY5
LINE 0,-10 100,-10 
TQSETLAY6
TEXT 0,-20 3.5 0 SHAFT 100 x 40

; The layer system at work from AutoLISP: a defined layer by number, then the previous one back.
(list (TQla 0) (getvar "clayer") (TQla 99) (getvar "clayer"))
; A second group HUB, made in the dialog, and the shaft's objects copied into it.
TQSLAYERS
%click 3
%type HUB
%key Enter
%press OK
TQCOPYTOSLAY

%select 1000 SHAFT
%press OK

%select 1000 HUB
%press OK
; The hub's group current, the shaft's group frozen, the hub's switched off and locked.
TQSLAYERS
%select 1000 HUB
%click 4
%cell 1000 SHAFT 2
%cell 1000 HUB 1
%cell 1000 HUB 4
%show
%press OK
(list (getvar "clayer") (TQlaprop "SHAFT$CONTOUR") (TQlaprop "HUB$CONTOUR"))
; Back: the shaft's group thawed but locked, the hub's switched on and unlocked.
TQSLAYERS
%cell 1000 SHAFT 2
%cell 1000 SHAFT 4
%cell 1000 HUB 1
%cell 1000 HUB 4
%show
%press OK
(list (TQlaprop "SHAFT$CONTOUR") (TQlaprop "HUB$CONTOUR"))
EOF
echo "\$ cadhost --load torqvane.arx --script layers.scr --save layers.dxf"
cadhost --load torqvane.arx --new Shaft --script "$out/layers.scr" --save "$out/layers.dxf" \
  --transcript "$out/layers.txt" >/dev/null
sed -n '/^Command: (list (TQla/,$p' "$out/layers.txt" | grep -v '^Command: $'
echo
echo "The layer table of layers.dxf (flags: 1 frozen, 4 locked; a negative colour is off):"
python=python3
[ -x /usr/bin/python3 ] && python=/usr/bin/python3
"$python" - "$out/layers.dxf" <<'EOF'
import sys
lines = open(sys.argv[1], encoding="utf-8", errors="replace").read().splitlines()
pairs = [(lines[i].strip(), lines[i + 1]) for i in range(0, len(lines) - 1, 2)]
try:
    from ezdxf import recover  # the reading of a second DXF library, where it is installed
    doc, auditor = recover.readfile(sys.argv[1])
    print(f"(read by ezdxf: {len(auditor.errors)} audit errors)")
    rows = [(l.dxf.name, l.dxf.color, l.dxf.linetype, l.dxf.get("lineweight", -3), l.dxf.flags,
             l.dxf.get("plot", 1)) for l in doc.layers if l.dxf.name != "Defpoints"]
except ImportError:
    rows, record, in_layers = [], None, False
    for code, value in pairs:
        if code == "2" and value == "LAYER" and record is None and not in_layers:
            in_layers = True
            continue
        if not in_layers:
            continue
        if code == "0":
            if record:
                rows.append(record)
            if value == "ENDTAB":
                break
            record = [None, 7, "", -3, 0, 1] if value == "LAYER" else None
        elif record is not None:
            slot = {"2": 0, "62": 1, "6": 2, "370": 3, "70": 4, "290": 5}.get(code)
            if slot is not None:
                record[slot] = value if slot in (0, 2) else int(value)
print(f"{'name':16} {'colour':>6} {'linetype':12} {'lineweight':>10} {'flags':>5} {'plot':>4}")
for name, colour, linetype, weight, flags, plot in rows:
    print(f"{name:16} {colour:>6} {linetype:12} {weight:>10} {flags:>5} {plot:>4}")
EOF
