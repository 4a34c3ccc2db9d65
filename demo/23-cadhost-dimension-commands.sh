#!/usr/bin/env bash
# Demo: The CAD host's dimension commands on a stepped shaft
# The CAD host's dimension commands on a stepped shaft, with the overrides each one records
# expect: aligned     33.5410
# expect: angular3p    0.2450
# expect: {DIMLFAC=2} shows '200.0000'
# expect: leader    3 points {DIMSCALE=1} shows 'Bearing seat'
set -euo pipefail
out="$TORQVANE_ROOT/drawings"
mkdir -p "$out"
cat > "$out/shaft-dims.scr" <<'EOF2'
; A stepped shaft outline with a bore, dimensioned by the host's commands.
LINE 0,0 0,20 30,20 30,30 70,30 70,15 100,15 100,0 C
CIRCLE 50,15 6
DIMLINEAR 0,0 30,20 _hor 15,-10
DIMLINEAR 30,30 70,30 _t
Seat <>
50,40
DIMALIGNED 70,15 100,0 95,20
DIMDIAMETER 44,15 40,25
DIMANGULAR  30,20 40,20 70,30 50,22
; variables set before a command become that dimension's overrides
(setvar "DIMTOL" 1)
(setvar "DIMTP" 0.1)
(setvar "DIMTM" 0.05)
DIMLINEAR 0,20 30,20 15,45
(setvar "DIMTOL" 0)
(setvar "DIMTP" 0.0)
(setvar "DIMTM" 0.0)
(setvar "DIMLFAC" 2.0)
DIMLINEAR 0,0 100,0 50,-25
(setvar "DIMLFAC" 1.0)
UCS _o 100,0
DIMORDINATE -30,30 _X -30,45
UCS _w
LEADER 50,30 60,50 75,50 
Bearing seat

EOF2
echo "\$ cadhost --script shaft-dims.scr --save shaft-dims.dxf"
cadhost --script "$out/shaft-dims.scr" --save "$out/shaft-dims.dxf" --transcript "$out/shaft-dims.txt" > /dev/null
grep '^Dimension text' "$out/shaft-dims.txt"
if /usr/bin/python3 -c 'import ezdxf' 2>/dev/null; then
  echo "ezdxf reads each dimension (kind, measurement, text placed by the user, overrides, text shown):"
  /usr/bin/python3 "$(dirname "$0")/../platform/cad/editor/tests/ezdxf/dim_commands.py" "$out/shaft-dims.dxf" | sed 's/^/  /'
fi
