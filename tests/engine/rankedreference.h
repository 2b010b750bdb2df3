// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
// The ranked queries the slow and obvious way, straight from their documentation: every occurrence
// and every placement tried, scores summed term by term, the whole list sorted. Short items only.
#ifndef RANKEDREFERENCE_H
#define RANKEDREFERENCE_H

#include <tuocompletion.h>

#include <QChar>
#include <QList>
#include <QString>

#include <algorithm>
#include <functional>
#include <vector>

namespace rankedref {

// Turns a query and a list of weighted texts into ranked matches, working on code points rather
// than UTF-16 units. query() decodes both sides, compares points with same(), rates positions with
// startsWord() and maps the winning placement back to unit positions with unitsOf(). An item
// yields at most one Hit, its best placement; the hits are then sorted and cut to the limit.
// Nothing is kept between calls.
struct Point
{
    char32_t c;
    int unit; // where it starts in the text
    int units; // 1 or 2
};

// Joins a valid surrogate pair into one point; a lone surrogate stays a point of its own, so no
// unit is lost. A letter followed by a pair gives points at units 0 and 1, with 1 and 2 units.
inline std::vector<Point> decode(const QString &s)
{
    std::vector<Point> points;
    for (int i = 0; i < s.size(); ++i) {
        const char16_t u = s.at(i).unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < s.size() && QChar::isLowSurrogate(s.at(i + 1).unicode())) {
            points.push_back(Point { QChar::surrogateToUcs4(u, s.at(i + 1).unicode()), i, 2 });
            ++i;
        } else {
            points.push_back(Point { u, i, 1 });
        }
    }
    return points;
}

// The index counts points, not units. In "fooBar" the B at 3 starts a word because a lower-case
// letter precedes it; in "FOOBar" it doesn't.
inline bool startsWord(const std::vector<Point> &p, std::size_t i)
{
    if (i == 0)
        return true;
    const char32_t before = p[i - 1].c;
    // A point above 0xffff doesn't fit a QChar. Cutting it to 16 bits could fake a separator
    // (0x1002d would become '-'), so it is replaced by 0xfffd, which isn't in the list.
    if (QStringLiteral(" -_./:@").contains(QChar(char16_t(before < 0x10000 ? before : 0xfffd))))
        return true;
    return QChar::isLower(before) && QChar::isUpper(p[i].c);
}

inline bool same(char32_t a, char32_t b, bool exact)
{
    return exact ? a == b : QChar::toCaseFolded(a) == QChar::toCaseFolded(b);
}

// Units of the chosen points, each with the marks after it that are not chosen themselves.
inline QList<int> unitsOf(const std::vector<Point> &p, const std::vector<std::size_t> &chosen)
{
    QList<int> units;
    for (std::size_t k = 0; k < chosen.size(); ++k) {
        std::size_t i = chosen[k];
        for (int u = 0; u < p[i].units; ++u)
            units.append(p[i].unit + u);
        // Stops at a chosen mark, which adds its units on its own turn; otherwise they would be
        // listed twice.
        while (i + 1 < p.size() && QChar::isMark(p[i + 1].c)
            && std::find(chosen.begin(), chosen.end(), i + 1) == chosen.end()) {
            ++i;
            for (int u = 0; u < p[i].units; ++u)
                units.append(p[i].unit + u);
        }
    }
    std::sort(units.begin(), units.end());
    return units;
}

// One matching item, with the tie-breakers that the match itself doesn't carry; order is its
// position in items.
struct Hit
{
    TuoCompletionRankedMatch match;
    quint32 weight;
    int order;
};

