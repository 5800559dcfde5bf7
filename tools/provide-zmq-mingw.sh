#!/usr/bin/env bash
# Provides a static libzmq 4.3.4 (CURVE on, bundled tweetnacl) built for
# mingw-w64 (x86_64, posix threads) and prints its prefix as the last line of
# standard output; everything else goes to stderr. The prefix holds include/,
# lib/libzmq.a and the CMake package in CMake/ (target libzmq-static).
#
# Where it comes from, first match wins:
#   1. the cache (${HERDCALLER_CACHE:-$HOME/.cache/herdcaller}) when its stamp
#      file says a complete copy is there;
#   2. the prebuilt archive ../shared/toolchains/libzmq-4.3.4-mingw64-static.tar.xz
#      beside the repository, checked against the SHA256SUMS next to it;
#   3. a build from Debian 12's source package zeromq3 with the same recipe
#      as the archive's BUILD-RECIPE.txt (about 4 minutes on two cores).
# Set HERDCALLER_ZMQ_FROM_SOURCE=1 to skip step 2.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

readonly ZMQ_VERSION=4.3.4
readonly ZMQ_NAME="libzmq-${ZMQ_VERSION}-mingw64-static"
readonly CACHE_DIR="${HERDCALLER_CACHE:-$HOME/.cache/herdcaller}"
readonly PREFIX="$CACHE_DIR/$ZMQ_NAME"
readonly STAMP="$CACHE_DIR/$ZMQ_NAME.stamp"
readonly ARCHIVE_DIR="$HC_REPO_DIR/../shared/toolchains"
readonly ARCHIVE="$ARCHIVE_DIR/$ZMQ_NAME.tar.xz"

have_cached_copy() {
    [[ -f "$STAMP" && -f "$PREFIX/CMake/ZeroMQConfig.cmake" && -f "$PREFIX/lib/libzmq.a" ]]
}

unpack_archive() {
    hc_say "checking $ARCHIVE"
    (cd "$ARCHIVE_DIR" && grep " $ZMQ_NAME.tar.xz\$" SHA256SUMS | sha256sum --check --status -) \
        || hc_die "$ARCHIVE does not match its SHA256SUMS"
    local unpack_dir="$CACHE_DIR/.unpack-zmq.$$"
    rm -rf "$unpack_dir"
    mkdir -p "$unpack_dir"
    hc_say "unpacking into $PREFIX"
    tar -xJf "$ARCHIVE" -C "$unpack_dir"
    [[ -f "$unpack_dir/libzmq-mingw64/CMake/ZeroMQConfig.cmake" ]] || hc_die "the archive has no libzmq-mingw64/CMake"
    rm -rf "$PREFIX"
    mv "$unpack_dir/libzmq-mingw64" "$PREFIX"
    rm -rf "$unpack_dir"
    echo "unpacked from $ZMQ_NAME.tar.xz $(grep " $ZMQ_NAME.tar.xz\$" "$ARCHIVE_DIR/SHA256SUMS" | cut -d' ' -f1)" >"$STAMP"
}

