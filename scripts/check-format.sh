#!/bin/sh
# SPDX-FileCopyrightText: 2026 TuoCompletion authors
# SPDX-License-Identifier: MIT
# Fails when a tracked C++ file differs from what clang-format (Debian's clang-format 14) makes of it.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/install-deps.sh" clang-format
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
echo "formatting: ok"
