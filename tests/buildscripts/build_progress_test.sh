#!/usr/bin/env bash
# scripts/build-progress.sh: each line shows as it arrives (not when a buffer fills), a quiet
# build still shows a line every BUILD_PROGRESS_EVERY seconds, Ninja's count shows every tenth and
# at the end with the time of day, and other lines pass whole.
# Usage: build_progress_test.sh PATH/TO/build-progress.sh
set -uo pipefail
progress=${1:?the script}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAILED: $*"; failed=$((failed + 1)); }
stamp='  [0-2][0-9]:[0-5][0-9]:[0-5][0-9] build: '

# 1. A line leaves the script before the next one is written: the writer waits for it.
out="$work/live.txt"
{
  echo "[1/2] Building CXX object a.o"
  for _ in $(seq 50); do grep -q "1 of 2 steps" "$out" 2>/dev/null && break; sleep 0.1; done
  grep -q "1 of 2 steps" "$out" || echo "NOT SHOWN IN TIME"
  echo "src/a.cpp:1: warning: something"
  for _ in $(seq 50); do grep -q "warning: something" "$out" 2>/dev/null && break; sleep 0.1; done
  grep -q "warning: something" "$out" || echo "NOT SHOWN IN TIME"
  echo "[2/2] Linking b"
} | bash "$progress" > "$out"
grep -q "NOT SHOWN IN TIME" "$out" && fail "a line waited in a buffer:" && cat "$out"
grep -qE "^${stamp}1 of 2 steps \(50%\)$" "$out" || { fail "no time-stamped first step:"; cat "$out"; }
grep -qE "^${stamp}2 of 2 steps \(100%\)$" "$out" || { fail "no last step:"; cat "$out"; }

# 2. A step that prints nothing for a while: a line every second, and the line it was cut in
# (a partial line at the moment of the timeout) comes out whole.
out="$work/quiet.txt"
{ echo "[3/10] Building x"; printf 'half a '; sleep 3.2; echo 'line'; echo "[10/10] Linking"; } |
  BUILD_PROGRESS_EVERY=1 bash "$progress" > "$out"
stills=$(grep -cE "^${stamp}3 of 10 steps \(30%\), still building$" "$out")
[ "$stills" -ge 2 ] || { fail "a quiet build showed $stills lines in 3.2 s at one a second:"; cat "$out"; }
grep -qx "half a line" "$out" || { fail "a cut line did not come out whole:"; cat "$out"; }

# 3. Before any step: the build has started, and the globbing check's own count ([0/2]) is not
# the build's. A hundred quick steps: one line a tenth.
out="$work/start.txt"
{ echo "[0/2] Re-checking globbed directories..."; sleep 1.5; echo "[1/100] Building 1"; } |
  BUILD_PROGRESS_EVERY=1 bash "$progress" > "$out"
grep -qE "^${stamp}started, no step done yet$" "$out" || { fail "no line before the first step:"; cat "$out"; }
grep -q "of 2 steps" "$out" && { fail "the globbing check's count was shown:"; cat "$out"; }
out="$work/tenths.txt"
for i in $(seq 100); do echo "[$i/100] Building $i"; done | bash "$progress" > "$out"
counts=$(grep -oE '[0-9]+ of 100 steps' "$out" | tr '\n' ' ')
want="10 of 100 steps 20 of 100 steps 30 of 100 steps 40 of 100 steps 50 of 100 steps 60 of 100 steps 70 of 100 steps 80 of 100 steps 90 of 100 steps 100 of 100 steps "
[ "$counts" = "$want" ] || { fail "the tenths were: $counts"; cat "$out"; }

[ "$failed" -eq 0 ] && echo "build-progress.sh: every check holds"
[ "$failed" -eq 0 ]
