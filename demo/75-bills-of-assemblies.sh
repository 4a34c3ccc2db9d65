#!/usr/bin/env bash
# Demo: Bills of assemblies
# Bills of assemblies. An ezdxf drawing places a block holding a screw and a ball, one holding two
# bolts, and an assembly holding a sub-assembly of one pin twice (once mirrored): every part has
# its row, counted over every way down to it. Parts named with "#" show it in their cells. A row
# whose parts were all erased leaves the refreshed list, said by its item number
# expect: 1|1|Screw|S-1|||2|1|Ball|K-1|||3|2|Bolt|B-1|||4|2|Pin|P-1||
# expect: 1|1|FLOAT#|FLOAT#-1|||2|1|A#B|A#B-1|||3|1|#1|#1-1|||4|1|#4-40 x 1/2|#4-40 x 1/2-1|||5|1|4-40 x 1/2|4
# expect: -40 x 1/2-1||
# expect: Item 2 has no part left in the drawing: its row leaves the bill of materials.
# expect: 1|2|Screw|S-1||
set -euo pipefail
source "$(dirname "$0")/gearbox-setup.bash" bills-of-assemblies
if ! /usr/bin/python3 -c 'import ezdxf' 2>/dev/null; then
  echo "(ezdxf is not installed: no drawing of assemblies is written)"
  exit 0
fi
for kind in assemblies hashes erase; do
  extra=""
  [ "$kind" = erase ] && extra='ERASE\n52,0\n\nTQREFRPARTLIST\n'
  parts_list_of "$kind" 'saved the drawing|no part left' 7 "$extra"
done
