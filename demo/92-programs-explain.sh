#!/usr/bin/env bash
# Demo: The programs explain themselves
# The programs explain themselves: calchost --help, a calculation program started without host, a
# dialog at the cadhost prompt, a save that cannot be made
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
