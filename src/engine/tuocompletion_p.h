// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#ifndef TUOCOMPLETION_P_H
#define TUOCOMPLETION_P_H

#include "tuocompletion.h"
#include "tuocompletionmatcheswrapper_p.h"
#include "tuocomptreenode_p.h"

#include <QLocale>
#include <QSharedPointer>

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

class TuoRankedIndex;
class TuoZoneAllocator;

// A scratch buffer above this capacity (256 KiB of indexes) is given back when a call uses less than
// an eighth of it: one long list must not keep its memory for good, while lists of usual lengths
// reuse theirs.
inline constexpr std::size_t keptBufferCapacity = 65536;

class TuoCompletionMatchesPrivate
{
    Q_DECLARE_PUBLIC(TuoCompletionMatches)
public:
    explicit TuoCompletionMatchesPrivate(TuoCompletionMatches *qq)
        : q_ptr(qq)
    { }

    bool sorting = true;
    TuoCompletionMatches *q_ptr;
};

class TuoCompletionPrivate
{
    Q_DECLARE_PUBLIC(TuoCompletion)
public:
    explicit TuoCompletionPrivate(TuoCompletion *qq);
    ~TuoCompletionPrivate();

    // Ends the current search: empty rotation list, position 0, null lastRequest.
    void resetRotation();
    void insertWeightedItem(const QString &string);
    // Inserts items into an empty tree at once, as addItem would one by one, item i with the weight
    // increment increments[i] (1 when increments is null).
    void insertBatch(const QStringList &items, const std::vector<quint32> *increments);
    QString completePrefix(const QString &string);
    void collectMatches(const QString &string, TuoCompletionMatchesWrapper &matches, bool &multiple) const;

    // The text table: every item's text once, at the index its end node carries. Shared with the
    // strings the items came from where that is safe, so that lists hand out copies of them.
    quint32 storeText(const QString &text);
    void releaseText(quint32 index);
    void clearTexts();

    // Sorted order with the default sorter. Sorting a list of matches by collation costs a sort key
    // per text; once the sorter has ordered as many texts as there are items since the last change,
    // the text table itself is put into the sorter's order (a collation of all items, the end nodes
    // renumbered), and from then on a list is ordered by its text indexes, which are ranks. Returns
    // false, leaving indexes as they are, while that order is not (or cannot be: ties) available.
    bool orderByCollation(std::vector<quint32> &indexes, const QLocale &locale) const;
    void sortIndexes(std::vector<quint32> &indexes) const;
    // Puts the text table into collation order; indexes are renumbered with the end nodes.
    bool collateTexts(const QLocale &locale, std::vector<quint32> &indexes) const;
    // Appends the texts of indexes to matches, in collation order when that is available.
    void appendSorted(std::vector<quint32> &indexes, TuoCompletionMatchesWrapper &matches) const;

    // The walk index: the items' positions in tree-walk order, so that the matches of a prefix, which
    // are the items below one node, are one range of positions. In Sorted order the text table keeps
    // its own (collation) order and walkTexts / walkPositions map between positions and text indexes;
    // in the other orders the table itself is put into walk order, so a listing copies one range of
    // it. Made in one walk once walks since the last change have visited as many items as there are
    // (so that a change between queries does not cost a walk of everything each time), and forgotten
    // on every change. Returns false while it is not made.
    bool ensureWalkIndex() const;
    void forgetWalkIndex() const
    {
        walkIndexed = false;
        walkedSinceChange = 0;
    }
    // For a query that visits every item: counts them as walked, then ensureWalkIndex.
    bool walkIndexForScan() const
    {
        walkedSinceChange += texts.size() - qsizetype(freeTextSlots.size());
        return ensureWalkIndex();
    }
    quint32 walkPosition(const TuoCompTreeNode *end) const
    {
        return order == TuoCompletion::Sorted ? walkPositions[end->textIndex()] : end->textIndex();
    }
    // Appends the items at walk positions [first, last) to the empty matches, as a walk would.
    void appendWalkRange(quint32 first, quint32 last, TuoCompletionMatchesWrapper &matches) const;

    // Fills the rotation list with the matches of string and returns them ordered; with orderEmpty
    // false, an empty list is returned without being ordered.
    QStringList collectRotation(const QString &string, bool orderEmpty);
    // collectRotation(string, false) for its first match only, which makes no list of the others
    // where the matches are a view of the text table (tuocompletion_view.cpp).
    QString collectFirstMatch(const QString &string);
    // The matches allMatches(string) lists before post-processing, without a copy of each text.
    TuoCompletionView matchesView(const QString &string);
    static TuoCompletionPrivate *get(TuoCompletion *completion) { return completion->d_func(); }
    // The next or previous match of the last request, from the rotation list where one is set;
    // the text delivered, before post-processing.
    QString rotate(bool forward);
    // The matches of string as a fresh accumulator in the current order would hold them.
    TuoCompletionMatchesWrapper rawMatches(const QString &string) const;
    QStringList orderedMatches(const QString &string);
    // Remembers a collection for string (and, where it is exactly what a fresh accumulator would
    // give, its ordered list), so that the same question need not walk the tree again.
    void rememberCollection(const QString &string, const TuoCompletionMatchesWrapper &raw) const;
    void rememberOrdered(const QStringList &ordered) const;
    // Also called on every change of the items, the order or the sorter: the ranked queries'
    // per-item data is valid while generation stays the same.
    void forgetCollection() const
    {
        collection.reset();
        ++generation;
    }
    // itemsChanged() once per public call: calls that add many items batch their notifications.
    void notifyItemsChanged();
    void endItemBatch();

