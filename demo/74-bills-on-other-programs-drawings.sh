#!/usr/bin/env bash
# Demo: Bills and linetypes on drawings other programs wrote
# Bills and linetypes on drawings other programs wrote. An ezdxf drawing places pins once plainly
# and once as a 2 x 3 array, nuts of quantity 2 as a 3 x 1 array and an assembly of two washers as
# a 2 x 2 array: the parts list counts every element (7, 6 and 8). A part whose values hold MTEXT's
# control characters shows them as written. A drawing without an LTYPE table (as dia writes them)
# keeps the linetypes its line and layer use, and the open says which were missing
# expect: |1|7|Pin|ISO 2338 - 6 m6 x 20|||2|6|Nut|ISO
# expect: 4032 - M6|||3|8|Washer|ISO 7089 - 6||
# expect: |1|1|Cover \P two|C\\D-02|||2|1|Plate|C45 {E
# expect: }|||3|1|Ring {|x\~y }||
# expect:   ezdxf reads: lines ['DASHED', 'WAVY', 'BYLAYER'], layer AXES CENTER
set -euo pipefail
source "$(dirname "$0")/gearbox-setup.bash" other-programs-bills
if ! /usr/bin/python3 -c 'import ezdxf' 2>/dev/null; then
  echo "(ezdxf is not installed: no drawing from another program is written)"
  exit 0
fi
for kind in arrays values; do
  parts_list_of "$kind" 'saved the drawing' 1
done

echo
# No LTYPE table: a line drawn DASHED on a layer whose linetype is CENTER, another line WAVY.
cat > "$out/dia.dxf" <<'EOF2'
  0
SECTION
  2
TABLES
  0
TABLE
  2
LAYER
 70
1
  0
LAYER
  2
AXES
 70
0
 62
1
  6
CENTER
  0
ENDTAB
  0
ENDSEC
  0
SECTION
  2
ENTITIES
  0
LINE
  8
AXES
  6
DASHED
 10
0.0
 20
0.0
 11
100.0
 21
0.0
  0
LINE
  8
AXES
  6
WAVY
 10
0.0
 20
10.0
 11
100.0
 21
10.0
  0
LINE
  8
AXES
 10
0.0
 20
20.0
 11
100.0
 21
20.0
  0
ENDSEC
  0
EOF
EOF2
echo "\$ cadhost --open dia.dxf --save dia-back.dxf"
cadhost --open "$out/dia.dxf" --save "$out/dia-back.dxf" | grep -E 'linetypes|saved the drawing'
/usr/bin/python3 - "$out/dia-back.dxf" <<'EOF2'
import sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
lines = [line.dxf.linetype for line in doc.modelspace().query("LINE")]
print(f"  ezdxf reads: lines {lines}, layer AXES {doc.layers.get('AXES').dxf.linetype}, "
      f"linetypes {sorted(lt.dxf.name for lt in doc.linetypes)}; audit: {len(doc.audit().errors)} errors")
EOF2
