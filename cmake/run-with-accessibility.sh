#!/bin/sh
# SPDX-FileCopyrightText: 2026 TuoCompletion authors
# SPDX-License-Identifier: MIT
# Runs one command in a private D-Bus session with the accessibility bus started and Qt's accessibility
# on: on Linux Qt reports accessibility events only while it is active, and it becomes active only
# when it finds that bus already running (it does not start it).
for tool in dbus-run-session dbus-send; do
    if ! command -v $tool >/dev/null 2>&1; then
        echo "run-with-accessibility: $tool is missing (Debian packages dbus, at-spi2-core)" >&2
        exit 1
    fi
done
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON
# Asking for the bus's address starts it.
exec dbus-run-session -- sh -c '
dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    >/dev/null || { echo "run-with-accessibility: the accessibility bus did not start" >&2; exit 1; }
exec "$@"' run-with-accessibility "$@"
