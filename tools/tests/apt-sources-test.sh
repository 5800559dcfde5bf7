#!/usr/bin/env bash
# apt-sources-test.sh
#
# Checks hc_deb_src_provide (tools/lib.sh), which derives deb-src entries from
# apt's deb entries for tools/provide-qt-mingw.sh: each case lays out an apt
# configuration folder, runs it, and compares the files it writes, byte for
# byte, with the expected ones. The mirrors are made-up names.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
header="# Written by Herdcaller's tools/provide-qt-mingw.sh: the deb entries of this
# machine as source-package entries, for apt-get source. Safe to remove."

# run_case NAME: the folder $etc is laid out; expect_list / expect_sources
# hold the wanted contents ("" = that file must not be written), expect_status
# the wanted exit status.
run_case() {
    local name="$1" status=0 file want got before="$failures"
    hc_deb_src_provide "$etc" >"$work/printed" 2>"$work/said" || status=$?
    if ((status != expect_status)); then
        echo "FAIL $name: exit status $status, wanted $expect_status; it said:" >&2
        cat "$work/said" >&2
        failures=$((failures + 1))
        return
    fi
    for file in list sources; do
        if [[ $file == list ]]; then want="$expect_list"; else want="$expect_sources"; fi
        local path="$etc/sources.list.d/herdcaller-deb-src.$file"
        if [[ -z "$want" ]]; then
            if [[ -e "$path" ]]; then
                echo "FAIL $name: wrote $path, which it should not have:" >&2
                cat "$path" >&2
                failures=$((failures + 1))
            fi
            continue
        fi
        got="$(cat "$path" 2>/dev/null || echo "(no file)")"
        if [[ "$got" != "$header"$'\n'"$want" ]]; then
            echo "FAIL $name: $path differs (- wanted, + written):" >&2
            diff <(printf '%s\n%s\n' "$header" "$want") <(printf '%s\n' "$got") >&2 || true
            failures=$((failures + 1))
        elif ! grep -qxF "$path" "$work/printed"; then
            echo "FAIL $name: did not print $path" >&2
            failures=$((failures + 1))
        fi
    done
    ((failures > before)) || echo "ok   $name"
}

new_etc() {
    etc="$work/$1"
    mkdir -p "$etc/sources.list.d"
    expect_list=""
    expect_sources=""
    expect_status=0
}

# --- one-line entries ---
new_etc one-line
cat >"$etc/sources.list" <<'EOF'
# A comment, and a commented-out entry:
#deb http://mirror.example/debian bookworm contrib
deb http://mirror.example/debian bookworm main contrib
   deb [arch=amd64 signed-by=/usr/share/keyrings/example.gpg] http://mirror.example/debian-security bookworm-security main # trailing note
deb cdrom:[Debian GNU/Linux 12 _Bookworm_]/ bookworm main
deb http://mirror.example/debian bookworm main contrib
debian-is-not-a-type http://mirror.example/debian bookworm main
EOF
cat >"$etc/sources.list.d/extra.list" <<'EOF'
deb https://apt.example.org/tools stable main
EOF
# Not a sources file: apt reads only *.list and *.sources.
echo "deb http://elsewhere.example/debian bookworm main" >"$etc/sources.list.d/old.list.disabled"
expect_list="deb-src http://mirror.example/debian bookworm main contrib
deb-src [arch=amd64 signed-by=/usr/share/keyrings/example.gpg] http://mirror.example/debian-security bookworm-security main
deb-src https://apt.example.org/tools stable main"
run_case "one-line entries: comments, options, cdrom, duplicates, other files"

# --- deb822 stanzas ---
new_etc deb822
cat >"$etc/sources.list.d/debian.sources" <<'EOF'
Types: deb
# http://snapshot.example/archive/debian/20250520T000000Z
URIs: http://mirror.example/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://mirror.example/debian-security
Suites: bookworm-security
Components: main
Enabled: no

types: deb
uris: http://mirror.example/extra
suites: bookworm
components: main non-free
signed-by:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 mQINBGN9r2IBEADDmT4uW4Hs6XsQ==
 -----END PGP PUBLIC KEY BLOCK-----
EOF
cat >"$etc/sources.list.d/cd.sources" <<'EOF'
Types: deb
URIs: cdrom:[Debian GNU/Linux 12]/
Suites: bookworm
Components: main
EOF
expect_sources="Types: deb-src
URIs: http://mirror.example/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
uris: http://mirror.example/extra
suites: bookworm
components: main non-free
signed-by:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 mQINBGN9r2IBEADDmT4uW4Hs6XsQ==
 -----END PGP PUBLIC KEY BLOCK-----"
run_case "deb822 stanzas: comments, disabled, lower-case fields, embedded key, cdrom"

# --- both formats at once ---
new_etc both
echo "deb http://mirror.example/debian bookworm main" >"$etc/sources.list"
printf 'Types: deb\nURIs: http://mirror.example/debian\nSuites: bookworm-updates\nComponents: main\n' \
    >"$etc/sources.list.d/updates.sources"
expect_list="deb-src http://mirror.example/debian bookworm main"
expect_sources="Types: deb-src
URIs: http://mirror.example/debian
Suites: bookworm-updates
Components: main"
run_case "both formats: one file of each"

# --- already configured: nothing written ---
new_etc configured-one-line
printf 'deb http://mirror.example/debian bookworm main\n  deb-src http://mirror.example/debian bookworm main\n' \
    >"$etc/sources.list"
run_case "a one-line deb-src entry exists"

new_etc configured-deb822
printf 'Types: deb deb-src\nURIs: http://mirror.example/debian\nSuites: bookworm\nComponents: main\n' \
    >"$etc/sources.list.d/debian.sources"
run_case "a deb822 stanza with deb-src exists"

# --- deb-src entries that do not count ---
new_etc inactive-deb-src
printf 'deb http://mirror.example/debian bookworm main\n# deb-src http://mirror.example/debian bookworm main\n' \
    >"$etc/sources.list"
printf 'Types: deb-src\nURIs: http://mirror.example/debian\nSuites: bookworm\nComponents: main\nEnabled: no\n' \
    >"$etc/sources.list.d/off.sources"
echo "deb-src http://mirror.example/debian bookworm main" >"$etc/sources.list.d/off.list.save"
expect_list="deb-src http://mirror.example/debian bookworm main"
run_case "commented, disabled or ignored deb-src entries do not count"

# --- nothing to derive from ---
new_etc empty
echo "# nothing here" >"$etc/sources.list"
expect_status=1
run_case "no deb entries: fails and writes nothing"

if ((failures > 0)); then
    echo "apt-sources-test: $failures failed" >&2
    exit 1
fi
