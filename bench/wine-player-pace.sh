#!/usr/bin/env bash
# wine-player-pace.sh [build-dir]
#
# A player's pace under Wine: 10 keystrokes a second while the mouse moves at
# 1,000 Hz, typed into the main test game window for each program in turn
# (herdcaller.exe, then the queued and the minimal baseline broadcasters).
# Reports key-down-to-minion latency (median, p99, max; p99 per minute for
# runs of more than a minute), which part of it passed before the hooks let
# the key go on, and checks that every key event arrives in order and no
# mouse move is lost (bench/wine/player_pace_run.py). Builds like
# wine-latency.sh, into the same folder, and starts its own Wine session.
# A benchmark: it judges no time.
#
# Environment: HERDCALLER_PACE_SECONDS (20; 300 or more for the five-minute
# figure), HERDCALLER_PACE_PROGRAMS ("herdcaller queued baseline"),
# HERDCALLER_PACE_OUT (out/wine-player-pace), HERDCALLER_PACE_EXE (another
# herdcaller.exe, e.g. an older build, to run instead of the one built here),
# HERDCALLER_PACE_CALL_COSTS=1 to also time the worker's Win32 calls
# (bench_call_costs.exe) on the idle desktop and a few seconds into each run;
# the probe adds load of its own, so leave it off for the latency figures.
set -euo pipefail
# shellcheck source=../tools/wine-session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../tools/wine-session.sh"

build="${1:-$HC_REPO_DIR/build-winlat}"
results="${HERDCALLER_PACE_OUT:-$HC_OUT/wine-player-pace}"
seconds="${HERDCALLER_PACE_SECONDS:-20}"
read -ra programs <<<"${HERDCALLER_PACE_PROGRAMS:-herdcaller queued baseline}"

hc_require wine

build_log="${TMPDIR:-/tmp}/wine-player-pace-build.log"
HERDCALLER_BUILD_TARGETS="herdcaller e2e_test_game e2e_input_helper bench_baseline_broadcaster bench_queued_baseline bench_player_pace bench_call_costs" \
    "$HC_REPO_DIR/tools/build-windows.sh" "$build" -DHERDCALLER_BUILD_TESTS=ON -DHERDCALLER_BUILD_BENCH=ON \
    >"$build_log" 2>&1 || {
    tail -n 30 "$build_log" >&2
    hc_die "the build failed"
}

declare -A executables=(
    [herdcaller]="${HERDCALLER_PACE_EXE:-$build/src/app/herdcaller.exe}"
    [queued]="$build/bench/wine/bench_queued_baseline.exe"
    [baseline]="$build/bench/wine/bench_baseline_broadcaster.exe"
)
chosen=()
[[ "${HERDCALLER_PACE_CALL_COSTS:-0}" == 1 ]] && chosen+=(--call-costs "$build/bench/wine/bench_call_costs.exe")
for name in "${programs[@]}"; do
    [[ -n "${executables[$name]:-}" ]] || hc_die "no program called $name (herdcaller, queued, baseline)"
    chosen+=("--$name" "${executables[$name]}")
done

unset DISPLAY WINEPREFIX
trap wine_session_stop EXIT
trap 'exit 143' TERM INT
wine_session_start || exit 1

mkdir -p "$results"
echo "load before the run: $(uptime)"
timeout --kill-after=10 $((${#programs[@]} * (seconds * 4 + 320))) python3 "$HC_REPO_DIR/bench/wine/player_pace_run.py" \
    "${chosen[@]}" \
    --game "$build/tests/e2e/e2e_test_game.exe" \
    --helper "$build/tests/e2e/e2e_input_helper.exe" \
    --pace "$build/bench/wine/bench_player_pace.exe" \
    --seconds "$seconds" \
    --work "$results/logs" --out "$results"
echo "load after the run: $(uptime)"
