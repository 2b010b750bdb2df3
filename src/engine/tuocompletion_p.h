// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#ifndef TUOCOMPLETION_P_H
#define TUOCOMPLETION_P_H

#include "tuocompletion.h"

class TuoCompletionPrivate
{
    Q_DECLARE_PUBLIC(TuoCompletion)
public:
    explicit TuoCompletionPrivate(TuoCompletion *qq)
        : q_ptr(qq)
    {
    }

    TuoCompletion *q_ptr;
    TuoCompletion::CompletionMode completionMode = TuoCompletion::ModeDropdownList;
    QString lastRequest;
    QString lastMatch;
    TuoCompletion::CompOrder order = TuoCompletion::Insertion;
    bool hasMultipleMatches = false;
    bool soundsEnabled = true;
    bool ignoreCase = false;
    bool shouldAutoSuggest = true;
};

class TuoCompletionMatchesPrivate
{
public:
    bool sorting = true;
};

#endif
