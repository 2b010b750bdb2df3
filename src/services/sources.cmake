# SPDX-FileCopyrightText: 2026 TuoCompletion authors
# SPDX-License-Identifier: MIT
# The layer in front of the outside services: internal, never installed.
set(TUO_PUBLIC_HEADERS)
set(TUO_SOURCES
    tuostandardshortcut_p.h tuostandardshortcut.cpp
    tuoconfig_p.h tuoconfig.cpp
    tuoauthorized_p.h tuoauthorized.cpp
    tuocursor_p.h tuocursor.cpp
    tuolineediturldropeventfilter_p.h tuolineediturldropeventfilter.cpp)
set(TUO_CAMELCASE)
list(APPEND TUO_SOURCES tuoemailaddress_p.h tuoemailaddress.cpp)
