#!/usr/bin/env bash
# make-release.sh [build-dir]
#
# Builds herdcaller.exe (tools/build-windows.sh, when anything changed; build
# folder $HERDCALLER_OUT/windows, out/windows by default) and packs what
# players download:
#
#   $HERDCALLER_OUT/release/herdcaller-<version>-win64.zip
#     herdcaller-<version>/herdcaller.exe            stripped of its symbols
#     herdcaller-<version>/guide.html                the player's guide
#     herdcaller-<version>/LICENSE                   GPL-3.0-or-later
#     herdcaller-<version>/THIRD-PARTY-NOTICES.md    what the .exe contains
#     herdcaller-<version>/troubleshooting.html      the guide pages
#     herdcaller-<version>/gaming.html
#   $HERDCALLER_OUT/release/herdcaller-<version>-installer.exe
#     the same files in a Windows installer (tools/make-installer.sh)
#
# The developers' README stays in the repository: a player gets the guide.
# Prints the SHA-256 of each as sha256sum does, and writes the same line to
# the .sha256 file beside it. Every file in the archive carries the time of
# the last commit, so the same sources and program give the same archive,
# byte for byte.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cd "$HC_REPO_DIR"

build_dir="${1:-$HC_WINDOWS_BUILD}"
version="$(hc_version)"
name="herdcaller-$version"
release_dir="$HC_OUT/release"
archive="$release_dir/$name-win64.zip"

hc_require release installer
HERDCALLER_BUILD_TARGETS=herdcaller "$HC_REPO_DIR/tools/build-windows.sh" "$build_dir" >&2
program="$build_dir/src/app/herdcaller.exe"
[[ -f "$program" ]] || hc_die "the build left no $program"

# A copy outside a git checkout has no history: then a fixed time, 1 Jan 2000.
epoch="$(git log -1 --format=%ct 2>/dev/null || echo 946684800)"

stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
mkdir "$stage/$name"
# strip writes the time into the PE header: this one, not the clock's.
SOURCE_DATE_EPOCH="$epoch" x86_64-w64-mingw32-strip -o "$stage/$name/herdcaller.exe" "$program"
cp docs/site/guide.html LICENSE THIRD-PARTY-NOTICES.md docs/site/troubleshooting.html docs/site/gaming.html "$stage/$name/"
find "$stage/$name" -exec touch -h -d "@$epoch" {} +

mkdir -p "$release_dir"
rm -f "$archive"
files=(herdcaller.exe guide.html LICENSE THIRD-PARTY-NOTICES.md troubleshooting.html gaming.html)
# -X: no Unix owners or extra times; -D: no folder entries. Zip stores local
# time, so UTC keeps the bytes the same wherever this runs.
(cd "$stage" && TZ=UTC zip -X -D -q -9 "$archive" "${files[@]/#/$name/}")

installer="$("$HC_REPO_DIR/tools/make-installer.sh" "$stage/$name/herdcaller.exe" "$release_dir")"

for file in "$installer" "$archive"; do
    (cd "$release_dir" && sha256sum "$(basename "$file")" >"$(basename "$file").sha256")
    hc_say "wrote $file"
done
cat "$installer.sha256" "$archive.sha256"
