#!/usr/bin/env bash
# Demo: The dimensioning plug-in measura.arx
# The dimensioning plug-in measura.arx: dimensions made by the host's own dimension commands on
# layer DIMENSION with the module's variables, the user's layer, object snap and variables back
# after each and after a cancel, and an extension arc beyond a radius dimension's arc, checked with
# ezdxf and rendered by LibreCAD; leaders, a value leader and the separate tolerance texts of the
# dimension audit
# expect:   DIMENSION DIMENSION diameter DIMPOST=%%c<> DIMCEN=0 DIMUPT=1
# expect:   ARC DIMENSION r=10 90.00..146.46 linked
# expect:   #9 TEXT DIMENSION '+0.2' at (34.52,-4.62) h=3.50 r=0.00
# expect:   group unnamed #6 #7 #8
# expect-file: drawings/dimensioning/leaders.pdf
set -euo pipefail
out="$TORQVANE_ROOT/drawings/dimensioning"
mkdir -p "$out"
probe='(list (getvar "CLAYER") (getvar "OSMODE") (getvar "DIMPOST") (getvar "DIMCEN") (getvar "DIMUPT"))'
cat > "$out/dimensioning.scr" <<EOF2
; The user snaps to midpoints.
(setvar "OSMODE" 2)
$probe
; A bracket: a plate with a bore and a rounded corner.
ARC _c 60,30 70,30 60,40
LINE 0,0 80,0 80,30 
LINE 0,0 0,40 60,40 
CIRCLE 25,20 8
TQDIMLIN
0,0
80,0
40,-10
TQDIMLIN
80,0
80,30
95,15
TQDIMDIAM1
33,20
45,35
TQDIMRAD6
70,30
45,45
$probe
; Cancelled while placing: the user's settings come back all the same.
TQDIMRAD1
33,20
^C
$probe
EOF2
echo "\$ cadhost --load torqvane.arx --new Bracket --script dimensioning.scr --save bracket.dxf"
cadhost --load torqvane.arx --new Bracket --script "$out/dimensioning.scr" --save "$out/bracket.dxf" \
  --transcript "$out/dimensioning.txt" >/dev/null
echo "The user's layer, OSMODE, DIMPOST, DIMCEN and DIMUPT before, after the dimensions and after a cancel:"
grep -A1 -F "Command: $probe" "$out/dimensioning.txt" | grep '^(' | sed 's/^/  /'
python=python3
[ -x /usr/bin/python3 ] && python=/usr/bin/python3
if "$python" -c 'import ezdxf' 2>/dev/null; then
  echo "bracket.dxf as ezdxf reads it (each dimension with the overrides the module asked for):"
  "$python" "$(dirname "$0")/../plugins/dimensioning/tests/measura_dxf.py" "$out/bracket.dxf" | sed 's/^/  /'
fi
if command -v librecad >/dev/null 2>&1; then
  (cd "$out" && QT_QPA_PLATFORM=offscreen librecad dxf2pdf -a bracket.dxf >librecad.txt 2>&1) &&
    echo "LibreCAD rendered drawings/dimensioning/bracket.pdf ($(wc -c <"$out/bracket.pdf") bytes)"
fi
# Leaders, a value leader and the tolerance audit on a drawing with a toleranced dimension.
cat > "$out/leaders.scr" <<EOF2
LINE 0,0 40,0 
(setvar "DIMTOL" 1)
(setvar "DIMTP" 0.2)
(setvar "DIMTM" 0.1)
(setvar "DIMTDEC" 2)
TQDIMLIN
0,0
40,0
20,-10
(setvar "DIMTOL" 0)
CIRCLE 80,0 10
TQDIMRAD1
90,0
100,5
TQDIMLEAX
ARROW
0,20
10,25

note

TQDIMVALLEA
92,3
100,15
115,15

checked
TQDIMAUDIT
EOF2
echo "\$ cadhost --load torqvane.arx --new Leaders --script leaders.scr --save leaders.dxf"
cadhost --load torqvane.arx --new Leaders --script "$out/leaders.scr" --save "$out/leaders.dxf" \
  --transcript "$out/leaders.txt" >/dev/null
if "$python" -c 'import ezdxf' 2>/dev/null; then
  echo "leaders.dxf as ezdxf reads it (#n: entities in drawing order; keys 500/501: tolerance texts):"
  "$python" "$(dirname "$0")/../plugins/dimensioning/tests/companions_dxf.py" "$out/leaders.dxf" | sed 's/^/  /'
fi
if command -v librecad >/dev/null 2>&1; then
  (cd "$out" && QT_QPA_PLATFORM=offscreen librecad dxf2pdf -a leaders.dxf >>librecad.txt 2>&1) &&
    echo "LibreCAD rendered drawings/dimensioning/leaders.pdf ($(wc -c <"$out/leaders.pdf") bytes)"
fi
