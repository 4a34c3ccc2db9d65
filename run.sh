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
for step in demo/*.sh; do
  [ -e "$step" ] || continue
  echo
  echo "=== $(sed -n 's/^# Demo: //p' "$step" | head -n 1) ==="
  bash "$step"
done
echo
echo "Installation root: $TORQVANE_ROOT"
