#!/usr/bin/env bash
# Demo: Regions and solids made by the host
# regions and solids made by the host, saved, and measured again in a second session
# expect: Principal moments:       250000 500000 650000
# expect: Volume:                  98.69604401
# expect: Volume:                  62.83185307
# expect: ezdxf: audit errors 0, 4 3DSOLID, 1 REGION
# expect-file: drawings/solids.dxf
set -euo pipefail
out="$TORQVANE_ROOT/drawings"
mkdir -p "$out"
cat > "$out/solids.scr" <<'EOF2'
; A box 10 x 20 x 30 from the origin, a torus, and an L profile extruded with a taper.
BOX 0,0,0 10 20 30
TORUS 40,0,0 5 1
LINE 0,100 4,100 4,101 1,101 1,103 0,103 C
REGION W -1,99 5,104 
EXTRUDE L  1.5 10
; a rectangle revolved into a tube, and a disc with a bite taken out of it
LINE 2,200 3,200 3,204 2,204 C
REGION W 1,199 4,205 
REVOLVE L  0,200 0,210 
CIRCLE 0,300 2
CIRCLE 2,300 2
REGION W -3,297 5,303 
SUBTRACT W -3,297 2.5,303  W -0.5,297 5,303 
EOF2
printf 'MASSPROP ALL \n' > "$out/solids-check.scr"
echo "\$ cadhost --new Solids --script solids.scr --save solids.dxf"
cadhost --new Solids --script "$out/solids.scr" --save "$out/solids.dxf" --transcript "$out/solids.txt" >/dev/null
echo "\$ cadhost --open solids.dxf --script solids-check.scr   (MASSPROP ALL)"
cadhost --open "$out/solids.dxf" --script "$out/solids-check.scr" --transcript "$out/solids-check.txt" >/dev/null
grep -E "^(-|Area|Volume|Centroid|Principal)" "$out/solids-check.txt" || true
if /usr/bin/python3 -c 'import ezdxf' 2>/dev/null; then
  /usr/bin/python3 - "$out/solids.dxf" <<'EOF2'
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
msp = doc.modelspace()
print("ezdxf: audit errors %d, %d 3DSOLID, %d REGION" % (len(doc.audit().errors), len(msp.query("3DSOLID")), len(msp.query("REGION"))))
EOF2
fi
echo "Drawing saved as $out/solids.dxf; transcripts in $out/solids.txt and $out/solids-check.txt"
