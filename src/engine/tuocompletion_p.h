// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#ifndef TUOCOMPLETION_P_H
#define TUOCOMPLETION_P_H

#include "tuocompletion.h"
#include "tuocompletioncache_p.h"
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

// A scratch buffer above this capacity (256 KiB of indexes) is given back when the call that grew it
// is done: a list that long costs far more than making its buffer anew, and the next key usually
// lists fewer, while lists of usual lengths reuse theirs.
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
    // The same for "text:weight" strings, as insertWeightedItem makes of each.
    void insertWeightedBatch(const QStringList &strings);
    // Builds the tree of an empty one from batch, made of items by TuoCompTreeNode::appendBatchItem,
    // and files the texts. With own, the texts are moved out of items into the table.
    void buildFromBatch(const QStringList &items, QStringList *own,
        std::vector<TuoCompTreeNode::BatchItem> &batch, std::size_t inOrder,
        const std::vector<quint32> *increments);
    QString completePrefix(const QString &string);
    void collectMatches(const QString &string, TuoCompletionMatchesWrapper &matches, bool &multiple) const;

    // The text table: every item's text once, at the index its end node carries. Shared with the
    // strings the items came from where that is safe, so that lists hand out copies of them.
    quint32 storeText(QString text);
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
    // with every change. Returns false while it is not made.
    bool ensureWalkIndex() const;
    // For a query that visits every item: counts them as walked, then ensureWalkIndex.
    bool walkIndexForScan() const
    {
        cache().walkedSinceChange += texts.size() - qsizetype(freeTextSlots.size());
        return ensureWalkIndex();
    }
    // The walk position of the first item at or below node. A node that is neither an end node nor
    // indexed by its children (indexFanout) keeps it in its otherwise unused text index
    // (markWalkPositions), so that the walk down to a prefix's node has read it already; other nodes
    // ask their first child, and an end node in Sorted order the walk index.
    quint32 walkPosition(const TuoCompTreeNode *node) const
    {
        while (!node->isEndNode()) {
            if (node->childCount() < TuoCompletionCache::fanoutFrom)
                return node->textIndex();
            node = node->firstChild();
        }
        return order == TuoCompletion::Sorted ? cache().walkPositions[node->textIndex()] : node->textIndex();
    }
    void markWalkPositions() const;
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
    // ordered: what from.list() just returned.
    void rememberOrdered(const QStringList &ordered, const TuoCompletionMatchesWrapper &from) const;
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
    // The numbering of the text table (the index of each text, here and in its end node) is ours to
    // choose, and no answer depends on it: queries put the table into the order they read it in (the
    // collation, walk order), renumbering the end nodes through root. Hence mutable; the texts
    // themselves change only with the items (textsChanged()).
    mutable QList<QString> texts;
    mutable std::vector<quint32> freeTextSlots;
    int rotationPosition = 0;
    TuoCompletion::CompOrder order : 3;
    bool hasMultipleMatches = false;
    bool soundsEnabled : 1;
    bool ignoreCase : 1;
    bool shouldAutoSuggest : 1;

    // Every change of what queries answer from (the items and their weights, the order, the case mode,
    // the sorter) calls changed(), and every change of the text table's texts textsChanged(): the
    // caches are made for one generation and dropped when it moves on (cache()).
    void changed() { ++generation; }
    void textsChanged()
    {
        ++textsGeneration;
        changed();
    }
    // The caches, as made for the current generation. Queries are const; what they derive is kept
    // here.
    TuoCompletionCache &cache() const
    {
        cached.keepFor(generation, textsGeneration);
        return cached;
    }
    const TuoCompTreeNode *findChildIndexed(const TuoCompTreeNode *node, QChar ch) const;
    void indexFanout() const;

    quint64 generation = 0;
    quint64 textsGeneration = 0;

private:
    mutable TuoCompletionCache cached;
};

#endif
