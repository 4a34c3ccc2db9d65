#!/usr/bin/env bash
# Runs the examples of README.md and docs/*.md against a fresh copy of the installation root.
# A runnable example is a fenced block opened by "```sh runnable"; it runs with bash -e in a
# scratch folder whose build/root is the copy (TORQVANE_ROOT and PATH point there), and each of
# its "# expect: TEXT" lines names a text its output must hold. Checks a reader need not see stand
# as comments right after the block, where a rendered page hides them: "<!-- expect: TEXT -->",
# and "<!-- runs twice -->" for a block that must also pass when run again at once, in the same
# folder (a reader trying it a second time). A block of README.md, tried in the project's own
# folder, must leave that folder as it found it (its files go elsewhere). The copy links the programs and libraries (read
# only) and takes every other file from the sources' data/; the real root must come out unchanged.
# Usage: run_doc_examples.sh SRC ROOT [PAGE.md...]   (default: README.md and docs/*.md)
set -uo pipefail
src=${1:?source folder} root=$(cd "${2:?installation root}" && pwd)
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
copy="$work/build/root"
# The copy is the installation as built, whatever an earlier ./run.sh or program left in the real
# root (copy_root).
source "$src/tests/support/copy-root.sh"
copy_root "$src" "$root" "$copy"
# What the linked programs could write past the copy: every copied file of the real root.
sums() { root_sums "$root"; }
before=$(sums)
export TORQVANE_ROOT="$work/build/root" PATH="$work/build/root/bin:$PATH"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
unset TORQVANE_UI_SCRIPT
shopt -s nullglob
failed=0 count=0
[ $# -gt 0 ] || set -- "$src/README.md" "$src"/docs/*.md
for page in "$@"; do
  case "$page" in /*) ;; *) page="$src/$page" ;; esac
  n=0
  # Each block becomes a file of its own, blocks/N.sh, and its checks blocks/N.expect (the
  # block's "# expect:" lines and the comments after it); blocks/N.twice marks one run twice.
  rm -rf "$work/blocks" && mkdir "$work/blocks"
  awk -v dir="$work/blocks" '
    /^```sh runnable[ \t]*$/ { inside = 1; after = 0; n++; printf "" > (dir "/" n ".expect"); next }
    inside && /^```[ \t]*$/  { inside = 0; after = 1; next }
    inside {
      print > (dir "/" n ".sh")
      if (sub(/^[ \t]*# expect: /, "")) print > (dir "/" n ".expect")
      next
    }
    after && /^<!-- expect: .* -->[ \t]*$/ {
      sub(/^<!-- expect: /, ""); sub(/ -->[ \t]*$/, ""); print > (dir "/" n ".expect"); next
    }
    after && /^<!-- runs twice -->[ \t]*$/ { printf "" > (dir "/" n ".twice"); next }
    after && !/^[ \t]*$/ { after = 0 }' "$page"
  for block in $(ls "$work/blocks" | grep '\.sh$' | sort -n); do
    n=$((n + 1)) count=$((count + 1))
    where="${page#"$src"/} example $n"
    runs=1
    [ -e "$work/blocks/${block%.sh}.twice" ] && runs=2
    for run in $(seq "$runs"); do
      [ "$run" -eq 2 ] && where="$where, run again"
      folder() { (cd "$work" && find . -path ./build -prune -o -path ./blocks -prune -o -print | sort); }
      files_before=$(folder)
      out=$(cd "$work" && bash -e "$work/blocks/$block" 2>&1 </dev/null)
      status=$?
      if [ $status -eq 0 ] && [ "${page##*/}" = README.md ] && [ "$(folder)" != "$files_before" ]; then
        echo "FAILED: $where left files in the folder it ran in:"
        diff <(echo "$files_before") <(folder) | sed -n 's/^> /  /p'
        failed=$((failed + 1)); break
      fi
      if [ $status -ne 0 ]; then
        echo "FAILED: $where ended with exit status $status:"; echo "$out" | tail -n 20
        failed=$((failed + 1)); break
      fi
      lacking=
      while IFS= read -r want; do
        if ! grep -qF -- "$want" <<<"$out"; then
          echo "FAILED: $where: its output lacks \"$want\":"; echo "$out" | tail -n 20
          lacking=1; break
        fi
      done < "$work/blocks/${block%.sh}.expect"
      [ -n "$lacking" ] && { failed=$((failed + 1)); break; }
    done
  done
done
if [ "$(sums)" != "$before" ]; then
  echo "FAILED: the examples changed the installation root itself:"
  diff <(echo "$before") <(sums) | sed -n 's/^> [0-9a-f]*  /  /p'
  failed=$((failed + 1))
fi
echo "$count examples run, $failed failed"
[ "$failed" -eq 0 ]
