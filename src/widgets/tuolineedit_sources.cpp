// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#include "tuolineedit.h"
#include "tuolineedit_p.h"

#include "tuocompletionbox.h"

#include <QKeyEvent>
#include <QListWidgetItem>
#include <QMetaObject>

void TuoLineEditPrivate::noteRequest(const QString &text, bool answered)
{
    unansweredRequest = answered ? QString() : text;
}

void TuoLineEditPrivate::scheduleItemsRefresh()
{
    const bool shown = completionBox && completionBox->isVisible();
    if (itemsRefreshPending || (!shown && unansweredRequest.isEmpty())) {
        return;
    }
    Q_Q(TuoLineEdit);
    itemsRefreshPending = true;
    // Queued, so that a burst of additions (a listing, a remote answer) costs one refresh.
    QMetaObject::invokeMethod(
        q, [this] { refreshForChangedItems(); }, Qt::QueuedConnection);
}

void TuoLineEditPrivate::refreshForChangedItems()
{
    Q_Q(TuoLineEdit);
    itemsRefreshPending = false;
    TuoCompletion *comp = q->compObj();
    const TuoCompletion::CompletionMode mode = q->completionMode();
    if (!comp
        || (mode != TuoCompletion::ModeDropdownList && mode != TuoCompletion::ModeDropdownListAutomatic)) {
        return;
    }
    // Never an inline suggestion: the user may be typing on, and the text stays theirs.
    if (completionBox && completionBox->isVisible()) {
        // The popup remembers what it was filled for: the typed text, or a substring request.
        const QString query = completionBox->highlightText();
        const TuoCompletionBox::HighlightMode highlight = completionBox->highlightMode();
        if (highlight == TuoCompletionBox::HighlightSubstring) {
            q->setCompletedItems(comp->substringCompletion(query), false);
        } else if (!showPopupMatches(comp, query)) {
            q->setCompletedItems(QStringList(), false);
        }
        if (completionBox && completionBox->isVisible()) {
            completionBox->setHighlightText(query, highlight);
        }
        return;
    }
    if (unansweredRequest.isEmpty() || !q->hasFocus() || q->text() != unansweredRequest) {
        return;
    }
    if (showPopupMatches(comp, unansweredRequest)) {
        unansweredRequest = QString();
    }
}

bool TuoLineEditPrivate::showPopupMatches(TuoCompletion *comp, const QString &text)
{
    Q_Q(TuoLineEdit);
    if (popupMatching != TuoLineEdit::Prefix) {
        return showRankedMatches(comp, text, false);
    }
    const QStringList list = comp->allMatches(text);
    if (list.isEmpty()) {
        return false;
    }
    q->setCompletedItems(list, false);
    return true;
}

bool TuoLineEditPrivate::removeCurrentEntry(const QKeyEvent *e)
{
    Q_Q(TuoLineEdit);
    if (!entryRemovalEnabled || e->key() != Qt::Key_Delete
        || (e->modifiers() & ~Qt::KeypadModifier) != Qt::ShiftModifier || !completionBox
        || !completionBox->isVisible() || !completionBox->currentItem()) {
        return false;
    }
    TuoCompletion *comp = q->compObj();
    if (!comp) {
        return false;
    }
    const QString removed = completionBox->currentItem()->text();
    const QString typed = completionBox->cancelledText();
    comp->removeItem(removed);
    // The line edit shows the row it was on: the user's own text comes back, as after Escape.
    if (!typed.isNull() && q->text() == removed) {
        const bool wasBlocked = completionBox->blockSignals(true);
        completionBox->setCurrentRow(-1);
        completionBox->blockSignals(wasBlocked);
        q->setText(typed);
    }
    Q_EMIT q->entryRemoved(removed);
    // At once, not on the next pass: the user sees the row go with the key.
    if (completionBox && completionBox->isVisible()) {
        refreshForChangedItems();
    }
    return true;
}

void TuoLineEdit::setEntryRemovalEnabled(bool enable)
{
    Q_D(TuoLineEdit);
    d->entryRemovalEnabled = enable;
}

bool TuoLineEdit::isEntryRemovalEnabled() const
{
    Q_D(const TuoLineEdit);
    return d->entryRemovalEnabled;
}
