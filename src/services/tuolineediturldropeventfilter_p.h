// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#ifndef TUOLINEEDITURLDROPEVENTFILTER_P_H
#define TUOLINEEDITURLDROPEVENTFILTER_P_H

#include "tuocompletion_export.h"

#include <QObject>

/*!
    Event filter for a QLineEdit that takes dropped URLs as text.

    A drag carrying URLs is accepted as a copy (never as a move, so the source keeps its data) and
    the drop replaces the line edit's text with the URLs' display strings, without passwords,
    separated by spaces; the edit is undoable and subject to the validator like typing. Other
    drags, and every drag onto a read-only line edit, reach the line edit unchanged.
*/
class TUOCOMPLETION_TESTS_EXPORT TuoLineEditUrlDropEventFilter : public QObject
{
    Q_OBJECT
public:
    explicit TuoLineEditUrlDropEventFilter(QObject *parent = nullptr);
    ~TuoLineEditUrlDropEventFilter() override;

    bool eventFilter(QObject *watched, QEvent *event) override;
};

#endif
