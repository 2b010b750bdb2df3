# SPDX-FileCopyrightText: 2026 TuoCompletion authors
# SPDX-License-Identifier: MIT
set(TUO_PUBLIC_HEADERS)
set(TUO_SOURCES)
set(TUO_CAMELCASE)
