#!/usr/bin/env bash
# The tests: install what is missing, build with AddressSanitizer and UndefinedBehaviorSanitizer,
# run every test with CTest. Where clang has libFuzzer the build is clang's and also links the
# fuzz harnesses, which CTest runs for a few seconds each beside the tests; elsewhere the default
# compiler builds the tests and the harnesses replay their seeds. Ends with the summaries.
set -euo pipefail
cd "$(dirname "$0")"
phase_start=$SECONDS
phases=()
phase_done() { phases+=("$1: $((SECONDS - phase_start)) s"); phase_start=$SECONDS; }
scripts/deps.sh
phase_done "dependencies"
if scripts/have-libfuzzer.sh; then
  CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Asan -DTORQ_FUZZ=ON >/dev/null
else
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Asan -DTORQ_FUZZ=OFF >/dev/null
fi
echo "Building build-asan/ ..."
cmake --build build-asan -j "$(nproc)" | scripts/build-progress.sh
phase_done "build"
(cd build-asan && ctest --output-on-failure -j "$(nproc)") | tee build-asan/ctest-summary.log
phase_done "tests"
fuzz_runs=$(grep -cE 'Test +#[0-9]+: fuzz\.' build-asan/ctest-summary.log || true)
echo
echo "Tests: $(grep -E 'tests passed|tests failed' build-asan/ctest-summary.log | tail -n 1)"
echo "Fuzz runs among them: $fuzz_runs"
echo "Time taken: $(IFS=,; echo "${phases[*]}" | sed 's/,/, /g')"
