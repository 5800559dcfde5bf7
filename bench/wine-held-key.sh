#!/usr/bin/env bash
# wine-held-key.sh [build-dir]
#
# A key held with "Imitate Alt-Tab" on, under Wine: cross-builds herdcaller.exe,
# the test game window, the input helper and the key holder
# (tools/build-windows.sh; default build folder build-winlat/), starts one
# headless Wine session and runs bench/wine/held_key_run.py, which holds a key
# in the main game window at the keyboard's repeat pace and reports how many
# key-downs each minion got, how many after the release, and how long after
# the release its key-up came. Results go to out/wine-held-key/. A benchmark:
# it judges no time.
#
# Environment: HERDCALLER_HELDKEY_DOWNS (150 key-downs), HERDCALLER_HELDKEY_GAP_US
# (33333: 30 a second), HERDCALLER_HELDKEY_EXE (another herdcaller.exe to hold
# the key against, an older build say; the build still provides the rest),
# HERDCALLER_HELDKEY_OUT (out/wine-held-key).
set -euo pipefail
# shellcheck source=../tools/wine-session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../tools/wine-session.sh"

build="${1:-$HC_REPO_DIR/build-winlat}"
results="${HERDCALLER_HELDKEY_OUT:-$HC_OUT/wine-held-key}"

hc_require wine

build_log="${TMPDIR:-/tmp}/wine-held-key-build.log"
HERDCALLER_BUILD_TARGETS="herdcaller e2e_test_game e2e_input_helper bench_key_hold" \
    "$HC_REPO_DIR/tools/build-windows.sh" "$build" -DHERDCALLER_BUILD_TESTS=ON -DHERDCALLER_BUILD_BENCH=ON \
    >"$build_log" 2>&1 || {
    tail -n 30 "$build_log" >&2
    hc_die "the build failed"
}

# The session is always our own, so that no other run's windows are on the
# desktop while the key is held.
unset DISPLAY WINEPREFIX
trap wine_session_stop EXIT
trap 'exit 143' TERM INT
wine_session_start || exit 1

mkdir -p "$results"
timeout --kill-after=10 900 python3 "$HC_REPO_DIR/bench/wine/held_key_run.py" \
    --herdcaller "${HERDCALLER_HELDKEY_EXE:-$build/src/app/herdcaller.exe}" \
    --game "$build/tests/e2e/e2e_test_game.exe" \
    --helper "$build/tests/e2e/e2e_input_helper.exe" \
    --hold "$build/bench/wine/bench_key_hold.exe" \
    --key-downs "${HERDCALLER_HELDKEY_DOWNS:-150}" \
    --gap-us "${HERDCALLER_HELDKEY_GAP_US:-33333}" \
    --work "$results/logs" --out "$results"
