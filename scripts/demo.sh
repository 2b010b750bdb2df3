#!/bin/sh
# SPDX-FileCopyrightText: 2026 TuoCompletion authors
# SPDX-License-Identifier: MIT
# Builds the library and runs the demo. Extra arguments go to the demo.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
BUILD_DIR=$build "$root/scripts/build.sh"
if [ -x "$build/examples/gallery/gallery" ]; then
    exec "$build/examples/gallery/gallery" "$@"
fi
exec "$build/examples/wordcomplete/wordcomplete" "$@"
