#!/usr/bin/env bash
# Demo: Tolerances and fits of the dimensioning plug-in on a bearing seat
# tolerances and fits of the dimensioning plug-in on a bearing seat: deviations, an ISO fit with its
# deviations stacked after the value, a fit split over hole and shaft, and the table of the
# drawing's fits, read back with ezdxf and rendered by LibreCAD; an ISO fit in an inch drawing
# expect:   DIMENSION '<>H7{\\H2x;(\\H0.5x;\\S+0.021^0;\\H2x;)}' 25
# expect:     TEXT '-0.007' h=3.5 colour=0 (45,12.25)
# expect:     TEXT '-0.02' h=3.5 colour=0 (45,8.75)
# expect: \\S+.0008^0;
# expect-file: drawings/dimensioning/fits.pdf
set -euo pipefail
out="$TORQVANE_ROOT/drawings/dimensioning"
mkdir -p "$out"
cat > "$out/fits.scr" <<EOF2
; A bore of 25 and its shaft, a length of 40 with symmetric deviations.
DIMLINEAR 0,0 25,0 12,10
DIMLINEAR 0,30 25,30 12,40
DIMLINEAR 0,60 40,60 20,70
TQDIMTOLCOM
20,70
0.1
; The bore H7 with its deviations in brackets, picked from the symbol menu of the format dialog.
TQDIMTFORMAT
12,10
%click 1032
%click 1038
%answer H7
%picture 1038 $out/symbolbutton.png
%click 1
; The fit H7/g6 split over the bore and the shaft.
TQDIMTOLSYMB
12,10
%answer Fits...
%select 1005 H7
%select 1006 g6
%click 1
12,40
; The table of the fits, placed by its right edge.
TQDIMTOLTBL

W -40,-10 300,100


150,0
EOF2
echo "\$ cadhost --load torqvane.arx --new Fits --script fits.scr --save fits.dxf"
cadhost --load torqvane.arx --new Fits --script "$out/fits.scr" --save "$out/fits.dxf" \
  --transcript "$out/fits.txt" >/dev/null
python=python3
[ -x /usr/bin/python3 ] && python=/usr/bin/python3
if "$python" -c 'import ezdxf' 2>/dev/null; then
  echo "fits.dxf as ezdxf reads it (texts, tolerance overrides, the table's block):"
  "$python" "$(dirname "$0")/../plugins/dimensioning/tests/tolerances_dxf.py" "$out/fits.dxf" | sed 's/^/  /'
fi
# An inch drawing (the standard switched to ANSI by the settings editor's answer): the library's
# values are millimetres, the drawing's inches.
printf '[General]\n$Default=ANSI\n' > "$TORQVANE_ROOT/bin/ansi.ini"
cat > "$out/inch.scr" <<'EOF2'
(command "TQOBRENIKIN" (strcat (TQHomeDir) "\\ansi.ini"))
(TQStdName)
; A bore of 1.000 in: H7 of 25.4 mm is +0.021/0 mm, +.0008/0 in.
DIMLINEAR 0,0 1,0 0.5,0.6
TQDIMTFORMAT
0.5,0.6
%click 1032
%click 1038
%answer H7
%click 1
EOF2
echo "\$ cadhost --load torqvane.arx --new Inch --script inch.scr --save inch.dxf"
cadhost --load torqvane.arx --new Inch --script "$out/inch.scr" --save "$out/inch.dxf" \
  --transcript "$out/inch.txt" >/dev/null
rm -f "$TORQVANE_ROOT/bin/ansi.ini"
if "$python" -c 'import ezdxf' 2>/dev/null; then
  echo "inch.dxf as ezdxf reads it:"
  "$python" "$(dirname "$0")/../plugins/dimensioning/tests/tolerances_dxf.py" "$out/inch.dxf" | sed 's/^/  /'
fi
if command -v librecad >/dev/null 2>&1; then
  (cd "$out" && QT_QPA_PLATFORM=offscreen librecad dxf2pdf -a fits.dxf >librecad.txt 2>&1) &&
    echo "LibreCAD rendered drawings/dimensioning/fits.pdf ($(wc -c <"$out/fits.pdf") bytes)"
fi
