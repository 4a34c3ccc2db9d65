#!/usr/bin/env bash
# Demo: Running, smart, chamfer, half and hole dimensions, arc lengths
# running, smart, chamfer, half and hole dimensions, one-dimension edits and an arc length of the
# dimensioning plug-in on a stepped shaft, read back with ezdxf and rendered by LibreCAD
# expect:   Dimension text = 90%%d
# expect:   rotated 120 '%%c<>' DIMBLK1=_DOTBLANK
# expect:   angular3 1.571 '23.56'
# expect-file: drawings/dimensioning/shaft.pdf
set -euo pipefail
out="$TORQVANE_ROOT/drawings/dimensioning"
mkdir -p "$out"
cat > "$out/shaft.scr" <<EOF2
; A stepped shaft drawn to its axis: diameters 40 and 30, a 2 mm chamfer at its end.
LINE -10,0 130,0 
LINE 0,0 0,20 60,20 60,15 118,15 120,13 120,0 
CIRCLE 200,0 5
CIRCLE 220,0 5
TQDIMHALF
50,0
30,20
30,35
TQDIMHALF
50,0
90,15
90,30
TQDIMCHAM
119,14
126,20
DIMLINEAR
0,20
60,20
30,40
TQDIMRUN
30,40
120,13

TQDIMSMART
120,5
135,5

TQDIMHOLES
200,5
220,5


; One-dimension edits on the run's 120: a diameter sign, then 118 with its underline.
TQDIMPREFD
30,40
TQDIMVAL
30,40
118
; The length of a quarter arc of radius 15 with the arc symbol over it.
ARC _c 200,40 215,40 200,55
TQDIMARCLEN
210.6066,50.6066
225,65
EOF2
echo "\$ cadhost --load torqvane.arx --new Shaft --script shaft.scr --save shaft.dxf"
cadhost --load torqvane.arx --new Shaft --script "$out/shaft.scr" --save "$out/shaft.dxf" \
  --transcript "$out/shaft.txt" >/dev/null
grep -E "^Dimension text = " "$out/shaft.txt" | sed 's/^/  /'
python=python3
[ -x /usr/bin/python3 ] && python=/usr/bin/python3
if "$python" -c 'import ezdxf' 2>/dev/null; then
  echo "shaft.dxf as ezdxf reads it (kind, measurement, text, overrides):"
  "$python" "$(dirname "$0")/../plugins/dimensioning/tests/runs_dxf.py" "$out/shaft.dxf" | sed 's/^/  /'
fi
if command -v librecad >/dev/null 2>&1; then
  (cd "$out" && QT_QPA_PLATFORM=offscreen librecad dxf2pdf -a shaft.dxf >librecad.txt 2>&1) &&
    echo "LibreCAD rendered drawings/dimensioning/shaft.pdf ($(wc -c <"$out/shaft.pdf") bytes)"
fi
