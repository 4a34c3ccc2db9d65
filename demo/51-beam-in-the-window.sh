#!/usr/bin/env bash
# Demo: A beam built in the window, in Czech and in inches
# A beam built in the window, in Czech and in inches: an aluminium IPE 200 of 4 m (by hand 2848 mm²
# x 4 m x 2700 kg/m³ = 30.758 kg) hands back the beam's mass, and its summary the largest
# deflection of both planes; a Czech protocol has the English section menu, an inch beam's window
# labels its boxes in psi, lb/ft^3 and in, and a host's 1010 that cannot load the protocol fails.
# expect:   summary: Mass = 30.758 kg
# expect:   mat_1         EN AW-6061
# expect:   TextE Text="30460000"
# expect: lblUnit(2) Caption="lb/ft^3"
# expect: status 3; tmp/CalcProt.txt is not there
# allow: ^beam: The calculation cannot be loaded from the protocol: \[Data\] #xavCount = \(missing\) \(expected the number of the stored elements\)$
# allow: ^beam: the report .*/tmp/CalcProt\.txt was not written: the calculation of NOCOUNT was refused$
# allow: ^calchost: beam failed: exit code 1$
# allow: ^status 3; tmp/CalcProt.txt is not there$
set -euo pipefail
source "$(dirname "$0")/calc-setup.bash"
keep_user_registry beamwindow
new_protocol() {  # NAME UNIT LANGUAGE
  calchost protocol erase "$1" 2>/dev/null || true
  calchost protocol new "$1" >/dev/null
  calchost protocol set "$1" Main DataFile RUDO
  calchost protocol set "$1" Globals Unit "$2"
  calchost protocol set "$1" Globals Standard ISO
  calchost protocol set "$1" Globals Language "$3"
}
new_protocol WINBEAM mm CS
cat > "$tmp/beam1.ui" <<'EOS'
click frmWizard.OptionWiz(2)
click frmWizard.cmdNav(3)
click frmMain.cmdSelMat
cell frmMatSelect.grdTable 16 1
key frmMatSelect.grdTable {ENTER}
select frmMain.cboSections IPE
cell frmMain.grd 7 0
set frmMain.ComboL 4000
tab frmMain.TabStrip1 2
select frmMain.ComboPID 1
set frmMain.TextPx 4000
select frmMain.ComboZID 0
set frmMain.TextZx 1500
set frmMain.TextF(0) 10000
set frmMain.TextF(1) 3000
click frmMain.cmdAddZ
set frmMain.TextZx 3000
set frmMain.TextF(0) 0
set frmMain.TextF(1) 0
set frmMain.TextM(0) 500
tab frmMain.TabStrip1 3
dump frmMain
click frmMain.cmdDatabase
EOS
echo "\$ TORQVANE_UI_SCRIPT=beam1.ui calchost run beam WINBEAM   (Language CS)"
TORQVANE_UI_SCRIPT="$tmp/beam1.ui" calchost run beam WINBEAM > "$tmp/beam1.txt" 2>&1
grep -o 'Largest deflection = [^\\]*\|Mass = [^\\"]*' "$tmp/beam1.txt" | sed 's/^/  summary: /'
for key in CBFIdx_1 mat_1 mass MaxDeflection; do
  printf '  %-13s %s\n' "$key" "$(calchost protocol get WINBEAM Data "$key")"
done

new_protocol INCHBEAM in EN
cat > "$tmp/inch.ui" <<'EOS'
click frmWizard.OptionWiz(2)
click frmWizard.cmdNav(3)
click frmMain.cmdSelMat
cell frmMatSelect.grdTable 1 1
key frmMatSelect.grdTable {ENTER}
dump frmMain
click frmMain.cmdDatabase
EOS
echo
echo "\$ TORQVANE_UI_SCRIPT=inch.ui calchost run beam INCHBEAM   (Unit in)"
TORQVANE_UI_SCRIPT="$tmp/inch.ui" calchost run beam INCHBEAM > "$tmp/inch.txt" 2>&1
grep -E ' (TextE|ComboL) |lblUnit\((0|2|9)\) ' "$tmp/inch.txt" | sed -E 's/^ +/  /; s/ [A-Za-z]+ [0-9,]+ [0-9x]+//'

printf '[Data]\nL_1=1200\nE_1=210000\n[Main]\nDataFile=RUDO\n' > "$tmp/nocount.txt"
calchost protocol erase NOCOUNT 2>/dev/null || true
calchost protocol import NOCOUNT "$tmp/nocount.txt"
echo
echo "\$ calchost run beam NOCOUNT --send 1010 --send 1003   (no #xavCount)"
set +e
calchost run beam NOCOUNT --send 1010 --send 1003 2>&1 | grep -E '^(beam:|calchost: beam|exit code|DDErrCode:)'
echo "status ${PIPESTATUS[0]}; tmp/CalcProt.txt $([ -e "$tmp/CalcProt.txt" ] && echo stands || echo "is not there")"
set -e
