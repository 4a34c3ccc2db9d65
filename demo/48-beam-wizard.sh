#!/usr/bin/env bash
# Demo: The beam design wizard started by the calculation host
# The beam design wizard started by the calculation host: an own 60 x 40 rectangle and a view chosen
# by a UI script, handed back with the view and part type A new beam calculation opens the wizard at
# the Designer level (steps 1/4 to 4/4). The script marks the own section, types the rectangle on
# its tab, goes on to the views (the parts program, a stand-in, says which suit the design), picks
# one and the shared part, and finishes. Each step is saved as a picture in reports/.
# expect:   Wx_1           16000
# expect:   Jx_1           320000
# expect:   Jy_1           720000
# expect:   Jk_1           751903.691348176
# expect:   SigmaMax       1.4
# expect-file: reports/beam-wizard-4.png
set -euo pipefail
source "$(dirname "$0")/calc-setup.bash"
# The wizard stores its settings for the user; the demonstration puts the user's back afterwards.
keep_user_registry beamwizard
printf '[CBase]\nValidViews = MODEL_3,FRONT\n' > "$TORQVANE_ROOT/tools/Rundholm.CBase.ini"
calchost protocol erase BEAMWIZ 2>/dev/null || true
calchost protocol new BEAMWIZ >/dev/null
calchost protocol set BEAMWIZ Main DataFile RUDO
calchost protocol set BEAMWIZ Globals Unit mm
calchost protocol set BEAMWIZ Globals Standard ISO
rm -f "$tmp/beamwizard.transcript"
cat > "$tmp/beamwizard.ui" <<EOS
expect frmWizard.Caption "Beam Calculation : 1 - 1/4"
save-form frmWizard $reports/beam-wizard-1.png
click frmWizard.cmdNav(3)
click frmWizard.optSectionType(0)
save-form frmWizard $reports/beam-wizard-2.png
click frmWizard.cmdNav(3)
tab frmWizard.TabStrip2 3
set frmWizard.txtVar(0) 60
set frmWizard.txtVar(1) 40
set frmWizard.txtVar(2) 0
set frmWizard.txtVar(3) 0
set frmWizard.txtVar(4) 0
save-form frmWizard $reports/beam-wizard-3.png
click frmWizard.cmdNav(3)
expect frmWizard.Caption "Beam Calculation : 1 - 4/4"
select frmWizard.ViewList Rectangle
click frmWizard.optPartType(1)
save-form frmWizard $reports/beam-wizard-4.png
click frmWizard.cmdNav(4)
EOS
echo "UI script ($tmp/beamwizard.ui):"
sed 's/^/  /' "$tmp/beamwizard.ui"
echo "\$ calchost run beam BEAMWIZ   (TORQVANE_UI_SCRIPT=$tmp/beamwizard.ui)"
TORQVANE_UI_SCRIPT="$tmp/beamwizard.ui" TORQVANE_TRANSCRIPT="$tmp/beamwizard.transcript" \
  calchost run beam BEAMWIZ > "$tmp/beamwizard.out"
grep -E '^(calchost: (started|login)|exit code)' "$tmp/beamwizard.out"
echo "The wizard's steps as pictures: $reports/beam-wizard-1.png ... beam-wizard-4.png"
echo "Handed back in the protocol:"
for key in S_1 Wx_1 Wy_1 Jx_1 Jy_1 Wk_1 Jk_1 Beta_1 P_Curr P3_B P3_H SigmaMax; do
  printf '  %-14s %s\n' "$key" "$(calchost protocol get BEAMWIZ Data "$key")"
done
printf '  %-14s %s\n' "view key" "$(calchost protocol get BEAMWIZ Main ViewKey)"
printf '  %-14s %s\n' "CalcSmartPart" "$(calchost protocol get BEAMWIZ ACAD CalcSmartPart)"
printf '  %-14s %s\n' "WizardMode" "$(calchost protocol get BEAMWIZ Calc WizardMode)"
printf '  %-14s %s\n' "DDErrCode" "$(calchost protocol get BEAMWIZ Main DDErrCode)"
echo "The wizard's settings in the registry ($TORQVANE_ROOT/registry/HKCU.reg):"
grep -E '^"(LaunchOnStartup|WizMode|WizLeft|WizTop)"' "$TORQVANE_ROOT/registry/HKCU.reg" | sed 's/^/  /'
echo "What the parts program was asked:"
grep 'class="Rundholm.CBase"' "$tmp/beamwizard.transcript" | grep -v GetShowType | sed 's/^/  /'
