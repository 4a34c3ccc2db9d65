#!/usr/bin/env bash
# Runs one step of the demonstration (demo/NN-name.sh) as ./run.sh runs it, on a fresh copy of
# the installation root, and fails when the step would fail or show something else than it says:
# - its exit status is not 0;
# - its output lacks a text one of its "# expect: TEXT" lines names (the figures, objects and files
#   it claims), or a file one of its "# expect-file: PATH" lines names (relative to the root) is
#   missing or empty;
# - a line of its output reads as an error or a refusal (a program's message on standard error, or
#   a line the pattern below matches, but for a "$ COMMAND" line that shows what runs) and none of
#   its "# allow: REGEX" lines (extended regular expressions) allows it. A step that shows such a line on purpose allows it so.
# Usage: run_demo_step.sh SRC ROOT STEP.sh   (ROOT: the build's installation root)
set -uo pipefail
src=${1:?source folder} root=$(cd "${2:?installation root}" && pwd) step=${3:?step}
case "$step" in /*) ;; *) step="$src/$step" ;; esac
name=${step##*/}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$src/tests/support/copy-root.sh"
copy_root "$src" "$root" "$work/build/root"
before=$(root_sums "$root")
export TORQVANE_ROOT="$work/build/root" PATH="$work/build/root/bin:$PATH"
unset TORQVANE_UI_SCRIPT

# What reads as an error or a refusal in a step's output (standard error counts whole).
error_pattern='([Ee]rror|ERROR|[Rr]efus|[Cc]annot|[Cc]ould not|[Ff]ailed|[Nn]ot found|[Ii]nvalid|[Uu]nknown|[Mm]issing|denied|Traceback|Segmentation|Abort|Sanitizer|exit (code|status) [1-9]|status [1-9]|\*Cancel\*)'
# A count of none found ("audit errors: 0", "0 audit errors") reads as no error.
no_error_pattern='([Ee]rrors:? 0([^0-9.]|$)|(^|[^0-9.])0 (audit )?errors)'
allowed=$(sed -n 's/^# allow: //p' "$step")
allowed_line() {
  local line=$1 re
  while IFS= read -r re; do
    [ -n "$re" ] && [[ $line =~ $re ]] && return 0
  done <<<"$allowed"
  return 1
}

(cd "$src" && bash "$step" >"$work/out" 2>"$work/err" </dev/null)
status=$?
failures=()
[ "$status" -eq 0 ] || failures+=("it ended with exit status $status")
while IFS= read -r want; do
  grep -qF -- "$want" "$work/out" || failures+=("its output lacks \"$want\"")
done < <(sed -n 's/^# expect: //p' "$step")
while IFS= read -r file; do
  [ -s "$TORQVANE_ROOT/$file" ] || failures+=("it made no file $file (or an empty one)")
done < <(sed -n 's/^# expect-file: //p' "$step")
while IFS= read -r line; do
  [ -n "${line//[[:space:]]/}" ] || continue
  allowed_line "$line" || failures+=("an error it does not expect on standard error: $line")
done <"$work/err"
while IFS= read -r line; do
  [[ $line == '$ '* ]] && continue  # the command a step shows it runs
  [[ $line =~ $error_pattern ]] || continue
  [[ $line =~ $no_error_pattern ]] && continue
  allowed_line "$line" || failures+=("a line it does not expect: $line")
done <"$work/out"
[ "$(root_sums "$root")" = "$before" ] || failures+=("it changed the build's installation root itself")

if ((${#failures[@]})); then
  echo "FAILED: demo/$name:"
  printf '  %s\n' "${failures[@]}" | head -n 20
  echo "--- the step's output (last 30 lines) ---"
  tail -n 30 "$work/out"
  echo "--- its standard error (last 15 lines) ---"
  tail -n 15 "$work/err"
  exit 1
fi
echo "demo/$name: passed ($(grep -c . "$work/out") lines shown)"
