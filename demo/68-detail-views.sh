#!/usr/bin/env bash
# Demo: Detail views of the drafting plug-in
# Detail views of the drafting plug-in: a shaft drawn by the host's commands gets a round detail at
# 2:1 and a rectangular one at 1:2, each cut out along its boundary into a block, placed with its
# label and tied to its name at the source; one detail is rescaled and updated after the source
# changed; checked with ezdxf and rendered by LibreCAD
# expect:   TEXT TEXT "A(5:1)" 191,-32 h5 r0
# expect:   INSERT 0 ZLQDET1 130,-50 x0.5 r0
# expect:   Dimension length factor of the detail 0.20
# expect:     ARC 0 66,4 r3 64.506-205.494
# expect:   BLOCK ZLQDET1 base 100,0
set -euo pipefail
out="$TORQVANE_ROOT/drawings/details"
mkdir -p "$out"
python=python3
[ -x /usr/bin/python3 ] && python=/usr/bin/python3
tool="$(dirname "$0")/../plugins/drafting/tests/detail_dxf.py"
cat > "$out/shaft.scr" <<'EOF2'
; A stepped shaft with a hole, a fillet, a hatched keyway, a dimension and a pin block.
LINE 0,-15 60,-15 60,-10 100,-10 100,10 60,10 60,15 0,15 C
LINE -5,0 105,0 
CIRCLE 66,4 3
ARC 52,15 57,14 60,12
PLINE 62,6 90,6 90,2 62,2 C
-BHATCH _p _u 45 1 _n 75,4 
DIMLINEAR 60,10 100,10 80,25
(entmake '((0 . "BLOCK") (2 . "PIN") (70 . 0) (10 0.0 0.0 0.0)))
(entmake '((0 . "CIRCLE") (10 0.0 0.0 0.0) (40 . 2.0)))
(entmake '((0 . "LINE") (10 -3.0 0.0 0.0) (11 3.0 0.0 0.0)))
(entmake '((0 . "ENDBLK")))
-INSERT PIN 56,6 1 1 0
EOF2
cat > "$out/details.scr" <<'EOF2'
; Detail A around the step: centre, radius by dragging, scale 2:1 from the list, the name, the
; name text dragged off the shaft, the detail and its label placed.
TQDETCIRC
60,10
68,10
%set 1001 2:1
%key Enter
A
45,30
200,20
200,-32
; Detail B of the shaft's end at 1:2.
TQDETRECT
90,-12
110,12
%set 1001 1:2
%key Enter
B
115,25
130,-50
130,-62
; A rescaled to 5:1; the line through its centre moves up and the detail follows.
TQDETSCALE
200,25

%set 1001 5:1
%key Enter
MOVE
64,10

0,0
0,1
TQDETUPDATE
200,25

; The dimension factor for dimensioning inside detail A, then the drawing's again.
TQDETSETDIM
200,25

TQDETSETDIMFAC
EOF2
echo "\$ cadhost --load torqvane.arx --new Shaft --script shaft.scr --save shaft.dxf"
cadhost --load torqvane.arx --new Shaft --script "$out/shaft.scr" --save "$out/shaft.dxf" \
  --transcript "$out/shaft.txt" >/dev/null
echo "\$ cadhost --load torqvane.arx --open shaft.dxf --script details.scr --save details.dxf"
cadhost --load torqvane.arx --open "$out/shaft.dxf" --script "$out/details.scr" --save "$out/details.dxf" \
  --transcript "$out/details.txt" >/dev/null
grep -E 'factor|scale [0-9]|redefined' "$out/details.txt" | sed 's/^/  /'
if ! "$python" -c 'import ezdxf' 2>/dev/null; then
  echo "(ezdxf is not installed: the drawing is not read back)"
  exit 0
fi
echo "The drawing as ezdxf reads it (the detail blocks, the records and the groups at the end):"
"$python" "$tool" "$out/details.dxf" | sed 's/^/  /'
if command -v librecad >/dev/null 2>&1; then
  (cd "$out" && QT_QPA_PLATFORM=offscreen librecad dxf2pdf -a details.dxf >librecad.txt 2>&1) &&
    echo "LibreCAD rendered drawings/details/details.pdf ($(wc -c <"$out/details.pdf") bytes)"
fi
