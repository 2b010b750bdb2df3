// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#include "tuocompletion_p.h"
#include "tuocompletionmatcheswrapper_p.h"
#include "tuocomptreenode_p.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QHash>
#include <QVarLengthArray>
#include <QtAlgorithms>

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <numeric>
#include <vector>

void defaultSorter(QStringList &list)
{
    if (list.size() < 2)
        return;
    // QCollator::compare puts empty texts before all others, whatever the collation says.
    const auto firstNonEmpty
        = std::stable_partition(list.begin(), list.end(), [](const QString &s) { return s.isEmpty(); });

    // In the C locale QCollator::compare orders by code unit, and its sort keys disagree with that
    // beyond the Basic Multilingual Plane. Elsewhere the ICU sort keys compare exactly as compare()
    // does, and making each key once is far cheaper than collating pair by pair; should the backend
    // hand out empty keys (no collator available), pairs are compared after all.
    const QLocale locale;
    if (locale.language() == QLocale::C) {
        std::stable_sort(firstNonEmpty, list.end());
        return;
    }
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseSensitive);
    if (collator.sortKey(QStringLiteral("a")).compare(collator.sortKey(QStringLiteral("b"))) == 0) {
        std::stable_sort(firstNonEmpty, list.end(),
            [&collator](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
        return;
    }

    const auto begin = qsizetype(firstNonEmpty - list.begin());
    const qsizetype n = list.size() - begin;
    std::vector<QCollatorSortKey> keys;
    keys.reserve(std::size_t(n));
    for (qsizetype i = 0; i < n; ++i)
        keys.push_back(collator.sortKey(list.at(begin + i)));
    std::vector<qsizetype> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::stable_sort(order.begin(), order.end(),
        [&keys](qsizetype a, qsizetype b) { return keys[std::size_t(a)].compare(keys[std::size_t(b)]) < 0; });
    QStringList sorted;
    sorted.reserve(list.size());
    for (qsizetype i = 0; i < begin; ++i)
        sorted.append(list.at(i));
    for (const qsizetype index : order)
        sorted.append(list.at(begin + index));
    list = std::move(sorted);
}

bool isDefaultSorter(const TuoCompletionSorter &sorter)
{
    using Fn = void (*)(QStringList &);
    const Fn *fn = sorter.target<Fn>();
    return fn && *fn == &defaultSorter;
}

namespace {
// Below this many entries a comparison sort of packed keys beats setting up buckets.
constexpr std::size_t radixSortFrom = 32;

// Entry indexes heaviest first, the later entry first among equal weights: a radix sort on the
// distance from the heaviest weight, least significant digit first, starting from the entries in
// reverse. Digits are about as many bits as the entries need to fill their buckets, and at most 11
// (2048 counts stay in the first-level cache), so 32-bit distances take at most three passes.
void sortByWeight(const std::vector<int> &weight, int low, int high, std::vector<quint32> &order)
{
    const std::size_t count = weight.size();
    const auto distance = [&](quint32 entry) { return quint32(qint64(high) - weight[entry]); };
    const int bits = 32 - int(qCountLeadingZeroBits(quint32(qint64(high) - qint64(low))));
    const int widest = std::clamp(64 - int(qCountLeadingZeroBits(quint64(count))) + 1, 4, 11);
    const int passes = (bits + widest - 1) / widest;
    const int digitBits = passes == 0 ? 0 : (bits + passes - 1) / passes;
    QVarLengthArray<quint32, 512> spare(qsizetype(count), 0);
    // The passes alternate between the two buffers and end in order.
    quint32 *from = passes % 2 == 0 ? order.data() : spare.data();
    quint32 *to = passes % 2 == 0 ? spare.data() : order.data();
    for (std::size_t i = 0; i < count; ++i)
        from[i] = quint32(count - 1 - i);
    std::array<quint32, (1u << 11) + 1> starts;
    const quint32 mask = (quint32(1) << digitBits) - 1;
    for (int pass = 0; pass < passes; ++pass) {
        const int shift = pass * digitBits;
        std::fill_n(starts.begin(), mask + 2, 0);
        for (std::size_t i = 0; i < count; ++i)
            ++starts[((distance(from[i]) >> shift) & mask) + 1];
        for (quint32 b = 1; b <= mask; ++b)
            starts[b] += starts[b - 1];
        for (std::size_t i = 0; i < count; ++i)
            to[starts[(distance(from[i]) >> shift) & mask]++] = from[i];
        std::swap(from, to);
    }
}
} // namespace

TuoCompletionMatchesWrapper::TuoCompletionMatchesWrapper(
    const TuoCompletionSorter &sorterFunction, TuoCompletion::CompOrder order)
    : sorter(sorterFunction)
{
    if (order != TuoCompletion::Insertion)
        setOrder(order);
}

TuoCompletionMatchesWrapper::TuoCompletionMatchesWrapper(const TuoCompletionMatchesWrapper &other)
    : pendingEntries(other.pendingEntries)
    , texts(other.texts)
    , textView(other.textView)
    , weightedEntries(other.weightedEntries
              ? std::make_unique<QList<TuoCompletionMatchEntry>>(*other.weightedEntries)
              : nullptr)
    , needsRebuild(other.needsRebuild)
    , m_order(other.m_order)
    , sorter(other.sorter)
    , sortedByDefault(other.sortedByDefault)
    , sortedLocale(other.sortedLocale)
{ }

void TuoCompletionMatchesWrapper::setOrder(TuoCompletion::CompOrder order)
{
    if (order == TuoCompletion::Weighted) {
        if (weightedEntries)
            weightedEntries->clear();
        else
            weightedEntries = std::make_unique<QList<TuoCompletionMatchEntry>>();
    } else {
        weightedEntries.reset();
    }
    m_order = order;
    pendingEntries.reset();
    texts.clear();
    textView = TuoCompletionView();
    needsRebuild = false;
    sortedByDefault = false;
}

void TuoCompletionMatchesWrapper::append(int weight, const QString &text)
{
    takeTexts();
    makeEntries();
    if (weightedEntries)
        weightedEntries->append(TuoCompletionMatchEntry { weight, text });
    else
        texts.append(text);
    needsRebuild = true;
    sortedByDefault = false;
}

void TuoCompletionMatchesWrapper::appendTexts(
    const QList<QString> &table, const std::vector<quint32> &indexes)
{
    takeTexts();
    if (weightedEntries || !texts.isEmpty()) {
        for (const quint32 index : indexes)
            append(0, table.at(index));
        return;
    }
    textView = TuoCompletionView(table, indexes);
    needsRebuild = true;
    sortedByDefault = false;
}

void TuoCompletionMatchesWrapper::appendTextRange(
    const QList<QString> &table, qsizetype first, qsizetype last)
{
    takeTexts();
    if (weightedEntries || !texts.isEmpty()) {
        for (qsizetype i = first; i < last; ++i)
            append(0, table.at(i));
        return;
    }
    textView = TuoCompletionView(table, first, last);
    needsRebuild = true;
    sortedByDefault = false;
}

void TuoCompletionMatchesWrapper::appendWeighted(const QList<QString> &table,
    const std::vector<quint32> &weights, quint32 first, const quint32 *positions, std::size_t count)
{
    Q_ASSERT(weightedEntries && weightedEntries->isEmpty() && !pendingEntries && textView.isEmpty());
    const auto position = [&](std::size_t i) { return positions ? positions[i] : first + quint32(i); };
    auto pending = std::make_shared<PendingEntries>();
    std::vector<int> &weight = pending->weights;
    std::vector<quint32> &placeOf = pending->placeOf;
    weight.resize(count);
    placeOf.resize(count);
    int low = std::numeric_limits<int>::max();
    int high = std::numeric_limits<int>::min();
    for (std::size_t i = 0; i < count; ++i) {
        // Entries compare their weights as int.
        weight[i] = int(weights[position(i)]);
        low = std::min(low, weight[i]);
        high = std::max(high, weight[i]);
    }
    // What list() gives: a stable sort by ascending weight, read backwards. So the heaviest come
    // first, and among equal weights the later entry before the earlier one.
    if (count < radixSortFrom) {
        // Heaviest first, the later entry first among equals: one key per entry, so that an unstable
        // sort gives that order without a buffer.
        QVarLengthArray<quint64, radixSortFrom> keys(qsizetype(count), 0);
        for (std::size_t i = 0; i < count; ++i)
            keys[qsizetype(i)] = (quint64(quint32(weight[i]) ^ 0x80000000u) << 32) | quint32(i);
        std::sort(keys.begin(), keys.end(), std::greater<quint64>());
        for (std::size_t k = 0; k < count; ++k)
            placeOf[k] = quint32(keys[qsizetype(k)]);
    } else {
        sortByWeight(weight, low, high, placeOf);
    }
    std::vector<quint32> rows(count);
    for (std::size_t k = 0; k < count; ++k)
        rows[k] = position(placeOf[k]);
    texts.clear();
    textView = TuoCompletionView(table, std::move(rows));
    pendingEntries = std::move(pending);
    needsRebuild = false;
    sortedByDefault = false;
}

void TuoCompletionMatchesWrapper::makeEntries() const
{
    if (!pendingEntries)
        return;
    takeTexts();
    const std::vector<quint32> &placeOf = pendingEntries->placeOf;
    const std::vector<int> &weight = pendingEntries->weights;
    QList<TuoCompletionMatchEntry> entries(qsizetype(placeOf.size()));
    for (std::size_t k = 0; k < placeOf.size(); ++k)
        entries[placeOf[k]] = TuoCompletionMatchEntry { weight[placeOf[k]], texts.at(qsizetype(k)) };
    *weightedEntries = std::move(entries);
    pendingEntries.reset();
}

void TuoCompletionMatchesWrapper::clear()
{
    pendingEntries.reset();
    if (weightedEntries)
        weightedEntries->clear();
    texts.clear();
    textView = TuoCompletionView();
    needsRebuild = false;
    sortedByDefault = false;
}

void TuoCompletionMatchesWrapper::takeTexts() const
{
    if (textView.isEmpty())
        return;
    texts = textView.toList();
    textView = TuoCompletionView();
}

const TuoCompletionView *TuoCompletionMatchesWrapper::orderedView() const
{
    if (textView.isEmpty())
        return nullptr;
    // What list() leaves as it is: every order but Sorted, and Sorted as the default sorter had it.
    if (m_order == TuoCompletion::Sorted
        && (!isDefaultSorter(sorter) || !sortedByDefault || !sortedLocale || *sortedLocale != QLocale()))
        return nullptr;
    return &textView;
}

const TuoCompletionView *TuoCompletionMatchesWrapper::orderedViewAsJustMarked() const
{
    if (textView.isEmpty())
        return nullptr;
    if (m_order == TuoCompletion::Sorted && (!isDefaultSorter(sorter) || !sortedByDefault || !sortedLocale))
        return nullptr;
    return &textView;
}

QStringList TuoCompletionMatchesWrapper::list() const
{
    takeTexts();
    if (weightedEntries && needsRebuild) {
        // Lists of equal weights (items added without one) are common and already in order.
        if (!std::is_sorted(weightedEntries->cbegin(), weightedEntries->cend()))
            std::stable_sort(weightedEntries->begin(), weightedEntries->end());
        needsRebuild = false;
        texts.clear();
        texts.reserve(weightedEntries->size());
        for (auto it = weightedEntries->crbegin(); it != weightedEntries->crend(); ++it)
            texts.append(it->text);
        return texts;
    }
    if (m_order == TuoCompletion::Sorted) {
        if (!isDefaultSorter(sorter)) {
            sortedByDefault = false;
            sorter(texts);
        } else if (!sortedByDefault || !sortedLocale || *sortedLocale != QLocale()) {
            sorter(texts);
            sortedByDefault = true;
            sortedLocale = QLocale();
        }
    }
    return texts;
}

void collectStoredItemsBelow(const TuoCompTreeNode *node, const QList<QString> &texts,
    TuoCompletionMatchesWrapper &matches, bool withWeights)
{
    walkEndNodes(node, [&](const TuoCompTreeNode *end) {
        const QString &text = texts.at(end->textIndex());
        if (withWeights)
            matches.append(int(end->weight()), text + QLatin1Char(':') + QString::number(end->weight()));
        else
            matches.append(int(end->weight()), text);
    });
}

void collectStoredItemsContaining(const TuoCompTreeNode *node, const QList<QString> &texts,
    QStringView needle, TuoCompletionMatchesWrapper &matches)
{
    walkEndNodes(node, [&](const TuoCompTreeNode *end) {
        const QString &text = texts.at(end->textIndex());
        if (text.contains(needle, Qt::CaseInsensitive))
            matches.append(int(end->weight()), text);
    });
}

TuoCompletionMatches::TuoCompletionMatches(bool sort)
    : d_ptr(new TuoCompletionMatchesPrivate(this))
{
    d_ptr->sorting = sort;
}

TuoCompletionMatches::TuoCompletionMatches(const TuoCompletionMatchesWrapper &matches)
    : d_ptr(new TuoCompletionMatchesPrivate(this))
{
    Q_D(TuoCompletionMatches);
    d->sorting = matches.order() != TuoCompletion::Sorted;
    matches.makeEntries();
    if (matches.weightedEntries) {
        QList<TuoCompletionMatchEntry>::operator=(*matches.weightedEntries);
        return;
    }
    const QStringList texts = matches.list();
    reserve(texts.size());
    for (auto it = texts.crbegin(); it != texts.crend(); ++it)
        append(TuoCompletionMatchEntry { 1, *it });
}

TuoCompletionMatches TuoCompletionMatchesWrapper::toMatches() const
{
    return TuoCompletionMatches(*this);
}

TuoCompletionMatches::TuoCompletionMatches(const TuoCompletionMatches &other)
    : QList<TuoCompletionMatchEntry>()
    , d_ptr(new TuoCompletionMatchesPrivate(this))
{
    d_ptr->sorting = other.d_ptr->sorting;
    *this = other;
}

TuoCompletionMatches &TuoCompletionMatches::operator=(const TuoCompletionMatches &other)
{
    if (this == &other)
        return *this;
    QList<TuoCompletionMatchEntry>::operator=(other);
    d_ptr->sorting = other.d_ptr->sorting;
    return *this;
}

TuoCompletionMatches::~TuoCompletionMatches() = default;

bool TuoCompletionMatches::sorting() const
{
    Q_D(const TuoCompletionMatches);
    return d->sorting;
}

QStringList TuoCompletionMatches::list(bool sort) const
{
    Q_D(const TuoCompletionMatches);
    // Sorting a constant list in place is part of the contract; an already sorted list is left
    // untouched (and unshared), since a stable sort would not change it.
    if (d->sorting && sort && !std::is_sorted(cbegin(), cend())) {
        auto *self = const_cast<TuoCompletionMatches *>(this);
        std::stable_sort(self->begin(), self->end());
    }
    QStringList result;
    result.reserve(size());
    for (auto it = crbegin(); it != crend(); ++it)
        result.append(it->text);
    return result;
}

void TuoCompletionMatches::removeDuplicates()
{
    // Keeps the first occurrence of each text, carrying the largest weight of all its copies, in one
    // pass instead of comparing every pair.
    detach();
    QHash<QString, qsizetype> firstIndex;
    firstIndex.reserve(size());
    qsizetype kept = 0;
    for (qsizetype i = 0; i < size(); ++i) {
        const TuoCompletionMatchEntry &entry = at(i);
        const auto it = firstIndex.constFind(entry.text);
        if (it != firstIndex.cend()) {
            TuoCompletionMatchEntry &first = (*this)[*it];
            first.weight = std::max(first.weight, entry.weight);
            continue;
        }
        firstIndex.insert(entry.text, kept);
        if (kept != i)
            (*this)[kept] = entry;
        ++kept;
    }
    resize(kept);
}
