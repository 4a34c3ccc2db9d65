#!/usr/bin/env bash
# Demo: The material database as the calculation programs open it
# The material database: the shipped tables as the calculation programs open them, in Czech and in
# inch units, unit conversions, and the selection window matlist opens the installation's material
# database (bin/Mat) through the database object the calculation programs use. Where its values come
# from: bin/Mat/README.txt.
# expect: 210000 MPa = 30457924.9233439 psi
# expect: 2 in = 50.8 mm
# expect: S235JR         1.0038             EN 10025-2    +AR                 30460000  11750000  490.1
# allow: ^matlist: "(1,5|1e400)" is no finite number \(digits with "\." as the decimal point\)$
# allow: ^\(exit code 2\)$
# allow: ^matlist: the database has no texts in the language "XX" \(it has CS, EN\)$
# expect: Chosen: 42CrMo4 +QT
# expect: Material=42CrMo4
# expect: Density=7.85E-06
set -euo pipefail
for args in "" "MatTypes.SI --language CS" "MatTypes --language EN" \
            "--convert 7850 kg/m^3 kg/mm^3" "--convert 210000 MPa psi" "--convert 2 in mm"; do
  echo "\$ matlist $args"
  # shellcheck disable=SC2086
  matlist $args
  echo
done
# What is no finite number, and a language the database has no texts in, are refused (exit code 2).
for args in "--convert 1,5 mm in" "--convert 1e400 mm in" "MatTypes.SI --language XX"; do
  echo "\$ matlist $args"
  # shellcheck disable=SC2086
  matlist $args 2>&1 || echo "(exit code $?)"
  echo
done

# The selection window the calculation programs open for a material, driven by a UI script:
# open the find bar, look for 42CrMo4 in the Material column, confirm the row found with Enter.
tmp="$TORQVANE_ROOT/tmp"
mkdir -p "$tmp"
cat > "$tmp/choose.script" <<'EOS'
button frmMatSelect.Toolbar1 Find
select frmMatSelect.cboFind Material
set frmMatSelect.cboLook 42crmo4
key frmMatSelect.cboLook {F3}
key frmMatSelect.grdTable {ENTER}
EOS
echo "\$ TORQVANE_UI_SCRIPT=choose.script matlist --choose MatTypes.SI"
sed 's/^/    /' "$tmp/choose.script"
TORQVANE_UI_SCRIPT="$tmp/choose.script" matlist --choose MatTypes.SI

# The same window opened by a calculation program under the calculation host: the test
# calculation's Edit > Material finds 42CrMo4 and keeps its density in the program's unit.
calchost protocol erase MATDEMO 2>/dev/null || true
calchost protocol new MATDEMO >/dev/null
calchost protocol set MATDEMO Data Value 1
calchost protocol set MATDEMO Globals Unit mm
cat > "$tmp/material.script" <<'EOS'
click frmMain.mnuEditMaterial
button frmMatSelect.Toolbar1 Find
select frmMatSelect.cboFind Material
set frmMatSelect.cboLook 42crmo4
key frmMatSelect.cboLook {F3}
key frmMatSelect.grdTable {ENTER}
click frmMain.cmdOK
EOS
echo
echo "\$ TORQVANE_UI_SCRIPT=material.script calchost run shelltestcalc MATDEMO"
sed 's/^/    /' "$tmp/material.script"
TORQVANE_UI_SCRIPT="$tmp/material.script" calchost run shelltestcalc MATDEMO | grep -E '^DDErrCode:|^Material=|^Density=[0-9]'
