#!/usr/bin/env bash
# Installs the Debian packages a task needs, only those missing.
# Usage: tools/install-deps.sh build|test|windows|wine|all
set -euo pipefail

build=(build-essential cmake pkg-config qtbase5-dev qtbase5-dev-tools libgtest-dev googletest libbenchmark-dev)
test=(clang libclang-rt-14-dev xvfb xauth python3)
windows=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 xz-utils)
wine=(wine wine64 xvfb xauth xdotool)

wanted=()
for group in "$@"; do
  case "$group" in
    build) wanted+=("${build[@]}") ;;
    test) wanted+=("${build[@]}" "${test[@]}") ;;
    windows) wanted+=("${windows[@]}") ;;
    wine) wanted+=("${wine[@]}") ;;
    all) wanted+=("${build[@]}" "${test[@]}" "${windows[@]}" "${wine[@]}") ;;
    *) echo "install-deps: unknown group '$group'" >&2; exit 2 ;;
  esac
done

missing=()
for package in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
