#!/usr/bin/env bash
# Starts Herdcaller on a virtual X display (Xvfb) with a fresh settings store,
# so the window shows its first-start defaults, and saves a picture of the
# window. Usage: tools/screenshot.sh [output.png]   (default docs/main-window.png)
#
# The program is the native Linux build on the simulated desktop; it is built
# first unless HERDCALLER_BINARY names one. Build folder: ${HERDCALLER_OUT:-out}/native.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
output=$(realpath -m "${1:-docs/main-window.png}")
out=${HERDCALLER_OUT:-$root/out}
title="Version 2.4d"

say() { echo "screenshot: $*" >&2; }

missing=()
for tool in Xvfb:xvfb import:imagemagick xwininfo:x11-utils; do
  command -v "${tool%%:*}" >/dev/null || missing+=("${tool#*:}")
done
if [ ${#missing[@]} -gt 0 ]; then
  say "installing ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

binary=${HERDCALLER_BINARY:-}
if [ -z "$binary" ]; then
  tools/install-deps.sh build
  [ -f "$out/native/CMakeCache.txt" ] || cmake -S . -B "$out/native" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$out/native" --target herdcaller -j"${HERDCALLER_JOBS:-2}" >/dev/null
  binary="$out/native/src/app/herdcaller"
fi

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
  local status=$?
  # Only what this script started.
  if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; wait "$app_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT

# Xvfb picks a free display number and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1024x900x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { say "Xvfb did not start:"; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")"

# A private home: the settings store starts empty, and nothing of the user's is touched.
mkdir -p "$work/home/.config"
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" QT_QPA_PLATFORM=xcb \
  "$binary" >"$work/herdcaller.log" 2>&1 &
app_pid=$!

# The window is up once X knows it by its title; a moment more lets the first
# timer tick (200 ms) fill in the status label.
for _ in $(seq 100); do
  xwininfo -name "$title" >/dev/null 2>&1 && break
  kill -0 "$app_pid" 2>/dev/null || { say "herdcaller ended early:"; cat "$work/herdcaller.log" >&2; exit 1; }
  sleep 0.1
done
xwininfo -name "$title" >/dev/null 2>&1 || { say "no window titled '$title' appeared"; exit 1; }
sleep 1

mkdir -p "$(dirname "$output")"
import -window "$title" -strip -define png:exclude-chunks=date,time "$output"
say "saved $output ($(identify -format '%wx%h' "$output"))"
