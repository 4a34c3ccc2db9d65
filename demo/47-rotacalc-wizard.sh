#!/usr/bin/env bash
# Demo: The shaft program's design wizard
# The shaft program's design wizard: window laid out at any size, the Designer walk to Finish, Esc
# cancelling, a start without host rotacalc starts as its design wizard. At the Designer level (0)
# it has the introduction in the wizard window, the shape of the shaft in the main window (the step
# header shown, menus and toolbar hidden) and the finishing step with the views to insert back in
# the wizard window, left out here, where the protocol names no data file with views; Finish hands
# the calculation to the host (return code 1), Esc in the main window cancels
# (return code 0). "resize" in a UI script sizes a window as a person would; "dump" prints its
# control tree.
# expect: mass=1.091
# expect: ChkRo=1
# expect: (cancelled: the length stays 40)
# expect: Combo1 ComboBox 1260,420 975x315 Text="22"
# expect-file: reports/wizard-shape.png
set -euo pipefail
source "$(dirname "$0")/calc-setup.bash"
keep_user_registry user

shaft_protocol() {
  calchost protocol erase "$1" 2>/dev/null || true
  calchost protocol new "$1" >/dev/null
  calchost protocol set "$1" Globals Unit mm
  calchost protocol set "$1" Calc WizardMode "$2"
  calchost protocol set "$1" Data Ready 0
  local n=1 size
  calchost protocol set "$1" Data '#xavCount' 3
  for size in 30:40 40:60 30:40; do
    calchost protocol set "$1" Data "d_$n" "${size%:*}"
    calchost protocol set "$1" Data "l_$n" "${size#*:}"
    calchost protocol set "$1" Data "#xavType_$n" 1
    n=$((n + 1))
  done
}

shaft_protocol WIZSHAFT 0
cat > "$tmp/walk.script" <<EOS
expect frmWizard.Caption "Rotacalc - shaft calculation : 1 - 1/2"
click frmWizard.cmdNav(3)
expect frmMain.Caption "Rotacalc - shaft calculation : 1 - 2/2 - shape of the shaft"
resize frmMain 9000 7000
dump frmMain $tmp/main-small.txt
resize frmMain 15000 10500
dump frmMain $tmp/main-large.txt
save-picture frmMain.PictureShaft $reports/wizard-shape.png
set frmMain.Combo2 50
key frmMain.Combo2 {TAB}
expect frmMain.cmdNav(3).Enabled False
click frmMain.cmdNav(4)
EOS
echo "\$ TORQVANE_UI_SCRIPT=walk.script calchost run rotacalc WIZSHAFT   (Designer: Next, resize, Finish)"
sed 's/^/    /' "$tmp/walk.script"
TORQVANE_UI_SCRIPT="$tmp/walk.script" calchost run rotacalc WIZSHAFT | grep -E '^(exit code|DDErrCode:)' || true
calchost protocol dump WIZSHAFT | grep -E '^((l_1|ChkRo|ChkBeta|mass)=[0-9]|CalcSmartPart=|WizardMode=)'
echo "(a new calculation counts the shaft's own weight and shear deflection: ChkRo, ChkBeta and the mass in kg)"
echo "(asked for 9000 x 7000 twips, the window holds its minimum; the layout at both sizes:)"
for size in small large; do
  grep -E '^(frmMain|  (PictureShaft|fraDir|fraNav|fraHeader) |    (TabStrip3|cmdNav\(4\)) )' "$tmp/main-$size.txt" | sed 's/^/    /'
done
echo "(the shaft in the shape step: $reports/wizard-shape.png)"

shaft_protocol WIZSHAFT 2
printf 'click frmWizard.cmdNav(3)\nset frmMain.Combo2 99\nclick frmMain.cmdNav(3)\nexpect frmMain.FrameCalc.Visible True\nkeys {ESC}\n' > "$tmp/esc.script"
echo
echo "\$ TORQVANE_UI_SCRIPT=esc.script calchost run rotacalc WIZSHAFT   (Advanced: shape, calculation page, Esc)"
sed 's/^/    /' "$tmp/esc.script"
TORQVANE_UI_SCRIPT="$tmp/esc.script" calchost run rotacalc WIZSHAFT | grep -E '^(exit code|DDErrCode:)' || true
calchost protocol dump WIZSHAFT | grep -E '^l_1=[0-9]'
echo "(cancelled: the length stays 40)"

printf 'click frmWizard.cmdNav(3)\ndump frmMain %s\nkeys {ESC}\n' "$tmp/alone.txt" > "$tmp/alone.script"
echo
echo "\$ TORQVANE_UI_SCRIPT=alone.script rotacalc   (no host: the default shaft)"
TORQVANE_UI_SCRIPT="$tmp/alone.script" rotacalc || true
grep -E '^ *(Combo28|Combo1|Combo2) ' "$tmp/alone.txt" | sed -E 's/ List\([0-9]+\)="[^"]*"//g; s/^ */    /'
