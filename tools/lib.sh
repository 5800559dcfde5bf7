# shellcheck shell=bash
# lib.sh: what the scripts in tools/, bench/ and tests/e2e/ share. Source it
# first thing, after `set -euo pipefail`:
#
#   source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"   (adjust the path)
#
# It sets
#   HC_REPO_DIR      the repository
#   HC_OUT           the root of the build folders: $HERDCALLER_OUT, or out/
#   HC_NATIVE_BUILD  $HC_OUT/native, the native Linux build
#   HC_WINDOWS_BUILD $HC_OUT/windows, the mingw-w64 cross build
#   HC_JOBS          parallel build jobs: $HERDCALLER_JOBS, or 2
# and offers
#   hc_say, hc_die          messages on standard error, named after the script
#   hc_packages GROUP...    the Debian packages of the groups below
#   hc_require GROUP...     installs those of them that are missing
#   hc_as_root CMD...       runs a command as root (directly, or with sudo)
#   hc_version              the program's version, from the file VERSION
#   hc_start_xvfb DIR WxHxD a virtual X display; exports DISPLAY
#   hc_stop_xvfb            ends it again (only the Xvfb this shell started)
#   hc_poll SECONDS CMD...  waits until a command succeeds
#
# Nothing here changes shell options: the caller's `set -euo pipefail` holds,
# and every function returns non-zero on failure instead of exiting, except
# hc_die.

# The callers read these; shellcheck cannot tell.
# shellcheck disable=SC2034
HC_REPO_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
HC_OUT="${HERDCALLER_OUT:-$HC_REPO_DIR/out}"
# shellcheck disable=SC2034
HC_NATIVE_BUILD="$HC_OUT/native"
# shellcheck disable=SC2034
HC_WINDOWS_BUILD="$HC_OUT/windows"
# shellcheck disable=SC2034
HC_JOBS="${HERDCALLER_JOBS:-2}"
HC_NAME="$(basename "$0" .sh)"

hc_say() { echo "$HC_NAME: $*" >&2; }
hc_die() {
    hc_say "error: $*"
    exit 1
}

# --- Debian packages ---------------------------------------------------------

# Every Debian package the project uses, by what needs it. Scripts name
# groups, never packages, so this is the one list to keep up to date.
hc_packages() {
    local group
    for group in "$@"; do
        case "$group" in
            # The native build: the program, its unit tests and the benchmarks.
            build) echo build-essential cmake pkg-config qtbase5-dev qtbase5-dev-tools libgtest-dev googletest \
                libbenchmark-dev ;;
            # tools/test-all.sh beyond the builds: the fuzzer and ThreadSanitizer
            # (clang), the window tests' virtual display, the end-to-end runner.
            test) echo clang libclang-rt-14-dev xvfb xauth python3 ;;
            # The mingw-w64 cross build (posix threads); the prebuilt Qt is .tar.xz.
            windows) echo cmake make googletest g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix \
                binutils-mingw-w64-x86-64 xz-utils ;;
            # Running Windows programs headless: Wine, Xvfb, XTest input.
            wine) echo wine wine64 xvfb xauth xdotool ;;
            # Screenshots of a window on a virtual display.
            screenshot) echo xvfb imagemagick x11-utils ;;
            # tools/make-icon.sh renders the icon from its drawing.
            icon) echo imagemagick ;;
            # Latency plots (tools/plot-latency).
            plot) echo gnuplot-nox ;;
            # Building Qt for mingw-w64 from Debian's source package.
            qt-source) echo ca-certificates debian-archive-keyring dpkg-dev xz-utils build-essential perl python3 \
                g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 ;;
            # Linting the scripts.
            lint) echo shellcheck ;;
            *)
                hc_say "unknown package group '$group'"
                return 2
                ;;
        esac
    done
}

hc_as_root() {
    if [[ $(id -u) -eq 0 ]]; then
        "$@"
    elif command -v sudo >/dev/null; then
        sudo "$@"
    else
        hc_say "need root (or sudo) for: $*"
        return 1
    fi
}

# Installs the packages of the groups that are missing; a no-op when all are
# there, so the usual run needs neither root nor the network.
hc_require() {
    local wanted missing=() package
    wanted="$(hc_packages "$@")" || return 2
    for package in $wanted; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$package")
    done
    ((${#missing[@]} == 0)) && return 0
    # The same package can sit in several groups.
    mapfile -t missing < <(printf '%s\n' "${missing[@]}" | sort -u)
    hc_say "installing ${missing[*]}"
    hc_as_root apt-get update -qq >&2 || return 1
    hc_as_root env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null || return 1
}

# --- the version -------------------------------------------------------------

# The version as players see it ("2.4d"): the file VERSION, which CMake also
# reads for the program and its Windows resources.
hc_version() {
    local version
    version="$(tr -d ' \n' <"$HC_REPO_DIR/VERSION")" || return 1
    if [[ ! "$version" =~ ^[0-9]+\.[0-9]+[a-z]?$ ]]; then
        hc_say "VERSION holds '$version', not <major>.<minor>[letter]"
        return 1
    fi
    echo "$version"
}

# --- waiting and virtual displays ----------------------------------------------

hc_poll() {
    local seconds="$1"
    shift
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        ((SECONDS >= deadline)) && return 1
        sleep 0.1
    done
}

_hc_display_written() { [[ -s "$1" && "$(<"$1")" =~ ^[0-9]+$'\n'?$ ]]; }
_hc_gone() { ! kill -0 "$1" 2>/dev/null; }

# hc_start_xvfb DIR GEOMETRY starts Xvfb with its log and display number in
# DIR, exports DISPLAY and sets HC_XVFB_PID. -displayfd: Xvfb picks a free
# display itself and writes its number once it accepts connections, so there
# is no guessing and no fixed sleep.
hc_start_xvfb() {
    local dir="$1" geometry="$2"
    Xvfb -displayfd 7 -screen 0 "$geometry" -nolisten tcp \
        7>"$dir/display.txt" </dev/null >"$dir/xvfb.log" 2>&1 &
    HC_XVFB_PID=$!
    if ! hc_poll 15 _hc_display_written "$dir/display.txt"; then
        hc_say "Xvfb did not come up; its log:"
        cat "$dir/xvfb.log" >&2
        hc_stop_xvfb
        return 1
    fi
    DISPLAY=":$(tr -d '\n' <"$dir/display.txt")"
    export DISPLAY
}

hc_stop_xvfb() {
    [[ -n "${HC_XVFB_PID:-}" ]] || return 0
    kill "$HC_XVFB_PID" 2>/dev/null || true
    hc_poll 5 _hc_gone "$HC_XVFB_PID" || kill -KILL "$HC_XVFB_PID" 2>/dev/null || true
    wait "$HC_XVFB_PID" 2>/dev/null || true
    unset HC_XVFB_PID
}
