#!/usr/bin/env bash
# Demo: The shaft calculation core: a 10-element shaft on three supports
# The shaft calculation core: a 10-element shaft on three supports (two ball bearings) calculated
# whole, timed by the number of result intervals. The calculation alone (calc/shaft), without the
# program's window (demos 46 to 49 show that), runs here through its benchmark: input checks,
# both planes, bearing compliances settled, result sampling.
# expect: BM_
set -euo pipefail
bench="$(dirname "$TORQVANE_ROOT")/bench-bin/shaft_bench"
echo "\$ shaft_bench"
"$bench" --benchmark_min_time=0.05 2>/dev/null | grep -E '^(Benchmark|BM_)'
