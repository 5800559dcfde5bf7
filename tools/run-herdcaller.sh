#!/usr/bin/env bash
# Builds Herdcaller and starts its window.
#
# On Linux this is the native build on the simulated desktop: the whole window
# works (switches, key fields, help boxes, saved settings), but there are no
# game windows and the hooks see no real input. It needs an X display:
#   - with DISPLAY set, the window opens there;
#   - without one, the script says so and exits with status 2, unless
#     --xvfb is given: then it runs the window on a virtual display and saves
#     a screenshot of it (default docs/main-window.png; see tools/screenshot.sh).
#
# Usage: tools/run-herdcaller.sh [--xvfb [screenshot.png]]
# Build folder: ${HERDCALLER_OUT:-out}/native.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
out=${HERDCALLER_OUT:-$root/out}

xvfb=0
if [ "${1:-}" = "--xvfb" ]; then
  xvfb=1
  shift
fi

if [ $xvfb -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat >&2 <<'TEXT'
run-herdcaller: there is no display to show the window on (DISPLAY is not set).
  Run it from a desktop session, or set DISPLAY to an X server, or use
    tools/run-herdcaller.sh --xvfb [screenshot.png]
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
