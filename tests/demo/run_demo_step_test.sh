#!/usr/bin/env bash
# run_demo_step.sh passes a step that shows what it claims and fails one that ends badly, lacks a
# claimed text or file, or shows an error line it does not allow. The steps run on a copy of a
# tiny installation root.
# Usage: run_demo_step_test.sh SRC
set -uo pipefail
src=${1:?source folder}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
mkdir -p "$work/src/data/bin" "$work/src/tests/support" "$work/build/root/bin" "$work/steps"
cp "$src/tests/support/copy-root.sh" "$work/src/tests/support/"
echo shipped > "$work/src/data/bin/readme.txt"
cp -a "$work/src/data/." "$work/build/root/"

# step NAME BODY: a step file whose first lines are its checks, then its body.
step() {
  { echo '#!/usr/bin/env bash'; echo "# Demo: $1"; printf '%s\n' "${@:3}"; echo 'set -euo pipefail'
    printf '%s\n' "$2"; } > "$work/steps/$1.sh"
}
step good 'echo "Mass = 1.264 kg"; echo "refused: no value" >&2; mkdir -p "$TORQVANE_ROOT/out"; echo x > "$TORQVANE_ROOT/out/a.txt"; echo "audit errors: 0"' \
  '# expect: Mass = 1.264 kg' '# expect-file: out/a.txt' '# allow: ^refused: no value$'
step status 'echo "Mass = 1.264 kg"; exit 3' '# expect: Mass = 1.264 kg'
step lacking 'echo "Mass = 0.1 kg"' '# expect: Mass = 1.264 kg'
step nofile 'echo done' '# expect-file: out/a.txt'
step stderr 'echo "calchost: a warning" >&2'
step errorline 'echo "The value cannot be read."'
step realroot "echo changed > '$work/build/root/bin/readme.txt'"

run() { "$src/tests/demo/run_demo_step.sh" "$work/src" "$work/build/root" "$work/steps/$1.sh" > "$work/$1.log" 2>&1; }
run good || { echo "FAILED: a sound step failed:"; cat "$work/good.log"; failed=$((failed + 1)); }
for bad in status lacking nofile stderr errorline realroot; do
  if run "$bad"; then echo "FAILED: the step \"$bad\" passed:"; cat "$work/$bad.log"; failed=$((failed + 1)); fi
done
grep -q 'exit status 3' "$work/status.log" || { echo "FAILED: the status is not named"; failed=$((failed + 1)); }
grep -q 'lacks "Mass = 1.264 kg"' "$work/lacking.log" || { echo "FAILED: the lacking text is not named"; failed=$((failed + 1)); }
grep -q 'does not expect on standard error: calchost: a warning' "$work/stderr.log" || { echo "FAILED: the error line is not named"; failed=$((failed + 1)); }
echo "$failed failed"
[ "$failed" -eq 0 ]
