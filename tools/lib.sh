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
#   hc_deb_src_*            source-package entries derived from apt's sources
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
                libbenchmark-dev libzmq3-dev ;;
            # tools/test-all.sh beyond the builds: the fuzzer and ThreadSanitizer
            # (clang), the window tests' virtual display, the end-to-end runner.
            test) echo clang libclang-rt-14-dev xvfb xauth python3 ;;
            # The mingw-w64 cross build (posix threads); the prebuilt Qt is .tar.xz.
            windows) echo cmake make googletest g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix \
                binutils-mingw-w64-x86-64 xz-utils ;;
            # Running Windows programs headless: Wine, Xvfb, XTest input.
            wine) echo wine wine64 xvfb xauth xdotool ;;
            # Wine's own fonts (Tahoma among them) for a readable window in a
            # player's prefix; --no-install-recommends leaves them out of "wine".
            wine-fonts) echo fonts-wine ;;
            # Screenshots of a window on a virtual display.
            screenshot) echo xvfb imagemagick x11-utils ;;
            # tools/make-icon.sh renders the icon from its drawing.
            icon) echo imagemagick ;;
            # Latency plots (tools/plot-latency).
            plot) echo gnuplot-nox ;;
            # tools/make-release.sh: the archive, and a stripped copy of the program.
            release) echo zip binutils-mingw-w64-x86-64 python3 ;;
            # The Windows installer (tools/make-installer.sh), for the release
            # and for its test under Wine.
            installer) echo nsis ;;
            # Building Qt for mingw-w64 from Debian's source package.
            qt-source) echo ca-certificates debian-archive-keyring dpkg-dev xz-utils build-essential perl python3 \
                g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 ;;
            # Building libzmq for mingw-w64 from Debian's source package.
            zmq-source) echo ca-certificates debian-archive-keyring dpkg-dev xz-utils cmake make \
                g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 ;;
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

# --- source-package entries for apt ------------------------------------------
#
# `apt-get source` needs deb-src entries. They are derived from the machine's
# own `deb` entries (same mirrors, suites, components and keys), so no archive
# host is named here, and a machine behind its own mirror keeps using it.

# Prints a deb-src line for every active one-line `deb` entry of the files;
# options in brackets stay as they are. CD-ROM entries carry no sources.
hc_deb_src_from_one_line() {
    awk '
        { sub(/^[ \t]+/, "") }
        /^deb[ \t]/ && $0 !~ /cdrom:/ {
            sub(/^deb/, "deb-src")
            sub(/[ \t]*#.*$/, "")
            if (!seen[$0]++) print
        }
    ' "$@"
}

# Prints, for every enabled deb822 stanza of the files whose Types has `deb`
# but not `deb-src`, the same stanza with Types: deb-src; stanzas end at blank
# lines, comments are left out.
hc_deb_src_from_deb822() {
    awk '
        function flush(   is_deb, has_src, enabled, n, i, t, out) {
            if (count > 0) {
                n = split(types, t, /[ \t]+/)
                for (i = 1; i <= n; i++) {
                    if (t[i] == "deb") is_deb = 1
                    if (t[i] == "deb-src") has_src = 1
                }
                enabled = tolower(enabled_value) != "no"
                if (is_deb && !has_src && enabled && uris !~ /cdrom:/) {
                    out = ""
                    for (i = 1; i <= count; i++)
                        out = out (tolower(field[i]) == "types" ? "Types: deb-src" : line[i]) "\n"
                    if (!seen[out]++) {
                        if (printed++) print ""
                        printf "%s", out
                    }
                }
            }
            count = 0; types = ""; uris = ""; enabled_value = ""; continuation = 0
        }
        FNR == 1 { flush() }
        /^[ \t]*#/ { next }
        /^[ \t]*$/ { flush(); next }
        /^[ \t]/ {
            # A continuation line (a multi-line Signed-By key) belongs to the field before.
            if (count > 0) line[count] = line[count] "\n" $0
            next
        }
        {
            name = $0; sub(/:.*/, "", name)
            value = $0; sub(/^[^:]*:[ \t]*/, "", value)
            count++; field[count] = name; line[count] = $0
            if (tolower(name) == "types") types = value
            if (tolower(name) == "uris") uris = value
            if (tolower(name) == "enabled") enabled_value = value
        }
        END { flush() }
    ' "$@"
}

# True when an apt configuration (the folder holding sources.list and
# sources.list.d, /etc/apt by default) already has an active deb-src entry.
hc_deb_src_configured() {
    local etc="${1:-/etc/apt}" file
    for file in "$etc/sources.list" "$etc"/sources.list.d/*.list; do
        [[ -f "$file" ]] || continue
        grep -Eq '^[[:space:]]*deb-src[[:space:]]' "$file" && return 0
    done
    for file in "$etc"/sources.list.d/*.sources; do
        [[ -f "$file" ]] || continue
        awk '
            function flush() { if (has_src && tolower(enabled) != "no") found = 1; has_src = 0; enabled = "" }
            FNR == 1 || /^[ \t]*$/ { flush() }
            tolower($0) ~ /^types:/ && $0 ~ /[ \t:]deb-src([ \t]|$)/ { has_src = 1 }
            tolower($0) ~ /^enabled:/ { enabled = $2 }
            END { flush(); exit !found }
        ' "$file" && return 0
    done
    return 1
}

# Writes the derived entries of the configuration ETC (default /etc/apt) into
# files of their own, herdcaller-deb-src.list and herdcaller-deb-src.sources in
# its sources.list.d, when no deb-src entry is configured yet. Prints the files
# it wrote. Needs root to write to /etc/apt.
hc_deb_src_provide() {
    local etc="${1:-/etc/apt}" one_line deb822 lists=() sources=() file
    if hc_deb_src_configured "$etc"; then
        hc_say "apt already has deb-src entries; leaving its sources as they are"
        return 0
    fi
    for file in "$etc/sources.list" "$etc"/sources.list.d/*.list; do
        [[ -f "$file" ]] && lists+=("$file")
    done
    for file in "$etc"/sources.list.d/*.sources; do
        [[ -f "$file" ]] && sources+=("$file")
    done
    one_line="$( ((${#lists[@]} == 0)) || hc_deb_src_from_one_line "${lists[@]}")" || return 1
    deb822="$( ((${#sources[@]} == 0)) || hc_deb_src_from_deb822 "${sources[@]}")" || return 1
    if [[ -z "$one_line" && -z "$deb822" ]]; then
        hc_say "apt has no deb entries in $etc to derive deb-src entries from"
        return 1
    fi
    local header="# Written by Herdcaller's tools/provide-qt-mingw.sh: the deb entries of this
# machine as source-package entries, for apt-get source. Safe to remove."
    if [[ -n "$one_line" ]]; then
        printf '%s\n%s\n' "$header" "$one_line" | _hc_write "$etc/sources.list.d/herdcaller-deb-src.list" || return 1
    fi
    if [[ -n "$deb822" ]]; then
        printf '%s\n%s\n' "$header" "$deb822" | _hc_write "$etc/sources.list.d/herdcaller-deb-src.sources" || return 1
    fi
}

# Standard input into the file, as root when its folder needs that; prints
# the file's name.
_hc_write() {
    if [[ -w "$(dirname "$1")" ]]; then
        cat >"$1" || return 1
    else
        hc_as_root tee "$1" >/dev/null || return 1
    fi
    echo "$1"
}
