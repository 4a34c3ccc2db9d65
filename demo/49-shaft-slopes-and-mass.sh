#!/usr/bin/env bash
# Demo: rotacalc's slopes from either end and the mass without own weight
# A symmetric shaft (40 mm x 300 mm, bearings at 50 and 250 mm, 20 kN at 150 mm) with shear
# deflection on and its own weight off: the slope at the two bearings is the section's rotation,
# equal at both ends and F·l²/(16·E·J) = 0.1086° by hand, 0 under the load; the mass is the
# shaft's volume times its density (7850 kg/m³ x π x 0.02² m² x 0.3 m = 2.96 kg) though its
# weight is no load
# expect: mass=2.959
# expect: RS_0=-0.108558
# expect: RS_1=0.108558
set -euo pipefail
source "$(dirname "$0")/calc-setup.bash"
calchost protocol erase SHAFTSYM 2>/dev/null || true
calchost protocol new SHAFTSYM >/dev/null
calchost protocol set SHAFTSYM Globals Unit mm
set_data() { calchost protocol set SHAFTSYM Data "$1" "$2"; }
set_data '#xavCount' 1
set_data d_1 40; set_data l_1 300; set_data '#xavType_1' 1; set_data '#xav1Add_1' 1; set_data '#xav2Add_1' 1
set_data ChkRo 0; set_data ChkBeta 1
set_data '#xavnSupports' 2
set_data PShaftID_0 1; set_data PXrel_0 50; set_data axial_0 1
set_data PShaftID_1 1; set_data PXrel_1 250
set_data '#xavnForces' 1
set_data ZShaftID_0 1; set_data ZXrel_0 150; set_data ZF0_0 20000
echo "\$ calchost run rotacalc SHAFTSYM --quiet --send 1010 --send 1003"
calchost run rotacalc SHAFTSYM --quiet --send 1010 --send 1003 \
  | awk '/^exit code/ {print} /^\[/ {data = ($0 == "[Data]")} data' \
  | grep -E '^exit code|^(RS_[01]|RF_0|mass)='
