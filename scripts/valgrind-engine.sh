#!/bin/sh
# SPDX-FileCopyrightText: 2026 TuoCompletion authors
# SPDX-License-Identifier: MIT
# Runs every engine test (CTest label "engine") under valgrind's memcheck. A memory error or a
# definitely or indirectly lost block fails the run; "possibly lost" and "still reachable" memory
# (Qt's own caches and statics) are not counted.
# Builds first if needed, in ${BUILD_DIR:-build} with ${JOBS:-$(nproc)} jobs (extra arguments go to the
# configure step).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh" valgrind
# Configured again even when it was already, so that the list below has every test added since.
if [ -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" "$@" >/dev/null
else
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} -DTUO_DEVELOPER_BUILD=ON "$@" >/dev/null
fi

tests=$(cd "$build" && ctest -N -L engine | sed -n 's/^ *Test *#[0-9]*: *//p')
if [ -z "$tests" ]; then
    echo "no engine tests found in $build" >&2
    exit 1
fi
# shellcheck disable=SC2086 # one target per word
cmake --build "$build" -j"${JOBS:-$(nproc 2>/dev/null || echo 2)}" --target $tests

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
failed=""
for test in $tests; do
    binary=$(find "$build/tests" -type f -name "$test" -perm -u+x | head -n 1)
    echo "=== $test"
    start=$(date +%s)
    # PCRE2's JIT code (QRegularExpression) reads memory in ways memcheck cannot follow.
    if QT_QPA_PLATFORM=offscreen QT_ENABLE_REGEXP_JIT=0 XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
        valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite,indirect \
            --errors-for-leak-kinds=definite,indirect --error-exitcode=1 --num-callers=40 \
            "$binary" -silent; then
        echo "=== $test passed ($(($(date +%s) - start)) s)"
    else
        echo "=== $test FAILED ($(($(date +%s) - start)) s)"
        failed="$failed $test"
    fi
done
if [ -n "$failed" ]; then
    echo "failed under valgrind:$failed" >&2
    exit 1
fi
echo "all engine tests clean under valgrind"
