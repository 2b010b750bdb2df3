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
    quint64 pairs = 0;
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
    const TuoRankedIndex::Masks masks = TuoRankedIndex::masksOf(text);
    query.mask = masks.all;
    query.pairs = masks.pairs;
    return query;
}

// One item taken apart into compared code points, with where each starts in the text.
struct Decoded
{
    std::vector<char32_t> points;
    std::vector<quint8> flags;
    std::vector<int> offsets;
    std::size_t size = 0;

    void decode(QStringView text, bool caseSensitive, bool withOffsets = true)
    {
        // Written by index into buffers that only grow: this runs for every candidate.
        const auto capacity = std::size_t(text.size());
        if (points.size() < capacity) {
            points.resize(capacity);
            flags.resize(capacity);
        }
        if (withOffsets)
            offsets.resize(capacity + 1);
        std::size_t count = 0;
        char32_t previous = 0;
        for (qsizetype i = 0; i < text.size();) {
            if (withOffsets)
                offsets[count] = int(i);
            const char32_t c = nextCodePoint(text, i);
            quint8 flag = 0;
            if (count == 0 || isSeparator(previous) || (isLowerCase(previous) && isUpperCase(c)))
                flag |= WordStart;
            if (c >= 0x300 && QChar::isMark(c))
                flag |= Mark;
            flags[count] = flag;
            points[count] = caseSensitive ? c : foldCase(c);
            previous = c;
            ++count;
        }
        size = count;
        if (withOffsets)
            offsets[count] = int(text.size());
    }

