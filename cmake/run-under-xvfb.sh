#!/bin/sh
# SPDX-FileCopyrightText: 2026 TuoCompletion authors
# SPDX-License-Identifier: MIT
# Runs one command under its own Xvfb server. The server picks a free display itself (-displayfd),
# so tests can run in parallel without racing for display numbers. TUO_XVFB_SCREEN sets the screen
# (width x height x depth, default 1280x1024x24), for tests that need a small one; TUO_XVFB_WORKAREA
# ("x, y, width, height") sets the desktop's work area, as a panel would (needs xprop, x11-utils).
if ! command -v Xvfb >/dev/null 2>&1; then
    echo "run-under-xvfb: Xvfb is missing (Debian package xvfb)" >&2
    exit 1
fi
dir=$(mktemp -d)
trap 'kill "$xpid" 2>/dev/null; rm -rf "$dir"' EXIT INT TERM
Xvfb -displayfd 3 -screen 0 "${TUO_XVFB_SCREEN:-1280x1024x24}" -nolisten tcp -noreset 3>"$dir/display" 2>"$dir/log" &
xpid=$!
i=0
while [ ! -s "$dir/display" ]; do
    i=$((i + 1))
    if [ $i -gt 200 ] || ! kill -0 "$xpid" 2>/dev/null; then
        echo "run-under-xvfb: Xvfb did not start" >&2
        cat "$dir/log" >&2
        exit 1
    fi
    sleep 0.05
done
DISPLAY=:$(cat "$dir/display")
export DISPLAY
if [ -n "$TUO_XVFB_WORKAREA" ]; then
    xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "$TUO_XVFB_WORKAREA" || exit 1
fi
export QT_QPA_PLATFORM=xcb
"$@"
exit $?
