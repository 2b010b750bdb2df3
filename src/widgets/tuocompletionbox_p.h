// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#ifndef TUOCOMPLETIONBOX_P_H
#define TUOCOMPLETIONBOX_P_H

#include "tuocompletionbox.h"

#include <QString>

class QWidget;

class TuoCompletionBoxPrivate
{
    Q_DECLARE_PUBLIC(TuoCompletionBox)

public:
    TuoCompletionBoxPrivate(TuoCompletionBox *q, QWidget *owner)
        : ownerWidget(owner)
        , q_ptr(q)
    { }

    // The owner is our Qt parent, so it outlives us: a plain pointer is enough.
    QWidget *ownerWidget;
    QString cancelledText;
    bool tabHandling = true;
    bool shownAbove = false;
    bool activateOnSelect = true;

    TuoCompletionBox *const q_ptr;
};

#endif // TUOCOMPLETIONBOX_P_H
