#!/usr/bin/env bash
# Demo: Runs that end cleanly: any signal, a closed pipe, a full output, a planted link
# Runs that end cleanly. A closed terminal's SIGHUP stops a run as Ctrl-C does: the program is
# stopped and the protocol the run made removed. A pipe into grep -q that stops reading leaves no
# half-made protocol either. A calculation program whose usage cannot be written says why, and a
# link planted under tmp/CalcProt.txt is replaced, never written through.
# expect: status 129
# expect: calchost: the protocol HUP1 this interrupted run made was removed
# expect: rotacalc: cannot write the standard output: No space left on device
# expect: victim.txt: mine; tmp/CalcProt.txt: regular file, 16 lines
# allow: ^status (129|1)$
# allow: ^calchost: cannot write the standard output: Broken pipe$
# allow: ^rotacalc: cannot write the standard output: No space left on device$
set -euo pipefail
source "$(dirname "$0")/calc-setup.bash"
keep_user_registry ending
for name in HUP1 PIPE1 LINK1; do calchost protocol erase "$name" 2>/dev/null || true; done
printf 'wait host-message 20000 1010\n' > "$tmp/wait.ui"

echo "\$ TORQVANE_UI_SCRIPT=wait.ui calchost run rotacalc HUP1 --create &   then kill -HUP after 2.5 s"
set +e
TORQVANE_UI_SCRIPT="$tmp/wait.ui" calchost run rotacalc HUP1 --create --timeout 30 >/dev/null 2>"$tmp/hup.txt" &
host=$!
sleep 2.5
kill -HUP "$host"
{ wait "$host"; } 2>/dev/null
echo "status $?"
set -e
sed 's/(process [0-9]*)/(process N)/' "$tmp/hup.txt"
calchost protocol dump HUP1 2>&1 || true

echo
echo "\$ calchost run rotacalc PIPE1 --create --send 1010 --send 1003 | grep -q \"started rotacalc\""
calchost run rotacalc PIPE1 --create --send 1010 --send 1003 2>"$tmp/pipe.txt" | grep -q "started rotacalc" || true
sed 's/(process [0-9]*)/(process N)/' "$tmp/pipe.txt"
calchost protocol dump PIPE1 2>&1 || true

echo
echo "\$ rotacalc --help > /dev/full"
rotacalc --help 2>&1 >/dev/full || echo "status $?"

echo
echo "\$ ln -s victim.txt tmp/CalcProt.txt; calchost run rotacalc LINK1 --create --send 1010 --send 1003"
echo "mine" > "$tmp/victim.txt"
rm -f "$tmp/CalcProt.txt"
ln -s "$tmp/victim.txt" "$tmp/CalcProt.txt"
calchost run rotacalc LINK1 --create --send 1010 --send 1003 >/dev/null
echo "victim.txt: $(cat "$tmp/victim.txt"); tmp/CalcProt.txt: $(stat -c %F "$tmp/CalcProt.txt"), $(grep -c . "$tmp/CalcProt.txt") lines"
calchost protocol erase LINK1
rm -f "$tmp/victim.txt" "$tmp/wait.ui" "$tmp/hup.txt" "$tmp/pipe.txt"
