#!/usr/bin/env bash
# Demo: sysprobe, the installation diagnostics program, in a terminal
# sysprobe, the installation diagnostics program, in a terminal Its window is the headless dialog
# model: each line below is what a user does (see platform/mfc/include/mfc/uiscript.h); "show"
# prints the window with its report tree, lines starting with "*" are what the program showed or
# started (message boxes, dialogs, the shell, mails). "answer" queues what the user answers in the
# next dialog (the Export file name). Typed at a terminal (no input redirected) the same commands
# run interactively.
# expect:       Windows CAD systems: not available on this system
# expect: Buttons: [3 &Export...] (disabled) [4 &Send...] (disabled) [2 &Close]
# expect: --- The mail to support is in: 
# expect: Usage: sysprobe [OnTop | REPORT]
# expect-file: outbox/mail-0001.eml
# expect-file: reports/sysprobe.zip
# allow: ^\[Diagnostics\] Cannot send mail!$
# allow: ^no mail program is named \(\[MAIL\] Sendmail of .*/windows/win\.ini\); the mail stays in .*/outbox/mail-0001\.eml\.$
# allow: ^\[Diagnostics\] Cannot open diagnostics file!$
# allow: /reports/no-such-report\.zip$
# allow: ^No such file or directory\.$
# allow: ^\(exit code 1\)$
# allow: ^--- (Send: WIN\.INI names no mail program here|A saved report that is not there)
# expect:    Sysprobe.txt
# allow: ^\[mail subject="Diagnostics" 
set -euo pipefail
REPORT="$TORQVANE_ROOT/reports/sysprobe.zip"
mkdir -p "$(dirname "$REPORT")"
rm -f "$REPORT"

echo "--- The live report of this machine, section by section, then exported to a ZIP file and mailed"
sysprobe <<SCRIPT
show
expand 1000 Operating System
expand 1000 Hardware
expand 1000 Hardware>Drives
expand 1000 CAD Systems
expand 1000 Torqvane
expand 1000 Torqvane>Veldaris
expand 1000 Registry
expand 1000 Registry>LOCAL_MACHINE
show
select 1000 Torqvane>Veldaris
tip 32781
click 32781
key Ctrl+F
set 1004 local_machine
click 1
key F1
click 32780
answer $REPORT
click 3
exit
SCRIPT

echo
echo "--- This machine's report was exported to: $REPORT"
unzip -l "$REPORT"

echo
echo "--- Send: WIN.INI names no mail program here, so the mail stays in outbox/; Send says so, exit code 1"
status=0
printf 'answer OK\nclick 4\nexit\n' | sysprobe || status=$?
[ "$status" -eq 1 ] || { echo "expected exit code 1, got $status"; exit 1; }
echo "(exit code $status)"
echo "--- The mail to support is in: $(ls "$TORQVANE_ROOT"/outbox/*.eml | tail -n 1)"

echo
echo "--- The saved report read back (sysprobe given the archive on its command line)"
sysprobe "$REPORT" <<'SCRIPT'
expand 1000 Hardware
show
exit
SCRIPT

echo
echo "--- A saved report that is not there: the file and the reason, and exit code 1"
status=0
sysprobe "$TORQVANE_ROOT/reports/no-such-report.zip" </dev/null || status=$?
[ "$status" -eq 1 ] || { echo "expected exit code 1, got $status"; exit 1; }
echo "(exit code $status)"
echo "--- The usage: sysprobe --help"
sysprobe --help | head -n 6
