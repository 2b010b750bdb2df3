#!/bin/sh
# SPDX-FileCopyrightText: 2026 TuoCompletion authors
# SPDX-License-Identifier: MIT
# Compares the dynamic symbols that the library exports, built as the Debian packages build it (Release,
# no developer build), with the list kept in abi/libTuoCompletion.symbols, so that every change of the
# ABI shows as a reviewed diff. Fails with the difference when they disagree.
#
# Usage: scripts/abi-check.sh            check
#        scripts/abi-check.sh --update   rewrite the list from the library (then commit it)
# Environment: ABI_BUILD_DIR, the build directory (default: build-package, which scripts/package-test.sh
# leaves behind; configured with the packages' options when it does not exist yet).
# The list holds the names of an amd64 build with Debian 12's compiler; other targets spell some of the
# types differently (unsigned long for std::size_t).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
list=$root/abi/libTuoCompletion.symbols
build=${ABI_BUILD_DIR:-$root/build-package}
jobs=$(nproc 2>/dev/null || echo 2)

update=0
case ${1:-} in
--update) update=1 ;;
"") ;;
*)
    echo "usage: $0 [--update]" >&2
    exit 2
    ;;
esac

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
        -DBUILD_TESTING=OFF -DTUO_BUILD_EXAMPLES=OFF >/dev/null
fi
if grep -q '^TUO_DEVELOPER_BUILD:BOOL=ON$' "$build/CMakeCache.txt"; then
    echo "abi-check: $build is a developer build, which exports internal classes; use another ABI_BUILD_DIR" >&2
    exit 1
fi
cmake --build "$build" -j"$jobs" --target TuoCompletion >/dev/null
library=$(find "$build" -name 'libTuoCompletion.so.*.*.*' -type f | head -n 1)
[ -n "$library" ] || {
    echo "abi-check: no libTuoCompletion.so in $build" >&2
    exit 1
}

current=$(mktemp)
trap 'rm -f "$current"' EXIT INT TERM
# Names only: the addresses change with every build, and a symbol's kind (weak, unique) with the
# compiler's choices rather than with the API.
nm -D --defined-only -C "$library" | cut -d' ' -f3- | LC_ALL=C sort -u >"$current"

if [ $update -eq 1 ]; then
    mkdir -p "$(dirname "$list")"
    {
        echo "# SPDX-FileCopyrightText: 2026 TuoCompletion authors"
        echo "# SPDX-License-Identifier: MIT"
        echo "# Written by scripts/abi-check.sh --update: the dynamic symbols of a package build's library."
        cat "$current"
    } >"$list"
    echo "abi-check: wrote $(wc -l <"$current") symbols to ${list#"$root"/}; review the diff and commit it"
    exit 0
fi

if [ ! -f "$list" ]; then
    echo "abi-check: ${list#"$root"/} is missing; create it with scripts/abi-check.sh --update" >&2
    exit 1
fi
kept=$(mktemp)
trap 'rm -f "$current" "$kept"' EXIT INT TERM
grep -v '^#' "$list" >"$kept" || true
if ! diff -u --label "kept list (${list#"$root"/})" --label "built library" "$kept" "$current"; then
    cat >&2 <<EOF

abi-check: the exported symbols differ from the kept list: lines with - are no longer exported, lines
with + are new. A removed or changed symbol breaks applications built against SOVERSION 6. If the
change is intended, run scripts/abi-check.sh --update and commit abi/libTuoCompletion.symbols with it.
EOF
    exit 1
fi
echo "abi-check: the library exports the $(wc -l <"$kept") symbols of the kept list"
