// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#include "tuolineedit.h"
#include "tuolineedit_p.h"

#include "tuocompletionbox.h"
#include "tuocompletionmodes_p.h"

#include <QKeyEvent>
#include <QListWidgetItem>
#include <QMetaObject>
#include <QScopeGuard>
#include <QTimer>

namespace {
constexpr qint64 refreshIntervalMs = 100;
}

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
    // Queued, so that a burst of additions (a remote answer) costs one refresh; a stream of them (a
    // directory listing) one per interval, since each refresh lists every match again.
    const qint64 since = lastItemsRefresh.isValid() ? lastItemsRefresh.elapsed() : refreshIntervalMs;
    if (since >= refreshIntervalMs) {
        QMetaObject::invokeMethod(
            q, [this] { refreshForChangedItems(); }, Qt::QueuedConnection);
    } else {
        QTimer::singleShot(refreshIntervalMs - since, q, [this] { refreshForChangedItems(); });
    }
}

void TuoLineEditPrivate::refreshForChangedItems()
{
    Q_Q(TuoLineEdit);
    itemsRefreshPending = false;
    lastItemsRefresh.start();
    // Only a popup that shows something needs protecting from a stream of refreshes: while it shows
    // nothing, the first arrivals are the first suggestion and go out at once.
    const auto unthrottleWhenHidden = qScopeGuard([this] {
        if (!completionBox || !completionBox->isVisible()) {
            lastItemsRefresh.invalidate();
        }
    });
    TuoCompletion *comp = q->compObj();
    const TuoCompletion::CompletionMode mode = q->completionMode();
    if (!comp || !TuoCompletionModes::isPopupMode(mode)) {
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
    if (unansweredRequest.isEmpty() || !q->hasFocus() || completionText() != unansweredRequest) {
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
    if (!typed.isNull() && completionText() == removed) {
        const bool wasBlocked = completionBox->blockSignals(true);
        completionBox->setCurrentRow(-1);
        completionBox->blockSignals(wasBlocked);
        q->setText(typed);
        if (isListMode()) {
            restoreListCursor(typed);
        }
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
