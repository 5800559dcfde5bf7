#!/usr/bin/env bash
# run-benchmarks.sh
#
# Builds the benchmarks (Release) and runs them as docs/performance.md reports
# them; the console output and JSON go to out/bench-results/, the latency
# samples to out/bench-results/samples/, and the plot to
# out/bench-results/latency.png (copy it to docs/ to publish a run).
# Build folders go under out/ (HERDCALLER_OUT).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../tools/lib.sh"
cd "$HC_REPO_DIR"

build="$HC_OUT/bench-release"
results="$HC_OUT/bench-results"

hc_require build
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DHERDCALLER_BUILD_UI=OFF -DHERDCALLER_BUILD_TESTS=OFF \
    -DHERDCALLER_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j"$HC_JOBS" --target hook_bench delivery_bench latency_bench link_bench

mkdir -p "$results/samples"
run() {
    local name="$1"
    shift
    echo "=== $name"
    "$build/bench/$name" --benchmark_out="$results/$name.json" --benchmark_out_format=json "$@" |
        tee "$results/$name.txt"
}
run hook_bench --benchmark_min_time=0.2 --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
run delivery_bench --benchmark_min_time=0.5 --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
run latency_bench --idle_samples=10000 --samples_dir="$results/samples"
run link_bench --link_samples=3000 --benchmark_repetitions=3

if command -v gnuplot >/dev/null; then
    tools/plot-latency "$results/samples" "$results/latency.png"
else
    echo "gnuplot is missing (tools/install-deps.sh plot): no plot drawn"
fi
