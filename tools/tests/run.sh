#!/usr/bin/env bash
# run.sh
#
# The scripts' own checks, run by tools/test-all.sh: every shell script parses
# (bash -n) and passes shellcheck, and each test in this folder passes.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
cd "$HC_REPO_DIR"

scripts=(tools/*.sh tools/run-herdcaller-windows tools/plot-latency tools/tests/*.sh bench/*.sh tests/e2e/run-e2e.sh)
failed=()

for script in "${scripts[@]}"; do
    bash -n "$script" || failed+=("bash -n $script")
done

hc_require lint
# -x follows the sourced libraries, found from each script's folder.
# SC2317: shellcheck 0.9 takes functions that only traps call for dead code.
shellcheck -x --source-path=SCRIPTDIR --exclude=SC2317 "${scripts[@]}" || failed+=(shellcheck)

shopt -s nullglob
for test in tools/tests/*-test.sh; do
    echo "--- $test"
    "$test" || failed+=("$test")
done

if ((${#failed[@]} > 0)); then
    printf 'failed: %s\n' "${failed[@]}" >&2
    exit 1
fi
echo "scripts: all checks passed"
