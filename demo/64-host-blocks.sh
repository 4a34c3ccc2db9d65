#!/usr/bin/env bash
# Demo: An outside program reads and inserts a library block (TQDrawService)
# An outside program reads a library block from BLK\flange.dwg through "TQDrawService", appends a
# line into a turned reference of it, and has a polyline segment described in the UCS through
# "TQUtilsService"
# expect: 8 block ids: 1 6 core 1 6 same 1 (before 4)
# expect: 7 no file: 0 id null blocks +0
# expect:   LINE (0.0,0.0)-(5.0,0.0)
# expect: 9 turned: 1 line 0.000000,0.000000,0.000000-5.000000,0.000000,0.000000
set -euo pipefail
out="$TORQVANE_ROOT/drawings/hostblocks"
modules="$TORQVANE_ROOT/../tests-bin"
mkdir -p "$out" "$TORQVANE_ROOT/bin/BLK"
cp "$modules/adaptclient.arx" "$out/"
# The step puts two drawings of its own into the installation's block library: the library is
# put back as it was when the step ends.
blk="$TORQVANE_ROOT/bin/BLK"
cp -p "$blk/flange.dwg" "$out/flange.dwg.shipped"
trap 'mv -f "$out/flange.dwg.shipped" "$blk/flange.dwg"; rm -f "$blk/notdwg.dwg"' EXIT
# The library drawing: two lines from the block's base point.
printf '  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 11\n10\n 21\n0\n 31\n0\n  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 11\n0\n 21\n10\n 31\n0\n  0\nENDSEC\n  0\nEOF\n' \
  > "$TORQVANE_ROOT/bin/BLK/flange.dwg"
printf 'not a drawing\n' > "$TORQVANE_ROOT/bin/BLK/notdwg.dwg"
printf 'ACDRAW\nACCURVE\n' > "$out/hostblocks.scr"
echo "\$ cadhost --load adaptclient.arx --load torqvane.arx --open curves.dxf --script hostblocks.scr --save hostblocks.dxf"
cadhost --load "$out/adaptclient.arx" --load "$TORQVANE_ROOT/bin/torqvane.arx" \
  --open plugins/adapter/tests/data/curves.dxf --script "$out/hostblocks.scr" --save "$out/hostblocks.dxf" \
  --transcript "$out/hostblocks.txt" | grep -v '^\[' | sed -n '/^Command: ACDRAW/,$p' | grep -E '^(Command|[0-9]|curve pline|  82)'
echo "\$ ezdxf: the lines of the block flange in hostblocks.dxf"
/usr/bin/python3 -c "import ezdxf,sys; d=ezdxf.readfile(sys.argv[1]); [print('  LINE (%.1f,%.1f)-(%.1f,%.1f)' % (e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y)) for e in d.blocks.get('flange') if e.dxftype()=='LINE']" "$out/hostblocks.dxf"
