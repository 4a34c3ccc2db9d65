#!/usr/bin/env bash
# Demo: The programs explain themselves
# The programs explain themselves: calchost --help, a calculation program started without host, a
# dialog at the cadhost prompt, a save that cannot be made
# expect:                            1003  exit (the program ends one second later)
# expect: Dialog: ui: unknown command "QUIT"
# expect: Buttons: [2 Cancel] [4 &Save...]
# expect: cadhost: the drawing was not saved: Cannot save "/nonexistent/dir/x.dxf" in the folder "/nonexistent/dir": No such file or directory.
# allow: ^(file \(as export writes them\); it refuses|\(new, set, erase, import\) and no other run|  +refuses a NAME that names no protocol|  +\(other codes are refused|Exit status: 0 done|that failed, standard output that could not be written|installation root or was given twice, 3 the program failed|protocol was removed meanwhile|\(--create\); calchost then ends by that signal|the run goes on and a failed write of its output fails it)
# allow: ^\(exit code 2\)$
# allow: ^Dialog: ui: unknown command "QUIT"$
# allow: ^(cadhost: the drawing was not saved: )?Cannot save "/nonexistent/dir/x\.dxf" in the folder "/nonexistent/dir": No such file or directory\.$
# allow: ^rotacalc: started without the calculation host and without a UI script, it has nothing to show and nothing to do$
# allow: ^usage: (rotacalc|beam) /C_BASE NAME
# allow: ^ +/OPTIM +a quiet run
# allow: ^ +TORQVANE_UI_SCRIPT=FILE (rotacalc|beam) +alone
# allow: ^ +(rotacalc|beam) --help$
# allow: ^The calculation host runs it: calchost run (rotacalc|beam) NAME
# allow: ^beam: unknown argument "--bogus"$
# allow: ^was not found, did not start or was stopped at the timeout, or --root names no$
set -euo pipefail
echo "\$ calchost --help   (the programs, the --send codes, the exit status)"
calchost --help | sed -n '/^Programs:/,$p'

before=$(calchost protocol list | wc -l)
for start in "rotacalc" "beam --bogus"; do
  echo
  echo "\$ $start"
  status=0
  $start || status=$?
  echo "(exit code $status)"
done
after=$(calchost protocol list | wc -l)
echo "protocols before and after: $before, $after"

echo
echo "\$ printf 'TQABOUT\\nQUIT\\nhelp\\n' | cadhost --load torqvane.arx"
echo "  (the input lines: TQABOUT opens the About dialog; QUIT and help are typed at its prompt; the"
echo "   end of the input cancels it)"
printf 'TQABOUT\nQUIT\nhelp\n' | cadhost --load "$TORQVANE_ROOT/bin/torqvane.arx" 2>&1 |
  grep -E 'Dialog|^Buttons:|^Lines:|^       |^The IDs' || true

echo
echo "\$ cadhost --save /nonexistent/dir/x.dxf < /dev/null"
status=0
cadhost --save /nonexistent/dir/x.dxf < /dev/null 2>&1 | grep -E 'Cannot save|not saved' || true
