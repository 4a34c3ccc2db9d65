#!/usr/bin/env bash
# Demo: Drawings from other programs: an R12 drawing in a DOS code page, blocks used before defined
# An R12 drawing as ezdxf writes it, in the Cyrillic DOS code page 866: its block OUTER holds a
# reference of INNER, which the file defines after it, and model space places a block the file
# does not define at all. The host keeps every reference and says once which block is missing; the
# saved drawing reads back in ezdxf with the same references, texts and layer names, and its audit
# finds nothing to fix
set -euo pipefail
out="$TORQVANE_ROOT/drawings/other-programs"
mkdir -p "$out"
python=python3
[ -x /usr/bin/python3 ] && python=/usr/bin/python3
if ! "$python" -c 'import ezdxf' 2>/dev/null; then
  echo "(ezdxf is not installed: no drawing from another program is written)"
  exit 0
fi
"$python" - "$out/r12.dxf" <<'EOF2'
import sys
import ezdxf
doc = ezdxf.new("R12")
doc.encoding = "cp866"
doc.layers.add("Чертёж")
outer = doc.blocks.new("OUTER")        # written before INNER, which it holds
inner = doc.blocks.new("INNER")
inner.add_circle((0, 0), 10)
outer.add_blockref("INNER", (50, 0))
outer.add_line((0, 0), (50, 0))
msp = doc.modelspace()
msp.add_blockref("OUTER", (20, 20))
msp.add_blockref("NOWHERE", (0, 0))    # a block the file does not define
msp.add_text("Вал 40 мм", dxfattribs={"layer": "Чертёж", "height": 5, "insert": (20, 60)})
doc.saveas(sys.argv[1])
# ezdxf names no DOS page in the header it writes; a DOS program would have
with open(sys.argv[1], "rb") as f:
    data = f.read()
with open(sys.argv[1], "wb") as f:
    f.write(data.replace(b"$DWGCODEPAGE\n  3\nANSI_1252\n", b"$DWGCODEPAGE\n  3\nDOS866\n", 1))
EOF2
echo "\$ cadhost --open r12.dxf --save back.dxf"
cadhost --open "$out/r12.dxf" --save "$out/back.dxf" | grep -E 'not defined|saved the drawing'
echo "Read back by ezdxf from back.dxf:"
"$python" - "$out/r12.dxf" "$out/back.dxf" <<'EOF2'
import sys
import ezdxf
def read(path):
    doc = ezdxf.readfile(path, encoding="cp866")   # ezdxf knows the ANSI pages' names only
    msp = doc.modelspace()
    refs = sorted(r.dxf.name for r in msp.query("INSERT"))
    nested = sorted(r.dxf.name for r in doc.blocks.get("OUTER").query("INSERT"))
    texts = [(t.dxf.text, t.dxf.layer) for t in msp.query("TEXT")]
    return doc, refs, nested, texts
before = read(sys.argv[1])
after = read(sys.argv[2])
doc = after[0]
audit = doc.audit()
print(f"  code page {doc.header['$DWGCODEPAGE']}, references {after[1]}, OUTER holds {after[2]}")
print(f"  texts {after[3]}")
print(f"  ezdxf's audit: {len(audit.errors)} errors, {len(audit.fixes)} fixes")
if after[1:] != before[1:] or doc.header["$DWGCODEPAGE"] != "DOS866" or audit.has_errors or audit.fixes:
    sys.exit("the drawing did not come back as it was written")
EOF2
