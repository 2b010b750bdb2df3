// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#include "tuocompletion_ranked_p.h"

#include "tuocompletion.h"
#include "tuocompletion_p.h"

#include <algorithm>
#include <limits>
#include <thread>

qsizetype TuoRankedIndex::threadThreshold = 32768;

std::vector<TuoRankedItem> tuoRankedItemsInOrder(const TuoCompletionPrivate *d)
{
    std::vector<TuoRankedItem> items;
    items.reserve(std::size_t(d->texts.size() - qsizetype(d->freeTextSlots.size())));
    if (d->order == TuoCompletion::Sorted) {
        TuoCompletionMatchesWrapper matches(d->sorterFunction, TuoCompletion::Sorted);
        collectStoredItemsBelow(d->root, d->texts, matches, false);
        const QStringList list = matches.list();
        for (const QString &text : list)
            items.push_back(TuoRankedItem { text, 0 });
        return items;
    }
    walkEndNodes(d->root, [&](const TuoCompTreeNode *end) {
        items.push_back(TuoRankedItem { d->texts.at(end->textIndex()), end->weight() });
    });
    if (d->order == TuoCompletion::Weighted) {
        // The order a weighted match list reads in: stably by ascending weight, then backwards;
        // its entries hold the weight as an int.
        std::stable_sort(items.begin(), items.end(),
            [](const TuoRankedItem &a, const TuoRankedItem &b) { return int(a.weight) < int(b.weight); });
        std::reverse(items.begin(), items.end());
    }
    return items;
}

namespace {
constexpr int matchPoints = 16;
constexpr int wordStartPoints = 8;
constexpr int itemStartPoints = 8;
constexpr int consecutivePoints = 8;
constexpr int gapPoints = 2;
constexpr int leadingCap = 8;
constexpr int none = std::numeric_limits<int>::min() / 4;

enum Flag : quint8 { WordStart = 1, Mark = 2 };

inline char32_t foldCase(char32_t c)
{
    if (c < 0x80)
        return (c >= u'A' && c <= u'Z') ? c + 32 : c;
    return QChar::toCaseFolded(c);
}

inline bool isSeparator(char32_t c)
{
    switch (c) {
    case u' ':
    case u'-':
    case u'_':
    case u'.':
    case u'/':
    case u':':
    case u'@':
        return true;
    default:
        return false;
    }
}

inline bool isLowerCase(char32_t c)
{
    return c < 0x80 ? (c >= u'a' && c <= u'z') : QChar::isLower(c);
}

inline bool isUpperCase(char32_t c)
{
    return c < 0x80 ? (c >= u'A' && c <= u'Z') : QChar::isUpper(c);
}

// Reads the code point at i, lone surrogates as themselves, and moves i past it.
inline char32_t nextCodePoint(QStringView text, qsizetype &i)
{
    const char16_t unit = text[i].unicode();
    ++i;
    if (QChar::isHighSurrogate(unit) && i < text.size() && QChar::isLowSurrogate(text[i].unicode())) {
        const char16_t low = text[i].unicode();
        ++i;
        return QChar::surrogateToUcs4(unit, low);
    }
    return unit;
}

struct Query
{
    std::vector<char32_t> points;
    bool caseSensitive = false;
    bool valid = true;
    quint64 mask = 0;
};

Query parseQuery(const QString &text)
{
    Query query;
    for (qsizetype i = 0; i < text.size();) {
        const char32_t c = nextCodePoint(text, i);
        if (c == 0)
            query.valid = false;
        if (isUpperCase(c))
            query.caseSensitive = true;
        query.points.push_back(c);
    }
    if (!query.caseSensitive) {
        for (char32_t &c : query.points)
            c = foldCase(c);
    }
    query.mask = TuoRankedIndex::maskOf(text);
    return query;
}

// One item taken apart into compared code points, with where each starts in the text.
struct Decoded
{
    std::vector<char32_t> points;
    std::vector<quint8> flags;
    std::vector<int> offsets;

