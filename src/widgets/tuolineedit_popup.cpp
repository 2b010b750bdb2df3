// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#include "tuolineedit.h"
#include "tuolineedit_p.h"

#include "tuocompletion_p.h"
#include "tuocompletionbox.h"
#include "tuocompletionbox_p.h"
#include "tuocompletionmodes_p.h"
#include "tuopathcompletion.h"

#include <QScopedValueRollback>

#include <typeinfo>

namespace {
using TuoCompletionModes::isPopupMode;

// Counts characters as the user sees them encoded, not UTF-16 units: a surrogate pair counts once,
// so "a" followed by one emoji outside the BMP has size 3 but gives 2.
qsizetype codePoints(const QString &text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Only a low surrogate directly behind a high one is skipped; an unpaired surrogate still
        // counts as one.
        if (!(text.at(i).isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate())) {
            ++count;
        }
    }
    return count;
}
} // namespace

// Passes on only the settings that hold a value, so an unset one leaves the box as it is.
void TuoLineEditPrivate::applyPopupSettings(TuoCompletionBox *box) const
{
    if (maxVisibleItems) {
        box->setMaxVisibleItems(*maxVisibleItems);
    }
    if (wrapAround) {
        box->setWrapAround(*wrapAround);
    }
    if (widenPopupToContents) {
        box->setWidenToContents(*widenPopupToContents);
    }
}

// A minimum of 0 turns the check off without counting. With a minimum of 3, "ab" is below it and
// "abc" is not.
bool TuoLineEditPrivate::belowMinimumLength(const QString &text) const
{
    return minimumCompletionLength > 0 && codePoints(text) < minimumCompletionLength;
}

// Any matching other than Fuzzy, Prefix included, takes the substring branch here. On false the
// popup has not been touched, so rows it already shows stay until the caller deals with them.
bool TuoLineEditPrivate::showRankedMatches(TuoCompletion *comp, const QString &text, bool suggest)
{
    Q_Q(TuoLineEdit);
    const QList<TuoCompletionRankedMatch> matches = popupMatching == TuoLineEdit::Fuzzy
        ? comp->fuzzyMatches(text, TuoLineEdit::rankedPopupLimit)
        : comp->substringMatches(text, TuoLineEdit::rankedPopupLimit);
    if (matches.isEmpty()) {
        return false;
    }
    QStringList items;
    QList<QList<int>> positions;
    items.reserve(matches.size());
    positions.reserve(matches.size());
    // Both lists grow in step: positions[i] belongs to the row items[i].
    for (const TuoCompletionRankedMatch &match : matches) {
        items.append(match.text);
        positions.append(match.positions);
    }
    // Must be set before setCompletedItems() and last until it returns; the rollback then restores
    // the former value, so a later fill by other means does not pick up these positions.
    const QScopedValueRollback<std::optional<QList<QList<int>>>> ranked(
        rankedPositions, std::move(positions));
    q->setCompletedItems(items, suggest && comp->shouldAutoSuggest());
    return true;
}

// Takes no text: the completion object must already have been asked, since both branches list the
// matches of its last request.
void TuoLineEditPrivate::showPrefixMatches(TuoCompletion *comp)
{
    Q_Q(TuoLineEdit);
    // A subclass may override setCompletedItems() or postProcessMatches(): it gets the list, as
    // always. These classes override neither.
    const bool plain = typeid(*q) == typeid(TuoLineEdit)
        && (typeid(*comp) == typeid(TuoCompletion) || typeid(*comp) == typeid(TuoPathCompletion));
    // The typeid test is for the exact class, so even a subclass that overrides neither function
    // takes this path.
    if (!plain) {
        q->setCompletedItems(comp->allMatches(), comp->shouldAutoSuggest());
        return;
    }
    TuoCompletionPrivate *const engine = TuoCompletionPrivate::get(comp);
    showMatches(engine->matchesView(engine->lastRequest), comp->shouldAutoSuggest());
}