    // The code units of point p and of the marks that follow it unmatched.
    void appendUnits(std::size_t p, const std::vector<bool> *matched, QList<int> &positions) const
    {
        std::size_t end = p + 1;
        while (end < size && (flags[end] & Mark) && !(matched && (*matched)[end]))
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
    const std::size_t n = item.size;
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

// substringRank() on the text itself, for the scan: no buffers, stops at the first word start.
int substringRankOf(QStringView text, const Query &query)
{
    const std::size_t m = query.points.size();
    const char32_t first = query.points[0];
    int rank = -1;
    char32_t previous = 0;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype at = i;
        const char32_t c = nextCodePoint(text, i);
        const bool wordStart = at == 0 || isSeparator(previous) || (isLowerCase(previous) && isUpperCase(c));
        previous = c;
        if ((rank >= 0 && !wordStart) || (query.caseSensitive ? c : foldCase(c)) != first)
            continue;
        std::size_t k = 1;
        for (qsizetype j = i; k < m && j < text.size(); ++k) {
            const char32_t d = nextCodePoint(text, j);
            if ((query.caseSensitive ? d : foldCase(d)) != query.points[k])
                break;
        }
        if (k < m)
            continue;
        rank = std::max(rank, at == 0 ? 2 : wordStart ? 1 : 0);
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
    const std::size_t n = item.size;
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
    const std::size_t n = item.size;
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

struct Chunk
{
    std::vector<quint32> matches;
    // Without a limit the scored matches; with one, each candidate's bound beside matches.
    std::vector<Hit> hits;
    std::vector<int> bounds;
};
} // namespace

namespace {
// Exact for a-z and 0-9, so that one such typed character can be answered from the bits alone.
inline int bitOf(char32_t folded)
{
    if (folded >= u'a' && folded <= u'z')
        return int(folded - u'a');
    if (folded >= u'0' && folded <= u'9')
        return 26 + int(folded - u'0');
    return 36 + int(folded % 28);
}

inline int pairBitOf(char32_t a, char32_t b)
{
    return int((a * 31 + b) % 64);
}

inline bool exactBit(char32_t folded)
{
    return (folded >= u'a' && folded <= u'z') || (folded >= u'0' && folded <= u'9');
}
} // namespace

TuoRankedIndex::Masks TuoRankedIndex::masksOf(QStringView text, quint8 *singles, std::size_t stride)
{
    Masks masks;
    char32_t previous = 0;
    char32_t previousFolded = 0;
    int index = 0;
    for (qsizetype i = 0; i < text.size(); ++index) {
        const bool first = i == 0;
        const char32_t c = nextCodePoint(text, i);
        const char32_t folded = foldCase(c);
        const int slot = bitOf(folded);
        const quint64 bit = quint64(1) << slot;
        masks.all |= bit;
        bool wordStart = first;
        if (first) {
            masks.first = bit;
            masks.wordStarts |= bit;
        } else {
            wordStart = isSeparator(previous) || (isLowerCase(previous) && isUpperCase(c));
            if (wordStart)
                masks.wordStarts |= bit;
            masks.pairs |= quint64(1) << pairBitOf(previousFolded, folded);
        }
        if (singles && exactBit(folded)) {
            const int score = matchPoints + (wordStart ? wordStartPoints : 0) + (first ? itemStartPoints : 0)
                - std::min(index, leadingCap);
            quint8 &best = singles[std::size_t(slot) * stride];
            best = quint8(std::max<int>(best, score));
        }
        previous = c;
        previousFolded = folded;
    }
    return masks;
}

void TuoRankedIndex::refresh(const TuoCompletionPrivate *d)
{
    const bool sameLocale = d->order != TuoCompletion::Sorted || (sortedLocale && *sortedLocale == QLocale());
    if (built && generation == d->generation && order == d->order && sameLocale)
        return;
    items = tuoRankedItemsInOrder(d);
    masks.resize(items.size());
    singles.assign(items.size() * singleSlots, 0);
    for (std::size_t i = 0; i < items.size(); ++i)
        masks[i] = masksOf(items[i].text, singles.data() + i, items.size());
    levels.clear();
    generation = d->generation;
    order = d->order;
    sortedLocale.reset();
    if (order == TuoCompletion::Sorted)
        sortedLocale = QLocale();
    built = true;
}

namespace {
// Buffers that only grow, kept from one candidate to the next.
struct Scratch
{
    Decoded decoded;
    std::vector<int> row;
    std::vector<int> previous;
    std::vector<int> table;
};

// What one typed text asks of each candidate: whether its bits allow a match, the most its score
// can be, and the score itself.
class Scorer
{
public:
    Scorer(const Query &typed, TuoRankedIndex::Kind queryKind, const std::vector<TuoRankedItem> &allItems,
        const std::vector<TuoRankedIndex::Masks> &allMasks, const std::vector<quint8> &allSingles)
        : query(typed)
        , kind(queryKind)
        , items(allItems)
        , masks(allMasks)
        , singles(allSingles)
        , single(typed.points.size() == 1 && !typed.caseSensitive && exactBit(typed.points[0]))
    {
        // For a caseless a-z or 0-9 first character, its best single score in the item is kept.
        const char32_t firstFolded = foldCase(query.points[0]);
        firstBit = quint64(1) << bitOf(firstFolded);
        firstSlot = exactBit(firstFolded) ? bitOf(firstFolded) : -1;
        // A later character right after the previous one needs their pair in the item; without it
        // there is a gap, which costs at least gapPoints + 1.
        for (std::size_t i = 1; i < query.points.size(); ++i) {
            const char32_t folded = foldCase(query.points[i]);
            laterBits.push_back(quint64(1) << bitOf(folded));
            laterPairs.push_back(quint64(1) << pairBitOf(foldCase(query.points[i - 1]), folded));
            later += matchPoints + consecutivePoints;
        }
    }

    bool passes(quint32 index) const
    {
        const TuoRankedIndex::Masks &itemMasks = masks[index];
        return (itemMasks.all & query.mask) == query.mask
            && (kind == TuoRankedIndex::Fuzzy || (itemMasks.pairs & query.pairs) == query.pairs);
    }

    // What the bits allow the item's score to be at most (see fuzzyMatches() for the terms).
    int bound(quint32 index) const
    {
        const TuoRankedIndex::Masks &itemMasks = masks[index];
        if (kind == TuoRankedIndex::Substring)
            return (itemMasks.first & firstBit) ? 2 : (itemMasks.wordStarts & firstBit) ? 1 : 0;
        int most = firstSlot >= 0               ? int(singles[std::size_t(firstSlot) * items.size() + index])
            : (itemMasks.first & firstBit)      ? matchPoints + wordStartPoints + itemStartPoints
            : (itemMasks.wordStarts & firstBit) ? matchPoints + wordStartPoints - 1
                                                : matchPoints - 1;
        most += later;
        for (std::size_t i = 0; i < laterBits.size(); ++i) {
            most += (itemMasks.wordStarts & laterBits[i]) ? wordStartPoints : 0;
            if (!(itemMasks.pairs & laterPairs[i]))
                most -= consecutivePoints + gapPoints + 1;
        }
        return most;
    }

    // The exact score, or none (substring: -1) for no match.
    int score(quint32 index, Scratch &scratch) const
    {
        const QString &itemText = items[index].text;
        if (single)
            return bound(index);
        if (kind == TuoRankedIndex::Substring)
            return substringRankOf(itemText, query);
        if (!hasSubsequence(itemText, query))
            return none;
        scratch.decoded.decode(itemText, query.caseSensitive, false);
        return fuzzyScore(scratch.decoded, query, scratch.row, scratch.previous, nullptr);
    }

    bool isMatch(int score) const { return kind == TuoRankedIndex::Substring ? score >= 0 : score > none; }

    Hit hit(quint32 index, int score) const
    {
        return Hit { score, items[index].weight, int(items[index].text.size()), index };
    }

private:
    const Query &query;
    const TuoRankedIndex::Kind kind;
    const std::vector<TuoRankedItem> &items;
    const std::vector<TuoRankedIndex::Masks> &masks;
    const std::vector<quint8> &singles;
    // One caseless a-z or 0-9 character: the bits alone give the score.
    const bool single;
    quint64 firstBit = 0;
    int firstSlot = -1;
    int later = 0;
    std::vector<quint64> laterBits;
    std::vector<quint64> laterPairs;
};

void scanRange(const Scorer &scorer, const std::vector<quint32> *candidates, bool bounded, std::size_t from,
    std::size_t to, Chunk &chunk)
{
    Scratch scratch;
    for (std::size_t c = from; c < to; ++c) {
        const quint32 index = candidates ? (*candidates)[c] : quint32(c);
        if (!scorer.passes(index))
            continue;
        if (bounded) {
            chunk.matches.push_back(index);
            chunk.bounds.push_back(scorer.bound(index));
            continue;
        }
        const int score = scorer.score(index, scratch);
        if (!scorer.isMatch(score))
            continue;
        chunk.matches.push_back(index);
        chunk.hits.push_back(scorer.hit(index, score));
    }
}

// Contiguous chunks of the candidates, in order, each scanned on a thread of its own.
std::vector<Chunk> scanInChunks(
    const Scorer &scorer, const std::vector<quint32> *candidates, std::size_t total, bool bounded)
{
    const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
    // Reading bits costs a few nanoseconds per item, scoring far more: a thread must get enough of
    // either to pay for starting it, and on a busy machine for waiting to be scheduled.
    const auto threshold = std::size_t(std::max<qsizetype>(1, TuoRankedIndex::threadThreshold));
    const std::size_t perThread = bounded ? 4 * threshold : std::max<std::size_t>(1, threshold / 2);
    const std::size_t threads = qsizetype(total) >= TuoRankedIndex::threadThreshold
        ? std::min<std::size_t>({ hardware, 8, std::max<std::size_t>(1, total / perThread) })
        : 1;
    std::vector<Chunk> chunks(threads);
    if (threads == 1) {
        scanRange(scorer, candidates, bounded, 0, total, chunks[0]);
        return chunks;
    }
    std::vector<std::thread> workers;
    workers.reserve(threads - 1);
    for (std::size_t t = 1; t < threads; ++t) {
        workers.emplace_back(scanRange, std::cref(scorer), candidates, bounded, total * t / threads,
            total * (t + 1) / threads, std::ref(chunks[t]));
    }
    scanRange(scorer, candidates, bounded, 0, total / threads, chunks[0]);
    for (std::thread &worker : workers)
        worker.join();
    return chunks;
}

// How many candidates have each bound, from the lowest bound (low) to the highest; empty for none.
std::vector<std::size_t> boundHistogram(const std::vector<Chunk> &chunks, int &low)
{
    low = std::numeric_limits<int>::max();
    int high = std::numeric_limits<int>::min();
    for (const Chunk &chunk : chunks) {
        for (const int b : chunk.bounds) {
            low = std::min(low, b);
            high = std::max(high, b);
        }
    }
    if (low > high)
        return {};
    std::vector<std::size_t> histogram(std::size_t(high - low) + 1, 0);
    for (const Chunk &chunk : chunks) {
        for (const int b : chunk.bounds)
            ++histogram[std::size_t(b - low)];
    }
    return histogram;
}

// The candidates with bounds from top down to cutoff, highest first and each bound's in the
// object's order.
void gatherBand(const std::vector<Chunk> &chunks, const std::vector<std::size_t> &histogram, int low, int top,
    int cutoff, std::vector<quint32> &gathered)
{
    std::vector<std::size_t> starts(std::size_t(top - cutoff) + 2, 0);
    for (int b = top; b >= cutoff; --b)
        starts[std::size_t(top - b) + 1] = histogram[std::size_t(b - low)];
    for (std::size_t k = 1; k < starts.size(); ++k)
        starts[k] += starts[k - 1];
    gathered.resize(starts.back());
    for (const Chunk &chunk : chunks) {
        for (std::size_t k = 0; k < chunk.bounds.size(); ++k) {
            const int b = chunk.bounds[k];
            if (b <= top && b >= cutoff)
                gathered[starts[std::size_t(top - b)]++] = chunk.matches[k];
        }
    }
}

// best is a heap of at most wanted hits with the worst of them in front.
void keepIfBetter(std::vector<Hit> &best, const Hit &hit, const Better &better, std::size_t wanted)
{
    if (best.size() < wanted) {
        best.push_back(hit);
        std::push_heap(best.begin(), best.end(), better);
    } else if (better(hit, best.front())) {
        std::pop_heap(best.begin(), best.end(), better);
        best.back() = hit;
        std::push_heap(best.begin(), best.end(), better);
    }
}

// Scores a band's candidates, highest bound first, into best. True once a bound cannot beat the
// worst of the best: no later candidate, in this band or a lower one, can.
bool scoreBand(const std::vector<quint32> &gathered, const Scorer &scorer, const Better &better,
    std::size_t wanted, Scratch &scratch, std::vector<Hit> &best)
{
    for (const quint32 index : gathered) {
        const int most = scorer.bound(index);
        if (best.size() == wanted) {
            if (most < best.front().score)
                return true;
            if (!better(scorer.hit(index, most), best.front()))
                continue;
        }
        const int score = scorer.score(index, scratch);
        if (scorer.isMatch(score))
            keepIfBetter(best, scorer.hit(index, score), better, wanted);
    }
    return false;
}

// Bounds are small integers. Only the candidates with the highest bounds are gathered, a few times
// as many as wanted; lower ones follow only while they might still beat the worst of the best.
std::vector<Hit> bestByBounds(
    const std::vector<Chunk> &chunks, const Scorer &scorer, const Better &better, std::size_t wanted)
{
    int low = 0;
    const std::vector<std::size_t> histogram = boundHistogram(chunks, low);
    std::vector<Hit> best;
    if (histogram.empty())
        return best;
    Scratch scratch;
    std::vector<quint32> gathered;
    std::size_t want = std::max<std::size_t>(wanted, 1) * 4;
    int top = low + int(histogram.size()) - 1; // bounds above top are done
    while (top >= low) {
        int cutoff = top;
        std::size_t count = histogram[std::size_t(cutoff - low)];
        while (cutoff > low && count < want)
            count += histogram[std::size_t(--cutoff - low)];
        gatherBand(chunks, histogram, low, top, cutoff, gathered);
        if (scoreBand(gathered, scorer, better, wanted, scratch, best)
            || (best.size() == wanted && cutoff - 1 < best.front().score))
            break;
        top = cutoff - 1;
        want *= 4;
    }
    return best;
}

// Chunks are contiguous and in order, so joining them in turn keeps the object's order.
template<typename T>
std::vector<T> joined(const std::vector<Chunk> &chunks, std::vector<T> Chunk::*part)
{
    std::vector<T> all;
    for (const Chunk &chunk : chunks)
        all.insert(all.end(), (chunk.*part).cbegin(), (chunk.*part).cend());
    return all;
}

// The code units of the occurrence substringRank() chooses, with the marks after its last point.
QList<int> substringPositions(const Decoded &item, const Query &query)
{
    QList<int> positions;
    std::size_t start = 0;
    substringRank(item, query, start);
    const std::size_t last = start + query.points.size() - 1;
    for (std::size_t p = start; p < last; ++p) {
        for (int unit = item.offsets[p]; unit < item.offsets[p + 1]; ++unit)
            positions.append(unit);
    }
    item.appendUnits(last, nullptr, positions);
    return positions;
}

QList<TuoCompletionRankedMatch> rankedMatches(const std::vector<Hit> &hits,
    const std::vector<TuoRankedItem> &items, const Query &query, TuoRankedIndex::Kind kind)
{
    QList<TuoCompletionRankedMatch> result;
    result.reserve(qsizetype(hits.size()));
    Scratch scratch;
    for (const Hit &hit : hits) {
        const QString &itemText = items[hit.index].text;
        scratch.decoded.decode(itemText, query.caseSensitive);
        QList<int> positions;
        if (kind == TuoRankedIndex::Substring) {
            positions = substringPositions(scratch.decoded, query);
        } else {
            fuzzyScore(scratch.decoded, query, scratch.row, scratch.previous, &scratch.table);
            positions = fuzzyPositions(scratch.decoded, query, hit.score, scratch.table);
        }
        result.append(TuoCompletionRankedMatch { itemText, positions, hit.score });
    }
    return result;
}
} // namespace

// Narrowing: the matches of a text are among those of each of its prefixes, whatever the case
// rule, since a text that turns case-sensitive only ever gains upper-case points.
const std::vector<quint32> *TuoRankedIndex::narrowedCandidates(Kind kind, const QString &text)
{
    // A text ending in a high surrogate is no prefix, in characters, of the same text with the
    // pair completed.
    const auto extends = [&](const Level &level) {
        return level.kind == kind && text.startsWith(level.text, Qt::CaseSensitive)
            && (level.text.size() == text.size() || !level.text.back().isHighSurrogate());
    };
    while (!levels.empty() && !extends(levels.back()))
        levels.pop_back();
    return levels.empty() ? nullptr : &levels.back().matches;
}

void TuoRankedIndex::rememberLevel(Kind kind, const QString &text, std::vector<quint32> matches)
{
    Level level { kind, text, std::move(matches) };
    if (!levels.empty() && levels.back().text == text)
        levels.back() = std::move(level);
    else
        levels.push_back(std::move(level));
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

    const std::vector<quint32> *candidates = narrowedCandidates(kind, text);
    const std::size_t total = candidates ? candidates->size() : items.size();
    const Scorer scorer(parsed, kind, items, masks, singles);
    const Better better { order == TuoCompletion::Weighted && kind == Fuzzy, kind == Fuzzy };
    // Without a limit every candidate is scored, in chunks on threads. With one, the chunks only
    // read the bits and bound each candidate; then candidates are scored from the highest bound
    // down until no bound left can beat the worst of the best: most are never read. The ones not
    // read stay candidates for a longer text.
    const bool bounded = wanted != std::numeric_limits<std::size_t>::max();
    std::vector<Chunk> chunks = scanInChunks(scorer, candidates, total, bounded);
    if (bounded) {
        std::vector<Hit> best = bestByBounds(chunks, scorer, better, wanted);
        for (Chunk &chunk : chunks) {
            chunk.hits.clear();
            chunk.bounds = std::vector<int>();
        }
        chunks[0].hits = std::move(best);
    }

    std::vector<Hit> hits = joined(chunks, &Chunk::hits);
    std::sort(hits.begin(), hits.end(), better);
    rememberLevel(kind, text, joined(chunks, &Chunk::matches));
    return rankedMatches(hits, items, parsed, kind);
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
