#!/bin/sh
# SPDX-FileCopyrightText: 2026 TuoCompletion authors
# SPDX-License-Identifier: MIT
# Follows the README as a user with sudo would, on a throwaway copy of this machine
# (scripts/throwaway-root.sh): a fresh user with sudo runs the package test, installs the packages with
# the README's `sudo apt install` line and builds the minimal example and a pkg-config program against
# them. lintian is removed from the copy first, so that install-deps.sh must bring it back through sudo.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/throwaway-root.sh" "
    export DEBIAN_FRONTEND=noninteractive
    apt-get install -y -qq --no-install-recommends sudo >/dev/null
    useradd -m -s /bin/sh tuo
    echo 'tuo ALL=(ALL) NOPASSWD: ALL' >/etc/sudoers.d/tuo
    apt-get remove -y -qq lintian >/dev/null
    mkdir /home/tuo/src
    cd '$root'
    git ls-files -co --exclude-standard -z | tar --null -T - -cf - | tar -C /home/tuo/src -xf -
    chown -R tuo:tuo /home/tuo/src
    su - tuo -c 'set -e
        cd src
        ./scripts/package-test.sh
        sudo apt install ./build-package/libtuocompletion6_*.deb ./build-package/libtuocompletion-dev_*.deb
        cmake -S examples/minimal -B build-minimal
        cmake --build build-minimal
        c++ -std=c++17 -fPIC tests/install/pkgconfig/main.cpp \$(pkg-config --cflags --libs tuocompletion) -o app
        QT_QPA_PLATFORM=offscreen ./app'
    dpkg-query -W -f='\${Package} \${Version} installed by user tuo through sudo\n' libtuocompletion6 lintian"
echo "sudo-user-test: the README's commands work for a user with sudo"
