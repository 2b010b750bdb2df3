#!/bin/sh
# SPDX-FileCopyrightText: 2026 TuoCompletion authors
# SPDX-License-Identifier: MIT
# Installs the Debian 12 packages the build, the tests and the demo need, when any is missing.
# Usage: scripts/install-deps.sh [extra packages...]
set -e
# libqt6opengl6-dev: qt6-tools-dev's CMake packages for QUiLoader and Designer need it without
# depending on it. qt6-translations-l10n: Qt's own catalogs, for the gallery's standard menu entries.
# dbus, at-spi2-core: a private session with the accessibility bus for the accessibility tests.
# x11-utils: xprop, which gives the popup placement test's X server a panel's work area.
packages="build-essential cmake pkg-config qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
  libqt6opengl6-dev qt6-translations-l10n libgl-dev xvfb xauth wamerican fonts-dejavu-core libbenchmark-dev
  dbus at-spi2-core x11-utils $*"
missing=""
for p in $packages; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then
    SUDO=""
elif command -v sudo >/dev/null 2>&1; then
    SUDO="sudo"
else
    echo "Missing packages:$missing; run as root or install sudo." >&2
    exit 1
fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
