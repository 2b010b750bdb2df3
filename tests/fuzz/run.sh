#!/bin/sh
# SPDX-FileCopyrightText: 2026 TuoCompletion authors
# SPDX-License-Identifier: MIT
# Builds the completion engine's libFuzzer target with clang (AddressSanitizer, UndefinedBehavior-
# Sanitizer, LeakSanitizer) and runs it for a bounded time, one process. Fails on a crash, a sanitizer
# report (leaks included) or a difference from the reference model; the input that caused it is left
# in the build directory's artifacts/ folder.
#
# Usage: tests/fuzz/run.sh [seconds (default 60)] [more libFuzzer options...]
# Environment: FUZZ_BUILD_DIR (default: build-fuzz at the repository root), FUZZ_CORPUS_DIR (where new
# inputs are kept between runs; default: corpus-work in the build directory), FUZZ_BUILD_JOBS (2).
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:-60}
[ $# -gt 0 ] && shift
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
work=${FUZZ_CORPUS_DIR:-$build/corpus-work}
"$root/scripts/install-deps.sh" clang libclang-rt-14-dev

# The library gets coverage instrumentation without libFuzzer's main(); only the target links it.
flags="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER="${CXX:-clang++}" -DCMAKE_CXX_FLAGS="$flags" \
    -DTUO_DEVELOPER_BUILD=ON -DTUO_BUILD_FUZZER=ON -DTUO_BUILD_EXAMPLES=OFF -DTUO_BUILD_DESIGNER_PLUGIN=OFF >/dev/null
cmake --build "$build" -j"${FUZZ_BUILD_JOBS:-2}" --target fuzz_tuocompletion

mkdir -p "$work" "$build/artifacts"
# A smaller quarantine than the default keeps the resident size of long runs in bounds.
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0:quarantine_size_mb=64
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
log=$build/fuzz.log
echo "fuzzing for $seconds s; log in $log"
# New inputs go to the first directory; the saved seeds are read from the second.
{
    status=0
    "$build/tests/fuzz/fuzz_tuocompletion" -max_total_time="$seconds" -print_final_stats=1 \
        -max_len=4096 -timeout=60 -rss_limit_mb=4096 -artifact_prefix="$build/artifacts/" \
        "$@" "$work" "$root/tests/fuzz/corpus" || status=$?
    echo "$status" >"$build/fuzz.status"
} >"$log" 2>&1
status=$(cat "$build/fuzz.status")

grep -E '^(stat::|Done |INFO: Seed|==[0-9]+==ERROR|SUMMARY:)' "$log" || true
if [ "$status" -ne 0 ] || grep -qE 'ERROR: (Address|Leak|Undefined)Sanitizer|runtime error:|differs from the reference model' "$log"; then
    echo "fuzzing found a problem (exit status $status):" >&2
    tail -n 60 "$log" >&2
    ls "$build"/artifacts/ >&2
    exit 1
fi
echo "fuzzing found nothing"
