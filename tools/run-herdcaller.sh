#!/usr/bin/env bash
# run-herdcaller.sh [--prefix WINEPREFIX | --xvfb [screenshot.png]]
# run-herdcaller.sh --native [--xvfb [screenshot.png]]
#
# Builds Herdcaller and starts its window.
#
# By default this is the Windows program: tools/run-herdcaller-windows builds
# herdcaller.exe and starts it under Wine, and its options pass through:
#   (none)              with two demo game windows, on your display;
#   --prefix DIR        alone, in the Wine prefix DIR of your game clients;
#   --xvfb [shot.png]   headless, with the demo windows and a screenshot.
#
# With --native as the first option it is the native Linux build on the
# simulated desktop instead: the whole window works (switches, key fields, help
# boxes, saved settings), but there are no game windows and the hooks see no
# real input. It needs an X display:
#   - with DISPLAY set, the window opens there;
#   - without one, the script says so and exits with status 2, unless
#     --xvfb is given: then it runs the window on a virtual display and saves
#     a screenshot of it (default docs/main-window.png; see tools/screenshot.sh).
# Build folder: $HERDCALLER_OUT/native (out/native).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cd "$HC_REPO_DIR"

if [[ "${1:-}" != "--native" ]]; then
    exec tools/run-herdcaller-windows "$@"
fi
shift

xvfb=0
if [[ "${1:-}" == "--xvfb" ]]; then
    xvfb=1
    shift
fi

if ((!xvfb)) && [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    cat >&2 <<'TEXT'
run-herdcaller: there is no display to show the window on (DISPLAY is not set).
  Run it from a desktop session, or set DISPLAY to an X server, or use
    tools/run-herdcaller.sh --native --xvfb [screenshot.png]
  to start it on a virtual display (Xvfb) and save a screenshot of the window.
TEXT
    exit 2
fi

hc_require build
[[ -f "$HC_NATIVE_BUILD/CMakeCache.txt" ]] ||
    cmake -S . -B "$HC_NATIVE_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$HC_NATIVE_BUILD" --target herdcaller -j"$HC_JOBS"
binary="$HC_NATIVE_BUILD/src/app/herdcaller"

if ((xvfb)); then
    HERDCALLER_BINARY="$binary" exec tools/screenshot.sh "$@"
fi
hc_say "starting $binary"
exec "$binary"
