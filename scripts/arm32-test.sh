#!/bin/sh
# SPDX-FileCopyrightText: 2026 TuoCompletion authors
# SPDX-License-Identifier: MIT
# Cross-builds the library and its tests for 32-bit ARM (Debian armhf) and runs the tests under
# qemu-arm-static: the same processor architecture and word size as Android's armeabi-v7a.
# Installs the armhf multiarch packages when any is missing (needs root or sudo).
# Usage: scripts/arm32-test.sh [--engine-only] [extra configure arguments...]
#   --engine-only  build and run only the engine tests (CTest label "engine")
# Environment: BUILD_DIR (default build-armhf at the repository root), BUILD_TYPE, JOBS.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-armhf}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
engine_only=0
if [ "${1:-}" = "--engine-only" ]; then
    engine_only=1
    shift
fi

now() { date +%s; }

if [ "$(id -u)" -eq 0 ]; then
    SUDO=""
elif command -v sudo >/dev/null 2>&1; then
    SUDO="sudo"
else
    SUDO="none"
fi

installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

# Installs the given packages (name or name:arch) that dpkg does not list as installed.
ensure_packages() {
    missing=""
    for p in "$@"; do
        installed "$p" || missing="$missing $p"
    done
    [ -z "$missing" ] && return 0
    if [ "$SUDO" = "none" ]; then
        echo "arm32-test: missing packages:$missing; run as root or install sudo." >&2
        exit 1
    fi
    echo "arm32-test: installing$missing"
    if ! dpkg --print-foreign-architectures | grep -qx armhf; then
        $SUDO dpkg --add-architecture armhf
    fi
    # Waits for another apt or dpkg run instead of failing on its lock.
    $SUDO apt-get -o DPkg::Lock::Timeout=600 update -qq
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
        --no-install-recommends $missing
}

# Host side: CMake, the host Qt's code generators and lrelease, Xvfb for the widget tests.
# Target side: the cross compiler, the armhf Qt, the emulator.
ensure_packages cmake pkg-config qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-l10n-tools \
    xvfb xauth fonts-dejavu-core wamerican \
    crossbuild-essential-armhf qt6-base-dev:armhf qemu-user-static

start=$(now)
cmake -S "$root" -B "$build" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-armhf.cmake" \
    -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" \
    -DTUO_BUILD_EXAMPLES=OFF -DTUO_BUILD_BENCHMARKS=OFF -DTUO_DEVELOPER_BUILD=ON "$@"

cd "$build"
# CTest restricted to the engine's tests when asked.
selected_ctest() {
    if [ $engine_only -eq 1 ]; then
        ctest -L '^engine$' "$@"
    else
        ctest "$@"
    fi
}
if [ $engine_only -eq 1 ]; then
    # Only the library and the engine's test executables.
    targets=$(selected_ctest -N | sed -n 's/^ *Test *#[0-9]*: *//p')
    if [ -z "$targets" ]; then
        echo "arm32-test: no engine tests are registered" >&2
        exit 1
    fi
    # shellcheck disable=SC2086
    cmake --build . -j"$jobs" --target TuoCompletion $targets
else
    cmake --build . -j"$jobs"
fi
built=$(now)
echo "arm32-test: configure and build took $((built - start)) s"

export QT_QPA_PLATFORM=offscreen
status=0
selected_ctest --output-on-failure --no-tests=error -j"$jobs" || status=$?
echo "arm32-test: tests under emulation took $(($(now) - built)) s"
exit $status
