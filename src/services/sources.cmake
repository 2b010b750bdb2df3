# SPDX-FileCopyrightText: 2026 TuoCompletion authors
# SPDX-License-Identifier: MIT
# The layer in front of the outside services: internal, never installed.
set(TUO_PUBLIC_HEADERS)
set(TUO_SOURCES)
set(TUO_CAMELCASE)
