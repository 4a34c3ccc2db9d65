#!/usr/bin/env bash
# Demo: rotacalc's element table commands under the calculation host
# rotacalc's element table commands under the calculation host: elements added, removed and joined,
# a cone joined at both ends, features centred, standard sizes switched off, an undercut and a hole
# A person (a UI script) starts from the default shaft, adds an element before and after the third
# one and removes one again, turns the new third element into a cone joined to both neighbours,
# takes the left neighbour's diameter on the sixth, centres the first key and the cross hole,
# switches the key's standard sizes off and types its width, turns the seventh element into a form F
# undercut and bores a hole from the left end. Adding next to a bore that the new element would not
# cover is refused with a beep, and the protocol holds the shaft.
# expect: "#xavCount"=9
# expect: CONE_d1_3=34
# expect: KEY_B_1=7
# expect: NF_b_7=2.5
# expect: HoleL_1=30
# expect-file: reports/shaft-element-commands.png
set -euo pipefail
source "$(dirname "$0")/calc-setup.bash"
keep_user_registry user

p=SHAFTCMDS
calchost protocol erase $p 2>/dev/null || true
calchost protocol new $p >/dev/null
calchost protocol set $p Globals Unit mm
calchost protocol set $p Globals Standard ISO
calchost protocol set $p Main DataFile "XavData|rotacalc.cbf"
calchost protocol set $p Calc WizardMode 2
calchost protocol set $p Data Ready 0

cat > "$tmp/shaftcmds.script" <<EOS
click frmWizard.cmdNav(3)
select frmMain.Combo28 2
click frmMain.Command1
expect frmMain.Combo1.Text 32
click frmMain.Command2
click frmMain.Command3
expect frmMain.Combo28.ListCount 9
select frmMain.Combo28 2
tab frmMain.TabStrip3 5
click frmMain.Command14
select frmMain.Combo28 5
click frmMain.Command15
select frmMain.Combo28 0
click frmMain.cmdCenter(3)
set frmMain.chkNormalizing(3) 0
set frmMain.DCombo(5) 7
key frmMain.DCombo(5) {TAB}
select frmMain.Combo28 4
click frmMain.cmdCenter(13)
select frmMain.Combo28 6
tab frmMain.TabStrip3 9
button frmMain.Toolbar InnerShaftShoulder
click frmMain.cmdInnerElAddLeft
set frmMain.cboHoleDiameter 14
key frmMain.cboHoleDiameter {TAB}
set frmMain.cboHoleLength 30
key frmMain.cboHoleLength {TAB}
button frmMain.Toolbar OuterShaftShoulder
select frmMain.Combo28 0
click frmMain.Command1
expect frmMain.Combo28.ListCount 9
save-picture frmMain.PictureShaft $reports/shaft-element-commands.png
click frmMain.cmdNav(3)
click frmMain.cmdNav(3)
EOS
echo "\$ TORQVANE_UI_SCRIPT=shaftcmds.script calchost run rotacalc $p"
sed 's/^/    /' "$tmp/shaftcmds.script"
TORQVANE_UI_SCRIPT="$tmp/shaftcmds.script" calchost run rotacalc $p | grep -E '^(exit code|DDErrCode:)' || true
echo "(the protocol after Finish: nine elements, a cone 28 -> 34, the key centred and 7 wide, a form F undercut, a bore 14 x 30)"
calchost protocol dump $p \
  | awk '/^\[/ {section = $0} section == "[Data]"' \
  | grep -E '^("#xavCount"|"#xavType_[0-9]+"|d_[0-9]+|l_[0-9]+|CONE_d1_[0-9]+|KEY_[BX]_1|HOLE_L_[0-9]+|NF_[bR]_[0-9]+|Holes|HoleD_1|HoleL_1)=' \
  | sed 's/^/    /'
echo "(the shaft after the edits: $reports/shaft-element-commands.png)"
