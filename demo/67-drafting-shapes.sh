#!/usr/bin/env bash
# Demo: The drafting plug-in's rectangles, masks, fillets and chamfers
# The drafting plug-in's rectangles, masks, fillets and chamfers: a filleted and a chamfered
# rectangle through the Rectangle dialog (a value picked in the drawing, the alignment clicked in
# the preview, a turned placement), a mask over a hidden area, a fillet with lines to the sharp
# corner and a "10x30" chamfer keeping the first line whole, checked with ezdxf and rendered by
# LibreCAD
# expect:   LWPOLYLINE CONTOUR 25,25/0 75,25/0.414 80,30/0 80,50/0.414 75,55/0 25,55/0.414 20,50/0 20,30/0.414 closed
# expect:   ARC 0 156,6 r6 180-270
# expect:   LINE 0 210,0 200,5.774
# expect-file: drawings/shapes/shapes.pdf
set -euo pipefail
out="$TORQVANE_ROOT/drawings/shapes"
mkdir -p "$out"
python=python3
[ -x /usr/bin/python3 ] && python=/usr/bin/python3
tool="$(dirname "$0")/../plugins/drafting/tests/shapes_dxf.py"
cat > "$out/shapes.scr" <<'EOF2'
; A 60 x 30 plate with corners rounded 5 and its centre lines, placed by its centre at 50,40.
TQRECTANG
%click 1014
%set 1001 60
%set 1003 30
%set 1005 5
%mouse 1000 down 84 58
%click 1
50,40
0
; A 20 x 10 boss chamfered 2 at 30 degrees (B picked in the drawing), by its bottom left corner
; at 100,20, turned by 90 degrees.
TQRECTANG
%click 1015
%set 1001 20
%set 1003 10
%set 1006 2
%set 1011 30
%select 1009 <pick>
1.5
%mouse 1000 down 6 111
%click 1
100,20
90
; A mask over the hidden part of the plate, then the masks shown as outlines.
TQHIDERECT
30,30
10


TQHIDEFILLOFF
; An L of two lines filleted 6 with lines to the sharp corner for dimensioning.
LINE 150,0 190,0 
LINE 150,0 150,40 
TQFILLETDIM
6
170,0
150,20
; A second L chamfered "10x30" with the first line kept whole.
LINE 200,0 240,0 
LINE 200,0 200,40 
TQCHAMFERSH
10x30
220,0
200,20
EOF2
echo "\$ cadhost --load torqvane.arx --new D --script shapes.scr --save shapes.dxf"
cadhost --load torqvane.arx --new D --script "$out/shapes.scr" --save "$out/shapes.dxf" \
  --transcript "$out/shapes.txt" >/dev/null
if ! "$python" -c 'import ezdxf' 2>/dev/null; then
  echo "(ezdxf is not installed: the drawing is not read back)"
  exit 0
fi
echo "The drawing as ezdxf reads it (polyline vertices with their bulges):"
"$python" "$tool" "$out/shapes.dxf" | sed 's/^/  /'
if command -v librecad >/dev/null 2>&1; then
  (cd "$out" && QT_QPA_PLATFORM=offscreen librecad dxf2pdf -a shapes.dxf >librecad.txt 2>&1) &&
    echo "LibreCAD rendered drawings/shapes/shapes.pdf ($(wc -c <"$out/shapes.pdf") bytes)"
fi
