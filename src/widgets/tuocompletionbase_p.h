// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#ifndef TUOCOMPLETIONBASE_P_H
#define TUOCOMPLETIONBASE_P_H

#include "tuocompletionbase.h"

#include <QPointer>

class TuoCompletionBasePrivate
{
    Q_DECLARE_PUBLIC(TuoCompletionBase)

public:
    explicit TuoCompletionBasePrivate(TuoCompletionBase *q)
        : q_ptr(q)
    { }
    ~TuoCompletionBasePrivate();

    // Follows the delegate links to the mix-in that holds the state in force.
    TuoCompletionBase *effective();
    const TuoCompletionBase *effective() const;

    bool autoDeleteCompletionObject = false;
    bool handleSignals = false;
    bool emitSignals = false;
    TuoCompletion::CompletionMode completionMode = TuoCompletion::ModeDropdownList;
    QPointer<TuoCompletion> completionObject;
    TuoCompletionBase::KeyBindingMap keyBindingMap;
    TuoCompletionBase *delegate = nullptr;

    TuoCompletionBase *const q_ptr;
};

#endif // TUOCOMPLETIONBASE_P_H
