#!/bin/sh
# SPDX-FileCopyrightText: 2026 TuoCompletion authors
# SPDX-License-Identifier: MIT
# Builds the benchmarks in Release in their own build directory, runs them, writes their JSON to
# benchmarks/results/ and prints the summary table; docs/performance.md, its plots and the README's
# headline ratios are then made from that JSON by benchmarks/report.py.
#
#   benchmarks/run.sh              everything (here, built already: about 9 minutes per repetition of
#                                  the engine suite, plus building each data set's items again in
#                                  every query process, and 15 for the rest)
#   benchmarks/run.sh --quick      one repetition of the engine suite, the word list only
#   benchmarks/run.sh --no-docs    leave docs/ and the README alone (the summary still goes to results/)
#
# BUILD_DIR (default build-bench) and BUILD_DIR_ARMHF (default build-bench-armhf) name the build
# directories, JOBS the build jobs (default 2), REPETITIONS the engine suite's repetitions (default
# 5; the fastest is reported, since interference on a shared machine only adds time). The query rows
# (prefix and substring) and the building rows of the million sets (scaling, and the sort they are
# held against) repeat in fresh processes, one data set per process, each running its rows in a
# random order; the other rows repeat within one process. The 32-bit memory figures are taken
# when the armhf cross build of scripts/arm32-test.sh is installed (cross compiler, armhf Qt,
# qemu-arm-static).
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=${BUILD_DIR:-$root/build-bench}
build_armhf=${BUILD_DIR_ARMHF:-$root/build-bench-armhf}
jobs=${JOBS:-2}
repetitions=${REPETITIONS:-5}
results=$here/results
quick=0
docs=1
for arg in "$@"; do
    case $arg in
    --quick) quick=1 ;;
    --no-docs) docs=0 ;;
    *)
        echo "usage: $0 [--quick] [--no-docs]" >&2
        exit 2
        ;;
    esac
done

as_root() {
    if [ "$(id -u)" = 0 ]; then
        "$@"
    elif command -v sudo >/dev/null 2>&1; then
        sudo "$@"
    else
        echo "run.sh: $* needs root" >&2
        return 1
    fi
}

# The word list, Google Benchmark, a virtual X server and the plotting library.
missing=
[ -r /usr/share/dict/words ] || missing="$missing wamerican"
[ -r /usr/include/benchmark/benchmark.h ] || missing="$missing libbenchmark-dev"
command -v Xvfb >/dev/null 2>&1 || missing="$missing xvfb"
/usr/bin/python3 -c 'import matplotlib' 2>/dev/null || missing="$missing python3-matplotlib"
if [ -n "$missing" ]; then
    as_root apt-get update
    # shellcheck disable=SC2086
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing
fi

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTUO_DEVELOPER_BUILD=ON -DTUO_BUILD_BENCHMARKS=ON -DBUILD_TESTING=OFF \
    -DTUO_BUILD_EXAMPLES=OFF -DTUO_BUILD_DESIGNER_PLUGIN=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target bench_engine bench_memory bench_keystroke

mkdir -p "$results"
# What the figures were measured on.
/usr/bin/python3 - "$results/context.json" "$root" <<'PY'
import json, os, platform, subprocess, sys, time
def run(*cmd):
    try:
        return subprocess.run(cmd, capture_output=True, text=True, check=True).stdout.strip()
    except Exception:
        return ""
cpu = ""
try:
    for line in open("/proc/cpuinfo"):
        if line.startswith("model name"):
            cpu = line.split(":", 1)[1].strip()
            break
except OSError:
    pass
json.dump({
    "date": time.strftime("%Y-%m-%d %H:%M %Z"),
    "commit": run("git", "-C", sys.argv[2], "rev-parse", "--short", "HEAD"),
    "compiler": run("c++", "--version").splitlines()[0] if run("c++", "--version") else "",
    "kernel": platform.release(),
    "cpu": cpu,
    "cpus": os.cpu_count(),
    "load_average_at_start": os.getloadavg()[0],
}, open(sys.argv[1], "w"), indent=2)
PY
# The benchmarks read no user configuration and write nothing outside the results.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT INT TERM
mkdir -p "$scratch/config" "$scratch/runtime"
chmod 700 "$scratch/runtime"
export XDG_CONFIG_HOME="$scratch/config" XDG_RUNTIME_DIR="$scratch/runtime"

if [ $quick = 1 ]; then
    repetitions=1
    query_sets=words
    other_filter='^(setitems|collation)/'
    only_words=--words-only
