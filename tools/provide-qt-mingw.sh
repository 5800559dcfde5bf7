#!/usr/bin/env bash
# Provides a static Qt 5.15.8 built for mingw-w64 (x86_64) and prints its
# prefix as the last line of standard output; everything else goes to stderr.
#
# Where it comes from, first match wins:
#   1. the cache (${HERDCALLER_CACHE:-$HOME/.cache/herdcaller}) when its stamp
#      file says a complete copy is there;
#   2. the prebuilt archive ../shared/toolchains/qt5-mingw64-5.15.8-static.tar.xz
#      beside the repository, checked against the SHA256SUMS next to it;
#   3. a build from Debian 12's source package qtbase-opensource-src (about
#      half an hour on two cores). apt-get source needs deb-src entries; when
#      the machine has none, they are derived from its deb entries and written
#      to /etc/apt/sources.list.d/herdcaller-deb-src.{list,sources}.
# Set HERDCALLER_QT_FROM_SOURCE=1 to skip step 2.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

readonly QT_VERSION=5.15.8
readonly QT_NAME="qt5-mingw64-${QT_VERSION}-static"
readonly CACHE_DIR="${HERDCALLER_CACHE:-$HOME/.cache/herdcaller}"
readonly PREFIX="$CACHE_DIR/$QT_NAME"
readonly STAMP="$CACHE_DIR/$QT_NAME.stamp"
readonly ARCHIVE_DIR="$HC_REPO_DIR/../shared/toolchains"
readonly ARCHIVE="$ARCHIVE_DIR/$QT_NAME.tar.xz"

have_cached_copy() {
    [[ -f "$STAMP" && -f "$PREFIX/lib/cmake/Qt5/Qt5Config.cmake" ]]
}

unpack_archive() {
    hc_say "checking $ARCHIVE"
    (cd "$ARCHIVE_DIR" && grep " $QT_NAME.tar.xz\$" SHA256SUMS | sha256sum --check --status -) \
        || hc_die "$ARCHIVE does not match its SHA256SUMS"
    hc_require windows
    local unpack_dir="$CACHE_DIR/.unpack.$$"
    rm -rf "$unpack_dir"
    mkdir -p "$unpack_dir"
    hc_say "unpacking into $PREFIX"
    tar -xJf "$ARCHIVE" -C "$unpack_dir"
    [[ -f "$unpack_dir/qt5-mingw64/lib/cmake/Qt5/Qt5Config.cmake" ]] || hc_die "the archive has no qt5-mingw64/lib/cmake/Qt5"
    rm -rf "$PREFIX"
    mv "$unpack_dir/qt5-mingw64" "$PREFIX"
    rm -rf "$unpack_dir"
    echo "unpacked from $QT_NAME.tar.xz $(cut -d' ' -f1 <"$ARCHIVE_DIR/SHA256SUMS" | head -n1)" >"$STAMP"
}

# apt-get source needs deb-src entries: when the machine has none, they are
# derived from its own deb entries into a file of their own (lib.sh).
download_source() {
    local download_dir="$1" source_dir="$2"
    hc_deb_src_provide /etc/apt >&2 || hc_die "no deb-src entries for apt-get source"
    hc_say "fetching the package indexes"
    # A third-party repository among the deb entries may publish no source
    # packages; its failure must not stop the download from Debian's.
    hc_as_root apt-get -qq update >&2 ||
        hc_say "apt-get update reported errors (see above); downloading all the same"
    local apt_options=()
    # apt drops to its _apt user for downloads, which cannot enter a cache
    # folder under /root; the download is still checked against the signed
    # index either way.
    [[ $(id -u) -eq 0 ]] && apt_options+=(-o APT::Sandbox::User=root)
    hc_say "downloading qtbase-opensource-src"
    rm -rf "$download_dir"
    mkdir -p "$download_dir"
    (cd "$download_dir" && apt-get "${apt_options[@]}" -qq source --download-only qtbase-opensource-src >&2)
    local dsc
    dsc="$(find "$download_dir" -maxdepth 1 -name "qtbase-opensource-src_${QT_VERSION}*.dsc" | sort -V | tail -n1)"
    [[ -n "$dsc" ]] || hc_die "no qtbase-opensource-src $QT_VERSION source package was downloaded"
    hc_say "unpacking $(basename "$dsc")"
    rm -rf "$source_dir"
    dpkg-source -x "$dsc" "$source_dir" >&2
    [[ -x "$source_dir/configure" ]] || hc_die "unpacked source has no configure script"
}

