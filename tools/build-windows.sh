#!/usr/bin/env bash
# build-windows.sh [build-dir] [extra cmake arguments...]
#
# Cross-builds Herdcaller for 64-bit Windows with mingw-w64 and a static Qt
# (tools/provide-qt-mingw.sh), tests included. The build folder defaults to
# $HERDCALLER_OUT/windows, or build-mingw in the repository. Extra arguments
# go to CMake as they are, e.g. -DHERDCALLER_BUILD_UI=OFF for the core alone.
# Installs the Debian packages it needs when they are missing.
set -euo pipefail

readonly REPO_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
readonly JOBS="${HERDCALLER_JOBS:-2}"

build_dir="${HERDCALLER_OUT:+$HERDCALLER_OUT/windows}"
build_dir="${build_dir:-$REPO_DIR/build-mingw}"
if (($# > 0)) && [[ "$1" != -* ]]; then
    build_dir="$1"
    shift
fi

packages=(cmake make googletest g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 xz-utils)
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if ((${#missing[@]} > 0)); then
    as_root=()
    [[ $(id -u) -eq 0 ]] || as_root=(sudo)
    echo "build-windows: installing ${missing[*]}" >&2
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

qt_prefix="$("$REPO_DIR/tools/provide-qt-mingw.sh" | tail -n1)"
[[ -f "$qt_prefix/lib/cmake/Qt5/Qt5Config.cmake" ]] || { echo "build-windows: no Qt at '$qt_prefix'" >&2; exit 1; }

cmake -S "$REPO_DIR" -B "$build_dir" \
    -DCMAKE_TOOLCHAIN_FILE="$REPO_DIR/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_PREFIX_PATH="$qt_prefix" \
    -DCMAKE_BUILD_TYPE="${HERDCALLER_BUILD_TYPE:-Release}" \
    -DHERDCALLER_WINE_RUNNER="$REPO_DIR/tools/run-under-wine.sh" \
    "$@"
# HERDCALLER_BUILD_TARGETS (space-separated) builds only those targets.
# shellcheck disable=SC2086
nice cmake --build "$build_dir" -j"$JOBS" ${HERDCALLER_BUILD_TARGETS:+--target $HERDCALLER_BUILD_TARGETS}
echo "build-windows: built in $build_dir" >&2
