// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#ifndef TUOCOMPLETIONCACHE_P_H
#define TUOCOMPLETIONCACHE_P_H

#include "tuocompletionmatcheswrapper_p.h"
#include "tuocomptreenode_p.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

class TuoRankedIndex;

// What the queries of one completion object derive from its items, order, case mode and sorter, kept
// between queries. Nothing here is state anyone can observe: dropping all of it changes no answer.
//
// Everything is made for one generation of the object (TuoCompletionPrivate::changed() moves it on
// with every change) and dropped as a whole when the generation moves on, in keepFor(), the only
// place that forgets anything. The collation describes the order of the text table rather than the
// items, and is dropped only when the table's texts change (textsGeneration).
class TuoCompletionCache
{
public:
    void keepFor(quint64 generation, quint64 textsGeneration)
    {
        if (Q_UNLIKELY(generation != madeFor || textsGeneration != textsMadeFor))
            forget(generation, textsGeneration);
    }

    // The last collection of matches: it spares walking the tree twice for one request (the
    // widgets ask allMatches() right after makeCompletion()).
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
    std::optional<Collection> collection;

    // The collation (see TuoCompletionPrivate::orderByCollation): whether the text table is in the
    // default sorter's order for collatedLocale, whether that failed for collatedLocale, and how many
    // texts the sorter had to order since the table's texts last changed.
    QLocale collatedLocale;
    qsizetype sortedSinceChange = 0;
    bool collated = false;
    bool collationFailed = false;

    // The walk index (see TuoCompletionPrivate::ensureWalkIndex): Sorted order's text index per
    // position and position per text index, Weighted order's weight per position, and how many items
    // walks have visited since the last change.
    std::vector<quint32> walkTexts;
    std::vector<quint32> walkPositions;
    std::vector<quint32> walkWeights;
    qsizetype walkedSinceChange = 0;
    bool walkIndexed = false;

    // Made with the walk index: the children of every node with fanoutFrom or more of them, ordered by
    // code unit, so that a typed text finds its way down without a sibling scan, which costs a cache
    // miss per sibling (measured: from four children on, the lookup pays for what it keeps per child).
    // Such a node keeps the place of its children here in its (otherwise unused) text index. Units
    // and children in separate arrays: a pair would be padded to 16 bytes on 64-bit, and the search
    // reads only the units.
    static constexpr quint32 fanoutFrom = 4;
    std::vector<char16_t> fanoutUnits;
    std::vector<const TuoCompTreeNode *> fanoutChildren;

    // Created by the first ranked query (tuocompletion_ranked.cpp).
    std::shared_ptr<TuoRankedIndex> rankedIndex;

    // Buffers for ordering by collation, kept between queries so that a keystroke allocates none. Not
    // derived from anything, so never dropped; trim() gives back what a long list left behind.
    struct SortScratch
    {
        void trim();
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
    SortScratch scratch;

private:
    // Out of line: cache() is on every query's path, forgetting is not.
    void forget(quint64 generation, quint64 textsGeneration);

    quint64 madeFor = 0;
    quint64 textsMadeFor = 0;
};

#endif
