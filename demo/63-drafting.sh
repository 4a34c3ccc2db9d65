#!/usr/bin/env bash
# Demo: The drafting plug-in draftkit.arx
# The drafting plug-in draftkit.arx: lines, circles, texts and circle markers drawn by the host's
# own commands on the layers the configuration defines, the user's layer and settings back after
# each, checked with ezdxf and rendered by LibreCAD
# expect:   CIRCLE  CONTOUR    CONTINUOUS radius 12
# expect:   INSERT  HIDDEN     ISO02W100  zlcirtop scale 6
# expect:   TEXT    TEXT-5     CONTINUOUS height 10
# expect: LibreCAD rendered drawings/drafting/plate.pdf
# expect-file: drawings/drafting/plate.pdf
set -euo pipefail
out="$TORQVANE_ROOT/drawings/drafting"
mkdir -p "$out"
probe='(list (getvar "CLAYER") (getvar "CELTYPE") (getvar "CECOLOR") (getvar "TEXTSIZE"))'
cat > "$out/drafting.scr" <<EOF2
; The user works on layer THIN in red, at drawing scale 2.
(TQla 1)
(setvar "CECOLOR" "1")
(TQSetScale 2)
$probe
; A plate: outline, centre lines, a hidden bore, an adjacent part, a thin break line.
TQLOUTLINE
0,0
80,0
80,40
0,40
c
TQLAXIS
-5,20
85,20

TQCOUTLINE
40,20
12
TQCHIDDEN
40,20
46,20
TQCAXIS
15,10
18,10
TQLEXTREME
80,0
100,0
100,40
80,40

TQLTHIN
40,-5
40,45

; Texts in the three configured heights (2.5, 3.5 and 5 mm, times the drawing scale).
TQTEXTSMALL
0,-12
small: 2.5 x 2

TQTEXTMIDDLE
0,-24
middle: 3.5 x 2

TQTEXTBIG
0,-40
big: 5 x 2

$probe
; Cancelled in the middle: the user's settings come back all the same.
TQLHIDDEN
0,60
^C
$probe
TQSCALECIRC
15,13
15,14
EOF2
echo "\$ cadhost --load torqvane.arx --new Plate --script drafting.scr --save plate.dxf"
cadhost --load torqvane.arx --new Plate --script "$out/drafting.scr" --save "$out/plate.dxf" \
  --transcript "$out/drafting.txt" >/dev/null
echo "The user's layer, linetype, colour and text height before, after the texts and after a cancel:"
grep -A1 -F "Command: $probe" "$out/drafting.txt" | grep '^(' | sed 's/^/  /'
echo "TEXTSMALL ran DTEXT with:"
grep -m1 "Text height:" "$out/drafting.txt" | sed 's/^/  /'
python=python3
[ -x /usr/bin/python3 ] && python=/usr/bin/python3
"$python" - "$out/plate.dxf" <<'EOF2'
import sys
try:
    import ezdxf
except ImportError:
    sys.exit(0)
doc = ezdxf.readfile(sys.argv[1])
print(f"plate.dxf as ezdxf reads it ({len(doc.audit().errors)} audit errors):")
print(f"  {'entity':7} {'layer':10} {'linetype':10} size")
for e in doc.modelspace():
    layer = doc.layers.get(e.dxf.layer)
    kind = e.dxftype()
    size = {"TEXT": lambda: f"height {e.dxf.height:g}", "INSERT": lambda: f"{e.dxf.name} scale {e.dxf.xscale:g}",
            "CIRCLE": lambda: f"radius {e.dxf.radius:g}"}.get(kind, lambda: "")()
    print(f"  {kind:7} {e.dxf.layer:10} {layer.dxf.linetype:10} {size}")
EOF2
if command -v librecad >/dev/null 2>&1; then
  (cd "$out" && QT_QPA_PLATFORM=offscreen librecad dxf2pdf -a plate.dxf >librecad.txt 2>&1) &&
    echo "LibreCAD rendered drawings/drafting/plate.pdf ($(wc -c <"$out/plate.pdf") bytes)"
fi
