#!/usr/bin/env bash
# test-windows.sh [build-dir] [extra cmake arguments...]
#
# Builds the Windows cross build (tools/build-windows.sh, same arguments) and
# runs its CTest tests inside one headless Wine session that this script
# starts and stops. Exits with CTest's status; CTest's summary ends the output.
set -euo pipefail
# shellcheck source=wine-session.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine-session.sh"

build_dir="$HC_WINDOWS_BUILD"
if (($# > 0)) && [[ "$1" != -* ]]; then
    build_dir="$1"
    shift
fi

"$HC_REPO_DIR/tools/build-windows.sh" "$build_dir" "$@"
wine_session_install_packages

wine_session_start || exit 1
trap wine_session_stop EXIT
trap 'exit 130' INT TERM

# A stuck test program (a modal dialog nobody closes, say) is ended by
# run-under-wine.sh after this many seconds, before CTest's own limit hits,
# so its output still shows.
export HERDCALLER_WINE_TIMEOUT="${HERDCALLER_WINE_TIMEOUT:-120}"

# One test at a time: they share the desktop, its cursor and its input.
cd "$build_dir"
ctest --output-on-failure --timeout $((HERDCALLER_WINE_TIMEOUT + 30))
