#!/usr/bin/env bash
# test-all.sh
#
# Builds and runs every test: the scripts' own checks, the fuzzer, the
# ThreadSanitizer build, the Windows build under Wine and the release archive
# made from it, a short run of the benchmarks, and last the native unit and
# window tests, whose CTest summary closes the output. Installs the Debian
# packages it needs first. Build folders go under out/ (HERDCALLER_OUT).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cd "$HC_REPO_DIR"

out="$HC_OUT"
jobs="${HERDCALLER_JOBS:-$(nproc)}"
fuzz_seconds="${HERDCALLER_FUZZ_SECONDS:-60}"
werror=-DHERDCALLER_WERROR=ON

tools/install-deps.sh all lint

mkdir -p "$out"
failed=()
stage() {
    echo
    echo "=== $* ==="
}

stage "the scripts: syntax, shellcheck, tools/tests"
tools/tests/run.sh || failed+=("scripts")

stage "native build"
cmake -S . -B "$HC_NATIVE_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$werror" -DHERDCALLER_BUILD_BENCH=ON \
    >"$out/native-configure.log" 2>&1 || {
    cat "$out/native-configure.log"
    exit 1
}
cmake --build "$HC_NATIVE_BUILD" -j"$jobs"

stage "fuzzing the key-list parser, the key-map parser and the link's record decoder for ${fuzz_seconds}s each"
if CC=clang CXX=clang++ cmake -S . -B "$out/fuzz" -DHERDCALLER_BUILD_FUZZ=ON -DHERDCALLER_BUILD_UI=OFF \
    -DHERDCALLER_BUILD_TESTS=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null &&
    cmake --build "$out/fuzz" -j"$jobs" --target key_parser_fuzz key_map_parser_fuzz link_record_fuzz >/dev/null; then
    # target, longest input, seed corpus
    for fuzzer in "key_parser_fuzz 256 tests/fuzz/corpus" "key_map_parser_fuzz 512 tests/fuzz/keymap-corpus" \
        "link_record_fuzz 64 tests/fuzz/link-corpus"; do
        read -r name max_len seeds <<<"$fuzzer"
        mkdir -p "$out/fuzz/corpus-$name"
        "$out/fuzz/tests/fuzz/$name" -max_total_time="$fuzz_seconds" -max_len="$max_len" -print_final_stats=1 \
            "$out/fuzz/corpus-$name" "$seeds" >"$out/fuzz/$name.log" 2>&1 || {
            tail -40 "$out/fuzz/$name.log"
            failed+=("$name")
        }
        echo "$name:"
        grep -E '^stat::number_of_executed_units|^Done' "$out/fuzz/$name.log" || true
    done
else
    failed+=("fuzz build")
fi

stage "ThreadSanitizer"
if cmake -S . -B "$out/tsan" -DHERDCALLER_BUILD_UI=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo "$werror" \
    -DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" >/dev/null &&
    cmake --build "$out/tsan" -j"$jobs" >/dev/null; then
    (cd "$out/tsan" && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$HC_REPO_DIR/tests/tsan-suppressions.txt" ctest -j"$jobs" --output-on-failure |
        tail -4) || failed+=("tsan")
else
    failed+=("tsan build")
fi

stage "Windows build under Wine"
HERDCALLER_OUT="$out" tools/test-windows.sh || failed+=("windows")

stage "release archive"
release_zip="$out/release/herdcaller-$(hc_version)-win64.zip"
if HERDCALLER_OUT="$out" tools/make-release.sh >"$out/release.log" 2>&1; then
    tail -n1 "$out/release.log"
    python3 tools/tests/check_release.py "$release_zip" || failed+=("release check")
else
    cat "$out/release.log"
    failed+=("release")
fi

stage "benchmarks (a short run; times are not judged)"
for bench in "$HC_NATIVE_BUILD"/bench/*_bench; do
    [[ -x "$bench" ]] || continue
    if "$bench" --benchmark_min_time=0.01 >"$bench.log" 2>&1; then
        echo "$(basename "$bench"): ok"
    else
        cat "$bench.log"
        failed+=("$(basename "$bench")")
    fi
done

((${#failed[@]} == 0)) || echo "Failed stages: ${failed[*]}"

stage "native unit and window tests"
native=0
(cd "$HC_NATIVE_BUILD" && QT_QPA_PLATFORM=offscreen ctest -j"$jobs" --output-on-failure --timeout 120) || native=$?

# The earlier stages' failures scrolled by long ago: their failing lines
# again, where a reader of the end of the log finds them.
if ((${#failed[@]} > 0)); then
    echo
    echo "=== what failed in the earlier stages: ${failed[*]} ==="
    for log in "$out/tsan/Testing/Temporary/LastTest.log" "$HC_WINDOWS_BUILD/Testing/Temporary/LastTest.log"; do
        [[ -f "$log" ]] || continue
        echo "--- $log"
        grep -E -B2 -A6 'Failure$|\[  FAILED  \]|^FAIL!|ThreadSanitizer|FAILED:|Timeout' "$log" | head -n 120 || true
    done
fi
((${#failed[@]} == 0 && native == 0))
