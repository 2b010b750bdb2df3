// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#include "tuocombobox.h"
#include "tuocombobox_p.h"

#include "tuolineedit.h"
#include "tuolineedit_p.h"

// Remembers the list separators in an optional, so that a line edit supplied later can be given
// them; while none were ever set, applyListSeparators() leaves the edit's own separators
// untouched.
void TuoComboBoxPrivate::applyListSeparators(TuoLineEdit *edit) const
{
    if (listSeparators) {
        edit->setListSeparators(*listSeparators);
    }
}

void TuoComboBox::setListSeparators(const QStringList &separators)
{
    Q_D(TuoComboBox);
    // The filtered list is what listSeparators() returns, while the line edit receives the
    // caller's list.
    d->listSeparators = TuoLineEditPrivate::usableSeparators(separators);
    if (d->completionLineEdit) {
        d->completionLineEdit->setListSeparators(separators);
    }
}

QStringList TuoComboBox::listSeparators() const
{
    Q_D(const TuoComboBox);
    return d->listSeparators.value_or(QStringList());
}
