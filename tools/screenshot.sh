#!/usr/bin/env bash
# screenshot.sh [output.png]
#
# Starts Herdcaller on a virtual X display (Xvfb) with a fresh settings store,
# so the window shows its first-start defaults, and saves a picture of the
# window (default docs/main-window.png).
#
# The program is the native Linux build on the simulated desktop; it is built
# first unless HERDCALLER_BINARY names one. Build folder: $HERDCALLER_OUT/native
# (out/native). The picture of the Windows program under Wine comes from
# tools/run-herdcaller-windows --xvfb instead.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cd "$HC_REPO_DIR"

output="$(realpath -m "${1:-docs/main-window.png}")"
title="Version $(hc_version)"

hc_require screenshot

binary="${HERDCALLER_BINARY:-}"
if [[ -z "$binary" ]]; then
    hc_require build
    [[ -f "$HC_NATIVE_BUILD/CMakeCache.txt" ]] ||
        cmake -S . -B "$HC_NATIVE_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$HC_NATIVE_BUILD" --target herdcaller -j"$HC_JOBS" >/dev/null
    binary="$HC_NATIVE_BUILD/src/app/herdcaller"
fi

work="$(mktemp -d)"
app_pid=""
cleanup() {
    # Only what this script started.
    if [[ -n "$app_pid" ]]; then
        kill "$app_pid" 2>/dev/null || true
        wait "$app_pid" 2>/dev/null || true
    fi
    hc_stop_xvfb
    rm -rf "$work"
}
trap cleanup EXIT

hc_start_xvfb "$work" 1024x900x24

# A private home: the settings store starts empty, and nothing of the user's is touched.
mkdir -p "$work/home/.config"
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" QT_QPA_PLATFORM=xcb \
    "$binary" >"$work/herdcaller.log" 2>&1 &
app_pid=$!

window_shown() { xwininfo -name "$title" >/dev/null 2>&1; }
app_ended() { ! kill -0 "$app_pid" 2>/dev/null; }
window_or_end() { window_shown || app_ended; }

# The window is up once X knows it by its title; a moment more lets the first
# timer tick (200 ms) fill in the status label.
hc_poll 10 window_or_end || true
if ! window_shown; then
    if app_ended; then
        hc_say "herdcaller ended early:"
        cat "$work/herdcaller.log" >&2
    else
        hc_say "no window titled '$title' appeared"
    fi
    exit 1
fi
sleep 1

mkdir -p "$(dirname "$output")"
import -window "$title" -strip -define png:exclude-chunks=date,time "$output"
hc_say "saved $output ($(identify -format '%wx%h' "$output"))"
