// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#include "tuocompletion.h"
#include "tuocompletion_p.h"

TuoCompletionMatches::TuoCompletionMatches(bool sort)
    : d_ptr(new TuoCompletionMatchesPrivate)
{
    d_ptr->sorting = sort;
}

TuoCompletionMatches::TuoCompletionMatches(const TuoCompletionMatchesWrapper &)
    : d_ptr(new TuoCompletionMatchesPrivate)
{
}

TuoCompletionMatches::TuoCompletionMatches(const TuoCompletionMatches &other)
    : QList<TuoCompletionMatchEntry>(other)
    , d_ptr(new TuoCompletionMatchesPrivate(*other.d_ptr))
{
}

TuoCompletionMatches &TuoCompletionMatches::operator=(const TuoCompletionMatches &other)
{
    QList<TuoCompletionMatchEntry>::operator=(other);
    *d_ptr = *other.d_ptr;
    return *this;
}

TuoCompletionMatches::~TuoCompletionMatches() = default;

bool TuoCompletionMatches::sorting() const
{
    return d_ptr->sorting;
}

QStringList TuoCompletionMatches::list(bool) const
{
    QStringList result;
    for (auto it = crbegin(); it != crend(); ++it)
        result.append(it->text);
    return result;
}

void TuoCompletionMatches::removeDuplicates()
{
}

TuoCompletion::TuoCompletion()
    : d_ptr(new TuoCompletionPrivate(this))
{
}

TuoCompletion::~TuoCompletion() = default;

const QString &TuoCompletion::lastMatch() const
{
    return d_ptr->lastMatch;
}

TuoCompletion::CompletionMode TuoCompletion::completionMode() const
{
    return d_ptr->completionMode;
}

void TuoCompletion::setCompletionMode(CompletionMode mode)
{
    d_ptr->completionMode = mode;
}

TuoCompletion::CompOrder TuoCompletion::order() const
{
    return d_ptr->order;
}

void TuoCompletion::setOrder(CompOrder order)
{
    d_ptr->order = order;
}

bool TuoCompletion::ignoreCase() const
{
    return d_ptr->ignoreCase;
}

void TuoCompletion::setIgnoreCase(bool ignoreCase)
{
    d_ptr->ignoreCase = ignoreCase;
}

void TuoCompletion::setSoundsEnabled(bool enable)
{
    d_ptr->soundsEnabled = enable;
}

bool TuoCompletion::soundsEnabled() const
{
    return d_ptr->soundsEnabled;
}

bool TuoCompletion::hasMultipleMatches() const
{
    return d_ptr->hasMultipleMatches;
}

QStringList TuoCompletion::items() const
{
    return {};
}

bool TuoCompletion::isEmpty() const
{
    return true;
}

void TuoCompletion::setShouldAutoSuggest(bool shouldAutoSuggest)
{
    d_ptr->shouldAutoSuggest = shouldAutoSuggest;
}

bool TuoCompletion::shouldAutoSuggest() const
{
    return d_ptr->shouldAutoSuggest;
}

QStringList TuoCompletion::allMatches()
{
    return {};
}

QStringList TuoCompletion::allMatches(const QString &)
{
    return {};
}

TuoCompletionMatches TuoCompletion::allWeightedMatches()
{
    return TuoCompletionMatches(true);
}

TuoCompletionMatches TuoCompletion::allWeightedMatches(const QString &)
{
    return TuoCompletionMatches(true);
}

QStringList TuoCompletion::substringCompletion(const QString &) const
{
    return {};
}

void TuoCompletion::setSorterFunction(std::function<void(QStringList &)>)
{
}

QString TuoCompletion::makeCompletion(const QString &)
{
    return {};
}

QString TuoCompletion::previousMatch()
{
    return {};
}

QString TuoCompletion::nextMatch()
{
    return {};
}

void TuoCompletion::insertItems(const QStringList &)
{
}

void TuoCompletion::setItems(const QStringList &itemList)
{
    clear();
    insertItems(itemList);
}

void TuoCompletion::addItem(const QString &)
{
}

void TuoCompletion::addItem(const QString &, uint)
{
}

void TuoCompletion::removeItem(const QString &)
{
}

void TuoCompletion::clear()
{
}

void TuoCompletion::postProcessMatch(QString *) const
{
}

void TuoCompletion::postProcessMatches(QStringList *) const
{
}

void TuoCompletion::postProcessMatches(TuoCompletionMatches *) const
{
}
