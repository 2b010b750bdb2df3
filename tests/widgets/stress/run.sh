#!/bin/sh
# SPDX-FileCopyrightText: 2026 TuoCompletion authors
# SPDX-License-Identifier: MIT
# Builds the widget stress run with AddressSanitizer and UndefinedBehaviorSanitizer and runs it under its
# own Xvfb server for a bounded time: first the kept seeds (seeds.txt), then random rounds. Fails on a
# crash, a sanitizer report (leaks included), a hang or a broken promise, and prints the round seed that
# replays it (stress_tuowidgets --seed N); add that seed to seeds.txt once the fault is understood.
#
# Usage: tests/widgets/stress/run.sh [seconds (default 90)] [more options for stress_tuowidgets...]
# Environment: STRESS_BUILD_DIR (default: build-asan at the repository root, the sanitizer build of CI),
# STRESS_BUILD_JOBS (default 4).
set -eu
root=$(cd "$(dirname "$0")/../../.." && pwd)
seconds=${1:-90}
[ $# -gt 0 ] && shift
build=${STRESS_BUILD_DIR:-$root/build-asan}

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DTUO_SANITIZE=ON -DTUO_BUILD_EXAMPLES=OFF >/dev/null
cmake --build "$build" -j"${STRESS_BUILD_JOBS:-4}" --target stress_tuowidgets

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$root/.ci/lsan.supp:print_suppressions=0
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT INT TERM
mkdir -p "$home/config" "$home/data"
export XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data
"$root/cmake/run-under-xvfb.sh" "$build/tests/widgets/stress/stress_tuowidgets" --seconds "$seconds" "$@"
