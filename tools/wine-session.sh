# shellcheck shell=bash
# Headless Wine sessions for running the Windows build: source this file, then
#
#   wine_session_start || exit 1     # Xvfb + a fresh Wine prefix, booted
#   trap wine_session_stop EXIT
#   wine some.exe >out.txt 2>err.txt </dev/null
#
# wine_session_start exports DISPLAY, WINEPREFIX, WINEARCH, WINEDEBUG and
# WINEDLLOVERRIDES, and sets WINE_SESSION_DIR (logs, the prefix) and
# WINE_SESSION_XVFB_PID. wine_session_stop ends only this prefix's Windows
# processes (wineserver -k) and this session's Xvfb (by its PID), then removes
# the session folder unless WINE_SESSION_KEEP=1.
#
# Never pipe the output of wine or wineboot into a command that waits for end
# of input (| tail, | grep, $(...)): the Wine services started in the
# background inherit the pipe and hold it open for as long as the session
# lives. Everything here redirects to files and reads the files.

WINE_SESSION_PACKAGES=(wine wine64 xvfb xdotool xauth)

_wine_session_say() { echo "wine-session: $*" >&2; }

# Installs the packages a session needs when one is missing (needs root or sudo).
wine_session_install_packages() {
    local missing=() package
    for package in "${WINE_SESSION_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
    done
    ((${#missing[@]} == 0)) && return 0
    local as_root=()
    [[ $(id -u) -eq 0 ]] || as_root=(sudo)
    _wine_session_say "installing ${missing[*]}"
    "${as_root[@]}" apt-get update -qq >&2 &&
        "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

# Polls until the command succeeds or the seconds run out.
_wine_session_poll() {
    local seconds="$1"
    shift
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        ((SECONDS >= deadline)) && return 1
        sleep 0.1
    done
}

_wine_session_display_written() { [[ -s "$1" && "$(<"$1")" =~ ^[0-9]+$'\n'?$ ]]; }
_wine_session_gone() { ! kill -0 "$1" 2>/dev/null; }

# True when DISPLAY and WINEPREFIX point at a live X server and a booted prefix.
wine_session_usable() {
    [[ -n "${DISPLAY:-}" && -n "${WINEPREFIX:-}" && -d "$WINEPREFIX/drive_c/windows/system32" ]] || return 1
    timeout 5 xdotool getdisplaygeometry >/dev/null 2>&1 </dev/null
}

wine_session_start() {
    local missing tool
    for tool in Xvfb wine wineserver xdotool; do
        command -v "$tool" >/dev/null || missing+=" $tool"
    done
    if [[ -n "${missing:-}" ]]; then
        _wine_session_say "missing:$missing (run wine_session_install_packages)"
        return 1
    fi

    WINE_SESSION_DIR="$(mktemp -d "${TMPDIR:-/tmp}/herdcaller-wine.XXXXXX")" || return 1
    export WINE_SESSION_DIR

    # -displayfd: Xvfb picks a free display itself and writes its number once
    # it accepts connections, so there is no guessing and no fixed sleep.
    Xvfb -displayfd 7 -screen 0 1280x1024x24 -nolisten tcp \
        7>"$WINE_SESSION_DIR/display.txt" </dev/null >"$WINE_SESSION_DIR/xvfb.log" 2>&1 &
    WINE_SESSION_XVFB_PID=$!
    export WINE_SESSION_XVFB_PID
    if ! _wine_session_poll 15 _wine_session_display_written "$WINE_SESSION_DIR/display.txt"; then
        _wine_session_say "Xvfb did not come up; its log:"
        cat "$WINE_SESSION_DIR/xvfb.log" >&2
        wine_session_stop
        return 1
    fi
    DISPLAY=":$(tr -d '\n' <"$WINE_SESSION_DIR/display.txt")"
    export DISPLAY

    export WINEPREFIX="$WINE_SESSION_DIR/prefix"
    export WINEARCH=win64
    export WINEDEBUG="${WINE_SESSION_DEBUG:--all,err+module}"
    # Debian disables the Mono and Gecko installers anyway; this keeps any
    # other Wine build from stopping on their download dialogs.
    export WINEDLLOVERRIDES="mscoree,mshtml="
    mkdir -p "$WINEPREFIX"

    # A persistent server, so each program start does not pay for a new one.
    if ! timeout 30 wineserver -p </dev/null >"$WINE_SESSION_DIR/wineserver.log" 2>&1; then
        _wine_session_say "wineserver -p failed; its log:"
        cat "$WINE_SESSION_DIR/wineserver.log" >&2
        wine_session_stop
        return 1
    fi
    # The persistent server writes the registry files only later, so the
    # booted prefix shows as its Windows folder.
    if ! timeout 180 wine wineboot --init </dev/null >"$WINE_SESSION_DIR/wineboot.log" 2>&1 ||
        [[ ! -d "$WINEPREFIX/drive_c/windows/system32" ]]; then
        _wine_session_say "wineboot --init failed; its log:"
        cat "$WINE_SESSION_DIR/wineboot.log" >&2
        wine_session_stop
        return 1
    fi
    # No window manager runs here, so let Wine manage no windows either:
    # otherwise hiding or destroying each window waits 2 s for a withdrawal
    # that no window manager will ever confirm.
    if ! timeout 30 wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f \
        </dev/null >"$WINE_SESSION_DIR/reg.log" 2>&1; then
        _wine_session_say "could not switch off managed windows; its log:"
        cat "$WINE_SESSION_DIR/reg.log" >&2
        wine_session_stop
        return 1
    fi
    _wine_session_say "up: DISPLAY=$DISPLAY WINEPREFIX=$WINEPREFIX"
}

wine_session_stop() {
    if [[ -n "${WINEPREFIX:-}" && -d "$WINEPREFIX" && "$WINEPREFIX" == "${WINE_SESSION_DIR:-/nonexistent}"/* ]]; then
        # -k ends every process of this prefix and the server; -w waits for
        # the server to be gone, so the prefix can be removed afterwards.
        timeout 30 wineserver -k </dev/null >>"$WINE_SESSION_DIR/wineserver.log" 2>&1
        timeout 30 wineserver -w </dev/null >>"$WINE_SESSION_DIR/wineserver.log" 2>&1
    fi
    if [[ -n "${WINE_SESSION_XVFB_PID:-}" ]]; then
        kill "$WINE_SESSION_XVFB_PID" 2>/dev/null
        if ! _wine_session_poll 5 _wine_session_gone "$WINE_SESSION_XVFB_PID"; then
            kill -KILL "$WINE_SESSION_XVFB_PID" 2>/dev/null
        fi
        wait "$WINE_SESSION_XVFB_PID" 2>/dev/null
        unset WINE_SESSION_XVFB_PID
    fi
    if [[ -n "${WINE_SESSION_DIR:-}" && -d "$WINE_SESSION_DIR" ]]; then
        if [[ "${WINE_SESSION_KEEP:-0}" == 1 ]]; then
            _wine_session_say "kept $WINE_SESSION_DIR"
        else
            rm -rf "$WINE_SESSION_DIR"
        fi
    fi
    unset WINE_SESSION_DIR WINEPREFIX DISPLAY
    return 0
}
