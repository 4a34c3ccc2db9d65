#!/usr/bin/env bash
# Demo: The beam's main window run by a user (a UI script)
# The beam's main window run by a user (a UI script): a two-element beam with a database material, a
# standard and an own section, supports and loads (one through the 3D dialog), calculated and handed
# back calchost starts beam on a new calculation; the script (demo/beam-window.ui) leaves the design
# wizard for the main window, builds the beam, presses Database (calculate, hand back) and the host
# prints the protocol that came back.
# expect:   1: S355J2  section type 1 (part row 5), L = 2000 mm, S = 2009 mm^2, Wx = 108700 mm^3
# expect:   1: 1, 2000    4518.365   -686.468      0
# expect:   2: 2, 800      509.741   -538.237      0
# expect:   mass 46.613 kg, largest bending stress 30.3 MPa
set -euo pipefail
tmp="$TORQVANE_ROOT/tmp"
mkdir -p "$tmp"
# The root as built holds the section tables and menu, the material database and the report
# texts; the user's settings are put back afterwards.
cp "$TORQVANE_ROOT/registry/HKCU.reg" "$tmp/HKCU.reg.beamwindow"
trap 'cp "$tmp/HKCU.reg.beamwindow" "$TORQVANE_ROOT/registry/HKCU.reg"' EXIT

calchost protocol erase BEAMWINDOW 2>/dev/null || true
calchost protocol new BEAMWINDOW >/dev/null
calchost protocol set BEAMWINDOW Main DataFile RUDO
calchost protocol set BEAMWINDOW Globals Unit mm
calchost protocol set BEAMWINDOW Globals Standard ISO
calchost protocol set BEAMWINDOW Globals Language EN
script="$(dirname "$0")/beam-window.ui"
echo "UI script ($script):"
sed 's/^/  /' "$script"
echo "\$ calchost run beam BEAMWINDOW   (TORQVANE_UI_SCRIPT=$script)"
TORQVANE_UI_SCRIPT="$script" calchost run beam BEAMWINDOW > "$tmp/beamwindow.out"
grep -E '^(calchost: (started|login)|exit code|DDErrCode:)' "$tmp/beamwindow.out"
get() { calchost protocol get BEAMWINDOW Data "$1"; }
echo "Elements handed back:"
for k in 1 2; do
  printf '  %s: %-7s section type %s (part row %s), L = %s mm, S = %s mm^2, Wx = %s mm^3, Wk = %s mm^3\n' \
    "$k" "$(get "mat_$k")" "$(get "CBFIdx_$k")" "$(get "PartIdx_$k")" "$(get "L_$k")" "$(get "S_$k")" \
    "$(get "Wx_$k")" "$(get "Wk_$k")"
done
echo "Supports (element, position) and their reactions XY, XZ, axial [N]:"
for k in 0 1 2; do
  printf '  %s: %s, %-5s %10s %10s %6s\n' "$k" "$(get "PShaftID_$k")" "$(get "PXrel_$k")" "$(get "PF0_$k")" \
    "$(get "PF1_$k")" "$(get "PF2_$k")"
done
echo "Loads (element, position) and their forces XY, XZ, axial [N]:"
for k in 0 1; do
  printf '  %s: %s, %-5s %10s %10s %6s\n' "$k" "$(get "ZShaftID_$k")" "$(get "ZXrel_$k")" "$(get "ZF0_$k")" \
    "$(get "ZF1_$k")" "$(get "ZF2_$k")"
done
printf '  mass %s kg, largest bending stress %s MPa\n' "$(get mass)" "$(get SigmaMax)"