// items: the object's order with each item's weight (0 outside Weighted order).
inline QList<TuoCompletionRankedMatch> query(const std::vector<std::pair<QString, quint32>> &items,
    bool fuzzy, bool weighted, const QString &text, int limit)
{
    QList<TuoCompletionRankedMatch> out;
    if (text.contains(QChar(u'\0')))
        return out;
    const std::vector<Point> q = decode(text);
    // An empty query lists the items in their given order, without positions and with score 0, in
    // either mode.
    if (q.empty()) {
        for (const auto &item : items)
            out.append(TuoCompletionRankedMatch { item.first, {}, 0 });
        if (limit >= 0 && out.size() > limit)
            out.resize(limit);
        return out;
    }
    // One upper-case letter makes the whole query case-sensitive: fuzzy "fB" finds "fooBar" but
    // not "foobar", while "fb" finds both.
    bool exact = false;
    for (const Point &point : q)
        exact = exact || QChar::isUpper(point.c);

    std::vector<Hit> hits;
    for (int order = 0; order < int(items.size()); ++order) {
        const QString &s = items[std::size_t(order)].first;
        const std::vector<Point> p = decode(s);
        bool found = false;
        int bestScore = 0;
        std::vector<std::size_t> best;
        if (!fuzzy) {
            // Written as a sum because the sizes are unsigned: a subtraction would wrap for a
            // query longer than the item.
            for (std::size_t start = 0; start + q.size() <= p.size(); ++start) {
                bool ok = true;
                for (std::size_t k = 0; k < q.size() && ok; ++k)
                    ok = same(p[start + k].c, q[k].c, exact);
                if (!ok)
                    continue;
                // For "bar" in "foobar bar", start 3 has rank 0 and start 7 rank 1, so 7 wins.
                // Among equal ranks the leftmost stays.
                const int rank = start == 0 ? 2 : startsWord(p, start) ? 1 : 0;
                if (!found || rank > bestScore) {
                    found = true;
                    bestScore = rank;
                    best.clear();
                    for (std::size_t k = 0; k < q.size(); ++k)
                        best.push_back(start + k);
                }
            }
        } else {
            // Every increasing placement; the better of two equal ones ends first, then has the
            // later previous point at each step back.
            std::vector<std::size_t> at(q.size());
            // Puts query point k at each matching position from "from" on, then recurses for the
            // rest. All levels share "at", so a full placement has to be copied to be kept.
            const std::function<void(std::size_t, std::size_t)> place = [&](std::size_t k, std::size_t from) {
                if (k == q.size()) {
                    int score = 0;
                    for (std::size_t i = 0; i < at.size(); ++i) {
                        // "fb" in "fooBar" takes points 0 and 3: 16 + 8 + 8 = 32 for the f, then
                        // 16 + 8 - (2 + 2) = 20 for the B, 52 in total.
                        score += 16 + (startsWord(p, at[i]) ? 8 : 0);
                        if (i == 0) {
                            score += at[0] == 0 ? 8 : 0;
                            // The cost of a late start is capped: position 3 costs 3, position 20
                            // costs 8. Gaps between points have no cap.
                            score -= std::min<int>(int(at[0]), 8);
                        } else if (at[i] == at[i - 1] + 1) {
                            score += 8;
                        } else {
                            score -= 2 + int(at[i] - at[i - 1] - 1);
                        }
                    }
                    bool better = !found || score > bestScore;
                    if (found && score == bestScore) {
                        // With equal scores, {0, 2, 5} against a best of {0, 3, 5} agrees at the
                        // end and differs at the middle, where the later 3 wins, so the best
                        // stays.
                        for (std::size_t i = at.size(); i-- > 0;) {
                            if (at[i] != best[i]) {
                                better = i + 1 == at.size() ? at[i] < best[i] : at[i] > best[i];
                                break;
                            }
                        }
                    }
                    if (better) {
                        found = true;
                        bestScore = score;
                        best = at;
                    }
                    return;
                }
                for (std::size_t i = from; i < p.size(); ++i) {
                    if (same(p[i].c, q[k].c, exact)) {
                        at[k] = i;
                        place(k + 1, i + 1);
                    }
                }
            };
            place(0, 0);
        }
        if (found) {
            hits.push_back(Hit { TuoCompletionRankedMatch { s, unitsOf(p, best), bestScore },
                items[std::size_t(order)].second, order });
        }
    }
    // Substring hits with equal rank keep the item order; weight and text length, in units, break
    // ties in fuzzy mode alone.
    std::stable_sort(hits.begin(), hits.end(), [&](const Hit &a, const Hit &b) {
        if (a.match.score != b.match.score)
            return a.match.score > b.match.score;
        if (fuzzy && weighted && a.weight != b.weight)
            return a.weight > b.weight;
        if (fuzzy && a.match.text.size() != b.match.text.size())
            return a.match.text.size() < b.match.text.size();
        return a.order < b.order;
    });
    for (const Hit &hit : hits) {
        // Cutting after the sort keeps the best hits. A negative limit means no limit; 0 gives an
        // empty list.
        if (limit >= 0 && out.size() >= limit)
            break;
        out.append(hit.match);
    }
    return out;
}

} // namespace rankedref

#endif
