#!/usr/bin/env bash
# Demo: Drawings from other programs: an R12 drawing in a DOS code page, blocks used before defined, an inch drawing under the core
# An R12 drawing as ezdxf writes it, in the Cyrillic DOS code page 866: its block OUTER holds a
# reference of INNER, which the file defines after it, and model space places a block the file
# does not define at all. The host keeps every reference and says once which block is missing; the
# saved drawing reads back in ezdxf with the same references, texts and layer names, and its audit
# finds nothing to fix
# expect:   code page DOS866, references ['NOWHERE', 'OUTER'], OUTER holds ['INNER']
# expect:   texts [('Вал 40 мм', 'Чертёж')]
# expect: the block NOWHERE is referenced but not defined in the file
# expect:   read back by ezdxf: $INSUNITS 1, $MEASUREMENT 0, $LIMMAX (17.0, 11.0), $TEXTSIZE 0.12
# allow: ^  ezdxf.s audit: 0 errors, 0 fixes$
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

# An inch drawing, as a plotter's export leaves it (its units, nothing else), opened with the core:
# it keeps its units, and what it leaves out is set from the ANSI settings, which the core names.
printf '  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n  9\n$INSUNITS\n 70\n1\n  9\n$MEASUREMENT\n 70\n0\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n 10\n0.0\n 20\n0.0\n 11\n10.0\n 21\n5.0\n  0\nENDSEC\n  0\nEOF\n' \
  > "$out/inches.dxf"
echo
echo "\$ cadhost --load torqvane.arx --open inches.dxf --save inches-core.dxf"
cadhost --load "$TORQVANE_ROOT/bin/torqvane.arx" --open "$out/inches.dxf" --save "$out/inches-core.dxf" |
  grep -E 'settings out' | fold -s -w 100
"$python" - "$out/inches-core.dxf" <<'EOF2'
import sys
import ezdxf
header = ezdxf.readfile(sys.argv[1]).header
print("  read back by ezdxf:", ", ".join(f"{k} {header[k]}" for k in ("$INSUNITS", "$MEASUREMENT", "$LIMMAX", "$TEXTSIZE")))
if header["$INSUNITS"] != 1 or header["$MEASUREMENT"] != 0:
    sys.exit("the drawing's units were not kept")
EOF2
