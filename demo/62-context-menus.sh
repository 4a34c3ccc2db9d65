#!/usr/bin/env bash
# Demo: Context menus of popsel.arx
# Context menus of popsel.arx: a right click over a picked line erases it, the middle button over a
# circle offers its own popup with the pick point, over empty space the default popup
# expect:   CIRCLE 0        centre 98,0 radius 3
# expect: answer="Circle here"
# expect-file: drawings/contextmenus/menus.dxf
set -euo pipefail
out="$TORQVANE_ROOT/drawings/contextmenus"
mkdir -p "$out"
cat > "$out/menus.scr" <<'EOF2'
; A contour line, a circle on the centre-line layer and a contour circle.
(entmake '((0 . "LINE") (8 . "CONTOUR") (10 0 0 0) (11 40 0 0)))
(entmake '((0 . "CIRCLE") (8 . "AXIS") (10 60 0 0) (40 5.0)))
(entmake '((0 . "CIRCLE") (8 . "CONTOUR") (10 90 0 0) (40 8.0)))
; The line picked first, the host's right click over it with the cursor at 20,0: entry 5001
; (Erase) of the popup LINE types "_ERASE" and a space.
(sssetfirst nil (ssget "X" '((0 . "LINE"))))
%rightclick 5001
~20,0
; The middle button over the contour circle: CIRCLE.MB, "Circle here" starts a circle at the
; pick point (popsel.mnu: $(gripsoff,)_CIRCLE;@), the radius is typed.
TQMIDDLEBUTTON
~98,0
%answer Circle here
3
; Over empty space the default popup; closed without a choice.
TQMIDDLEBUTTON
~50,50
%answer Cancel
EOF2
echo "\$ cadhost --load torqvane.arx --new Menus --script menus.scr --save menus.dxf"
cadhost --load torqvane.arx --new Menus --script "$out/menus.scr" --save "$out/menus.dxf" \
  --transcript "$out/menus.txt" | sed -n '/^Command: (entmake/,$p' | grep -v '^$'
echo
echo "menus.dxf as ezdxf reads it:"
/usr/bin/python3 - "$out/menus.dxf" <<'EOF2'
import sys
import ezdxf
for e in ezdxf.readfile(sys.argv[1]).modelspace():
    if e.dxftype() == "CIRCLE":
        print("  CIRCLE %-8s centre %g,%g radius %g" % (e.dxf.layer, e.dxf.center.x, e.dxf.center.y, e.dxf.radius))
    else:
        print("  %s %s" % (e.dxftype(), e.dxf.layer))
EOF2
