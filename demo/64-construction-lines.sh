#!/usr/bin/env bash
# Demo: Construction lines of auxgeom.arx on the construction layer
# Construction lines of auxgeom.arx on the construction layer: along the UCS axes, parallels at
# typed distances, an angle bisector, lines at an angle and through the characteristic points of two
# circles
# expect: CONSTRUCTION       8 ISO02W100     0.000,   0.000   0.9239,  0.3827
# expect: CONSTRUCTION       8 ISO02W100    60.000,  27.000   1.0000,  0.0000
# expect-file: drawings/construction-lines/lines.pdf
set -euo pipefail
out="$TORQVANE_ROOT/drawings/construction-lines"
mkdir -p "$out"
cat > "$out/lines.scr" <<'EOF2'
LINE 0,0 40,0 

LINE 0,0 30,30 

CIRCLE 60,10 5
CIRCLE 60,30 3
TQXLHORVER
10,40

TQXL1PARDIST
20,0
5;10
20,-1

TQXLMIDANG
35,0
29,29

TQXLABSANG
30
0,50

TQXLAUTOM
65,10
63,30

EOF2
echo "\$ cadhost --load torqvane.arx --script lines.scr --save lines.dxf"
cadhost --load torqvane.arx --new Lines --script "$out/lines.scr" --save "$out/lines.dxf" \
  --transcript "$out/lines.txt" >/dev/null
grep -E "^(Command: TQ|Distance|Angle)" "$out/lines.txt" || true
python=python3
[ -x /usr/bin/python3 ] && python=/usr/bin/python3
"$python" - "$out/lines.dxf" <<'EOF2'
import sys
try:
    import ezdxf
except ImportError:
    sys.exit(0)
doc = ezdxf.readfile(sys.argv[1])
print(f"(read by ezdxf: {len(doc.audit().errors)} audit errors)")
print(f"{'layer':13} {'colour':>6} {'linetype':10} {'base point':>18} {'direction':>18}")
for e in doc.modelspace().query("XLINE"):
    layer = doc.layers.get(e.dxf.layer)
    b, d = e.dxf.start, e.dxf.unit_vector
    print(f"{e.dxf.layer:13} {layer.color:>6} {layer.dxf.linetype:10} "
          f"{b.x:>8.3f},{b.y:>8.3f} {d.x:>8.4f},{d.y:>8.4f}")
EOF2
if command -v librecad >/dev/null 2>&1; then
  (cd "$out" && QT_QPA_PLATFORM=offscreen librecad dxf2pdf -a lines.dxf >librecad.txt 2>&1) &&
    echo "LibreCAD rendered drawings/construction-lines/lines.pdf ($(wc -c <"$out/lines.pdf") bytes)"
fi
