#!/usr/bin/env bash
# Demo: Overlapping bolts on levels
# Overlapping bolts on levels: levels changed, a hidden view, hidden edges, the drawing converted
# for the light host and undone; ezdxf reads the result
# expect: Level: 3
# expect: (1.0 (("ZELKO" (1002 . "{") (1070 . 110) (1040 . 2.0) (1002 . "}"))))
# expect:   INSERT CONTOUR BOLT0 z=0 zscale=0.2 level=none
# expect:   ARC HIDDEN z=0 thickness=100 hidden-edge
# expect-file: drawings/levels/levels-lt.dxf
# expect-file: drawings/levels/levels-start.dxf
set -euo pipefail
out="$TORQVANE_ROOT/drawings/levels"
mkdir -p "$out"
# The script of the levels test: two bolts at levels 1 and 2 over a plate, each step shown.
cp core/tests/golden/levels/script.scr "$out/levels.scr"
echo "\$ cadhost --load torqvane.arx --new Levels --script levels.scr --save levels-start.dxf"
cadhost --load "$TORQVANE_ROOT/bin/torqvane.arx" --new Levels --script "$out/levels.scr" \
  --save "$out/levels-start.dxf" --transcript "$out/levels.txt" | grep -v '^Command: (entmake\|^((0 \. '
mv "$TORQVANE_ROOT/drive_c/levels-lt.dxf" "$out/levels-lt.dxf"
echo
echo "\$ python3 core/tests/levels_dxf.py levels-lt.dxf   (the drawing for the light host, read by ezdxf)"
/usr/bin/python3 core/tests/levels_dxf.py "$out/levels-lt.dxf"
echo
echo "\$ python3 core/tests/levels_dxf.py levels-start.dxf   (after UNDO Back: the drawing as it started)"
/usr/bin/python3 core/tests/levels_dxf.py "$out/levels-start.dxf"
