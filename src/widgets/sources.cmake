# SPDX-FileCopyrightText: 2026 TuoCompletion authors
# SPDX-License-Identifier: MIT
set(TUO_PUBLIC_HEADERS)
set(TUO_SOURCES)
set(TUO_CAMELCASE)
list(APPEND TUO_PUBLIC_HEADERS tuocompletionbox.h)
list(APPEND TUO_SOURCES tuocompletionbox_p.h tuocompletionbox.cpp)
list(APPEND TUO_CAMELCASE tuocompletionbox.h:TuoCompletionBox)
list(APPEND TUO_PUBLIC_HEADERS tuocompletionbase.h)
list(APPEND TUO_SOURCES tuocompletionbase_p.h tuocompletionbase.cpp)
list(APPEND TUO_CAMELCASE tuocompletionbase.h:TuoCompletionBase)
list(APPEND TUO_PUBLIC_HEADERS tuoemailvalidator.h)
list(APPEND TUO_SOURCES tuoemailvalidator.cpp)
list(APPEND TUO_CAMELCASE tuoemailvalidator.h:TuoEmailValidator)
