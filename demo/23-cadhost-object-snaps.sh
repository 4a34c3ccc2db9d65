#!/usr/bin/env bash
# Demo: The CAD host snaps scripted points to ends, crossings, tangents and arcs
# The CAD host snaps scripted points to ends, crossings, tangents and arcs (OSMODE, "_end")
# expect: LINE (40, 0) to (32.5, 4.33013)
# expect: LINE (30, 20) to (30, 5)
set -euo pipefail
out="$TORQVANE_ROOT/drawings"
mkdir -p "$out"
cat > "$out/snaps.scr" <<'EOF2'
; 76.8 units on the 768 pixels of the screen: the aperture of 10 pixels is 1 unit.
ZOOM _c 30,0 76.8
LINE _none 0,0 _none 10,0 
LINE _none 3,-3 _none 3,3 
CIRCLE _none 30,0 5
ARC _c _none 50,0 _none 55,0 _none 50,5
; Running snaps end + intersection: a line from near an end to near the crossing.
(setvar "OSMODE" 33)
LINE 0.3,0.4 3.4,-0.3 
; "_none" keeps the point as given.
LINE _none 9.6,0.3 20,20 
; Tangent from a point outside the circle, perpendicular from another.
(setvar "OSMODE" 256)
LINE _none 40,0 32.4,4.6 
(setvar "OSMODE" 128)
LINE _none 30,20 30.4,5.3 
; Overrides without running snaps: the nearest point of the arc, then, in a UCS turned by 90
; degrees (its x runs along the world's y), the end at the origin.
(setvar "OSMODE" 0)
LINE _nea 53.3,4.4 _none 60,10 
UCS _z 90
LINE _end 0.4,0.3 _none 10,-20 
EOF2
echo "\$ cadhost --script snaps.scr --save snaps.dxf"
cadhost --script "$out/snaps.scr" --save "$out/snaps.dxf" --transcript "$out/snaps.txt" > /dev/null
if /usr/bin/python3 -c 'import ezdxf' 2>/dev/null; then
  echo "ezdxf reads the lines drawn with snaps (world coordinates):"
  /usr/bin/python3 - "$out/snaps.dxf" <<'EOF2'
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
print("  audit errors:", len(doc.audit().errors))
for line in list(doc.modelspace().query("LINE"))[2:]:
    s, e = line.dxf.start, line.dxf.end
    print("  LINE (%g, %g) to (%g, %g)" % (round(s.x, 6), round(s.y, 6), round(e.x, 6), round(e.y, 6)))
EOF2
fi
