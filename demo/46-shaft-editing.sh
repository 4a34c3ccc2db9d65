#!/usr/bin/env bash
# Demo: The shaft program rotacalc under the calculation host
# The shaft program rotacalc under the calculation host: elements edited, a key pasted from the
# parts program and sized to the standard, an edit undone, the shaft handed back; a new calculation
# starts from the default shaft rotacalc's main window with the geometry editor (element list,
# element and feature inputs, add/remove, undo Ctrl+Z / redo Ctrl+R, standard sizes) and Paste from
# the parts program; the design wizard leads from its introduction into the main window and on to
# Finish, which hands the calculation back.
# expect: KEY_L_2=36
# expect: "#xavType_2"=3
# expect: "#xavCount"=8
# expect: "#xavType_4"=13
# expect-file: reports/shaftedit.png
# expect-file: reports/shaftedit-key.png
# expect-file: reports/shaftdefault.png
set -euo pipefail
source "$(dirname "$0")/calc-setup.bash"
# The wizard stores its settings for the user; the demonstration leaves them as it found them.
keep_user_registry user

# A shaft of three plain elements (30x40, 40x60, 30x40 mm) on two supports with one load.
calchost protocol erase SHAFTDEMO 2>/dev/null || true
calchost protocol new SHAFTDEMO >/dev/null
calchost protocol set SHAFTDEMO Globals Unit mm
calchost protocol set SHAFTDEMO Main DataFile "XavData|rotacalc.cbf"
# Stored at the Advanced level: the main window has its menus and toolbar.
calchost protocol set SHAFTDEMO Calc WizardMode 2
calchost protocol set SHAFTDEMO Data Ready 0
set_data() { calchost protocol set SHAFTDEMO Data "$1" "$2"; }
set_data '#xavCount' 3
n=1
for size in 30:40 40:60 30:40; do
  set_data "d_$n" "${size%:*}"; set_data "l_$n" "${size#*:}"
  set_data "#xavType_$n" 1; set_data "#xav1Add_$n" 1; set_data "#xav2Add_$n" 1
  n=$((n + 1))
done
set_data '#xavnSupports' 2
set_data PShaftID_0 1; set_data PXrel_0 10
set_data PShaftID_1 3; set_data PXrel_1 30
set_data '#xavnForces' 1
set_data ZShaftID_0 2; set_data ZXrel_0 30; set_data ZF0_0 1000

# The parts program's clipboard holds a key 12 x 36 for the shaft's second element.
calchost protocol erase KEYCLIP 2>/dev/null || true
calchost protocol new KEYCLIP >/dev/null
calchost protocol set KEYCLIP Return UsedLinkage 'GRP_KEYS~GRP_SHAFTS~2'
calchost protocol set KEYCLIP Data '#xavType' 3
calchost protocol set KEYCLIP Data KEY_B 12
calchost protocol set KEYCLIP Data KEY_L 36
calchost protocol export KEYCLIP "$TORQVANE_ROOT/tools/keyclip.txt"
printf '[CopyFromClipboard]\nResult=1\nProtocol=keyclip.txt\n' > "$TORQVANE_ROOT/tools/Rundholm.CBase.ini"
calchost protocol erase XAVCLIP 2>/dev/null || true
calchost protocol new XAVCLIP >/dev/null
calchost protocol set XAVCLIP Object Object RUNDHOLM

cat > "$tmp/shaftedit.script" <<'EOF2'
click frmWizard.cmdNav(3)
select frmMain.Combo28 0
set frmMain.Combo1 32
key frmMain.Combo1 {TAB}
select frmMain.Combo28 1
click frmMain.MNU_Paste
expect frmMain.DCombo(5).Text 12
click frmMain.chkNormalizing(3)
set frmMain.Combo1 30
key frmMain.Combo1 {TAB}
expect frmMain.DCombo(5).Text 8
expect frmMain.DCombo(6).Text 4
save-form frmMain FORMPNG
select frmMain.Combo28 2
set frmMain.Combo2 55
key frmMain.Combo2 {TAB}
keys ^z
save-picture frmMain.PictureShaft SHAFTPNG
click frmMain.cmdNav(3)
click frmMain.cmdNav(3)
EOF2
sed -i "s|SHAFTPNG|$TORQVANE_ROOT/reports/shaftedit.png|" "$tmp/shaftedit.script"
sed -i "s|FORMPNG|$TORQVANE_ROOT/reports/shaftedit-key.png|" "$tmp/shaftedit.script"
mkdir -p "$TORQVANE_ROOT/reports"
echo "\$ TORQVANE_UI_SCRIPT=shaftedit.script calchost run rotacalc SHAFTDEMO"
sed 's/^/    /' "$tmp/shaftedit.script"
TORQVANE_UI_SCRIPT="$tmp/shaftedit.script" calchost run rotacalc SHAFTDEMO \
  | awk '/^DDErrCode/ {print} /^\[/ {data = ($0 == "[Data]")} data' \
  | grep -E '^DDErrCode|^(d|l|"#xavType|KEY_[BLX])_?[123]"?=' | sort -V
echo "(the shaft picture after the edits: $TORQVANE_ROOT/reports/shaftedit.png; the window with the"
echo " key's frame and its dimensioned sketch: $TORQVANE_ROOT/reports/shaftedit-key.png)"

# A new calculation without a shaft: rotacalc starts from the default shaft (8 elements, 198 mm).
calchost protocol erase NEWSHAFT 2>/dev/null || true
calchost protocol new NEWSHAFT >/dev/null
calchost protocol set NEWSHAFT Globals Unit mm
calchost protocol set NEWSHAFT Main DataFile "XavData|rotacalc.cbf"
# The run above left the Advanced level as the user's choice for new calculations.
printf 'click frmWizard.cmdNav(3)\nsave-picture frmMain.PictureShaft %s\nclick frmMain.cmdNav(3)\nclick frmMain.cmdNav(3)\n' "$TORQVANE_ROOT/reports/shaftdefault.png" \
  > "$tmp/shaftdefault.script"
echo "\$ TORQVANE_UI_SCRIPT=shaftdefault.script calchost run rotacalc NEWSHAFT"
TORQVANE_UI_SCRIPT="$tmp/shaftdefault.script" calchost run rotacalc NEWSHAFT \
  | awk '/^\[/ {data = ($0 == "[Data]")} data' | grep -E '^"#xavCount"=|^"#xavType_[1-8]"=|^d_[1-8]=' | sort -V
echo "(the default shaft: $TORQVANE_ROOT/reports/shaftdefault.png)"
