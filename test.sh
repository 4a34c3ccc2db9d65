#!/usr/bin/env bash
# The tests: install what is missing, build with AddressSanitizer and UndefinedBehaviorSanitizer,
# run every test with CTest; then, where clang has libFuzzer, build the fuzz harnesses and run
# each for a few seconds. Ends with the summaries of both CTest runs.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Asan >/dev/null
echo "Building build-asan/ ..."
cmake --build build-asan -j "$(nproc)" | scripts/build-progress.sh
(cd build-asan && ctest --output-on-failure -j "$(nproc)") | tee build-asan/ctest-summary.log
summaries="Tests: $(grep -E 'tests passed|tests failed' build-asan/ctest-summary.log | tail -n 1)"
if scripts/have-libfuzzer.sh; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Asan -DTORQ_FUZZ=ON >/dev/null
  echo "Building build-fuzz/ (the fuzz harnesses) ..."
  cmake --build build-fuzz -j "$(nproc)" --target fuzzers | scripts/build-progress.sh
  (cd build-fuzz && ctest --output-on-failure -j "$(nproc)") | tee build-fuzz/ctest-summary.log
  summaries+=$'\n'"Fuzz runs: $(grep -E 'tests passed|tests failed' build-fuzz/ctest-summary.log | tail -n 1)"
fi
echo
echo "$summaries"
