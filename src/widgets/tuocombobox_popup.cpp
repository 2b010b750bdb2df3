// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#include "tuocombobox.h"
#include "tuocombobox_p.h"

#include "tuocompletionbox_p.h"
#include "tuolineedit.h"

// Keeps the combo box's completion popup settings in optionals, so that they do not depend on one
// particular line edit. A setter stores the value and, when a completion line edit is present,
// passes it on at once; applyPopupSettings() gives an edit the values that were set and skips the
// rest, which leaves that edit's own settings alone. The getters read only the optionals, so a
// value changed directly on the line edit does not show here.
void TuoComboBoxPrivate::applyPopupSettings(TuoLineEdit *edit) const
{
    if (popupMatching) {
        edit->setPopupMatching(*popupMatching);
    }
    if (maxVisibleItems) {
        edit->setMaxVisibleItems(*maxVisibleItems);
    }
    if (wrapAround) {
        edit->setWrapAround(*wrapAround);
    }
    if (minimumCompletionLength) {
        edit->setMinimumCompletionLength(*minimumCompletionLength);
    }
    if (showAllItemsOnFocus) {
        edit->setShowAllItemsOnFocus(*showAllItemsOnFocus);
    }
    if (widenPopupToContents) {
        edit->setWidenPopupToContents(*widenPopupToContents);
    }
    if (entryRemovalEnabled) {
        edit->setEntryRemovalEnabled(*entryRemovalEnabled);
    }
}

void TuoComboBox::setPopupMatching(TuoLineEdit::PopupMatching matching)
{
    Q_D(TuoComboBox);
    d->popupMatching = matching;
    if (d->completionLineEdit) {
        d->completionLineEdit->setPopupMatching(matching);
    }
}

TuoLineEdit::PopupMatching TuoComboBox::popupMatching() const
{
    Q_D(const TuoComboBox);
    return d->popupMatching.value_or(TuoLineEdit::Prefix);
}

void TuoComboBox::setCompletionMaxVisibleItems(int count)
{
    Q_D(TuoComboBox);
    // The stored value is at least 1: a count of 0 or -3 reads back as 1, while 12 stays 12. The
    // line edit is given the count as passed.
    d->maxVisibleItems = qMax(1, count);
    if (d->completionLineEdit) {
        d->completionLineEdit->setMaxVisibleItems(count);
    }
}

int TuoComboBox::completionMaxVisibleItems() const
{
    Q_D(const TuoComboBox);
    // The fallback is the completion box's own constant, so the getter follows when that constant
    // changes.
    return d->maxVisibleItems.value_or(TuoCompletionBoxPrivate::defaultMaxVisibleItems);
}

void TuoComboBox::setCompletionWrapAround(bool enable)
{
    Q_D(TuoComboBox);
    d->wrapAround = enable;
    if (d->completionLineEdit) {
        d->completionLineEdit->setWrapAround(enable);
    }
}

bool TuoComboBox::completionWrapAround() const
{
    Q_D(const TuoComboBox);
    // Unset reads as true here, unlike the other switches in this file, which fall back to false.
    return d->wrapAround.value_or(true);
}

void TuoComboBox::setMinimumCompletionLength(int length)
{
    Q_D(TuoComboBox);
    // Negative lengths are stored as 0, so -5 reads back as 0 and 3 as 3.
    d->minimumCompletionLength = qMax(0, length);
    if (d->completionLineEdit) {
        d->completionLineEdit->setMinimumCompletionLength(length);
    }
}

int TuoComboBox::minimumCompletionLength() const
{
    Q_D(const TuoComboBox);
    return d->minimumCompletionLength.value_or(0);
}

void TuoComboBox::setShowAllItemsOnFocus(bool enable)
{
    Q_D(TuoComboBox);
    d->showAllItemsOnFocus = enable;
    if (d->completionLineEdit) {
        d->completionLineEdit->setShowAllItemsOnFocus(enable);
    }
}

bool TuoComboBox::showAllItemsOnFocus() const
{
    Q_D(const TuoComboBox);
    return d->showAllItemsOnFocus.value_or(false);
}

void TuoComboBox::setWidenPopupToContents(bool enable)
{
    Q_D(TuoComboBox);
    d->widenPopupToContents = enable;
    if (d->completionLineEdit) {
        d->completionLineEdit->setWidenPopupToContents(enable);
    }
}

bool TuoComboBox::widenPopupToContents() const
{
    Q_D(const TuoComboBox);
    return d->widenPopupToContents.value_or(false);
}

void TuoComboBox::setEntryRemovalEnabled(bool enable)
{
    Q_D(TuoComboBox);
    // An explicit false counts as set too, so applyPopupSettings() passes it on instead of
    // skipping it.
    d->entryRemovalEnabled = enable;
    if (d->completionLineEdit) {
        d->completionLineEdit->setEntryRemovalEnabled(enable);
    }
}

bool TuoComboBox::isEntryRemovalEnabled() const
{
    Q_D(const TuoComboBox);
    return d->entryRemovalEnabled.value_or(false);
}
