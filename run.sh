#!/usr/bin/env bash
# The main job: install what is missing, build, lay out the installation root under build/root
# and run the demonstration of the product, step by step (demo/*.sh in order).
set -euo pipefail
cd "$(dirname "$0")"
phase_start=$SECONDS
phases=()
phase_done() { phases+=("$1: $((SECONDS - phase_start)) s"); phase_start=$SECONDS; }

scripts/deps.sh
phase_done "dependencies"
scripts/configure-release.sh build
echo "Building into build/ (a first build takes a while; later ones reuse the compiler cache) ..."
cmake --build build -j "$(nproc)" | scripts/build-progress.sh
phase_done "build"
export TORQVANE_ROOT="$PWD/build/root"
export PATH="$TORQVANE_ROOT/bin:$PATH"
stamp=$(mktemp)
for step in demo/*.sh; do
  [ -e "$step" ] || continue
  echo
  echo "=== $(sed -n 's/^# Demo: //p' "$step" | head -n 1) ==="
  bash "$step"
done
phase_done "demonstration"
echo
echo "What the demonstration made, under $TORQVANE_ROOT (files, folders):"
# Protocols are the text files of the protocol store (protocols/); reports are the rest.
for kind in "drawings:dxf:" "pictures:png bmp wmf:" "reports:htm html txt:./protocols" \
    "protocols:txt:!./protocols" "calculations:cal:"; do
  IFS=: read -r label exts where <<<"$kind"
  found=""
  for ext in $exts; do
    case "$where" in
      "") filter=(-true) ;;
      !*) filter=(-path "${where#!}/*") ;;
      *) filter=(-not -path "$where/*") ;;
    esac
    found+=$(cd "$TORQVANE_ROOT" && find . -type f -iname "*.$ext" "${filter[@]}" -newer "$stamp" -printf '%h\n')$'\n'
  done
  total=$(grep -c . <<<"$found" || true)
  [ "$total" -gt 0 ] || continue
  echo "  $label: $total in $(grep . <<<"$found" | sed 's|^\./||' | sort | uniq -c | sort -rn | head -n 5 |
    awk '{printf "%s%s (%d)", sep, $2, $1; sep=", "}')"
done
rm -f "$stamp"
echo
echo "Installation root: $TORQVANE_ROOT"
echo "Time taken: $(IFS=,; echo "${phases[*]}" | sed 's/,/, /g')"
