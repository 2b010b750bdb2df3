// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#ifndef TUOCOMPLETION_RANKED_P_H
#define TUOCOMPLETION_RANKED_P_H

#include "tuocompletion.h"

#include <QLocale>
#include <QString>

#include <optional>
#include <vector>

class TuoCompletionPrivate;

// What the ranked queries know of one item, in the object's order.
struct TuoRankedItem
{
    QString text;
    quint32 weight = 0;
};

// The only place that reads the items out of the completion object's tree and text table, in the
// order allMatches() would list them (items() without weights).
std::vector<TuoRankedItem> tuoRankedItemsInOrder(const TuoCompletionPrivate *d);

// Per-item data for the ranked queries, rebuilt when the completion object's generation moves on,
// and the candidates of the texts asked before, for narrowing while the typed text grows.
class TUOCOMPLETION_TESTS_EXPORT TuoRankedIndex
{
public:
    enum Kind { Substring, Fuzzy };

    QList<TuoCompletionRankedMatch> query(
        const TuoCompletionPrivate *d, Kind kind, const QString &text, int limit);

    // Bits per folded character class (exact for a-z and 0-9): of all characters, of the first,
    // of those that start a word, and of adjacent pairs (hashed). An item lacking a bit of the typed
    // text cannot match it.
    struct Masks
    {
        quint64 all = 0;
        quint64 first = 0;
        quint64 wordStarts = 0;
        quint64 pairs = 0;
    };
    // With singles, also each a-z and 0-9 character's best fuzzy score as the whole typed text
    // (0: absent), in singleSlots bytes stride apart.
    static Masks masksOf(QStringView text, quint8 *singles = nullptr, std::size_t stride = 1);
    static constexpr std::size_t singleSlots = 36;

    // Scanning threads for candidates lists this long and longer, one per half of it when every
    // candidate is scored, per four times it when they are only bounded; tests lower it.
    static qsizetype threadThreshold;

private:
    void refresh(const TuoCompletionPrivate *d);

    struct Level
    {
        Kind kind;
        QString text;
        std::vector<quint32> matches;
    };
    const std::vector<quint32> *narrowedCandidates(Kind kind, const QString &text);
    void rememberLevel(Kind kind, const QString &text, std::vector<quint32> matches);

    std::vector<TuoRankedItem> items;
    std::vector<Masks> masks;
    // By character, then by item: a one-character query reads one contiguous row.
    std::vector<quint8> singles;
    std::vector<Level> levels;
    quint64 generation = 0;
    bool built = false;
    TuoCompletion::CompOrder order = TuoCompletion::Insertion;
    std::optional<QLocale> sortedLocale;
};

#endif