    TuoCompletionSorter sorterFunction;
    TuoCompletionMatchesWrapper rotationList;
    TuoCompletion *q_ptr;
    TuoCompletion::CompletionMode completionMode = TuoCompletion::ModeDropdownList;
    QSharedPointer<TuoZoneAllocator> allocatorRef;
    QString lastRequest;
    int itemBatchDepth = 0;
    bool itemsChangedInBatch = false;
    QString lastMatch;
    QString deliveredMatch;
    TuoCompTreeNode *root;
    // Mutable for the collation, which queries may make; nothing anyone can observe changes.
    mutable QList<QString> texts;
    mutable std::vector<quint32> freeTextSlots;
    int rotationPosition = 0;
    TuoCompletion::CompOrder order : 3;
    bool hasMultipleMatches = false;
    bool soundsEnabled : 1;
    bool ignoreCase : 1;
    bool shouldAutoSuggest : 1;

    // The last collection of matches, valid until the tree, the order, the case mode or the sorter
    // changes. Not state anyone can observe: it only spares walking the tree twice for one request
    // (the widgets ask allMatches() right after makeCompletion()).
    struct Collection
    {
        Collection(const QString &s, const TuoCompletionMatchesWrapper &matches)
            : request(s)
            , raw(matches)
        { }
        QString request;
        TuoCompletionMatchesWrapper raw;
        std::optional<QStringList> ordered;
        std::optional<QLocale> orderedLocale;
    };
    mutable std::optional<Collection> collection;

    // The state of the collation (see orderByCollation): whether the text table is in the default
    // sorter's order for collatedLocale, whether that failed for collatedLocale, and how many texts
    // the sorter had to order since the table last changed.
    mutable QLocale collatedLocale;
    mutable qsizetype sortedSinceChange = 0;
    // Buffers for ordering by collation, kept between queries so that a keystroke allocates none.
    struct SortScratch
    {
        void trim(std::size_t used);
        // A bit per text index: set from distinct indexes, then read back in order. Only the words
        // between the lowest and the highest set bit are read: the matches of a prefix lie close
        // together in collation order, so a long table need not be scanned for them.
        void setBits(const std::vector<quint32> &from, std::size_t words);
        void setBit(quint32 index)
        {
            const std::size_t word = index / 64;
            bits[word] |= quint64(1) << (index % 64);
            lowWord = std::min(lowWord, word);
            highWord = std::max(highWord, word);
        }
        void takeBits(std::vector<quint32> &to, std::size_t count);
        std::vector<quint32> indexes;
        std::vector<quint32> radix;
        std::vector<quint64> bits;
        // The range of words that may hold set bits; empty (low above high) while none is set.
        std::size_t lowWord = std::numeric_limits<std::size_t>::max();
        std::size_t highWord = 0;
    };
    mutable SortScratch scratch;
    // The walk index (see ensureWalkIndex): Sorted order's text index per position and position per
    // text index, Weighted order's weight per position.
    mutable std::vector<quint32> walkTexts;
    mutable std::vector<quint32> walkPositions;
    mutable std::vector<quint32> walkWeights;
    mutable qsizetype walkedSinceChange = 0;
    mutable bool walkIndexed = false;
    // Made with the walk index: the children of every node with fanoutFrom or more of them, ordered by
    // code unit, so that a typed text finds its way down without a sibling scan, which costs a cache
    // miss per sibling (measured: from four children on, the lookup pays for its 16 bytes per child).
    // Such a node keeps the place of its children here in its (otherwise unused) text index.
    struct FanoutEntry
    {
        char16_t unit;
        const TuoCompTreeNode *child;
    };
    static constexpr quint32 fanoutFrom = 4;
    mutable std::vector<FanoutEntry> fanout;
    const TuoCompTreeNode *findChildIndexed(const TuoCompTreeNode *node, QChar ch) const;
    void indexFanout() const;
    mutable bool collated = false;
    mutable bool collationFailed = false;

    mutable quint64 generation = 0;
    // Created by the first ranked query (tuocompletion_ranked.cpp).
    mutable std::shared_ptr<TuoRankedIndex> rankedIndex;
};

#endif
