#!/usr/bin/env bash
# Demo: Balloons of the bill of materials on the gearbox
# Balloons of the bill of materials on the gearbox: the list editor (fakeparts.arx) numbers the
# bill; balloons picked with a free leader and from the part, an automatic row and column whose
# leaders cross nowhere, the missing ones added at the places picked for them (their leaders cross
# the row's, which the count of crossing leaders shows), marks collected into one balloon in a row and a
# column, a balloon mirrored (by the command and by the service's slot from another module); with
# the editor's window open the leader, manual, note and mirror commands still run; ezdxf reads the
# balloons back and LibreCAD draws them
# expect: balloon marks 3,2 
# expect: balloon marks 2,4 
# expect: marks 16, row balloon ids naming a mark: 15
# expect-file: drawings/balloons/gearbox-balloons.dxf
# expect: balloon marks A1 
# allow: ^Text of the balloon <A1>: \*Cancel\*$
set -euo pipefail
source "$(dirname "$0")/gearbox-setup.bash" balloons
gearbox_drawing "$out/gearbox.dxf"
{ gearbox_numbering_script; cat <<'EOF'; } > "$out/balloons.scr"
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
30,32.5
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

; the five parts still without a balloon: two screws, a washer, the key and the shaft
TQCHECKBALL
60,0

0,45

120,110

230,150

230,120

; the washer's mark beside the nut's, the key's above the top one of the column
TQHORCOLLECT
60,65
80,70
70,60


TQVERCOLLECT
265,130
226,147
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
gearbox_run balloons gearbox-balloons.dxf TQBALL2
echo
echo "What ezdxf reads of the saved drawing (each balloon: its marks, its leader by handle (700), its radius (701)):"
/usr/bin/python3 "$here/plugins/partslist/tests/check_balloons.py" "$out/gearbox-balloons.dxf" | tee "$out/balloons-read.txt"
# The two collections hold both their marks: the nut's with the washer's, the column's top with the key's.
for marks in 3,2 2,4; do
  grep -q "^balloon marks $marks " "$out/balloons-read.txt" || { echo "No collected balloon with the marks $marks." >&2; exit 1; }
done
if command -v librecad >/dev/null; then
  (cd "$out" && QT_QPA_PLATFORM=offscreen librecad dxf2pdf gearbox-balloons.dxf >/dev/null 2>&1 || true)
  [ -f "$out/gearbox-balloons.pdf" ] && echo "LibreCAD drew $out/gearbox-balloons.pdf"
fi
