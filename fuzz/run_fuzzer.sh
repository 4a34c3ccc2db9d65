#!/usr/bin/env bash
# Runs one libFuzzer harness on a private copy of its seed corpus: RUNS inputs drawn from a fixed
# random seed, so that every machine tries the same inputs whatever its speed (SECONDS only caps a
# run on a machine too slow or too busy to finish them: it then tries the first of those inputs).
# run_fuzzer.sh FUZZER SEEDS WORK SECONDS RUNS
# TORQ_FUZZ_SEED=0 takes a new seed each run (for fuzzing at length), any other number that one;
# TORQ_FUZZ_RUNS overrides RUNS (-1: until SECONDS are up). An input found that way becomes a seed
# of the corpus, so that every later run replays it. The harness runs without address-space
# randomisation where the system allows it: what a reader does may depend on where its objects
# lie (the order of a table keyed by address), and so would the inputs the fuzzer derives.
# The seeds are handed over as files of their own, in the order of their names (-seed_inputs),
# not as a folder: libFuzzer shuffles its seeds by the random seed starting from the order it read
# them in, and a folder lists its files in an order of its file system's own (a hash of the names,
# seeded per file system, or the order they were made in), which differs from machine to machine.
# Every path the fuzzer is given is the same on every machine (it runs in WORK, the seeds copied to
# seeds/0001 ..., the harness as ./harness): the strings the fuzzer keeps of them are made on the
# harness's heap, so their lengths would move where the reader's objects lie, and what a reader
# does may depend on that (above). The corpus folder starts empty and takes the inputs found.
set -euo pipefail
fuzzer=$(realpath "$1") seeds=$2 work=$3 seconds=$4 runs=${TORQ_FUZZ_RUNS:-$5}
seed=${TORQ_FUZZ_SEED:-1}
rm -rf "$work"
mkdir -p "$work/corpus" "$work/crashes" "$work/seeds"
ln -s "$fuzzer" "$work/harness"
given=()
if [ -d "$seeds" ]; then
  n=0
  while IFS= read -r file; do
    n=$((n + 1))
    cp "$file" "$work/seeds/$(printf '%04d' "$n")"
  done < <(find "$seeds" -maxdepth 1 -type f -size +0 -print | LC_ALL=C sort)
  if [ "$n" -gt 0 ]; then
    (cd "$work" && find seeds -type f -print | LC_ALL=C sort | paste -sd, - > seeds.txt)
    given=(-seed_inputs=@seeds.txt)
  fi
fi
fixed=()
if setarch "$(uname -m)" -R true 2>/dev/null; then fixed=(setarch "$(uname -m)" -R); fi
cd "$work"
exec "${fixed[@]}" ./harness -seed="$seed" -max_total_time="$seconds" -runs="$runs" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
  -print_final_stats=1 -artifact_prefix=crashes/ "${given[@]}" corpus
