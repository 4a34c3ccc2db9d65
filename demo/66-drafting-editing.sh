#!/usr/bin/env bash
# Demo: The drafting plug-in's editing commands on a drawing with two sheets
# The drafting plug-in's editing commands on a drawing with two sheets: a move along a turned UCS
# axis, move-and-rotate, mirror about a picked segment, part symbols hidden, a gear data table
# stamp, a text edited key by key, explode with attributes to texts, a zigzag break line and a zoom
# to the sheet scaled 2, checked with ezdxf and rendered by LibreCAD
# expect:   ((1000.0 0.0) (1840.0 594.0) 2.0)
# expect:   + TEXT NOTES 256 "Shaft 20" (50,100,0) h3.5
# expect:   + LINE CONTOUR 256 (114.33,42.5,0) (134.33,42.5,0)
# expect: MODULE=2 TEETH=41
# expect-file: drawings/editing/edited.pdf
set -euo pipefail
out="$TORQVANE_ROOT/drawings/editing"
mkdir -p "$out"
python=python3
[ -x /usr/bin/python3 ] && python=/usr/bin/python3
tool="$(dirname "$0")/../plugins/drafting/tests/sheets_dxf.py"
if ! "$python" -c 'import ezdxf' 2>/dev/null; then
  echo "(ezdxf is not installed: the sheets drawing cannot be made)"
  exit 0
fi
"$python" "$tool" make "$out/sheets.dxf"
limits='(list (getvar "LIMMIN") (getvar "LIMMAX") (TQGetScale))'
cat > "$out/editing.scr" <<EOF2
; The circle mirrored about the picked straight segment x = 140 of the polyline (source kept).
TQMIRROR
120,64


140,25

; The line from 110,40 to 130,40 moves 5 along the X axis of a UCS turned by 30 degrees (picked
; at its middle, given in that UCS).
UCS _z 30
TQMOVEX
123.923,-25.359

0,0
5,3
UCS _w
; The polyline turns half round about its start, then moves down by 20.
TQMOVEANDROT
120,20

100,20
Rotate
180
100,0
; Part symbols hidden (surface textures and nested symbols stay).
TQPARTSOFF
; The helical gear's data table at the UCS origin, moved to 250,20, with 41 teeth.
TQINSTABLE
%select 1000 Helical gear data
%click 1
250,20
%dblclick 1003 Number of teeth
%type 41
%key Enter
%click 1
; The text "Shaft" edited key by key; Cancel on the multiline text keeps "Hub bore".
TQTEXTEDIT
50.5,100.5
%key Space
%key 2
%key 0
%click 1
TQTEXTEDIT
51,110.5
%type Hub
%click 2
; The flange exploded: pieces on layer 0 to its layer, attributes to texts.
TQEXPLODE
200,110

Layers
Attributes

; A break line: one more mark asked for, then both made higher (x 1.3).
TQZIGZAG
300,0
330,0
More
Higher

; Zoom to the sheet under the point: limits and drawing scale follow the sheet scaled 2.
$limits
TQZOOMBYPOINT
1100,100
$limits
EOF2
echo "\$ cadhost --load torqvane.arx --open sheets.dxf --script editing.scr --save edited.dxf"
cadhost --load torqvane.arx --open "$out/sheets.dxf" --script "$out/editing.scr" --save "$out/edited.dxf" \
  --transcript "$out/editing.txt" >/dev/null
echo "Limits and drawing scale before and after the sheet zoom:"
grep -A1 -F "Command: $limits" "$out/editing.txt" | grep '^(' | sed 's/^/  /'
echo "What changed, as ezdxf reads the drawings (- went, + came):"
diff <("$python" "$tool" report "$out/sheets.dxf") <("$python" "$tool" report "$out/edited.dxf") |
  grep '^[<>]' | sed 's/^</  -/; s/^>/  +/' || true
if command -v librecad >/dev/null 2>&1; then
  (cd "$out" && QT_QPA_PLATFORM=offscreen librecad dxf2pdf -a edited.dxf >librecad.txt 2>&1) &&
    echo "LibreCAD rendered drawings/editing/edited.pdf ($(wc -c <"$out/edited.pdf") bytes)"
fi
