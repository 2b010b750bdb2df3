# SPDX-FileCopyrightText: 2026 TuoCompletion authors
# SPDX-License-Identifier: MIT
set(TUO_PUBLIC_HEADERS tuocompletion.h)
set(TUO_SOURCES tuocompletion_p.h tuocompletion.cpp tuocompletionview_p.h tuocompletion_view.cpp
    tuocompletion_ranked_p.h tuocompletion_ranked.cpp
    tuocompletionmatcheswrapper_p.h tuocompletionmatches.cpp
    tuocomptreenode_p.h tuocomptreenode.cpp
    tuozoneallocator_p.h tuozoneallocator.cpp)
set(TUO_CAMELCASE tuocompletion.h:TuoCompletion tuocompletion.h:TuoCompletionMatches)
list(APPEND TUO_PUBLIC_HEADERS tuopathcompletion.h)
list(APPEND TUO_SOURCES tuopathcompletion_p.h tuopathcompletion.cpp)
list(APPEND TUO_CAMELCASE tuopathcompletion.h:TuoPathCompletion)
list(APPEND TUO_SOURCES tuocompletionmodes_p.h)
