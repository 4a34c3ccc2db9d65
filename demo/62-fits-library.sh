#!/usr/bin/env bash
# Demo: The limits-and-fits library DuDezUri.Dll in the shared-tools folder
# The limits-and-fits library DuDezUri.Dll in the shared-tools folder <root>/Oxtrelle, found by a
# module the way the plug-ins find it; its fit dialog worked to H7/g6 at 25 mm, F1 asking the
# module's help
# expect: Hole H7: +0.021 / 0 mm
# expect: Shaft g6: -0.007 / -0.020 mm
# expect: Clearance fit: +0.007 to +0.041 mm
# expect: [fitsprobe] 23 of 23 entry points found
set -euo pipefail
out="$TORQVANE_ROOT/drawings/fits"
mkdir -p "$out"
cp "$TORQVANE_ROOT/../tests-bin/fitsprobe.arx" "$out/"
cat > "$out/fits.scr" <<'SCR'
FITSPROBE
%select 1007 H7/g6
%show
%key F1
%click 1
SCR
echo "\$ cadhost --load fitsprobe.arx --script fits.scr"
cadhost --load "$out/fitsprobe.arx" --script "$out/fits.scr" --transcript "$out/fits.txt" >/dev/null
sed -n 's/\(\[fitsprobe\] library \).*\(\\Oxtrelle\\\)/\1<root>\2/p; /^\[fitsprobe\] [^l]/p; /^\(Hole\|Shaft\|Clearance\) /p' "$out/fits.txt"