    void decode(QStringView text, bool caseSensitive)
    {
        points.clear();
        flags.clear();
        offsets.clear();
        char32_t previous = 0;
        for (qsizetype i = 0; i < text.size();) {
            offsets.push_back(int(i));
            const char32_t c = nextCodePoint(text, i);
            quint8 flag = 0;
            if (points.empty() || isSeparator(previous) || (isLowerCase(previous) && isUpperCase(c)))
                flag |= WordStart;
            if (c >= 0x300 && QChar::isMark(c))
                flag |= Mark;
            flags.push_back(flag);
            points.push_back(caseSensitive ? c : foldCase(c));
            previous = c;
        }
        offsets.push_back(int(text.size()));
    }

    // The code units of point p and of the marks that follow it unmatched.
    void appendUnits(std::size_t p, const std::vector<bool> *matched, QList<int> &positions) const
    {
        std::size_t end = p + 1;
        while (end < points.size() && (flags[end] & Mark) && !(matched && (*matched)[end]))
            ++end;
        for (int unit = offsets[p]; unit < offsets[end]; ++unit)
            positions.append(unit);
    }
};

// Quick rejection on the text itself: the typed points in order, without building anything.
bool hasSubsequence(QStringView text, const Query &query)
{
    std::size_t next = 0;
    const std::size_t m = query.points.size();
    for (qsizetype i = 0; i < text.size() && next < m;) {
        char32_t c = nextCodePoint(text, i);
        if (!query.caseSensitive)
            c = foldCase(c);
        if (c == query.points[next])
            ++next;
    }
    return next == m;
}

// Substring rank: 2 when the item starts with the text, 1 when the text starts a word, 0 otherwise;
// -1 for no match. start receives the point where the chosen occurrence begins.
int substringRank(const Decoded &item, const Query &query, std::size_t &start)
{
    const std::size_t n = item.points.size();
    const std::size_t m = query.points.size();
    if (m > n)
        return -1;
    int rank = -1;
    for (std::size_t s = 0; s + m <= n; ++s) {
        if (rank >= 0 && !(item.flags[s] & WordStart))
            continue;
        if (!std::equal(query.points.cbegin(), query.points.cend(), item.points.cbegin() + qsizetype(s)))
            continue;
        const int here = s == 0 ? 2 : (item.flags[s] & WordStart) ? 1 : 0;
        if (here > rank) {
            rank = here;
            start = s;
        }
        if (rank >= 1)
            break;
    }
    return rank;
}

// The best score of any placement of the typed points in order; with table, every cell is kept so
// that the placement can be read back.
int fuzzyScore(const Decoded &item, const Query &query, std::vector<int> &row, std::vector<int> &previous,
    std::vector<int> *table)
{
    const std::size_t n = item.points.size();
    const std::size_t m = query.points.size();
    if (m > n)
        return none;
    row.assign(n, none);
    previous.assign(n, none);
    if (table)
        table->assign(n * m, none);
    for (std::size_t i = 0; i < m; ++i) {
        const char32_t wanted = query.points[i];
        int runMax = none;
        for (std::size_t j = 0; j < n; ++j) {
            if (i > 0 && j >= 2 && previous[j - 2] > none)
                runMax = std::max(runMax, previous[j - 2] + int(j - 2));
            if (item.points[j] != wanted || j < i) {
                row[j] = none;
                continue;
            }
            const int here = matchPoints + ((item.flags[j] & WordStart) ? wordStartPoints : 0);
            if (i == 0) {
                row[j] = here + (j == 0 ? itemStartPoints : 0) - std::min(int(j), leadingCap);
                continue;
            }
            int best = none;
            if (previous[j - 1] > none)
                best = previous[j - 1] + consecutivePoints;
            // A gap of g points after point k costs gapPoints + g.
            if (runMax > none)
                best = std::max(best, runMax - int(j) + 1 - gapPoints);
            row[j] = best > none ? best + here : none;
        }
        if (table)
            std::copy(row.cbegin(), row.cend(), table->begin() + qsizetype(i * n));
        std::swap(row, previous);
    }
    return *std::max_element(previous.cbegin(), previous.cend());
}

QList<int> fuzzyPositions(const Decoded &item, const Query &query, int score, const std::vector<int> &table)
{
    const std::size_t n = item.points.size();
    const std::size_t m = query.points.size();
    std::vector<std::size_t> chosen(m);
    const int *last = table.data() + (m - 1) * n;
    std::size_t j = std::size_t(std::find(last, last + n, score) - last);
    for (std::size_t i = m; i-- > 0;) {
        chosen[i] = j;
        if (i == 0)
            break;
        const int *above = table.data() + (i - 1) * n;
        const int value
            = table[i * n + j] - matchPoints - ((item.flags[j] & WordStart) ? wordStartPoints : 0);
        if (above[j - 1] > none && above[j - 1] + consecutivePoints == value) {
            --j;
            continue;
        }
        // The nearest earlier point that gives the value.
        std::size_t k = j - 2;
        while (!(above[k] > none && above[k] + int(k) - int(j) + 1 - gapPoints == value))
            --k;
        j = k;
    }
    std::vector<bool> matched(n, false);
    for (const std::size_t p : chosen)
        matched[p] = true;
    QList<int> positions;
    for (const std::size_t p : chosen)
        item.appendUnits(p, &matched, positions);
    return positions;
}

struct Hit
{
    int score;
    quint32 weight;
    int length;
    quint32 index;
};

struct Better
{
    bool byWeight;
    bool byLength;
    bool operator()(const Hit &a, const Hit &b) const
    {
        if (a.score != b.score)
            return a.score > b.score;
        if (byWeight && a.weight != b.weight)
            return a.weight > b.weight;
        if (byLength && a.length != b.length)
            return a.length < b.length;
        return a.index < b.index;
    }
};

void keepBest(std::vector<Hit> &hits, std::size_t limit, const Better &better)
{
    if (hits.size() > limit) {
        std::nth_element(hits.begin(), hits.begin() + qsizetype(limit), hits.end(), better);
        hits.resize(limit);
    }
}

struct Chunk
{
    std::vector<quint32> matches;
    std::vector<Hit> hits;
};
} // namespace

