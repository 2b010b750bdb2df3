#!/bin/sh
# SPDX-FileCopyrightText: 2026 TuoCompletion authors
# SPDX-License-Identifier: MIT
# Builds the library and runs the demo gallery. With a display it opens the gallery's window; without
# one it runs the gallery's scripted tour under a private Xvfb server and writes its screenshots to
# gallery-tour/ in the build directory. Extra arguments go to the gallery (--help lists them).
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
BUILD_DIR=$build "$root/scripts/build.sh"
if [ -x "$build/examples/gallery/gallery" ]; then
    exec "$build/examples/gallery/gallery" "$@"
fi
exec "$build/examples/wordcomplete/wordcomplete" "$@"
