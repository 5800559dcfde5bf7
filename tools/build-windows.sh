#!/usr/bin/env bash
# build-windows.sh [build-dir] [extra cmake arguments...]
#
# Cross-builds Herdcaller for 64-bit Windows with mingw-w64 and a static Qt
# (tools/provide-qt-mingw.sh) and a static libzmq (tools/provide-zmq-mingw.sh),
# tests included. The build folder defaults to
# $HERDCALLER_OUT/windows (out/windows). Extra arguments go to CMake as they
# are, e.g. -DHERDCALLER_BUILD_UI=OFF for the core alone;
# HERDCALLER_BUILD_TARGETS (space-separated) builds only those targets.
# Installs the Debian packages it needs when they are missing.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

build_dir="$HC_WINDOWS_BUILD"
if (($# > 0)) && [[ "$1" != -* ]]; then
    build_dir="$1"
    shift
fi

hc_require windows

qt_prefix="$("$HC_REPO_DIR/tools/provide-qt-mingw.sh" | tail -n1)"
[[ -f "$qt_prefix/lib/cmake/Qt5/Qt5Config.cmake" ]] || hc_die "no Qt at '$qt_prefix'"
zmq_prefix="$("$HC_REPO_DIR/tools/provide-zmq-mingw.sh" | tail -n1)"
[[ -f "$zmq_prefix/CMake/ZeroMQConfig.cmake" ]] || hc_die "no libzmq at '$zmq_prefix'"

cmake -S "$HC_REPO_DIR" -B "$build_dir" \
    -DCMAKE_TOOLCHAIN_FILE="$HC_REPO_DIR/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_PREFIX_PATH="$qt_prefix" \
    -DZeroMQ_DIR="$zmq_prefix/CMake" \
    -DCMAKE_BUILD_TYPE="${HERDCALLER_BUILD_TYPE:-Release}" \
    -DHERDCALLER_WINE_RUNNER="$HC_REPO_DIR/tools/run-under-wine.sh" \
    "$@"
targets=()
if [[ -n "${HERDCALLER_BUILD_TARGETS:-}" ]]; then
    read -ra names <<<"$HERDCALLER_BUILD_TARGETS"
    targets=(--target "${names[@]}")
fi
nice cmake --build "$build_dir" -j"$HC_JOBS" "${targets[@]}"
hc_say "built in $build_dir"
