#!/usr/bin/env bash
# Demo: The calculation shell run by the calculation host
# The calculation shell: a calculation program run by the calculation host, host messages, hand-back
# and the HTML report shelltestcalc is the shell's small test calculation (Result = 2 x Value).
# calchost starts it with "/C_BASE NAME"; the lines of a UI script (TORQVANE_UI_SCRIPT) are what its
# user does.
# expect: Result = 42 mm
# expect: Result=12.5
# expect: Result=25
# expect: <TR><TH>Result</TH><TD>42 mm</TD></TR>
# allow: ^shelltestcalc: UI script line 1: Control 'cmdNope' not found$
# allow: ^calchost: shelltestcalc failed: exit code 2$
# allow: ^\(calchost exit status [13]\)$
# allow: ^calchost: --timeout needs whole seconds from 1 to 86400, not "0"$
set -euo pipefail
source "$(dirname "$0")/calc-setup.bash"
calchost protocol erase SHELLDEMO 2>/dev/null || true
calchost protocol new SHELLDEMO >/dev/null
calchost protocol set SHELLDEMO Data Value 21
calchost protocol set SHELLDEMO Globals Unit mm

echo "\$ calchost run shelltestcalc SHELLDEMO --send 1010 --send 1003"
calchost run shelltestcalc SHELLDEMO --send 1010 --send 1003 | sed -n '1,6p'
echo "(text report of message 1010: $tmp/CalcProt.txt)"
cat "$tmp/CalcProt.txt"

cat > "$tmp/shelldemo.script" <<'EOF2'
set frmMain.txtValue 6.25
click frmMain.mnuFileReport
click frmMain.cmdOK
EOF2
echo
echo "\$ TORQVANE_UI_SCRIPT=shelldemo.script calchost run shelltestcalc SHELLDEMO"
sed 's/^/    /' "$tmp/shelldemo.script"
TORQVANE_UI_SCRIPT="$tmp/shelldemo.script" calchost run shelltestcalc SHELLDEMO
echo
echo "HTML report ($tmp/CalcProt.htm):"
cat "$tmp/CalcProt.htm"

# Measuring scripted end to end: the script waits until the program has the host's answer.
cat > "$tmp/measure.script" <<'EOF2'
click frmMain.mnuEditMeasure
wait host-message 20000 4102
click frmMain.cmdOK
EOF2
echo
echo "\$ TORQVANE_UI_SCRIPT=measure.script calchost run shelltestcalc SHELLDEMO --answer-measure 12.5"
sed 's/^/    /' "$tmp/measure.script"
TORQVANE_UI_SCRIPT="$tmp/measure.script" calchost run shelltestcalc SHELLDEMO --answer-measure 12.5 \
  | grep -E '^calchost: (measuring|answered)|^DDErrCode|^(Value|Result)=[0-9]'

# Failures are failures: a script line naming a missing control, and a bad timeout.
printf 'click frmMain.cmdNope\n' > "$tmp/broken.script"
echo
echo "\$ TORQVANE_UI_SCRIPT=broken.script calchost run shelltestcalc SHELLDEMO"
status=0
TORQVANE_UI_SCRIPT="$tmp/broken.script" calchost run shelltestcalc SHELLDEMO 2>&1 | grep -E 'UI script|failed' || true
TORQVANE_UI_SCRIPT="$tmp/broken.script" calchost run shelltestcalc SHELLDEMO >/dev/null 2>&1 || status=$?
echo "(calchost exit status $status)"
echo "\$ calchost run shelltestcalc SHELLDEMO --timeout 0"
calchost run shelltestcalc SHELLDEMO --timeout 0 || echo "(calchost exit status $?)"
