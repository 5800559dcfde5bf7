#!/usr/bin/env bash
# run-under-wine.sh <program.exe> [arguments...]
#
# Runs one Windows program under Wine and exits with its exit code. Inside a
# usable session (DISPLAY and WINEPREFIX set, as tools/wine-session.sh leaves
# them) the program joins it; otherwise this script starts a headless session
# of its own and stops it afterwards.
#
# The program's standard output and error go to files that are copied out
# once it has ended: a pipe would be inherited by Wine's background services
# and keep whoever reads it (CTest, for one) waiting until the session ends.
#
# HERDCALLER_WINE_TIMEOUT (seconds, default 300) bounds the program's run.
set -euo pipefail
# shellcheck source=wine-session.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine-session.sh"

if (($# < 1)); then
    echo "usage: $0 <program.exe> [arguments...]" >&2
    exit 2
fi

program="$1"
shift
[[ -f "$program" ]] || { hc_say "no such program: $program"; exit 2; }
program="$(cd "$(dirname "$program")" && pwd)/$(basename "$program")"

own_session=0
capture_dir=""
cleanup() {
    [[ -n "$capture_dir" ]] && rm -rf "$capture_dir"
    ((own_session)) && wine_session_stop
    return 0
}
trap cleanup EXIT
trap 'exit 143' TERM INT

if ! wine_session_usable; then
    own_session=1
    wine_session_start || exit 125
fi

# Without a console, Qt programs (QtTest's results among them) write their
# messages to the Windows debugger, where nobody reads them. This sends them to
# the standard streams; Wine passes QT_* variables on only under a WINE prefix.
export WINEQT_FORCE_STDERR_LOGGING=1

capture_dir="$(mktemp -d "${TMPDIR:-/tmp}/herdcaller-run.XXXXXX")" || exit 125
limit="${HERDCALLER_WINE_TIMEOUT:-300}"
status=0
timeout --kill-after=10 "$limit" \
    wine "$program" "$@" </dev/null >"$capture_dir/stdout" 2>"$capture_dir/stderr" || status=$?
cat "$capture_dir/stdout"
cat "$capture_dir/stderr" >&2
((status == 124)) && hc_say "$(basename "$program") did not finish within $limit s"
exit "$status"
