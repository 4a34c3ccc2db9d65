#!/usr/bin/env bash
# Demo: Block editing in place with the drafting plug-in
# Block editing in place with the drafting plug-in: one of three references of a plate block is
# opened for editing (the rest greyed and marked), the drawing saved with the edit open, reopened
# and the edit composed back into the block for all references; then the plate gets its visibility
# outline as a region on the mask layer; checked with ezdxf and rendered by LibreCAD
# expect:   INSERT 0 PLATE 100,0 r90 c250 mark256
# expect:   INSERT 0 PLATE 50,0 r0 c256 level7
# expect:     LINE 0 5,5 15,5 c256
# expect:     REGION VISIBILITY area 200 c256
# expect-file: drawings/blocks/composed.pdf
set -euo pipefail
out="$TORQVANE_ROOT/drawings/blocks"
mkdir -p "$out"
python=python3
[ -x /usr/bin/python3 ] && python=/usr/bin/python3
tool="$(dirname "$0")/../plugins/drafting/tests/blocks_dxf.py"
cat > "$out/blocks.scr" <<'EOF2'
; The block PLATE (a 20 x 10 plate with a hole) three times, the last one turned; a red line.
(entmake '((0 . "BLOCK") (2 . "PLATE") (70 . 0) (10 0.0 0.0 0.0)))
(entmake '((0 . "LINE") (10 0.0 0.0 0.0) (11 20.0 0.0 0.0)))
(entmake '((0 . "LINE") (10 20.0 0.0 0.0) (11 20.0 10.0 0.0)))
(entmake '((0 . "LINE") (10 20.0 10.0 0.0) (11 0.0 10.0 0.0)))
(entmake '((0 . "LINE") (10 0.0 10.0 0.0) (11 0.0 0.0 0.0)))
(entmake '((0 . "CIRCLE") (10 10.0 5.0 0.0) (40 . 2.0)))
(entmake '((0 . "ENDBLK")))
-INSERT PLATE 0,0 1 1 0
-INSERT PLATE 50,0 1 1 0
-INSERT PLATE 100,0 1 1 90
(entmake '((0 . "LINE") (10 0.0 30.0 0.0) (11 100.0 30.0 0.0) (62 . 1)))
EOF2
cat > "$out/edit.scr" <<'EOF2'
; The middle plate opened in place; a slot line drawn into it.
TQBLKEDIT
60,0
LINE 55,5 65,5 
EOF2
cat > "$out/compose.scr" <<'EOF2'
; The open edit composed into PLATE for all three references; then the outline of the plates.
TQBLKCOMP
All
TQADDVIS
60,0
All
EOF2
run() { cadhost --load torqvane.arx "$@" >/dev/null; }
echo "\$ cadhost --load torqvane.arx --new Plates --script blocks.scr --save blocks.dxf"
run --new Plates --script "$out/blocks.scr" --save "$out/blocks.dxf" --transcript "$out/blocks.txt"
echo "\$ cadhost --load torqvane.arx --open blocks.dxf --script edit.scr --save edited.dxf"
run --open "$out/blocks.dxf" --script "$out/edit.scr" --save "$out/edited.dxf" --transcript "$out/edit.txt"
echo "\$ cadhost --load torqvane.arx --open edited.dxf --script compose.scr --save composed.dxf"
run --open "$out/edited.dxf" --script "$out/compose.scr" --save "$out/composed.dxf" --transcript "$out/compose.txt"
if ! "$python" -c 'import ezdxf' 2>/dev/null; then
  echo "(ezdxf is not installed: the drawings are not read back)"
  exit 0
fi
echo "With the edit open (saved and reopened): the greyed entities carry their colours as marks:"
"$python" "$tool" "$out/edited.dxf" | sed 's/^/  /'
echo "Composed, and with the outline of PLATE (its area in drawing units):"
"$python" "$tool" "$out/composed.dxf" | sed 's/^/  /'
if command -v librecad >/dev/null 2>&1; then
  (cd "$out" && QT_QPA_PLATFORM=offscreen librecad dxf2pdf -a composed.dxf >librecad.txt 2>&1) &&
    echo "LibreCAD rendered drawings/blocks/composed.pdf ($(wc -c <"$out/composed.pdf") bytes)"
fi
