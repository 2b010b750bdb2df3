#!/bin/sh
# SPDX-FileCopyrightText: 2026 TuoCompletion authors
# SPDX-License-Identifier: MIT
# The ranked-matching benchmark: builds bench_ranked in Release, runs it under Xvfb side by side with
# QCompleter's contains filter and Debian's fzf, writes benchmarks/results/ranked.json and rewrites
# docs/performance-ranked.md from it. About ten minutes here; --words-only leaves out the million.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=${BUILD_DIR:-$root/build-bench}
jobs=${JOBS:-2}
results=$here/results

"$root/scripts/install-deps.sh" fzf
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTUO_DEVELOPER_BUILD=ON -DTUO_BUILD_BENCHMARKS=ON -DBUILD_TESTING=OFF \
    -DTUO_BUILD_EXAMPLES=OFF -DTUO_BUILD_DESIGNER_PLUGIN=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target bench_ranked
mkdir -p "$results"
load=$(cut -d' ' -f1 /proc/loadavg)
"$root/cmake/run-under-xvfb.sh" "$build/benchmarks/bench_ranked" "$@" --out="$results/ranked.json"
/usr/bin/python3 "$here/report_ranked.py" "$results/ranked.json" "$root/docs/performance-ranked.md" \
    --commit "$(git -C "$root" rev-parse --short HEAD)" --load "$load" --fzf "$(fzf --version | cut -d' ' -f1)"
