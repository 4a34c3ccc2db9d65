#!/usr/bin/env bash
# Demo: Values as given: the shell test program's numbers, a FIFO under a drawing's name
# The shell test program reads its value with the one number reader: "1,000" (1 or 1000?) fails
# the run naming the key, "0,25" is a quarter. A FIFO under the name of a drawing to insert is
# refused at once, named, instead of waited for.
# expect: Result=0.5
# expect: [Data] Value = 1,000 ("," may group thousands here
# expect: The drawing file "pipe.dxf" cannot be read: pipe.dxf is a FIFO, not a regular file: it is not read.
# allow: ^status 3$
# allow: ^shelltestcalc: The calculation cannot be loaded from the protocol: \[Data\] Value = 1,000
# allow: ^shelltestcalc: the report .*/tmp/CalcProt\.txt was not written: the calculation of SV1 was refused$
# allow: ^calchost: shelltestcalc failed: exit code 1$
# allow: ^The drawing file "pipe\.dxf" cannot be read: pipe\.dxf is a FIFO, not a regular file: it is not read\.$
set -euo pipefail
source "$(dirname "$0")/calc-setup.bash"
keep_user_registry values
for pair in "SV1 1,000" "SV2 0,25"; do
  set -- $pair
  calchost protocol erase "$1" 2>/dev/null || true
  calchost protocol new "$1" >/dev/null
  calchost protocol set "$1" Data Value "$2" >/dev/null
  echo "\$ calchost run shelltestcalc $1 --send 1010 --send 1003   (Value $2)"
  set +e
  calchost run shelltestcalc "$1" --send 1010 --send 1003 > "$tmp/sv.txt" 2>&1
  echo "status $?"
  set -e
  grep -E '^(Result=[0-9]|shelltestcalc:|calchost: shelltestcalc failed)' "$tmp/sv.txt" | head -n 3
  calchost protocol erase "$1" >/dev/null
done

echo
work=$(mktemp -d)
mkfifo "$work/pipe.dxf"
printf -- '-INSERT\n%s\n' "$work/pipe.dxf" > "$work/insert.scr"
echo "\$ mkfifo pipe.dxf; cadhost --script insert.scr   (-INSERT pipe.dxf)"
cadhost --script "$work/insert.scr" 2>&1 | grep -E 'cannot be read' | sed "s|$work/||g"
rm -rf "$work"
