#!/usr/bin/env bash
# Demo: The calculation shell's forms: wizard, About box, 3D load dialog
# The calculation shell's forms: the wizard walked by a UI script, the About box, the 3D load dialog
# and forms scaled by a larger configured font shelltestcalc opens its two-step wizard for a
# calculation stored at level 0 (Designer); at the Advanced level it shows its main form. "dump
# FORM" in a UI script prints the form's control tree as the program's user would see it.
# expect: Result=15
# expect: ViewKey=SIDE
# expect: (cancelled: the input stays 4, no result)
# expect-file: reports/load-axes.png
set -euo pipefail
source "$(dirname "$0")/calc-setup.bash"
# The wizard stores its settings (level, place, launch) for the user; the demonstration leaves
# the user's settings as it found them.
keep_user_registry user
# The parts program (a stand-in) says which views of the data file suit the calculation.
printf '[CBase]\nValidViews = MODEL,FRONT,SIDE\n' > "$TORQVANE_ROOT/tools/Rundholm.CBase.ini"
wizard_protocol() {
  calchost protocol erase "$1" 2>/dev/null || true
  calchost protocol new "$1" >/dev/null
  calchost protocol set "$1" Data Value 4
  calchost protocol set "$1" Data Ready 0
  calchost protocol set "$1" Calc WizardMode 0
  calchost protocol set "$1" Main DataFile "XavData|rotacalc.cbf"
  calchost protocol set "$1" Main ViewKey FRONT
}

wizard_protocol WIZDEMO
cat > "$tmp/wizard.script" <<'EOS'
expect frmWizard.Caption "Shell Test Calculation - 1/2"
set frmWizard.txtWizValue 7.5
click frmWizard.cmdNav(3)
dump frmWizard
click frmWizard.cmdNav(2)
expect frmWizard.cmdNav(4).Enabled False
click frmWizard.cmdNav(3)
select frmWizard.ViewList Side view
click frmWizard.cmdNav(4)
EOS
echo "\$ TORQVANE_UI_SCRIPT=wizard.script calchost run shelltestcalc WIZDEMO   (Next, Back, Next, Finish)"
sed 's/^/    /' "$tmp/wizard.script"
TORQVANE_UI_SCRIPT="$tmp/wizard.script" calchost run shelltestcalc WIZDEMO \
  | grep -vE '^calchost: (started|the program)' | sed -n '1,/^--- protocol/p'
calchost protocol dump WIZDEMO | grep -E '^(Value|Result)=[0-9]|^(ViewKey|DDErrCode|WizardMode)='
echo "(the wizard's settings stored for the user, HKCU.reg:)"
grep -E '^"(WizMode|WizLeft|WizTop|LaunchOnStartup)"=' "$TORQVANE_ROOT/registry/HKCU.reg" | sed 's/^/    /'
echo "(and the smart-part mode: $(grep -A1 'SharedLocal' "$TORQVANE_ROOT/registry/HKCU.reg" | tail -n 1))"

wizard_protocol WIZDEMO
printf 'set frmWizard.txtWizValue 9\nclick frmWizard.cmdNav(1)\n' > "$tmp/cancel.script"
echo
echo "\$ TORQVANE_UI_SCRIPT=cancel.script calchost run shelltestcalc WIZDEMO   (Cancel: nothing handed back)"
sed 's/^/    /' "$tmp/cancel.script"
TORQVANE_UI_SCRIPT="$tmp/cancel.script" calchost run shelltestcalc WIZDEMO | grep -E '^(exit code|DDErrCode)'
calchost protocol dump WIZDEMO | grep -E '^(Value|Result)=[0-9]' || true
echo "(cancelled: the input stays 4, no result)"
rm -f "$TORQVANE_ROOT/tools/Rundholm.CBase.ini"

# The About box, and the load dialog: forces, moments and line loads over a drawing of the axes.
calchost protocol erase LOADDEMO 2>/dev/null || true
calchost protocol new LOADDEMO >/dev/null
calchost protocol set LOADDEMO Data Value 4
calchost protocol set LOADDEMO Data Ready 0
calchost protocol set LOADDEMO Calc WizardMode 2
cat > "$tmp/forms.script" <<EOS
click frmMain.mnuHelpAbout
dump frmAbout
click frmAbout.cmdOK
set frmMain.TextM(2) 1.5
click frmMain.cmdZat
set frm3D.TextF(0) 1,25
set frm3D.TextQ(0) 0.0625
focus frm3D.TextM(0)
dump frm3D
save-picture frm3D.Image1 $reports/load-axes.png
click frm3D.cmdOK
click frmMain.cmdOK
EOS
echo
echo "\$ TORQVANE_UI_SCRIPT=forms.script calchost run shelltestcalc LOADDEMO"
sed 's/^/    /' "$tmp/forms.script"
TORQVANE_UI_SCRIPT="$tmp/forms.script" calchost run shelltestcalc LOADDEMO \
  | grep -vE '^calchost: (started|the program)' | sed -n '1,/^DDErrCode/p'
calchost protocol dump LOADDEMO | grep -E '^(F0|M2|Q0)='
echo "(the load dialog's drawing of the axes: $reports/load-axes.png)"

# A user who chose a 10-point main font: forms and their controls grow by 10/8.25 and take the
# main font; auto-sized labels such as the link follow their text.
printf '\r\n[HKEY_CURRENT_USER\\Software\\Dulmo\\Calcs\\Common\\Font]\r\n"Size"="10"\r\n' \
  >> "$TORQVANE_ROOT/registry/HKCU.reg"
printf 'click frmMain.mnuHelpAbout\ndump frmAbout\nclick frmAbout.cmdOK\nclick frmMain.cmdCancel\n' > "$tmp/font.script"
echo
echo "\$ TORQVANE_UI_SCRIPT=font.script calchost run shelltestcalc LOADDEMO   (common setting Font\\Size = 10)"
TORQVANE_UI_SCRIPT="$tmp/font.script" calchost run shelltestcalc LOADDEMO | grep -E '^ *(frmAbout|lblTitle|lblUrl|cmdOK) '
