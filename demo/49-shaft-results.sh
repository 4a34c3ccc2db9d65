#!/usr/bin/env bash
# Demo: rotacalc's results and files
# rotacalc's results and files: the quiet host run (report and results handed back), the moment
# graph with its cursor and .dat file, the HTML report with its pictures, measuring in the CAD host,
# save, copy, paste into another calculation and open 1. The calculation host runs rotacalc in quiet
# mode: message 1010 loads the shaft, calculates it, writes the text report to [ACAD] ReportFile and
# hands the results back; 1003 ends it. 2. A person (a UI script) opens the moment graph, puts the
# cursor at x = 130 (the middle), saves the graph as a .dat file (ndx + 1 lines) and creates the
# HTML report (Tools menu).
# expect: SigmaMax=21.6
# expect: MaxDeflection=12.9034
# expect:     1652.7    ,-436.4    ,1709.3   ,500.0    ,0.000000   ,-0.000180
# expect:      130, 150.8449
# expect: with 11 pictures in CalcProt_files-
# expect: d_2=48
# expect: clipboard protocol XAVCLIP holds a ROTACALC calculation
# expect-file: reports/shaft-moment.png
# expect: d_1=48
set -euo pipefail
source "$(dirname "$0")/calc-setup.bash"
# The wizard stores its settings (level, place) for the user; the demonstration leaves the
# user's settings as it found them.
keep_user_registry user

# A shaft of three plain elements (40x60, 50x120, 45x80 mm) on two supports, a force with a
# torque and an axial force, and the torque taken off near the right end; ndx 200.
make_shaft() {
  calchost protocol erase "$1" 2>/dev/null || true
  calchost protocol new "$1" >/dev/null
  calchost protocol set "$1" Globals Unit mm
  set_data() { calchost protocol set "$1" Data "$2" "$3"; }
  set_data "$1" '#xavCount' 3
  local n=1
  for size in 40:60 50:120 45:80; do
    set_data "$1" "d_$n" "${size%:*}"; set_data "$1" "l_$n" "${size#*:}"
    set_data "$1" "#xavType_$n" 1; set_data "$1" "#xav1Add_$n" 1; set_data "$1" "#xav2Add_$n" 1
    n=$((n + 1))
  done
  set_data "$1" ndx 200
  set_data "$1" '#xavnSupports' 2
  set_data "$1" PShaftID_0 1; set_data "$1" PXrel_0 20; set_data "$1" axial_0 1
  set_data "$1" PShaftID_1 3; set_data "$1" PXrel_1 60
  set_data "$1" '#xavnForces' 2
  set_data "$1" ZShaftID_0 2; set_data "$1" ZXrel_0 60
  set_data "$1" ZF0_0 3000; set_data "$1" ZF1_0 -800; set_data "$1" ZF2_0 500; set_data "$1" ZM2_0 200
  set_data "$1" ZShaftID_1 3; set_data "$1" ZXrel_1 75; set_data "$1" ZM2_1 -200
}

make_shaft SHAFTQUIET
calchost protocol set SHAFTQUIET ACAD ReportFile "$tmp/shaft-report.txt"
echo "\$ calchost run rotacalc SHAFTQUIET --quiet --send 1010 --send 1003"
calchost run rotacalc SHAFTQUIET --quiet --send 1010 --send 1003 \
  | awk '/^exit code/ {print} /^\[/ {data = ($0 == "[Data]")} data' \
  | grep -E '^exit code|^(SigmaMax|MaxDeflection|Twist|mass|PF[012]_[01]|Ready)='
echo "--- $tmp/shaft-report.txt"
sed 's/\r$//; s/^/    /' "$tmp/shaft-report.txt"

make_shaft SHAFTGRAPH
# Stored at the Advanced level: the wizard leads into the main window and on to its calculation
# page, where the result tabs are.
calchost protocol set SHAFTGRAPH Calc WizardMode 2
calchost protocol set SHAFTGRAPH Data Ready 0
cat > "$tmp/shaftresults.script" <<EOF2
click frmWizard.cmdNav(3)
click frmMain.cmdNav(3)
tab frmMain.CalcTab 4
mouse frmMain.PictureGraf click 130 0
expect frmMain.TextGrafX.Text 130
save-picture frmMain.PictureGraf $reports/shaft-moment.png
file $reports/shaft-moment.dat
click frmMain.cmdSaveGraf
click frmMain.mnuToolsHTMLRecord
click frmMain.cmdNav(4)
EOF2
echo "\$ TORQVANE_UI_SCRIPT=shaftresults.script calchost run rotacalc SHAFTGRAPH"
sed 's/^/    /' "$tmp/shaftresults.script"
TORQVANE_UI_SCRIPT="$tmp/shaftresults.script" calchost run rotacalc SHAFTGRAPH | grep -E '^(exit code|DDErrCode):'
echo "$reports/shaft-moment.dat: $(wc -l < "$reports/shaft-moment.dat") lines (ndx 200), the first and the one at x = 130:"
sed -n '1p;101p' "$reports/shaft-moment.dat" | sed 's/\r$//; s/^/    /'
echo "(the moment graph with the cursor: $reports/shaft-moment.png)"
echo "HTML report: $tmp/CalcProt.htm with $(ls "$tmp"/CalcProt_files-*/ | grep -cE '^(SHAFT|GRAPH[0-9]+)\.BMP$') pictures in $(cd "$tmp" && ls -d CalcProt_files-*)/"

