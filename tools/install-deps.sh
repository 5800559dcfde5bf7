#!/usr/bin/env bash
# install-deps.sh GROUP...
#
# Installs the Debian packages of the named groups that are missing (the
# groups and their packages: hc_packages in tools/lib.sh). "all" stands for
# what tools/test-all.sh needs: build test windows wine release installer.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

if (($# == 0)); then
    echo "usage: $0 GROUP... (build, test, windows, wine, all, or another group of tools/lib.sh)" >&2
    exit 2
fi

groups=()
for group in "$@"; do
    case "$group" in
        # The test command builds natively too: test brings build along.
        test) groups+=(build test) ;;
        all) groups+=(build test windows wine release installer) ;;
        *) groups+=("$group") ;;
    esac
done
hc_require "${groups[@]}"
