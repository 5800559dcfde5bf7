#!/usr/bin/env bash
# wine-latency.sh [build-dir]
#
# Key-to-minion latency with real Win32 calls: cross-builds herdcaller.exe,
# the two baseline broadcasters as .exe files (the minimal one posting from its
# hooks, and the queued one: hooks that queue, one worker thread that posts),
# the test game window and the injectors
# (tools/build-windows.sh; default build folder build-winlat/), starts one
# headless Wine session, and runs bench/wine/latency_run.py, which types the
# same 2,000 keystrokes into the main game window for each program in turn.
# Prints median, p99 and max per program and herdcaller's ratio to each baseline; the raw latencies
# and the plot go to out/wine-latency/. A benchmark: it judges no time.
#
# Environment: HERDCALLER_WINLAT_KEYSTROKES (2000), HERDCALLER_WINLAT_GAP_US
# (2000, between one key event and the next), HERDCALLER_WINLAT_OUT
# (out/wine-latency).
set -euo pipefail
# shellcheck source=../tools/wine-session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../tools/wine-session.sh"

build="${1:-$HC_REPO_DIR/build-winlat}"
results="${HERDCALLER_WINLAT_OUT:-$HC_OUT/wine-latency}"

hc_require wine plot

build_log="${TMPDIR:-/tmp}/wine-latency-build.log"
HERDCALLER_BUILD_TARGETS="herdcaller e2e_test_game e2e_input_helper bench_baseline_broadcaster bench_queued_baseline bench_key_burst" \
    "$HC_REPO_DIR/tools/build-windows.sh" "$build" -DHERDCALLER_BUILD_TESTS=ON -DHERDCALLER_BUILD_BENCH=ON \
    >"$build_log" 2>&1 || {
    tail -n 30 "$build_log" >&2
    hc_die "the build failed"
}

# The session is always our own, so that no other run's windows are on the
# desktop while the clock runs.
unset DISPLAY WINEPREFIX
trap wine_session_stop EXIT
trap 'exit 143' TERM INT
wine_session_start || exit 1

mkdir -p "$results"
timeout --kill-after=10 900 python3 "$HC_REPO_DIR/bench/wine/latency_run.py" \
    --herdcaller "$build/src/app/herdcaller.exe" \
    --baseline "$build/bench/wine/bench_baseline_broadcaster.exe" \
    --queued "$build/bench/wine/bench_queued_baseline.exe" \
    --game "$build/tests/e2e/e2e_test_game.exe" \
    --helper "$build/tests/e2e/e2e_input_helper.exe" \
    --burst "$build/bench/wine/bench_key_burst.exe" \
    --keystrokes "${HERDCALLER_WINLAT_KEYSTROKES:-2000}" \
    --gap-us "${HERDCALLER_WINLAT_GAP_US:-2000}" \
    --work "$results/logs" --out "$results"

"$HC_REPO_DIR/tools/plot-latency" --wine "$results" "$results/wine-latency.png"