else
    query_sets='words paths million_phrases million_paths building building_paths'
    other_filter='-^(prefix|substring|scaling|sort)/'
    only_words=
fi

# The sub-microsecond query rows vary between identical processes far more than within one (on the
# shared machine this was written on, 0.55 to 1.9 µs a query for the same vector row, each contender
# on its own), and so do the building rows of the million sets (1.6x for the same build): a process
# per data set and repetition, each with its rows in a random order, so that every contender and size
# gets as many fresh processes and places in the order; the fastest of them counts.
echo "== engine suite: query and building rows ($repetitions fresh processes per data set)" >&2
runs=$scratch/engine
mkdir -p "$runs"
for repetition in $(seq "$repetitions"); do
    for set in $query_sets; do
        case $set in
        words) filter='^(prefix|substring)/[^/]+(/[0-9]+)?(/manual_time)?$' ;;
        building) filter='^scaling/[^/]+/[0-9]+/(list|shuffled)$' ;;
        building_paths) filter='^(scaling/[^/]+/[0-9]+/(list|shuffled)/paths|sort/paths(/100000)?)$' ;;
        *) filter="^(prefix|substring)/[^/]+(/[0-9]+)?/$set(/manual_time)?\$" ;;
        esac
        "$build/benchmarks/bench_engine" --benchmark_filter="$filter" \
            --benchmark_enable_random_interleaving=true \
            --benchmark_out="$runs/query-$set-$repetition.json" --benchmark_out_format=json >/dev/null
    done
done
echo "== engine suite: the other rows ($repetitions repetitions)" >&2
"$build/benchmarks/bench_engine" --benchmark_filter="$other_filter" \
    --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only="$([ "$repetitions" -gt 1 ] && echo true || echo false)" \
    --benchmark_out="$runs/other.json" --benchmark_out_format=json
# One file as one run would have written it: each query row as the fastest of its processes.
/usr/bin/python3 - "$results/engine.json" "$runs" "$repetitions" <<'PY'
import glob, json, os, sys
out, runs, processes = sys.argv[1], sys.argv[2], int(sys.argv[3])
merged = json.load(open(os.path.join(runs, "other.json")))
fastest, order = {}, []
for path in sorted(glob.glob(os.path.join(runs, "query-*.json"))):
    for b in json.load(open(path))["benchmarks"]:
        name = b["run_name"]
        if name not in fastest:
            order.append(name)
        if name not in fastest or b["real_time"] < fastest[name]["real_time"]:
            fastest[name] = b
queries = []
for name in order:
    b = dict(fastest[name], run_type="aggregate", aggregate_name="min", repetitions=processes)
    b["name"] = name + "_min"
    queries.append(b)
merged["benchmarks"] = queries + merged["benchmarks"]
json.dump(merged, open(out, "w"), indent=2)
PY

echo "== memory" >&2
"$build/benchmarks/bench_memory" $only_words >"$results/memory.json"

if command -v arm-linux-gnueabihf-g++ >/dev/null 2>&1 && command -v qemu-arm-static >/dev/null 2>&1 \
    && [ -d /usr/lib/arm-linux-gnueabihf/cmake/Qt6Core ]; then
    echo "== memory, 32-bit ARM under emulation" >&2
    cmake -S "$root" -B "$build_armhf" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-armhf.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DTUO_DEVELOPER_BUILD=ON -DTUO_BUILD_BENCHMARKS=ON -DBUILD_TESTING=OFF -DTUO_BUILD_EXAMPLES=OFF \
        -DTUO_BUILD_DESIGNER_PLUGIN=OFF >/dev/null
    cmake --build "$build_armhf" -j "$jobs" --target bench_memory
    qemu-arm-static -L /usr/arm-linux-gnueabihf -E "LD_LIBRARY_PATH=$build_armhf/src:/usr/lib/arm-linux-gnueabihf" \
        "$build_armhf/benchmarks/bench_memory" --words-only >"$results/memory-armhf.json"
else
    echo "== no armhf cross build (scripts/arm32-test.sh sets it up): no 32-bit memory figures" >&2
    rm -f "$results/memory-armhf.json"
fi

echo "== keystrokes, under Xvfb" >&2
"$root/cmake/run-under-xvfb.sh" "$build/benchmarks/bench_keystroke" $only_words --out="$results/keystroke.json"

if [ $docs = 1 ]; then
    /usr/bin/python3 "$here/report.py" "$results" --docs "$root/docs" --readme "$root/README.md"
else
    /usr/bin/python3 "$here/report.py" "$results"
fi
