#!/usr/bin/env bash
# The tests: install what is missing, build with AddressSanitizer and UndefinedBehaviorSanitizer,
# run every test with CTest; then, where clang has libFuzzer, build the fuzz harnesses and run
# each for a few seconds. Ends with CTest's summary.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Asan >/dev/null
cmake --build build-asan -j "$(nproc)"
(cd build-asan && ctest --output-on-failure -j "$(nproc)")
if scripts/have-libfuzzer.sh; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Asan -DTORQ_FUZZ=ON >/dev/null
  cmake --build build-fuzz -j "$(nproc)" --target fuzzers
  (cd build-fuzz && ctest --output-on-failure -j "$(nproc)")
fi