# 3. Measuring in the CAD host (calchost answers the request with 47.6 mm, rounded to 48 as
#    "Round measured values" is on) into the diameter of
#    element 2, the calculation saved as a .cal file and copied to the clipboard protocol; then
#    another calculation opens the saved file.
cat > "$tmp/shaftfiles.script" <<EOF2
click frmWizard.cmdNav(3)
select frmMain.Combo28 1
focus frmMain.Combo1
click frmMain.MNU_Odmer
wait host-message 5000 4102
expect frmMain.Combo1.Text 48
file $reports/shaft-saved.cal
click frmMain.MNU_Save
click frmMain.MNU_Copy
click frmMain.cmdNav(3)
click frmMain.cmdNav(4)
EOF2
echo "\$ TORQVANE_UI_SCRIPT=shaftfiles.script calchost run rotacalc SHAFTGRAPH --answer-measure 47.6"
sed 's/^/    /' "$tmp/shaftfiles.script"
TORQVANE_UI_SCRIPT="$tmp/shaftfiles.script" calchost run rotacalc SHAFTGRAPH --answer-measure 47.6 \
  | grep -E '^calchost: (measuring|answered)|^exit code|^d_2=[0-9]'
echo "clipboard protocol XAVCLIP holds a $(calchost protocol get XAVCLIP Object Object) calculation"

calchost protocol erase SHAFTOPEN 2>/dev/null || true
calchost protocol new SHAFTOPEN >/dev/null
calchost protocol set SHAFTOPEN Globals Unit mm
calchost protocol set SHAFTOPEN Calc WizardMode 2
calchost protocol set SHAFTOPEN Data Ready 0
printf 'click frmWizard.cmdNav(3)\nfile %s\nclick frmMain.MNU_Open\nexpect frmMain.Combo28.ListCount 3\nclick frmMain.cmdNav(3)\nclick frmMain.cmdNav(4)\n' \
  "$reports/shaft-saved.cal" > "$tmp/shaftopen.script"
echo "\$ TORQVANE_UI_SCRIPT=shaftopen.script calchost run rotacalc SHAFTOPEN"
TORQVANE_UI_SCRIPT="$tmp/shaftopen.script" calchost run rotacalc SHAFTOPEN | grep -E '^exit code|^d_2=[0-9]'

# 4. Another calculation pastes from the clipboard: the parts program (its stand-in) hands over
#    element 2 of the copied shaft (48 x 120), which goes into the first element there.
calchost protocol erase ELEMENTCLIP 2>/dev/null || true
calchost protocol new ELEMENTCLIP >/dev/null
calchost protocol set ELEMENTCLIP Return UsedLinkage 'GRP_SHAFTS~GRP_SHAFTS~2'
for key in '#xavType' d l '#xav1Add' '#xav2Add'; do
  calchost protocol set ELEMENTCLIP Data "$key" "$(calchost protocol get XAVCLIP Data "${key}_2")"
done
calchost protocol export ELEMENTCLIP "$TORQVANE_ROOT/tools/elementclip.txt"
printf '[CopyFromClipboard]\nResult=1\nProtocol=elementclip.txt\nDataFile=ROTACALC.DAT\n' \
  > "$TORQVANE_ROOT/tools/Rundholm.CBase.ini"
make_shaft SHAFTPASTE
calchost protocol set SHAFTPASTE Calc WizardMode 2
calchost protocol set SHAFTPASTE Data Ready 0
printf 'click frmWizard.cmdNav(3)\nselect frmMain.Combo28 0\nclick frmMain.MNU_Paste\nexpect frmMain.Combo1.Text 48\nclick frmMain.cmdNav(3)\nclick frmMain.cmdNav(4)\n' \
  > "$tmp/shaftpaste.script"
echo "\$ TORQVANE_UI_SCRIPT=shaftpaste.script calchost run rotacalc SHAFTPASTE"
sed 's/^/    /' "$tmp/shaftpaste.script"
TORQVANE_UI_SCRIPT="$tmp/shaftpaste.script" calchost run rotacalc SHAFTPASTE | grep -E '^exit code|^[dl]_1=[0-9]'
rm -f "$TORQVANE_ROOT/tools/Rundholm.CBase.ini"