// The minimum length is not consulted here, as the entry is empty by definition.
void TuoLineEditPrivate::showAllItems()
{
    Q_Q(TuoLineEdit);
    TuoCompletion *comp = q->compObj();
    // In a list, an empty entry.
    if (!comp || !q->hasFocus() || !completionText().isEmpty() || !isPopupMode(q->completionMode())) {
        return;
    }
    const QList<TuoCompletionRankedMatch> all
        = comp->substringMatches(QString(), TuoLineEdit::rankedPopupLimit);
    QStringList items;
    items.reserve(all.size());
    for (const TuoCompletionRankedMatch &match : all) {
        items.append(match.text);
    }
    // An empty list rather than an unset optional: the rows still count as ranked, but have no
    // positions.
    const QScopedValueRollback<std::optional<QList<QList<int>>>> ranked(rankedPositions, QList<QList<int>>());
    // No inline suggestion, so showing the list does not fill in an entry the user left empty.
    q->setCompletedItems(items, false);
}

// Only stored: rows already shown stay until the popup is filled again.
void TuoLineEdit::setPopupMatching(PopupMatching matching)
{
    Q_D(TuoLineEdit);
    d->popupMatching = matching;
}

TuoLineEdit::PopupMatching TuoLineEdit::popupMatching() const
{
    Q_D(const TuoLineEdit);
    return d->popupMatching;
}

void TuoLineEdit::setMaxVisibleItems(int count)
{
    Q_D(TuoLineEdit);
    // Kept even when a popup exists, so that applyPopupSettings() can hand it to another one. The
    // count is stored unclamped.
    d->maxVisibleItems = count;
    if (d->completionBox) {
        d->completionBox->setMaxVisibleItems(count);
    }
}

int TuoLineEdit::maxVisibleItems() const
{
    Q_D(const TuoLineEdit);
    // An existing popup answers for itself, as it may carry its own setting. Without one, a stored
    // 0 or -5 reads as 1.
    return d->completionBox
        ? d->completionBox->maxVisibleItems()
        : qMax(1, d->maxVisibleItems.value_or(TuoCompletionBoxPrivate::defaultMaxVisibleItems));
}

void TuoLineEdit::setWrapAround(bool enable)
{
    Q_D(TuoLineEdit);
    d->wrapAround = enable;
    // The guarded pointer turns null when the popup is destroyed; the stored value then answers in
    // wrapAround().
    if (d->completionBox) {
        d->completionBox->setWrapAround(enable);
    }
}

bool TuoLineEdit::wrapAround() const
{
    Q_D(const TuoLineEdit);
    return d->completionBox ? d->completionBox->wrapAround() : d->wrapAround.value_or(true);
}

void TuoLineEdit::setWidenPopupToContents(bool enable)
{
    Q_D(TuoLineEdit);
    d->widenPopupToContents = enable;
    if (d->completionBox) {
        d->completionBox->setWidenToContents(enable);
    }
}

bool TuoLineEdit::widenPopupToContents() const
{
    Q_D(const TuoLineEdit);
    return d->completionBox ? d->completionBox->widenToContents() : d->widenPopupToContents.value_or(false);
}

void TuoLineEdit::setMinimumCompletionLength(int length)
{
    Q_D(TuoLineEdit);
    // A negative length becomes 0, which belowMinimumLength() treats as no minimum.
    d->minimumCompletionLength = qMax(0, length);
}

int TuoLineEdit::minimumCompletionLength() const
{
    Q_D(const TuoLineEdit);
    return d->minimumCompletionLength;
}

// Sets the flag only; a field that already has the focus does not open its popup through this
// call.
void TuoLineEdit::setShowAllItemsOnFocus(bool enable)
{
    Q_D(TuoLineEdit);
    d->showAllItemsOnFocus = enable;
}

bool TuoLineEdit::showAllItemsOnFocus() const
{
    Q_D(const TuoLineEdit);
    return d->showAllItemsOnFocus;
}