# The compiler names configure derives from CROSS_COMPILE must be the posix
# thread model (std::thread, std::mutex); shims make that so whatever the
# system's alternatives say.
make_compiler_shims() {
    local shim_dir="$1" tool
    mkdir -p "$shim_dir"
    for tool in gcc g++ c++; do
        local real=/usr/bin/x86_64-w64-mingw32-$tool-posix
        [[ $tool == c++ ]] && real=/usr/bin/x86_64-w64-mingw32-g++-posix
        printf '#!/bin/sh\nexec %s "$@"\n' "$real" >"$shim_dir/x86_64-w64-mingw32-$tool"
        chmod +x "$shim_dir/x86_64-w64-mingw32-$tool"
    done
}

# Runs configure in the build folder. HERDCALLER_QT_CONFIGURE_ONLY=1 stops
# after configure (to check the recipe without the long build).
build_from_source() {
    hc_require qt-source
    local work_dir="$CACHE_DIR/qt-source-build"
    local source_dir="$work_dir/qtbase"
    local build_dir="$work_dir/build"
    download_source "$work_dir/download" "$source_dir"
    make_compiler_shims "$work_dir/shims"
    export PATH="$work_dir/shims:$PATH"

    rm -rf "$build_dir" "$PREFIX"
    mkdir -p "$build_dir"
    hc_say "configuring in $build_dir (log: $build_dir/configure.log)"
    # -no-feature-tabletevent: Debian's repacked source lacks the Wintab
    # header that the Windows platform plug-in's tablet support includes.
    (cd "$build_dir" && nice "$source_dir/configure" -xplatform win32-g++ -device-option CROSS_COMPILE=x86_64-w64-mingw32- \
        -prefix "$PREFIX" -static -static-runtime -release -opensource -confirm-license \
        -nomake examples -nomake tests -no-opengl -no-dbus -no-icu -no-openssl -no-sql-sqlite -no-sql-odbc \
        -qt-zlib -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz -qt-pcre -no-fontconfig -no-feature-tabletevent \
        >"$build_dir/configure.log" 2>&1) || { tail -n 40 "$build_dir/configure.log" >&2; hc_die "configure failed"; }
    if [[ "${HERDCALLER_QT_CONFIGURE_ONLY:-0}" == 1 ]]; then
        hc_say "configured; stopping before the build as asked"
        exit 0
    fi
    hc_say "building with -j$HC_JOBS (about 30 minutes on two cores; log: $build_dir/build.log)"
    (cd "$build_dir" && nice make -j"$HC_JOBS" >"$build_dir/build.log" 2>&1) \
        || { tail -n 40 "$build_dir/build.log" >&2; hc_die "the Qt build failed"; }
    (cd "$build_dir" && make install >"$build_dir/install.log" 2>&1) \
        || { tail -n 40 "$build_dir/install.log" >&2; hc_die "installing Qt failed"; }
    [[ -f "$PREFIX/lib/cmake/Qt5/Qt5Config.cmake" ]] || hc_die "the installed Qt has no lib/cmake/Qt5"
    echo "built from $(basename "$(find "$work_dir/download" -maxdepth 1 -name '*.dsc' | head -n1)")" >"$STAMP"
    rm -rf "$work_dir"
}

main() {
    mkdir -p "$CACHE_DIR"
    # One provider at a time per cache: a second caller waits, then finds the stamp.
    exec 9>"$CACHE_DIR/$QT_NAME.lock"
    flock 9
    if have_cached_copy; then
        hc_say "using the cached copy"
    elif [[ "${HERDCALLER_QT_FROM_SOURCE:-0}" != 1 && -f "$ARCHIVE" ]]; then
        unpack_archive
    else
        build_from_source
    fi
    have_cached_copy || hc_die "no usable Qt at $PREFIX"
    echo "$PREFIX"
}

main "$@"
