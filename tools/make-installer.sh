#!/usr/bin/env bash
# make-installer.sh PROGRAM OUTPUT-DIR
#
# Packs the Windows program PROGRAM (herdcaller.exe) with the player's guide,
# the two guide pages, the licence and the notices into a Windows installer
# made with NSIS (tools/installer/herdcaller.nsi):
#
#   OUTPUT-DIR/herdcaller-<version>-installer.exe
#
# It installs for the current user without administrator rights. Prints the
# installer's path. tools/make-release.sh calls this with the stripped
# program; the Wine test of the installer with the one it just built.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cd "$HC_REPO_DIR"

if (($# != 2)); then
    echo "usage: $0 PROGRAM OUTPUT-DIR" >&2
    exit 2
fi
program="$1"
output_dir="$2"
[[ -f "$program" ]] || hc_die "no program at $program"

hc_require installer
version="$(hc_version)"
installer="$(cd "$output_dir" && pwd)/herdcaller-$version-installer.exe"

stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
cp "$program" "$stage/herdcaller.exe"
cp docs/site/guide.html docs/site/troubleshooting.html docs/site/gaming.html LICENSE THIRD-PARTY-NOTICES.md "$stage/"

# makensis resolves File paths itself; its own output goes to the log only.
makensis -V2 -NOCD "-DVERSION=$version" "-DSTAGE=$stage" "-DOUTFILE=$installer" tools/installer/herdcaller.nsi >&2
[[ -s "$installer" ]] || hc_die "makensis wrote no $installer"
echo "$installer"
