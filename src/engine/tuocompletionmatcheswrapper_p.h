// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#ifndef TUOCOMPLETIONMATCHESWRAPPER_P_H
#define TUOCOMPLETIONMATCHESWRAPPER_P_H

#include "tuocompletion.h"
#include "tuocompletion_export.h"
#include "tuocompletionview_p.h"

#include <QLocale>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TuoCompTreeNode;

using TuoCompletionSorter = std::function<void(QStringList &)>;

// Sorts in place by the default locale's collation, case-sensitively and stably.
TUOCOMPLETION_TESTS_EXPORT void defaultSorter(QStringList &list);

// True when sorter is defaultSorter itself.
bool isDefaultSorter(const TuoCompletionSorter &sorter);

// Accumulates (weight, text) matches and hands them out in the completion order, ordering lazily.
// Refers to its owner's sorter function, so a replaced sorter is seen at once.
class TUOCOMPLETION_TESTS_EXPORT TuoCompletionMatchesWrapper
{
public:
    explicit TuoCompletionMatchesWrapper(
        const TuoCompletionSorter &sorter, TuoCompletion::CompOrder order = TuoCompletion::Insertion);
    // Copies the matches in their current state; the copy refers to the same sorter.
    TuoCompletionMatchesWrapper(const TuoCompletionMatchesWrapper &other);
    TuoCompletionMatchesWrapper &operator=(const TuoCompletionMatchesWrapper &) = delete;

    // Empties the matches.
    void setOrder(TuoCompletion::CompOrder order);
    TuoCompletion::CompOrder order() const { return m_order; }

    void append(int weight, const QString &text);
    // Appends table[index] for every index, in order, each with weight 0.
    void appendTexts(const QList<QString> &table, const std::vector<quint32> &indexes);
    // Appends table[first], ..., table[last - 1], each with weight 0.
    void appendTextRange(const QList<QString> &table, qsizetype first, qsizetype last);
    // Weighted order only, on an empty accumulator: appends table[position] with the weight
    // weights[position] for each position (first, first + 1, ... when positions is null), ordering
    // the list at once; the entries themselves are made only when asked for.
    void appendWeighted(const QList<QString> &table, const std::vector<quint32> &weights, quint32 first,
        const quint32 *positions, std::size_t count);
    void clear();
    qsizetype count() const
    {
        if (weightedEntries && !pendingEntries)
            return weightedEntries->size();
        return textView.isEmpty() ? texts.size() : textView.size();
    }

    // The ordered texts. In Sorted order this passes the texts through the sorter every time; the
    // default sorter is skipped when it already sorted them for the same locale, as it would leave
    // them unchanged.
    QStringList list() const;
    // Declares the texts to be in the default sorter's order for the current locale already (the
    // completion object ordered them by a collation it keeps), so that list() need not sort them.
    void markSortedByDefault(const QLocale &locale)
    {
        sortedByDefault = true;
        sortedLocale = locale;
    }
    void reserve(qsizetype size) { texts.reserve(size); }

    // The texts list() would return, where they are still a view of the table and list() would
    // not reorder them; null otherwise.
    const TuoCompletionView *orderedView() const;
    // The same, for texts just marked sorted in the caller's own call: the default locale is the
    // one they were marked for (making a QLocale to compare costs as much as listing a few texts).
    const TuoCompletionView *orderedViewAsJustMarked() const;
    // After list() in Sorted order with the default sorter: the default locale it ordered for.
    const QLocale &listedLocale() const { return *sortedLocale; }

    // Only when count() is not 0.
    QString first() const { return list().first(); }
    QString last() const { return list().last(); }

    // The matches as the engine hands them out.
    TuoCompletionMatches toMatches() const;

private:
    friend class TuoCompletionMatches;

    // Makes the weighted entries that appendWeighted left to be made.
    void makeEntries() const;
    // From appendWeighted: for each text of the ordered list, its place among the appended entries,
    // and each entry's weight. Shared between copies, never changed.
    struct PendingEntries
    {
        std::vector<quint32> placeOf;
        std::vector<int> weights;
    };
    mutable std::shared_ptr<const PendingEntries> pendingEntries;

    mutable QStringList texts;
    // What appendTexts, appendTextRange and appendWeighted leave on an empty accumulator: the texts
    // as a view of the table, made the list texts only when that is needed.
    mutable TuoCompletionView textView;
    void takeTexts() const;
    mutable std::unique_ptr<QList<TuoCompletionMatchEntry>> weightedEntries;
    mutable bool needsRebuild = false;
    TuoCompletion::CompOrder m_order = TuoCompletion::Insertion;
    const TuoCompletionSorter &sorter;

    // Set only in Sorted order: making a QLocale for every accumulator costs more than a short list.
    mutable bool sortedByDefault = false;
    mutable std::optional<QLocale> sortedLocale;
};

// Appends every item below node to matches in tree-walk order, as (shared) copies of the texts their
// end nodes index in texts; with withWeights each text also gets a colon and its weight in decimal.
void collectStoredItemsBelow(const TuoCompTreeNode *node, const QList<QString> &texts,
    TuoCompletionMatchesWrapper &matches, bool withWeights);

// Like collectStoredItemsBelow without weights, but appends only the items that contain needle,
// compared case-insensitively.
void collectStoredItemsContaining(const TuoCompTreeNode *node, const QList<QString> &texts,
    QStringView needle, TuoCompletionMatchesWrapper &matches);

#endif
