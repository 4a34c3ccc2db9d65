#!/usr/bin/env bash
# Demo: The drawing library drawlib.arx
# The drawing library drawlib.arx: an outside program's AutoLISP calls draw a flange (circles as
# half arcs, a hexagon, a polar array of bolt holes, a mirrored slot end, a filled marker, a square
# extruded to a solid and a pointed cone) and the saved drawing is read back by ezdxf
# expect:   2 3DSOLID, 18 ARC, 2 LINE, 1 POLYLINE, 1 SOLID
# expect:   bolt holes (two half arcs each) at -38,0  -19,-32.909  -19,32.909  19,-32.909  19,32.909  38,0
# expect: _array: argument 3 must be a whole number.
# allow: ^_array: argument 3 must be a whole number\.$
# allow: ^; error: function failed: _array$
# allow: ^   refused on purpose: a polygon of no sides answers nil, an array count that is no whole$
# allow: ^   number is an AutoLISP error\)$
set -euo pipefail
out="$TORQVANE_ROOT/drawings/drawlib"
mkdir -p "$out"
cat > "$out/flange.scr" <<'EOF2'
; What the parts program sends: the functions draw into the current space (model space here).
(_circd '(0 0) 100)
(_circd '(0 0) 40)
(_polyg 6 '(0 0) '(12 0))
(_circd '(38 0) 8)
(setq hole (ssget "W" '(28 -10) '(48 10)))
(_array hole '(0 0) 6)
(_xavline '(-10 55) '(10 55))
(_xavarc3p '(10 55) '(15 60) '(10 65))
(setq slot (ssget "W" '(-12 50) '(16 66)))
(_miy slot '(0 70 0))
(_solid2d '(-3 -60) '(3 -60) '(0 -55))
(_polyg 4 '(150 0) '(160 0))
(_extrude (ssget "L") 20.0)
(_cone 30.0 8.0 -1.0)
(_getnormal '(0 0 0) '(1 0 0) '(0 1 0))
(_polyg 0 '(0 0) '(1 0))
(_array hole '(0 0) 6.0)
EOF2
echo "\$ cadhost --load torqvane.arx --new Flange --script flange.scr --save flange.dxf"
echo "  (the core loads svcadapt.arx, then drawlib.arx, from its module list; the last two calls are"
echo "   refused on purpose: a polygon of no sides answers nil, an array count that is no whole"
echo "   number is an AutoLISP error)"
cadhost --load "$TORQVANE_ROOT/bin/torqvane.arx" --new Flange --script "$out/flange.scr" \
  --save "$out/flange.dxf" --transcript "$out/flange.txt" | grep -v '^\[' | sed -n '/^Command: (_circd/,$p'
echo
echo "flange.dxf as ezdxf reads it:"
/usr/bin/python3 - "$out/flange.dxf" <<'EOF2'
import collections
import sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
print("  audit errors: %d" % len(doc.audit().errors))
kinds = collections.Counter(e.dxftype() for e in doc.modelspace())
print("  " + ", ".join("%d %s" % (n, k) for k, n in sorted(kinds.items())))
holes = sorted({(round(e.dxf.center.x, 3), round(e.dxf.center.y, 3)) for e in doc.modelspace()
                if e.dxftype() == "ARC" and abs(e.dxf.radius - 4) < 1e-9})
print("  bolt holes (two half arcs each) at " + "  ".join("%g,%g" % c for c in holes))
for e in doc.modelspace():
    if e.dxftype() == "LINE":
        print("  slot line %g,%g -> %g,%g" % (e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y))
EOF2
