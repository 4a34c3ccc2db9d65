#!/usr/bin/env bash
# Demo: The calculation assistant
# The calculation assistant: an input error shown in the log window with a marker and its balloon
# tip, the log saved, the edit menu, the animated character, settings kept between runs, quiet mode
# The assistant is switched on in the user's registry (the log window mode, opening the window when
# an input check fails, balloon tips on the markers). shelltestcalc's Calculate checks its input: a
# value that is not a positive number is logged and marked beside its box.
# expect: Result=42
# expect: ~The input check passed.~-2147483640~~~txtcheck
# expect: The value must be a positive number.
# expect: action="Play" text="Decline"
# allow: The value must be a positive number\.|The input check found errors\.
# allow: ^    (# -5 is refused: |expect frmInfoButton\.imgInfoError|hover frmInfoButton\.imgInfoError|click frmInfoButton\.imgInfoError)
set -euo pipefail
tmp="$TORQVANE_ROOT/tmp"
mkdir -p "$tmp"
hkcu="$TORQVANE_ROOT/registry/HKCU.reg"
[ -s "$hkcu" ] || printf 'REGEDIT4\r\n' > "$hkcu"
program='HKEY_CURRENT_USER\\Software\\Dulmo\\Calcs\\shelltestcalc'
{
  printf '\r\n[HKEY_CURRENT_USER\\Software\\Dulmo\\Calcs\\Common\\InfoWND]\r\n'
  printf '"UseVelbrantinProject"="1"\r\n"ShowLogsWindow"="1"\r\n"ShowToolTip"="1"\r\n'
  printf '\r\n[%s]\r\n"UseVelbrantInCalc"="2"\r\n' "$program"
} >> "$hkcu"
calchost protocol erase ASSISTDEMO 2>/dev/null || true
calchost protocol new ASSISTDEMO >/dev/null
calchost protocol set ASSISTDEMO Data Value -5
calchost protocol set ASSISTDEMO Globals Unit mm

cat > "$tmp/assistant.script" <<EOS
# -5 is refused: the log window opens with the message, a marker stands beside the box.
click frmMain.cmdCalc
expect frmIWnd.Visible True
expect frmInfoButton.imgInfoError(1).Visible True
hover frmInfoButton.imgInfoError(1)
file $tmp/assistant-messages.txt
button frmIWnd.Toolbar1 save
# The edit menu of the box: select all, cut, then a new value and the check passes.
answer Select All
rightclick frmMain.txtValue
answer Cut
rightclick frmMain.txtValue
type frmMain.txtValue 21
click frmMain.cmdCalc
click frmMain.cmdOK
EOS
rm -f "$tmp/assistant.transcript" "$tmp/shelltestcalc.log"
echo "\$ TORQVANE_UI_SCRIPT=assistant.script calchost run shelltestcalc ASSISTDEMO"
sed 's/^/    /' "$tmp/assistant.script"
TORQVANE_TRANSCRIPT="$tmp/assistant.transcript" TORQVANE_UI_SCRIPT="$tmp/assistant.script" \
  calchost run shelltestcalc ASSISTDEMO | grep -E '^DDErrCode=|^(Value|Result)=[0-9]'
echo
echo "What the user saw (transcript: the log window, the balloon tip, the edit menu):"
grep -E '^(window|tooltip|popupmenu) ' "$tmp/assistant.transcript" | sed 's/^/    /'
echo
echo "The log window saved through its toolbar ($tmp/assistant-messages.txt):"
sed 's/^/    /' "$tmp/assistant-messages.txt"
echo "The log file the assistant keeps ($tmp/shelltestcalc.log):"
sed 's/^/    /' "$tmp/shelltestcalc.log"
echo "The log in the protocol (section LOGS) and the check result:"
calchost protocol dump ASSISTDEMO | sed -n '/^\[LOGS\]/,/^$/p;/^CalcResult=/p' | sed 's/^/    /'

# The animated character (a stand-in character installed below the Windows folder): shown
# from the Help menu, it declines a failed check and reads out the marked box's message.
mkdir -p "$TORQVANE_ROOT/windows/msagent/chars"
touch "$TORQVANE_ROOT/windows/msagent/agentctl.dll" "$TORQVANE_ROOT/windows/msagent/chars/genie.acs"
printf '\r\n[%s]\r\n"UseVelbrantInCalc"="1"\r\n' "$program" >> "$hkcu"
cat > "$tmp/character.script" <<'EOS'
click frmMain.mnuHelpShowVelbrant
set frmMain.txtValue 0
click frmMain.cmdCalc
click frmInfoButton.imgInfoError(1)
click frmMain.cmdCancel
EOS
echo
echo "\$ TORQVANE_UI_SCRIPT=character.script calchost run shelltestcalc ASSISTDEMO"
sed 's/^/    /' "$tmp/character.script"
rm -f "$tmp/character.transcript"
TORQVANE_TRANSCRIPT="$tmp/character.transcript" TORQVANE_UI_SCRIPT="$tmp/character.script" \
  calchost run shelltestcalc ASSISTDEMO | grep -E '^DDErrCode='
echo "What the character did:"
grep -E '^agent ' "$tmp/character.transcript" | sed 's/^/    /'

echo
echo "The assistant's settings, kept in the registry between the runs ($hkcu):"
tr -d '\r' < "$hkcu" | sed -n '/Calcs\\Common\\InfoWND\]/,/^$/p;/Calcs\\shelltestcalc\]/,/^$/p' | sed 's/^/    /'

# Quiet mode ("/OPTIM"): the same program with the assistant switched on shows nothing and waits
# for nothing; it only answers the host's messages.
echo
echo "\$ calchost run shelltestcalc ASSISTDEMO --quiet --send 1010 --send 1003"
rm -f "$tmp/quiet.transcript"
TORQVANE_TRANSCRIPT="$tmp/quiet.transcript" calchost run shelltestcalc ASSISTDEMO --quiet --send 1010 --send 1003 \
  | grep -E '^calchost: started|^exit code'
shown=$(grep -cE '^(window|messagebox|beep|tooltip|popupmenu|agent) ' "$tmp/quiet.transcript" 2>/dev/null || true)
echo "(windows, message boxes, tips and character actions in its transcript: ${shown:-0})"
