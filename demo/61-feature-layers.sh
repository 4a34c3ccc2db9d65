#!/usr/bin/env bash
# Demo: The layers the feature plug-ins draw on
# The layers the feature plug-ins draw on, made by number from the ISO configuration (hatching,
# construction, text and table-text sizes, value leaders, pins), and the drawing rendered by
# LibreCAD
# expect: CONSTRUCTION        8 ISO02W100          25
# expect: PINS                6 CONTINUOUS         25
# expect: LibreCAD rendered drawings/feature-layers/layers.pdf
# expect-file: drawings/feature-layers/layers.pdf
set -euo pipefail
out="$TORQVANE_ROOT/drawings/feature-layers"
mkdir -p "$out"
{
  y=0
  for n in 2 3 19 20 21 29 30 31 39 44; do
    echo "(TQla $n)"
    echo "LINE 0,$y 80,$y "
    echo "TEXT 85,$y 2.5 0 layer $n"
    echo ""
    y=$((y + 8))
  done
  echo "(TQla 99)"
} > "$out/layers.scr"
echo "\$ cadhost --load torqvane.arx --script layers.scr --save layers.dxf"
cadhost --load torqvane.arx --new Layers --script "$out/layers.scr" --save "$out/layers.dxf" \
  --transcript "$out/layers.txt" >/dev/null
python=python3
[ -x /usr/bin/python3 ] && python=/usr/bin/python3
"$python" - "$out/layers.dxf" <<'EOF2'
import sys
try:
    import ezdxf
except ImportError:
    sys.exit(0)
doc = ezdxf.readfile(sys.argv[1])
print(f"(read by ezdxf: {len(doc.audit().errors)} audit errors)")
used = []
for e in doc.modelspace():
    if e.dxf.layer not in used:
        used.append(e.dxf.layer)
print(f"{'layer':14} {'colour':>6} {'linetype':10} {'lineweight':>10}")
for name in used:
    l = doc.layers.get(name)
    print(f"{name:14} {l.color:>6} {l.dxf.linetype:10} {l.dxf.lineweight:>10}")
EOF2
if command -v librecad >/dev/null 2>&1; then
  (cd "$out" && QT_QPA_PLATFORM=offscreen librecad dxf2pdf -a layers.dxf >librecad.txt 2>&1) &&
    echo "LibreCAD rendered drawings/feature-layers/layers.pdf ($(wc -c <"$out/layers.pdf") bytes)"
fi
