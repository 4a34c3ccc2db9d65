#!/usr/bin/env bash
# Demo: rotacalc in the window: the bore and the boxes
# A shaft whose bore (10 mm over the first 150 mm) stops short of its end is calculated the same
# quiet and at the window, the bore handed back with its solid rest; the diameter box refuses 0
# with the calculation's own reason and keeps the stored diameter when left blank.
# expect: Holes=2 HoleD_1=10 HoleL_1=150 HoleD_2=0 HoleL_2=250 MaxDeflection=186.1189 mass=2.23 
# expect: rotacalc: An element needs a length and a diameter above zero
set -euo pipefail
source "$(dirname "$0")/calc-setup.bash"
keep_user_registry shaftwindow

cat > "$tmp/bored.txt" <<'EOP'
[Globals]
Unit=mm
[Object]
Object=ROTACALC
[Data]
"#xavCount"=3
"#xavType_1"=1
d_1=40
l_1=100
"#xavType_2"=5
d_2=30
l_2=200
CONE_d1_2=20
"#xavType_3"=1
d_3=30
l_3=100
Holes=1
HoleD_1=10
HoleL_1=150
E=210000
G=81000
ro=7850
ChkRo=1
ChkBeta=0
"#xavnSupports"=2
PShaftID_0=1
PXrel_0=0
axial_0=1
PShaftID_1=3
PXrel_1=50
"#xavnForces"=2
ZShaftID_0=2
ZXrel_0=100
ZF0_0=800
ZF1_0=-300
ZShaftID_1=3
ZXrel_1=100
ZF1_1=200
EOP
for run in quiet window; do
  calchost protocol erase RW 2>/dev/null || true
  calchost protocol import RW "$tmp/bored.txt" >/dev/null
  if [ $run = quiet ]; then
    echo "\$ calchost run rotacalc RW --quiet --send 1010 --send 1003"
    calchost run rotacalc RW --quiet --send 1010 --send 1003 | grep -E '^exit code' || true
  else
    cat > "$tmp/bored.ui" <<'EOS'
click frmWizard.OptionWiz(2)
click frmWizard.cmdNav(3)
set frmMain.Combo1 0
key frmMain.Combo1 {TAB}
expect frmMain.Combo1.Text 40
set frmMain.Combo1 ""
key frmMain.Combo1 {TAB}
expect frmMain.Combo1.Text 40
click frmMain.cmdNav(3)
click frmMain.cmdCalc
click frmMain.cmdNav(4)
EOS
    echo "\$ TORQVANE_UI_SCRIPT=bored.ui calchost run rotacalc RW"
    sed 's/^/    /' "$tmp/bored.ui"
    TORQVANE_UI_SCRIPT="$tmp/bored.ui" calchost run rotacalc RW 2>&1 |
      grep -E '^(exit code|DDErrCode:)|An element needs' || true
  fi
  calchost protocol dump RW | grep -E '^(mass|MaxDeflection|Holes|HoleD_[12]|HoleL_[12])=[0-9]' | tr '\n' ' '
  echo
done
echo "(by hand, with the bore: 2.230 kg; solid it would be 2.322 kg)"
