#!/usr/bin/env bash
# Builds Herdcaller and starts its window.
#
# By default this is the Windows program: tools/run-herdcaller-windows builds
# herdcaller.exe and starts it under Wine with two demo game windows (on your
# display, or headless with a screenshot). Its options pass through:
#   tools/run-herdcaller.sh [--xvfb [screenshot.png]]
#
# With --native as the first option it is the native Linux build on the
# simulated desktop instead: the whole window
# works (switches, key fields, help boxes, saved settings), but there are no
# game windows and the hooks see no real input. It needs an X display:
#   - with DISPLAY set, the window opens there;
#   - without one, the script says so and exits with status 2, unless
#     --xvfb is given: then it runs the window on a virtual display and saves
#     a screenshot of it (default docs/main-window.png; see tools/screenshot.sh).
#
# Usage: tools/run-herdcaller.sh --native [--xvfb [screenshot.png]]
# Build folder: ${HERDCALLER_OUT:-out}/native.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
out=${HERDCALLER_OUT:-$root/out}

if [ "${1:-}" != "--native" ]; then
  exec tools/run-herdcaller-windows "$@"
fi
shift

xvfb=0
if [ "${1:-}" = "--xvfb" ]; then
  xvfb=1
  shift
fi

if [ $xvfb -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat >&2 <<'TEXT'
run-herdcaller: there is no display to show the window on (DISPLAY is not set).
  Run it from a desktop session, or set DISPLAY to an X server, or use
    tools/run-herdcaller.sh --native --xvfb [screenshot.png]
  to start it on a virtual display (Xvfb) and save a screenshot of the window.
TEXT
  exit 2
fi

tools/install-deps.sh build
[ -f "$out/native/CMakeCache.txt" ] || cmake -S . -B "$out/native" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$out/native" --target herdcaller -j"${HERDCALLER_JOBS:-2}"
binary="$out/native/src/app/herdcaller"

if [ $xvfb -eq 1 ]; then
  HERDCALLER_BINARY="$binary" exec tools/screenshot.sh "$@"
fi
echo "run-herdcaller: starting $binary" >&2
exec "$binary"
