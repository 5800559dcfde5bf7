# shellcheck shell=bash
# wine-session.sh: headless Wine sessions for running the Windows build.
# Source this file (it sources lib.sh), then
#
#   wine_session_start || exit 1     # Xvfb + a fresh Wine prefix, booted
#   trap wine_session_stop EXIT
#   wine some.exe >out.txt 2>err.txt </dev/null
#
# wine_session_start exports DISPLAY, WINEPREFIX, WINEARCH, WINEDEBUG and
# WINEDLLOVERRIDES, and sets WINE_SESSION_DIR (logs, the prefix) and
# HC_XVFB_PID. wine_session_stop ends only this prefix's Windows processes
# (wineserver -k) and this session's Xvfb (by its PID), then removes the
# session folder unless WINE_SESSION_KEEP=1.
#
# Never pipe the output of wine or wineboot into a command that waits for end
# of input (| tail, | grep, $(...)): the Wine services started in the
# background inherit the pipe and hold it open for as long as the session
# lives. Everything here redirects to files and reads the files.

# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

_wine_session_say() { echo "wine-session: $*" >&2; }

# Installs the packages a session needs when one is missing (needs root or sudo).
wine_session_install_packages() { hc_require wine wine-fonts; }

# True when DISPLAY and WINEPREFIX point at a live X server and a booted prefix.
wine_session_usable() {
    [[ -n "${DISPLAY:-}" && -n "${WINEPREFIX:-}" && -d "$WINEPREFIX/drive_c/windows/system32" ]] || return 1
    timeout 5 xdotool getdisplaygeometry >/dev/null 2>&1 </dev/null
}

# Runs a step of the start-up with its output in the session's log of that
# name; on failure shows the log and takes the session down again.
_wine_session_step() {
    local what="$1" log="$WINE_SESSION_DIR/$2"
    shift 2
    if ! "$@" </dev/null >>"$log" 2>&1; then
        _wine_session_say "$what failed; its log:"
        cat "$log" >&2
        wine_session_stop
        return 1
    fi
}

wine_session_start() {
    local absent="" tool
    for tool in Xvfb wine wineserver xdotool; do
        command -v "$tool" >/dev/null || absent+=" $tool"
    done
    if [[ -n "$absent" ]]; then
        _wine_session_say "missing:$absent (run wine_session_install_packages)"
        return 1
    fi

    WINE_SESSION_DIR="$(mktemp -d "${TMPDIR:-/tmp}/herdcaller-wine.XXXXXX")" || return 1
    export WINE_SESSION_DIR
    if ! hc_start_xvfb "$WINE_SESSION_DIR" 1280x1024x24; then
        wine_session_stop
        return 1
    fi

    export WINEPREFIX="$WINE_SESSION_DIR/prefix"
    export WINEARCH=win64
    export WINEDEBUG="${WINE_SESSION_DEBUG:--all,err+module}"
    # Debian disables the Mono and Gecko installers anyway; this keeps any
    # other Wine build from stopping on their download dialogs.
    export WINEDLLOVERRIDES="mscoree,mshtml="
    mkdir -p "$WINEPREFIX"

    # A persistent server, so each program start does not pay for a new one.
    _wine_session_step "wineserver -p" wineserver.log timeout 30 wineserver -p || return 1
    _wine_session_step "wineboot --init" wineboot.log timeout 180 wine wineboot --init || return 1
    # The persistent server writes the registry files only later, so the
    # booted prefix shows as its Windows folder.
    _wine_session_step "wineboot --init (no system32)" wineboot.log test -d "$WINEPREFIX/drive_c/windows/system32" ||
        return 1
    # No window manager runs here, so let Wine manage no windows either:
    # otherwise hiding or destroying each window waits 2 s for a withdrawal
    # that no window manager will ever confirm.
    _wine_session_step "switching off managed windows" reg.log \
        timeout 30 wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f || return 1
    # The window tests measure text in the font of a Windows desktop: the
    # dialog font "MS Shell Dlg 2", which Wine substitutes by Tahoma. Debian's
    # Wine does not find the Tahoma of fonts-wine by itself (Qt would fall back
    # to a maths font with very tall lines), so it is registered by its path.
    local fonts="$WINE_SESSION_DIR/fonts.reg"
    cat >"$fonts" <<'REG'
REGEDIT4

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\Fonts]
"Tahoma (TrueType)"="Z:\\usr\\share\\wine\\fonts\\tahoma.ttf"
"Tahoma Bold (TrueType)"="Z:\\usr\\share\\wine\\fonts\\tahomabd.ttf"

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes]
"MS Shell Dlg 2"="Tahoma"
"MS Shell Dlg"="Tahoma"
REG
    _wine_session_step "registering the fonts" reg.log timeout 30 wine regedit /S "$fonts" || return 1
    _wine_session_say "up: DISPLAY=$DISPLAY WINEPREFIX=$WINEPREFIX"
}

# Safe in an EXIT trap under `set -e`: nothing here fails.
wine_session_stop() {
    if [[ -n "${WINEPREFIX:-}" && -d "$WINEPREFIX" && "$WINEPREFIX" == "${WINE_SESSION_DIR:-/nonexistent}"/* ]]; then
        # -k ends every process of this prefix and the server; -w waits for
        # the server to be gone, so the prefix can be removed afterwards.
        timeout 30 wineserver -k </dev/null >>"$WINE_SESSION_DIR/wineserver.log" 2>&1 || true
        timeout 30 wineserver -w </dev/null >>"$WINE_SESSION_DIR/wineserver.log" 2>&1 || true
    fi
    hc_stop_xvfb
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
