#!/usr/bin/env bash
# Demo: Numbers as typed: one reader for protocols, window boxes and material tables
# A "," may group thousands in this installation: "1,000" is 1 or 1000. The beam window refuses it
# in a box as a protocol does, naming the box, and takes "2e5" and "200 000" as typed; the material
# editor refuses "210,000" in a column with a unit.
# expect: beam: E: "200,000" is not taken
# expect: E_1=200000
# expect: "210,000" is not a number. The cell keeps its value.
# expect: S235JR         1.0038             EN 10025-2    +AR                 210000
# allow: ^beam: E: "200,000" is not taken: "," may group thousands here
# allow: ^matdbedit: Table MatTypes.SI, row 1: column E \[MPa\] holds numbers only: "210,000" is not a number
set -euo pipefail
source "$(dirname "$0")/calc-setup.bash"
# The window stores its settings for the user; the demonstration puts the user's back afterwards.
keep_user_registry numbers
calchost protocol erase NUMBERS 2>/dev/null || true
calchost protocol new NUMBERS >/dev/null
calchost protocol set NUMBERS Main DataFile RUDO >/dev/null
for setting in "Unit mm" "Standard ISO" "Language EN"; do
  calchost protocol set NUMBERS Globals $setting >/dev/null
done
cat > "$tmp/numbers.ui" <<'EOS'
click frmWizard.OptionWiz(2)
click frmWizard.cmdNav(3)
set frmMain.TextE 200,000
key frmMain.TextE {TAB}
set frmMain.TextE 2e5
key frmMain.TextE {TAB}
set frmMain.TextG 80 000
key frmMain.TextG {TAB}
click frmMain.cmdDatabase
EOS
echo "\$ TORQVANE_UI_SCRIPT=numbers.ui calchost run beam NUMBERS"
sed 's/^/    /' "$tmp/numbers.ui"
TORQVANE_UI_SCRIPT="$tmp/numbers.ui" calchost run beam NUMBERS 2>&1 | grep -E '^(beam: E|exit code|DDErrCode:)'
calchost protocol dump NUMBERS | grep -E '^(E_1|G_1)=[0-9]'

cat > "$tmp/cell.ui" <<'EOS'
dblcell frmMatEditor.grdTable 1 5
set frmMatEditor.txtCellEdit "210,000"
key frmMatEditor.txtCellEdit {ENTER}
key frmMatEditor.txtCellEdit {ESC}
close frmMatEditor
EOS
echo
echo "\$ TORQVANE_UI_SCRIPT=cell.ui matdbedit --table MatTypes.SI   (E of S235JR typed as 210,000)"
TORQVANE_UI_SCRIPT="$tmp/cell.ui" matdbedit --table MatTypes.SI 2>&1 | grep -E '^matdbedit: Table'
matlist MatTypes.SI | grep -E 'S235JR' | head -n 1
calchost protocol erase NUMBERS >/dev/null
