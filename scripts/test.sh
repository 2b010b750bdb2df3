#!/bin/sh
# SPDX-FileCopyrightText: 2026 TuoCompletion authors
# SPDX-License-Identifier: MIT
# Builds everything as a developer build (internal classes exported for the white-box tests) and runs
# the whole test suite. Extra arguments go to the configure step.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
BUILD_DIR=$build "$root/scripts/build.sh" -DTUO_DEVELOPER_BUILD=ON "$@"
jobs=$(nproc 2>/dev/null || echo 2)
cd "$build"
ctest --output-on-failure -j"$jobs"
