# SPDX-FileCopyrightText: 2026 TuoCompletion authors
# SPDX-License-Identifier: MIT
set(TUO_PUBLIC_HEADERS)
set(TUO_SOURCES tuocompletionlogging_p.h tuocompletionlogging.cpp)
set(TUO_CAMELCASE)
list(APPEND TUO_SOURCES tuotranslationloader_p.h tuotranslationloader.cpp)
