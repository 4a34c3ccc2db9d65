#!/usr/bin/env bash
# The main job: install what is missing, build, lay out the installation root under build/root
# and run the demonstration of the product, step by step (demo/*.sh in order).
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
echo "Building into build/ (a first build takes a while; later ones reuse the compiler cache) ..."
cmake --build build -j "$(nproc)" | scripts/build-progress.sh
export TORQVANE_ROOT="$PWD/build/root"
export PATH="$TORQVANE_ROOT/bin:$PATH"
stamp=$(mktemp)
for step in demo/*.sh; do
  [ -e "$step" ] || continue
  echo
  # The step's title: its "# Demo:" comment with the comment lines that continue it.
  echo "=== $(awk '/^# Demo: /{sub(/^# Demo: /, ""); t = $0; on = 1; next}
    on && /^# /{sub(/^# /, ""); t = t " " $0; next} {on = 0} END {print t}' "$step") ==="
  bash "$step"
done
echo
echo "What the demonstration made, under $TORQVANE_ROOT (files, folders):"
for kind in "drawings:dxf" "pictures:png bmp wmf" "reports:htm html txt" "protocols and calculations:cal"; do
  label=${kind%%:*}
  found=""
  for ext in ${kind#*:}; do
    found+=$(cd "$TORQVANE_ROOT" && find . -type f -iname "*.$ext" -newer "$stamp" -printf '%h\n')$'\n'
  done
  total=$(grep -c . <<<"$found" || true)
  [ "$total" -gt 0 ] || continue
  echo "  $label: $total in $(grep . <<<"$found" | sed 's|^\./||' | sort | uniq -c | sort -rn | head -n 5 |
    awk '{printf "%s%s (%d)", sep, $2, $1; sep=", "}')"
done
rm -f "$stamp"
echo
echo "Installation root: $TORQVANE_ROOT"
