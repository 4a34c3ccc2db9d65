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
tests="$here/plugins/partslist/tests"
bill='TQCREATEBOM\nAll\n%%set 1000 PARTS\n%%click 1\n300,100\n\n'
for kind in assemblies hashes erase; do
  /usr/bin/python3 "$tests/make_parts.py" "$kind" R2000 "$out/$kind.dxf"
  extra=""
  [ "$kind" = erase ] && extra='ERASE\n52,0\n\nTQREFRPARTLIST\n'
  printf "$bill$extra" > "$out/bill.scr"
  echo "\$ cadhost --load torqvane.arx --open $kind.dxf --script bill.scr --save $kind-bill.dxf"
  cadhost --load "$TORQVANE_ROOT/bin/torqvane.arx" --open "$out/$kind.dxf" --script "$out/bill.scr" \
    --save "$out/$kind-bill.dxf" --transcript "$out/$kind.txt" | grep -E 'saved the drawing|no part left'
  echo "The parts list's cells as ezdxf reads them (item, quantity, name, designation, ...):"
  /usr/bin/python3 "$tests/read_tables.py" "$out/$kind-bill.dxf" | grep -E '^cell' | sed -n '7,40p' |
    paste -sd'|' | sed 's/cell //g' | fold -w 100
done
