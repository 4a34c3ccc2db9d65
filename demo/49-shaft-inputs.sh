#!/usr/bin/env bash
# Demo: rotacalc's shaft picture and input page
# rotacalc's shaft picture and input page: an element dragged on the picture, supports and a load
# added, the load dragged onto the grid, C45 from the material database, Calculate A person (a UI
# script) drags element 1 of the shaft to its right end on the picture, goes on to the calculation
# page, adds two supports and a load, gives the load a force (and in the 3D load dialog a second one
# across the first), drags it along the shaft (it snaps to the grid: 0.5 mm for a 140 mm shaft),
# chooses C45 in the material database, calculates and finishes; the protocol holds the shaft,
# supports, loads, material and results, and the picture shows the supports and loads where they
# are.
# expect:     PXrel_3=38
# expect:     ZF0_1=1000
# expect:     Material=C45
# expect:     SigmaMax=5.5
# expect:     MaxDeflection=1.5647
# expect-file: reports/shaft-element-moved.png
# expect-file: reports/shaft-supports-loads.png
# expect-file: reports/shaft-calculation-page.png
set -euo pipefail
source "$(dirname "$0")/calc-setup.bash"
keep_user_registry user

# Three plain elements (30x40, 40x60, 30x40 mm) on supports at 10 and 130 with 1000 N at 70.
p=SHAFTINPUTS
calchost protocol erase $p 2>/dev/null || true
calchost protocol new $p >/dev/null
calchost protocol set $p Globals Unit mm
calchost protocol set $p Calc WizardMode 2
set_data() { calchost protocol set $p Data "$1" "$2"; }
set_data Ready 0
set_data '#xavCount' 3
n=1
for size in 30:40 40:60 30:40; do
  set_data "d_$n" "${size%:*}"; set_data "l_$n" "${size#*:}"; set_data "#xavType_$n" 1
  set_data "#xav1Add_$n" 1; set_data "#xav2Add_$n" 1
  n=$((n + 1))
done
set_data '#xavnSupports' 2
set_data PShaftID_0 1; set_data PXrel_0 10; set_data axial_0 1
set_data PShaftID_1 3; set_data PXrel_1 30
set_data '#xavnForces' 1
set_data ZShaftID_0 2; set_data ZXrel_0 30; set_data ZF0_0 1000

cat > "$tmp/shaftinputs.script" <<EOS
click frmWizard.cmdNav(3)
mouse frmMain.PictureShaft down 20 0 1
mouse frmMain.PictureShaft move 139.9 0 1
mouse frmMain.PictureShaft up 139.9 0 1
save-picture frmMain.PictureShaft $reports/shaft-element-moved.png
click frmMain.cmdNav(3)
click frmMain.cmdAddP
click frmMain.cmdAddP
click frmMain.cmdAddZ
set frmMain.TextF(0) -500
key frmMain.TextF(0) {TAB}
click frmMain.cmdZat
set frm3D.TextF(1) 250
click frm3D.cmdOK
mouse frmMain.PictureShaft down 0.2 5 1
mouse frmMain.PictureShaft move 30 5 1
mouse frmMain.PictureShaft move 50.3 5 1
mouse frmMain.PictureShaft up 50.3 5 1
expect frmMain.TextZx.Text 50
click frmMain.cmdSelMat
button frmMatSelect.Toolbar1 Find
select frmMatSelect.cboFind Material
set frmMatSelect.cboLook C45
key frmMatSelect.cboLook {F3}
key frmMatSelect.grdTable {ENTER}
click frmMain.cmdCalc
save-picture frmMain.PictureShaft $reports/shaft-supports-loads.png
save-form frmMain $reports/shaft-calculation-page.png
click frmMain.cmdNav(4)
EOS
echo "\$ TORQVANE_UI_SCRIPT=shaftinputs.script calchost run rotacalc $p"
sed 's/^/    /' "$tmp/shaftinputs.script"
TORQVANE_UI_SCRIPT="$tmp/shaftinputs.script" calchost run rotacalc $p | grep -E '^(exit code|DDErrCode:)' || true
echo "(the protocol after Finish: element 1 moved to the right end, four supports, two loads, C45, results)"
calchost protocol dump $p \
  | awk '/^\[/ {section = $0} section == "[Data]" || section == "[Material]"' \
  | grep -E '^(d_[123]|l_[123]|"#xavnSupports"|PShaftID_[0-3]|PXrel_[0-3]|"#xavnForces"|ZShaftID_[01]|ZXrel_[01]|ZF0_[01]|ZF1_[01]|Material|E|G|SigmaMax|MaxDeflection)=' \
  | sed 's/^/    /'
echo "(the element moved: $reports/shaft-element-moved.png; supports and loads: $reports/shaft-supports-loads.png;"
echo " the whole window with every input labelled: $reports/shaft-calculation-page.png)"