quint64 TuoRankedIndex::maskOf(QStringView text)
{
    quint64 mask = 0;
    for (qsizetype i = 0; i < text.size();) {
        const char32_t c = foldCase(nextCodePoint(text, i));
        int bit;
        if (c >= u'a' && c <= u'z')
            bit = int(c - u'a');
        else if (c >= u'0' && c <= u'9')
            bit = 26 + int(c - u'0');
        else
            bit = 36 + int(c % 28);
        mask |= quint64(1) << bit;
    }
    return mask;
}

void TuoRankedIndex::refresh(const TuoCompletionPrivate *d)
{
    const bool sameLocale = d->order != TuoCompletion::Sorted || (sortedLocale && *sortedLocale == QLocale());
    if (built && generation == d->generation && order == d->order && sameLocale)
        return;
    items = tuoRankedItemsInOrder(d);
    masks.resize(items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        masks[i] = maskOf(items[i].text);
    levels.clear();
    generation = d->generation;
    order = d->order;
    sortedLocale.reset();
    if (order == TuoCompletion::Sorted)
        sortedLocale = QLocale();
    built = true;
}

QList<TuoCompletionRankedMatch> TuoRankedIndex::query(
    const TuoCompletionPrivate *d, Kind kind, const QString &text, int limit)
{
    QList<TuoCompletionRankedMatch> result;
    if (limit == 0)
        return result;
    const Query parsed = parseQuery(text);
    if (!parsed.valid)
        return result;
    refresh(d);
    const std::size_t wanted = limit < 0 ? std::numeric_limits<std::size_t>::max() : std::size_t(limit);
    if (parsed.points.empty()) {
        for (std::size_t i = 0; i < items.size() && std::size_t(result.size()) < wanted; ++i)
            result.append(TuoCompletionRankedMatch { items[i].text, {}, 0 });
        return result;
    }

    // Narrowing: the matches of a text are among those of each of its prefixes, whatever the case
    // rule, since a text that turns case-sensitive only ever gains upper-case points.
    // A text ending in a high surrogate is no prefix, in characters, of the same text with the
    // pair completed.
    const auto extends = [&](const Level &level) {
        return level.kind == kind && text.startsWith(level.text, Qt::CaseSensitive)
            && (level.text.size() == text.size() || !level.text.back().isHighSurrogate());
    };
    while (!levels.empty() && !extends(levels.back()))
        levels.pop_back();
    const std::vector<quint32> *candidates = levels.empty() ? nullptr : &levels.back().matches;
    const std::size_t total = candidates ? candidates->size() : items.size();

    const Better better { order == TuoCompletion::Weighted && kind == Fuzzy, kind == Fuzzy };
    const auto scan = [&](std::size_t from, std::size_t to, Chunk &chunk) {
        Decoded decoded;
        std::vector<int> row;
        std::vector<int> previous;
        for (std::size_t c = from; c < to; ++c) {
            const quint32 index = candidates ? (*candidates)[c] : quint32(c);
            if ((masks[index] & parsed.mask) != parsed.mask)
                continue;
            const QString &itemText = items[index].text;
            if (!hasSubsequence(itemText, parsed))
                continue;
            int score;
            decoded.decode(itemText, parsed.caseSensitive);
            if (kind == Substring) {
                std::size_t start = 0;
                score = substringRank(decoded, parsed, start);
            } else {
                score = fuzzyScore(decoded, parsed, row, previous, nullptr);
            }
            if (kind == Substring ? score < 0 : score <= none)
                continue;
            chunk.matches.push_back(index);
            chunk.hits.push_back(Hit { score, items[index].weight, int(itemText.size()), index });
        }
        keepBest(chunk.hits, wanted, better);
    };

    const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t threads = qsizetype(total) >= threadThreshold
        ? std::min<std::size_t>({ hardware, 8, std::max<std::size_t>(1, total / 4096) })
        : 1;
    std::vector<Chunk> chunks(threads);
    if (threads == 1) {
        scan(0, total, chunks[0]);
    } else {
        std::vector<std::thread> workers;
        workers.reserve(threads - 1);
        for (std::size_t t = 1; t < threads; ++t)
            workers.emplace_back(scan, total * t / threads, total * (t + 1) / threads, std::ref(chunks[t]));
        scan(0, total / threads, chunks[0]);
        for (std::thread &worker : workers)
            worker.join();
    }

    // Chunks are contiguous and in order, so joining them in turn keeps the object's order.
    Level level { kind, text, {} };
    std::vector<Hit> hits;
    for (Chunk &chunk : chunks) {
        level.matches.insert(level.matches.end(), chunk.matches.cbegin(), chunk.matches.cend());
        hits.insert(hits.end(), chunk.hits.cbegin(), chunk.hits.cend());
    }
    keepBest(hits, wanted, better);
    std::sort(hits.begin(), hits.end(), better);
    if (!levels.empty() && levels.back().text == text)
        levels.back() = std::move(level);
    else
        levels.push_back(std::move(level));

    result.reserve(qsizetype(hits.size()));
    Decoded decoded;
    std::vector<int> row;
    std::vector<int> previous;
    std::vector<int> table;
    for (const Hit &hit : hits) {
        const QString &itemText = items[hit.index].text;
        decoded.decode(itemText, parsed.caseSensitive);
        QList<int> positions;
        if (kind == Substring) {
            std::size_t start = 0;
            substringRank(decoded, parsed, start);
            const std::size_t last = start + parsed.points.size() - 1;
            for (std::size_t p = start; p < last; ++p) {
                for (int unit = decoded.offsets[p]; unit < decoded.offsets[p + 1]; ++unit)
                    positions.append(unit);
            }
            decoded.appendUnits(last, nullptr, positions);
        } else {
            fuzzyScore(decoded, parsed, row, previous, &table);
            positions = fuzzyPositions(decoded, parsed, hit.score, table);
        }
        result.append(TuoCompletionRankedMatch { itemText, positions, hit.score });
    }
    return result;
}

QList<TuoCompletionRankedMatch> TuoCompletion::substringMatches(const QString &text, int limit) const
{
    Q_D(const TuoCompletion);
    if (!d->rankedIndex)
        d->rankedIndex = std::make_shared<TuoRankedIndex>();
    return d->rankedIndex->query(d, TuoRankedIndex::Substring, text, limit);
}

QList<TuoCompletionRankedMatch> TuoCompletion::fuzzyMatches(const QString &text, int limit) const
{
    Q_D(const TuoCompletion);
    if (!d->rankedIndex)
        d->rankedIndex = std::make_shared<TuoRankedIndex>();
    return d->rankedIndex->query(d, TuoRankedIndex::Fuzzy, text, limit);
}