# The machine's own Debian entries (those whose suite is this release's
# codename or one of its -updates/-security suites) with their type changed to
# deb-src, so the source comes from wherever this machine gets its packages.
derive_source_entries() {
    local codename
    codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-}")"
    [[ -n "$codename" ]] || hc_die "cannot tell the Debian release from /etc/os-release"
    local file
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [[ -f "$file" ]] || continue
        awk -v codename="$codename" '
            $1 == "deb" {
                i = 2
                if ($2 ~ /^\[/) { while (i <= NF && $i !~ /\]$/) i++; i++ }
                suite = $(i + 1)
                if (suite == codename || index(suite, codename "-") == 1) { $1 = "deb-src"; print }
            }' "$file"
    done
    for file in /etc/apt/sources.list.d/*.sources; do
        [[ -f "$file" ]] || continue
        # deb822 stanzas: keep those of Type deb whose suites are this release's.
        awk -v codename="$codename" -v RS= '
            {
                keep = 0; debtype = 0
                n = split($0, lines, "\n")
                for (j = 1; j <= n; j++) {
                    if (lines[j] ~ /^Types:/ && lines[j] ~ /[ \t]deb([ \t]|$)/) debtype = 1
                    if (lines[j] ~ /^Suites:/) {
                        m = split(lines[j], words, /[ \t]+/)
                        for (k = 2; k <= m; k++)
                            if (words[k] == codename || index(words[k], codename "-") == 1) keep = 1
                    }
                }
                if (!(keep && debtype)) next
                for (j = 1; j <= n; j++) {
                    if (lines[j] ~ /^Types:/) print "Types: deb-src"
                    else if (lines[j] !~ /^#/) print lines[j]
                }
                print ""
            }' "$file"
    done
}

download_source() {
    local apt_dir="$1" source_dir="$2"
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/sources.list.d" "$apt_dir/download"
    : >"$apt_dir/sources.list"
    derive_source_entries >"$apt_dir/sources.list.d/herdcaller-source.sources.tmp"
    # One-line entries and deb822 stanzas go to the files apt reads them from.
    grep '^deb-src ' "$apt_dir/sources.list.d/herdcaller-source.sources.tmp" >"$apt_dir/sources.list" || true
    grep -v '^deb-src ' "$apt_dir/sources.list.d/herdcaller-source.sources.tmp" \
        >"$apt_dir/sources.list.d/herdcaller-source.sources" || true
    rm -f "$apt_dir/sources.list.d/herdcaller-source.sources.tmp"
    [[ -s "$apt_dir/sources.list" || -s "$apt_dir/sources.list.d/herdcaller-source.sources" ]] \
        || hc_die "no Debian entries in the machine's apt sources to derive source entries from"
    local apt_options=(
        -o "Dir::Etc::SourceList=$apt_dir/sources.list"
        -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
        -o "Dir::State::Lists=$apt_dir/lists"
        -o "Dir::Cache=$apt_dir/cache"
    )
    # apt drops to its _apt user for downloads, which cannot enter a cache
    # folder under /root; the download is still checked against the signed
    # index either way.
    [[ $(id -u) -eq 0 ]] && apt_options+=(-o APT::Sandbox::User=root)
    hc_say "fetching the source package index"
    apt-get "${apt_options[@]}" -qq update >&2
    hc_say "downloading zeromq3"
    (cd "$apt_dir/download" && apt-get "${apt_options[@]}" -qq source --download-only zeromq3 >&2)
    local dsc
    dsc="$(find "$apt_dir/download" -maxdepth 1 -name "zeromq3_${ZMQ_VERSION}*.dsc" | sort -V | tail -n1)"
    [[ -n "$dsc" ]] || hc_die "no zeromq3 $ZMQ_VERSION source package was downloaded"
    hc_say "unpacking $(basename "$dsc")"
    rm -rf "$source_dir"
    dpkg-source -x "$dsc" "$source_dir" >&2
    [[ -f "$source_dir/CMakeLists.txt" ]] || hc_die "unpacked source has no CMakeLists.txt"
}

# The recipe of BUILD-RECIPE.txt; each option there answers a failure of
# 4.3.4 under mingw-w64 10 (see the project's notes on ZeroMQ for mingw).
build_from_source() {
    hc_require zmq-source
    local work_dir="$CACHE_DIR/zmq-source-build"
    local source_dir="$work_dir/zeromq3"
    local build_dir="$work_dir/build"
    download_source "$work_dir/apt" "$source_dir"
    rm -rf "$build_dir" "$PREFIX"
    mkdir -p "$build_dir"
    cat >"$work_dir/toolchain.cmake" <<'EOF'
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
EOF
    hc_say "configuring in $build_dir (log: $build_dir/configure.log)"
    cmake -S "$source_dir" -B "$build_dir" -DCMAKE_TOOLCHAIN_FILE="$work_dir/toolchain.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED=OFF -DBUILD_STATIC=ON -DBUILD_TESTS=OFF -DWITH_DOCS=OFF \
        -DENABLE_PRECOMPILED=OFF -DWITH_LIBSODIUM=OFF -DENABLE_CURVE=ON -DZMQ_HAVE_IPC=0 -DPOLLER=select \
        -DCMAKE_C_FLAGS=-D_WIN32_WINNT=0x0601 -DCMAKE_CXX_FLAGS=-D_WIN32_WINNT=0x0601 \
        -DCMAKE_INSTALL_PREFIX="$PREFIX" >"$build_dir/configure.log" 2>&1 \
        || { tail -n 40 "$build_dir/configure.log" >&2; hc_die "configuring libzmq failed"; }
    hc_say "building with -j$HC_JOBS (log: $build_dir/build.log)"
    nice cmake --build "$build_dir" -j"$HC_JOBS" >"$build_dir/build.log" 2>&1 \
        || { tail -n 40 "$build_dir/build.log" >&2; hc_die "the libzmq build failed"; }
    cmake --install "$build_dir" >"$build_dir/install.log" 2>&1 \
        || { tail -n 40 "$build_dir/install.log" >&2; hc_die "installing libzmq failed"; }
    [[ -f "$PREFIX/CMake/ZeroMQConfig.cmake" && -f "$PREFIX/lib/libzmq.a" ]] \
        || hc_die "the installed libzmq has no CMake/ZeroMQConfig.cmake or lib/libzmq.a"
    echo "built from $(basename "$(find "$work_dir/apt/download" -maxdepth 1 -name '*.dsc' | head -n1)")" >"$STAMP"
    rm -rf "$work_dir"
}

main() {
    mkdir -p "$CACHE_DIR"
    # One provider at a time per cache: a second caller waits, then finds the stamp.
    exec 9>"$CACHE_DIR/$ZMQ_NAME.lock"
    flock 9
    if have_cached_copy; then
        hc_say "using the cached copy"
    elif [[ "${HERDCALLER_ZMQ_FROM_SOURCE:-0}" != 1 && -f "$ARCHIVE" ]]; then
        unpack_archive
    else
        build_from_source
    fi
    have_cached_copy || hc_die "no usable libzmq at $PREFIX"
    echo "$PREFIX"
}

main "$@"
