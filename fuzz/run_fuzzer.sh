#!/usr/bin/env bash
# Runs one libFuzzer harness for a few seconds on a private copy of its seed corpus.
# run_fuzzer.sh FUZZER SEEDS WORK SECONDS
# The inputs tried come from a fixed random seed, so that a run that fails fails again on the same
# build; TORQ_FUZZ_SEED=0 takes a new seed each run (for fuzzing at length), any other number that one.
set -euo pipefail
fuzzer=$1 seeds=$2 work=$3 seconds=$4
seed=${TORQ_FUZZ_SEED:-1}
rm -rf "$work"
mkdir -p "$work/corpus" "$work/crashes"
if [ -d "$seeds" ]; then cp -R "$seeds/." "$work/corpus/"; fi
exec "$fuzzer" -seed="$seed" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
  -print_final_stats=1 -artifact_prefix="$work/crashes/" "$work/corpus"
