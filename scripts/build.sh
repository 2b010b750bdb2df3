#!/bin/sh
# SPDX-FileCopyrightText: 2026 TuoCompletion authors
# SPDX-License-Identifier: MIT
# Configures and builds the project in ${BUILD_DIR:-build}; extra arguments go to the configure step.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
build=${BUILD_DIR:-$root/build}
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} "$@"
cmake --build "$build" -j"$jobs"
