#!/usr/bin/env bash
# Demo: Bills of assemblies
# Bills of assemblies. An ezdxf drawing places a block holding a screw and a ball, one holding two
# bolts, and an assembly holding a sub-assembly of one pin twice (once mirrored): every part has
# its row, counted over every way down to it. Parts named with "#" show it in their cells. A row
# whose parts were all erased leaves the refreshed list, said by its item number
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
