#!/usr/bin/env bash
# wine-link-latency.sh [build-dir]
#
# The road to another PC under Wine: cross-builds herdcaller.exe, the test
# game window, the input helper and the key burst (tools/build-windows.sh;
# default build folder build-winlink/), starts one headless Wine session,
# and runs bench/wine/link_latency_run.py, which pairs the session's prefix
# (A) with a second prefix (B) over 127.0.0.1 and types 500 keystrokes, 25 a second, into
# A's main window. Prints median, p99 and max from SendInput in A to the
# window procedure of A's own minions and of B's windows, and their ratio;
# the raw latencies go to out/wine-link-latency/. A benchmark: it judges no
# time.
#
# Environment: HERDCALLER_WINLINK_KEYSTROKES (500), HERDCALLER_WINLINK_GAP_US
# (20000, between one key event and the next), HERDCALLER_WINLINK_OUT
# (out/wine-link-latency).
set -euo pipefail
# shellcheck source=../tools/wine-session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../tools/wine-session.sh"

build="${1:-$HC_REPO_DIR/build-winlink}"
results="${HERDCALLER_WINLINK_OUT:-$HC_OUT/wine-link-latency}"

hc_require wine

build_log="${TMPDIR:-/tmp}/wine-link-latency-build.log"
HERDCALLER_BUILD_TARGETS="herdcaller e2e_test_game e2e_input_helper bench_key_burst" \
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
timeout --kill-after=10 600 python3 "$HC_REPO_DIR/bench/wine/link_latency_run.py" \
    --herdcaller "$build/src/app/herdcaller.exe" \
    --game "$build/tests/e2e/e2e_test_game.exe" \
    --helper "$build/tests/e2e/e2e_input_helper.exe" \
    --burst "$build/bench/wine/bench_key_burst.exe" \
    --keystrokes "${HERDCALLER_WINLINK_KEYSTROKES:-500}" \
    --gap-us "${HERDCALLER_WINLINK_GAP_US:-20000}" \
    --work "$results/logs" --out "$results"
