#!/bin/sh
# SPDX-FileCopyrightText: 2026 TuoCompletion authors
# SPDX-License-Identifier: MIT
# Runs a shell command as root in a throwaway copy of this system: an overlay of / whose changes stay in
# memory and vanish when the command ends, so that packages can really be installed, users made and
# files changed without touching this machine.
# Usage: scripts/throwaway-root.sh COMMAND     (COMMAND is run by sh -e inside the copy)
#        scripts/throwaway-root.sh --check     (exit status 0 when this machine allows it: root, mount
#                                               namespaces and overlays)
set -eu
check() {
    [ "$(id -u)" -eq 0 ] && command -v unshare >/dev/null 2>&1 || return 1
    probe=$(mktemp -d)
    ok=0
    unshare --mount sh -c "mount -t tmpfs tmpfs '$probe' && mkdir '$probe/u' '$probe/w' '$probe/r' &&
        mount -t overlay overlay -o 'lowerdir=/,upperdir=$probe/u,workdir=$probe/w' '$probe/r'" \
        2>/dev/null || ok=1
    rmdir "$probe"
    return $ok
}
if [ "${1:-}" = "--check" ]; then
    check
    exit
fi

if [ "${1:-}" != "--inside" ]; then
    check || {
        echo "throwaway-root: needs root, mount namespaces and overlays" >&2
        exit 1
    }
    layers=$(mktemp -d)
    trap 'rmdir "$layers"' EXIT
    status=0
    unshare --mount --fork sh "$0" --inside "$layers" "$1" || status=$?
    exit $status
fi

layers=$2
mount -t tmpfs tmpfs "$layers"
overlay() {
    rm -rf "$layers/upper" "$layers/work"
    mkdir -p "$layers/upper" "$layers/work" "$layers/root"
    mount -t overlay overlay -o "lowerdir=/,upperdir=$layers/upper,workdir=$layers/work" "$layers/root"
}
overlay
# A copy taken while another apt or dpkg runs is half-way; wait for a quiet moment.
tries=0
while [ -n "$(ls "$layers/root/var/lib/dpkg/updates")" ] || [ -n "$(chroot "$layers/root" dpkg --audit)" ]; do
    tries=$((tries + 1))
    [ "$tries" -le 60 ] || {
        echo "throwaway-root: dpkg stayed busy for ten minutes" >&2
        exit 1
    }
    echo "throwaway-root: dpkg is busy here; waiting for it to finish"
    umount "$layers/root"
    sleep 10
    overlay
done
mount --rbind /dev "$layers/root/dev"
mount -t proc proc "$layers/root/proc"
exec chroot "$layers/root" /bin/sh -ec "$3"
