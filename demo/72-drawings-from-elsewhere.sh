#!/usr/bin/env bash
# Demo: A drawing from another program: Japanese texts and a block that holds itself
# A drawing written by another DXF library (ezdxf) in the Japanese code page, whose block SELF
# holds a reference of itself: the host says so when it opens the drawing, the drafting plug-in's
# boundary search stops at that reference, and the texts come back from the saved drawing as they
# were written
# expect:   code page ANSI_932, texts [('日本語テキスト', '図面')]
# expect:   entities in model space: 3 before, 11 after TQBOUNDARY
# expect: the block SELF references itself, directly or through other blocks
set -euo pipefail
out="$TORQVANE_ROOT/drawings/elsewhere"
mkdir -p "$out"
python=python3
[ -x /usr/bin/python3 ] && python=/usr/bin/python3
if ! "$python" -c 'import ezdxf' 2>/dev/null; then
  echo "(ezdxf is not installed: no drawing from elsewhere is written)"
  exit 0
fi
"$python" - "$out/elsewhere.dxf" <<'EOF2'
import sys
import ezdxf
from ezdxf.tools.codepage import toencoding
doc = ezdxf.new("R2000", setup=False)
doc.encoding = toencoding("ANSI_932")   # $DWGCODEPAGE follows it
doc.layers.add("図面")
self_block = doc.blocks.new("SELF")
self_block.add_circle((0, 0), 1)
self_block.add_blockref("SELF", (2, 0))
msp = doc.modelspace()
msp.add_lwpolyline([(0, 0), (100, 0), (100, 80), (0, 80)], close=True)
msp.add_blockref("SELF", (10, 10))
msp.add_text("日本語テキスト", dxfattribs={"layer": "図面", "height": 5, "insert": (30, 60)})
doc.saveas(sys.argv[1])
EOF2
printf 'TQBOUNDARY\n50,50\n\n' > "$out/boundary.scr"
echo "\$ cadhost --load torqvane.arx --open elsewhere.dxf --script boundary.scr --save back.dxf"
cadhost --load torqvane.arx --open "$out/elsewhere.dxf" --script "$out/boundary.scr" \
  --save "$out/back.dxf" --transcript "$out/boundary.txt" >/dev/null
grep -F 'references itself' "$out/boundary.txt"
echo "Read back by ezdxf from back.dxf:"
"$python" - "$out/elsewhere.dxf" "$out/back.dxf" <<'EOF2'
import sys
import ezdxf
def texts(path):
    doc = ezdxf.readfile(path)
    return doc, [(t.dxf.text, t.dxf.layer) for t in doc.modelspace().query("TEXT")]
before, was = texts(sys.argv[1])
after, now = texts(sys.argv[2])
print(f"  code page {after.header['$DWGCODEPAGE']}, texts {now}")
print(f"  entities in model space: {len(before.modelspace())} before, {len(after.modelspace())} after TQBOUNDARY")
if now != was or after.header["$DWGCODEPAGE"] != "ANSI_932":
    sys.exit("the texts did not come back as they were written")
EOF2
