#!/usr/bin/env bash
# The tests: install what is missing, build with AddressSanitizer and UndefinedBehaviorSanitizer,
# run every test with CTest and end with its summary.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Asan >/dev/null
cmake --build build-asan -j "$(nproc)"
cd build-asan
ctest --output-on-failure -j "$(nproc)"
