#!/usr/bin/env bash
# Demo: Two drawings in one cadhost session
# Two drawings in one cadhost session: a turned and moved UCS, switching drawings, saving each
# expect:   LINE     34.641,  20.000 ->   24.641,  37.321
# expect:   CIRCLE    3.660,  13.660 r 4
# expect:   LINE     30.000,   0.000 ->   30.000,   5.000
# expect-file: drawings/plate.dxf
# expect-file: drawings/bracket.dxf
set -euo pipefail
out="$TORQVANE_ROOT/drawings"
mkdir -p "$out"
rm -f "$out/plate.dxf" "$out/bracket.dxf"
cat > "$out/two-drawings.scr" <<EOF2
; The first drawing: a plate outline in a UCS turned by 30 degrees, its hole at a moved origin.
UCS _z 30
LINE 0,0 40,0 40,20 0,20 c
UCS _o 10,10
CIRCLE 0,0 4
(getvar "UCSXDIR")
SAVEAS
$out/plate.dxf
; A second drawing, then back to the first one as a click on its window would.
NEW
Bracket
LINE 0,0 30,0 30,5 
%document plate
(getvar "DWGNAME")
UCS _w
LINE 0,-5 20,-5 
QSAVE
%document bracket
(getvar "DWGNAME")
SAVEAS
$out/bracket.dxf
EOF2
echo "\$ cadhost --script two-drawings.scr"
cadhost --new Start --script "$out/two-drawings.scr" --transcript "$out/two-drawings.txt" | grep -v '^$'
echo
for f in plate bracket; do
  echo "$f.dxf as ezdxf reads it (world coordinates):"
  /usr/bin/python3 - "$out/$f.dxf" <<'EOF2'
import sys
import ezdxf
for e in ezdxf.readfile(sys.argv[1]).modelspace():
    if e.dxftype() == "LINE":
        print("  LINE   %8.3f,%8.3f -> %8.3f,%8.3f" % (e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y))
    elif e.dxftype() == "CIRCLE":
        print("  CIRCLE %8.3f,%8.3f r %g" % (e.dxf.center.x, e.dxf.center.y, e.dxf.radius))
EOF2
done
