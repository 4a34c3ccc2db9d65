#!/usr/bin/env bash
# Demo: Hatching with the drafting plug-in
# Hatching with the drafting plug-in: a shaft section hatched with the presets (45 and 135 degrees,
# spacing by the drawing scale), the closed boundary around a point in a plate drawn as new lines
# with a text, a dimension text and a block as islands, and the hatch manager hatching with only the
# layers of a filter on and giving every layer its state back; checked with ezdxf and rendered by
# LibreCAD
# expect:   HATCH HATCH user angle 45 spacing 2 single paths 1 area 1188
# expect:   HATCH HATCH user angle 135 spacing 2 single paths 1 area 1188
# expect:   HATCH HATCH user angle 45 spacing 3 single paths 1 area 15000
# expect:   LAYER PARTS on locked
# expect-file: drawings/hatches/hatches.pdf
set -euo pipefail
out="$TORQVANE_ROOT/drawings/hatches"
mkdir -p "$out"
python=python3
[ -x /usr/bin/python3 ] && python=/usr/bin/python3
here="$(dirname "$0")/../plugins/drafting/tests"
cp "$here/data/section.dxf" "$out/section.dxf"
cat > "$out/hatches.scr" <<'EOF2'
(setvar "CMDECHO" 1)
ZOOM
_E
DIMLINEAR
200,110
250,110
225,130
; The upper half of the section at 45 degrees, the lower half the other way (2 mm at 1:1).
TQHATCHSMALL
60,165

TQHATCHSMALLN
60,135

; The plate's boundary around a point: the text, the dimension text and the block are islands.
TQBOUNDARY
230,150
; Only the layers of filter 1 (the contours) on: the plate hatched without the text as island.
TQHATCHP
1
200,185

SI
EOF2
echo "\$ cadhost --load torqvane.arx --open section.dxf --script hatches.scr --save hatches.dxf"
cadhost --load torqvane.arx --open "$out/section.dxf" --script "$out/hatches.scr" --save "$out/hatches.dxf" \
  --transcript "$out/hatches.txt" >/dev/null
grep -E '^Command: TQ|crosshatch|spacing between|Double hatch|boundary|Point inside|TQLayersFilter' "$out/hatches.txt" |
  sed 's/^/  /'
if ! "$python" -c 'import ezdxf, shapely' 2>/dev/null; then
  echo "(ezdxf or shapely is not installed: the drawing is not read back)"
  exit 0
fi
echo "The drawing as ezdxf reads it (layers with their state, then the entities; hatch areas by shapely):"
"$python" "$here/hatch_dxf.py" "$out/hatches.dxf" | sed 's/^/  /'
if command -v librecad >/dev/null 2>&1; then
  (cd "$out" && QT_QPA_PLATFORM=offscreen librecad dxf2pdf -a hatches.dxf >librecad.txt 2>&1) &&
    echo "LibreCAD rendered drawings/hatches/hatches.pdf ($(wc -c <"$out/hatches.pdf") bytes)"
fi
