#!/usr/bin/env bash
# The tests: install what is missing, then build and test two configurations with CTest:
# - build-asan/: AddressSanitizer and UndefinedBehaviorSanitizer. Where clang has libFuzzer the
#   build is clang's and also links the fuzz harnesses, which CTest runs for a few seconds each
#   beside the tests; elsewhere the default compiler builds the tests and the harnesses replay
#   their seeds.
# - build/: the optimised build that ./run.sh builds and users run (a user who ran ./run.sh
#   reuses it); its fuzz harnesses replay their seeds.
# Both run whole even when the first fails; ends with the summaries and fails when either does.
set -euo pipefail
cd "$(dirname "$0")"
phase_start=$SECONDS
phases=()
phase_done() { phases+=("$1: $((SECONDS - phase_start)) s"); phase_start=$SECONDS; }
scripts/deps.sh
phase_done "dependencies"

# build_and_test DIR LABEL: builds DIR (configured before) and runs its tests; the summary line
# lands in DIR/ctest-summary.log. Answers CTest's status.
build_and_test() {
  local dir=$1 label=$2 status=0
  echo "Building $dir/ ($label) ..."
  # Called in a condition, where set -e is off: a failed build stops here by hand.
  if ! cmake --build "$dir" -j "$(nproc)" | scripts/build-progress.sh; then
    echo "The build of $dir/ failed." | tee "$dir/ctest-summary.log"
    phase_done "build $dir"
    return 1
  fi
  phase_done "build $dir"
  (cd "$dir" && ctest --output-on-failure -j "$(nproc)") | tee "$dir/ctest-summary.log" || status=$?
  phase_done "tests $dir"
  return "$status"
}

if scripts/have-libfuzzer.sh; then
  CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Asan -DTORQ_FUZZ=ON >/dev/null
else
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Asan -DTORQ_FUZZ=OFF >/dev/null
fi
scripts/configure-release.sh build
failed=()
build_and_test build-asan "sanitizers" || failed+=(build-asan)
build_and_test build "optimised, as ./run.sh builds it" || failed+=(build)

echo
for dir in build-asan build; do
  echo "Tests in $dir/: $(grep -E 'tests passed|tests failed' "$dir/ctest-summary.log" | tail -n 1)"
done
echo "Fuzz runs among those of build-asan/: $(grep -cE 'Test +#[0-9]+: fuzz\.' build-asan/ctest-summary.log || true)"
echo "Time taken: $(IFS=,; echo "${phases[*]}" | sed 's/,/, /g')"
if ((${#failed[@]})); then
  echo "Failed: ${failed[*]}"
  exit 1
fi
