#!/usr/bin/env bash
# Configures the optimised build that users run, in the folder given (./run.sh builds it and
# ./test.sh tests the same configuration). Clang where the machine has it: it builds this code in
# about half the time GCC takes.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
if command -v clang++ >/dev/null && command -v clang >/dev/null; then
  export CC=clang CXX=clang++
  # A folder configured before with another compiler starts afresh (CMake keeps the first one).
  cache="$dir/CMakeCache.txt"
  if [ -f "$cache" ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++$' "$cache"; then
    rm -rf "$cache" "$dir/CMakeFiles"
  fi
fi
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
