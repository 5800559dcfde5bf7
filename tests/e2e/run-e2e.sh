#!/usr/bin/env bash
# run-e2e.sh <python3> <scenarios.py> [its arguments...]
#
# Runs the end-to-end scenarios inside the Wine session that is already up
# (tools/test-windows.sh starts one for all Windows tests), or else in a
# headless session of its own that ends with the run.
set -euo pipefail
# shellcheck source=../../tools/wine-session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/wine-session.sh"

if (($# < 2)); then
    echo "usage: $0 <python3> <scenarios.py> [arguments...]" >&2
    exit 2
fi

own_session=0
cleanup() {
    ((own_session)) && wine_session_stop
    return 0
}
trap cleanup EXIT
trap 'exit 143' TERM INT

if ! wine_session_usable; then
    wine_session_install_packages
    own_session=1
    wine_session_start || exit 1
fi

# The scenarios bound every wait and the whole run themselves; this is the
# last resort should Python itself hang.
timeout --kill-after=10 "${HERDCALLER_E2E_TIMEOUT:-240}" "$@"
