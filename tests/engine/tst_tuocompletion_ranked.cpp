// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#include "rankedreference.h"
#include "tuocompletion_ranked_p.h"

#include <tuocompletion.h>

#include <QHash>
#include <QTest>

#include <random>

using Order = TuoCompletion::CompOrder;

namespace {
// Lets one test body drive both kinds of query. The limit of -1 means no cap, so a call without a
// limit returns the full ranked answer.
QList<TuoCompletionRankedMatch> ask(
    const TuoCompletion &comp, bool fuzzy, const QString &text, int limit = -1)
{
    return fuzzy ? comp.fuzzyMatches(text, limit) : comp.substringMatches(text, limit);
}

// Drops scores and positions but keeps the rank order, so a comparison with a plain string list
// still checks the ranking.
QStringList textsOf(const QList<TuoCompletionRankedMatch> &matches)
{
    QStringList texts;
    for (const TuoCompletionRankedMatch &match : matches)
        texts.append(match.text);
    return texts;
}

// The object's order and weights, as the public API tells them.
std::vector<std::pair<QString, quint32>> orderedItems(const TuoCompletion &comp)
{
    // In Weighted order items() gives each entry as text:weight, so the weights are collected here
    // by text and joined below with the order that the empty query gives. In the other orders the
    // hash stays empty and value() yields 0 for each text.
    QHash<QString, quint32> weights;
    if (comp.order() == TuoCompletion::Weighted) {
        for (const QString &entry : comp.items()) {
            // The last colon is the one before the weight, so a text with a colon of its own
            // survives: a:b:5 splits into a:b and 5.
            const qsizetype colon = entry.lastIndexOf(QLatin1Char(':'));
            weights.insert(entry.left(colon), entry.mid(colon + 1).toUInt());
        }
    }
    std::vector<std::pair<QString, quint32>> items;
    // An empty text matches everything, and the answer comes in the object's own order, which the
    // reference needs for breaking ties.
    for (const QString &text : comp.substringCompletion(QString()))
        items.emplace_back(text, weights.value(text));
    return items;
}

// Turns an answer into one line for a failure message. A match on foo_bar with score 51 at
// positions 0 and 4 reads foo_bar(51 0,4).
QString describe(const QList<TuoCompletionRankedMatch> &matches)
{
    QStringList parts;
    for (const TuoCompletionRankedMatch &m : matches) {
        QStringList positions;
        for (const int p : m.positions)
            positions.append(QString::number(p));
        parts.append(m.text + QLatin1Char('(') + QString::number(m.score) + QLatin1Char(' ')
            + positions.join(QLatin1Char(',')) + QLatin1Char(')'));
    }
    return parts.join(QStringLiteral(" | "));
}
} // namespace

// Checks the ranked queries from three sides. The table tests pin order, positions and scores to
// values worked out by hand, the differential test compares random item sets with
// rankedref::query, and the remaining tests cover limits, item changes between queries and
// threads. Qt Test runs each slot whose name ends in _data before its namesake and then calls the
// namesake once per row.
class tst_TuoCompletionRanked : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ranking_data();
    void ranking();
    void positions_data();
    void positions();
    void limitKeepsTheBest();
    void itemChangesReachNarrowedQueries();
    void differentialAgainstReference_data();
    void differentialAgainstReference();
    void threadsGiveTheSameAnswer();
};

void tst_TuoCompletionRanked::ranking_data()
{
    // The values streamed into a row must follow these columns in number, order and type, and
    // QFETCH finds them by these names.
    QTest::addColumn<bool>("fuzzy");
    QTest::addColumn<Order>("order");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");

    const QStringList groups { QStringLiteral("cab"), QStringLiteral("x_ab"), QStringLiteral("abc"),
        QStringLiteral("fooAb"), QStringLiteral("zzab") };
    // abc begins with the text, x_ab and fooAb have it at a word start, and cab and zzab have it
    // elsewhere. Within a group the items stay as inserted, so x_ab precedes fooAb and cab
    // precedes zzab.
    QTest::newRow("substring: start, word starts, others, each in order")
        << false << TuoCompletion::Insertion << groups << QStringLiteral("ab")
        << QStringList { QStringLiteral("abc"), QStringLiteral("x_ab"), QStringLiteral("fooAb"),
               QStringLiteral("cab"), QStringLiteral("zzab") };
    // The text ab would find all five items, but the capital A makes the comparison case-sensitive
    // and leaves fooAb alone.
    QTest::newRow("substring: an upper-case letter makes it exact")
        << false << TuoCompletion::Insertion << groups << QStringLiteral("Ab")
        << QStringList { QStringLiteral("fooAb") };
    // A plus sign does not start a word, so a+b falls into the last group. There zab precedes it
    // by insertion order, although zab was inserted before all the items that outrank it.
    QTest::newRow("substring: every separator starts a word")
        << false << TuoCompletion::Insertion
        << QStringList { QStringLiteral("zab"), QStringLiteral("a b"), QStringLiteral("a-b"),
               QStringLiteral("a.b"), QStringLiteral("a/b"), QStringLiteral("a:b"), QStringLiteral("a@b"),
               QStringLiteral("a+b") }
        << QStringLiteral("b")
        << QStringList { QStringLiteral("a b"), QStringLiteral("a-b"), QStringLiteral("a.b"),
               QStringLiteral("a/b"), QStringLiteral("a:b"), QStringLiteral("a@b"), QStringLiteral("zab"),
               QStringLiteral("a+b") };
    // The B in fooBar follows a lower-case letter and starts a word. In FOOBAR it follows another
    // capital and does not, so that item ties with foobar and keeps its place after it.
    QTest::newRow("substring: camel case starts a word, upper to upper does not")
        << false << TuoCompletion::Insertion
        << QStringList { QStringLiteral("foobar"), QStringLiteral("FOOBAR"), QStringLiteral("fooBar") }
        << QStringLiteral("bar")
        << QStringList { QStringLiteral("fooBar"), QStringLiteral("foobar"), QStringLiteral("FOOBAR") };
    // The group counts before the weight: ab leads with weight 2 although yab weighs 9. Weights
    // then order the last group, 9 before 1.
    QTest::newRow("substring: in Weighted order groups keep the weight order")
        << false << TuoCompletion::Weighted
        << QStringList { QStringLiteral("xab:1"), QStringLiteral("yab:9"), QStringLiteral("ab:2") }
        << QStringLiteral("ab")
        << QStringList { QStringLiteral("ab"), QStringLiteral("yab"), QStringLiteral("xab") };
    // 3000000000 is above 2147483647, and as a signed 32-bit number it reads as -1294967296. The
    // expected order follows that reading, so the item with weight 1 comes first.
    QTest::newRow("substring: weights past 2^31 order as weighted lists read")
        << false << TuoCompletion::Weighted
        << QStringList { QStringLiteral("xab:3000000000"), QStringLiteral("yab:1") } << QStringLiteral("ab")
        << QStringList { QStringLiteral("yab"), QStringLiteral("xab") };
    // The small sharp s finds its capital form, but it is not widened to ss, so STRASSE stays out.
    QTest::newRow("substring: folded case, not lower case")
        << false << TuoCompletion::Insertion
        << QStringList { QStringLiteral("STRASSE"), QStringLiteral("\u1E9E") } << QStringLiteral("\u00DF")
        << QStringList { QStringLiteral("\u1E9E") };
    // The emoji takes two UTF-16 units. At the start of an item it ranks first, and after the
    // letter a it does not count as a word start.
    QTest::newRow("substring: a surrogate pair is one character")
        << false << TuoCompletion::Insertion
        << QStringList { QStringLiteral("a\U0001F600b"), QStringLiteral("\U0001F600x") }
        << QStringLiteral("\U0001F600")
        << QStringList { QStringLiteral("\U0001F600x"), QStringLiteral("a\U0001F600b") };
    // Both items look alike on screen, but the second spells the last letter as e plus a combining
    // accent. The text holds the single composed character and finds just the item spelled the
    // same way.
    QTest::newRow("substring: no normalisation")
        << false << TuoCompletion::Insertion
        << QStringList { QStringLiteral("caf\u00E9"), QStringLiteral("cafe\u0301") }
        << QStringLiteral("caf\u00E9") << QStringList { QStringLiteral("caf\u00E9") };

    // stdout has no r and drops out. By the sums in positions_data, stderr scores 32 + 24 + 24 - 3
    // + 16 = 93 and standard 32 + 24 - 4 + 16 - 3 + 16 = 81.
    QTest::newRow("fuzzy: runs and starts beat gaps")
        << true << TuoCompletion::Insertion
        << QStringList { QStringLiteral("stdout"), QStringLiteral("standard"), QStringLiteral("stderr") }
        << QStringLiteral("stdr") << QStringList { QStringLiteral("stderr"), QStringLiteral("standard") };
    // foo_bar loses 5 for three skipped characters but gains 24 for the b after the underscore, 51
    // in all. fab loses 3 and gains 16 for its b, which makes 45.
    QTest::newRow("fuzzy: a word start beats a short gap")
        << true << TuoCompletion::Insertion
        << QStringList { QStringLiteral("fab"), QStringLiteral("foo_bar") } << QStringLiteral("fb")
        << QStringList { QStringLiteral("foo_bar"), QStringLiteral("fab") };
    // Both items skip two characters for a cost of 4, so the capital decides: 32 - 4 + 24 = 52
    // against 32 - 4 + 16 = 44.
    QTest::newRow("fuzzy: camel case")
        << true << TuoCompletion::Insertion
        << QStringList { QStringLiteral("foobar"), QStringLiteral("fooBar") } << QStringLiteral("fb")
        << QStringList { QStringLiteral("fooBar"), QStringLiteral("foobar") };
    // The capital B in the text makes the whole comparison case-sensitive, so the small b of
    // foo_bar is no match even at a word start.
    QTest::newRow("fuzzy: smart case") << true << TuoCompletion::Insertion
                                       << QStringList { QStringLiteral("foo_bar"), QStringLiteral("fooBar") }
                                       << QStringLiteral("fB") << QStringList { QStringLiteral("fooBar") };
    // A first character at the item's start earns 32, so abx scores 32 + 24 = 56. In xab it earns
    // 16 and pays 1 for the x, which makes 39.
    QTest::newRow("fuzzy: the item's start beats a later one")
        << true << TuoCompletion::Insertion << QStringList { QStringLiteral("xab"), QStringLiteral("abx") }
        << QStringLiteral("ab") << QStringList { QStringLiteral("abx"), QStringLiteral("xab") };
    // zzab pays 2 and scores 38. The other two both pay the full 8 and tie at 32, so the shorter
    // one goes first even though it was inserted later.
    QTest::newRow("fuzzy: leading characters cost up to 8")
        << true << TuoCompletion::Insertion
        << QStringList { QStringLiteral("zzzzzzzzzzzzab"), QStringLiteral("zzzzzzzzab"),
               QStringLiteral("zzab") }
        << QStringLiteral("ab")
        << QStringList { QStringLiteral("zzab"), QStringLiteral("zzzzzzzzab"),
               QStringLiteral("zzzzzzzzzzzzab") };
    // Both items score 16 - 1 + 24 = 39. The longer one is inserted first, so the expected order
    // can come from the length and not from the insertion order.
    QTest::newRow("fuzzy: tie, shorter first")
        << true << TuoCompletion::Insertion << QStringList { QStringLiteral("xabcd"), QStringLiteral("yabc") }
        << QStringLiteral("ab") << QStringList { QStringLiteral("yabc"), QStringLiteral("xabcd") };
    QTest::newRow("fuzzy: tie, object order last")
        << true << TuoCompletion::Insertion << QStringList { QStringLiteral("yab"), QStringLiteral("xab") }
        << QStringLiteral("ab") << QStringList { QStringLiteral("yab"), QStringLiteral("xab") };
    // The scores tie at 39 here too. The weight of 5 puts xabc first, although by length yab would
    // win.
    QTest::newRow("fuzzy: tie, weight before length in Weighted order")
        << true << TuoCompletion::Weighted
        << QStringList { QStringLiteral("yab:1"), QStringLiteral("xabc:5") } << QStringLiteral("ab")
        << QStringList { QStringLiteral("xabc"), QStringLiteral("yab") };
    QTest::newRow("fuzzy: tie, no weights outside Weighted order")
        << true << TuoCompletion::Insertion << QStringList { QStringLiteral("xabc"), QStringLiteral("yab") }
        << QStringLiteral("ab") << QStringList { QStringLiteral("yab"), QStringLiteral("xabc") };
    // The characters must appear in the order typed. ba holds both letters but has no b after its
    // a.
    QTest::newRow("fuzzy: in order only")
        << true << TuoCompletion::Insertion << QStringList { QStringLiteral("ba"), QStringLiteral("aab") }
        << QStringLiteral("ab") << QStringList { QStringLiteral("aab") };

    // These rows hold for both kinds of query, so each is added twice under a name that tells the
    // kinds apart.
    for (const bool fuzzy : { false, true }) {
        const QString kind = fuzzy ? QStringLiteral("fuzzy: ") : QStringLiteral("substring: ");
        QTest::newRow(qPrintable(kind + QStringLiteral("empty text lists everything in order")))
            << fuzzy << TuoCompletion::Insertion << groups << QString() << groups;
        // The text must not be cut at U+0000. The a left over would match all five items.
        QTest::newRow(qPrintable(kind + QStringLiteral("U+0000 matches nothing")))
            << fuzzy << TuoCompletion::Insertion << groups << QStringLiteral("a") + QChar(u'\0')
            << QStringList {};
        // A text of just U+0000 has length 1 and is not the empty text, so it must not list
        // everything.
        QTest::newRow(qPrintable(kind + QStringLiteral("U+0000 alone matches nothing")))
            << fuzzy << TuoCompletion::Insertion << groups << QString(QChar(u'\0')) << QStringList {};
        // The three items tie in every respect but the object's order, which makes the sorted
        // order visible in the answer.
        QTest::newRow(qPrintable(kind + QStringLiteral("Sorted order")))
            << fuzzy << TuoCompletion::Sorted
            << QStringList { QStringLiteral("zab"), QStringLiteral("mab"), QStringLiteral("bab") }
            << QStringLiteral("ab")
            << QStringList { QStringLiteral("bab"), QStringLiteral("mab"), QStringLiteral("zab") };
    }
}

// The order is set before the items because it decides how they are read: xab:1 is a text with a
// weight in Weighted order, while a:b in Insertion order must stay whole.
void tst_TuoCompletionRanked::ranking()
{
    QFETCH(bool, fuzzy);
    QFETCH(Order, order);
    QFETCH(QStringList, items);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);

    TuoCompletion comp;
    comp.setOrder(order);
    comp.setItems(items);
    const QList<TuoCompletionRankedMatch> matches = ask(comp, fuzzy, text);
    QCOMPARE(textsOf(matches), expected);
}

// Positions are indices of UTF-16 units in the item, not of characters. For substring matches the
// score expected here is 1 at a word start inside the item and 0 elsewhere.
void tst_TuoCompletionRanked::positions_data()
{
    QTest::addColumn<bool>("fuzzy");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("positions");
    QTest::addColumn<int>("score");

    // ab occurs at 1 and at 4. The second follows an underscore and puts the item into a better
    // group, so its positions must be the ones reported.
    QTest::newRow("substring: the word start, not the first occurrence")
        << false << QStringLiteral("xab_ab") << QStringLiteral("ab") << QList<int> { 4, 5 } << 1;
    // ab occurs at 1 and 4 and neither is a word start, so the earlier one is reported.
    QTest::newRow("substring: the first occurrence")
        << false << QStringLiteral("xabyab") << QStringLiteral("ab") << QList<int> { 1, 2 } << 0;
    QTest::newRow("substring: a surrogate pair gives both units")
        << false << QStringLiteral("a\U0001F600b") << QStringLiteral("\U0001F600b") << QList<int> { 1, 2, 3 }
        << 0;
    // The text matches at 3, and the accent at 4 is added although it was not typed, so that a
    // highlighted letter keeps its mark.
    QTest::newRow("substring: a trailing combining mark comes along")
        << false << QStringLiteral("cafe\u0301") << QStringLiteral("e") << QList<int> { 3, 4 } << 0;
    // The positions lie past 65535, so they would not survive being stored in 16 bits.
    QTest::newRow("substring: 100,000 characters")
        << false << QString(100000, u'x') + QStringLiteral("ab") << QStringLiteral("ab")
        << QList<int> { 100000, 100001 } << 0;

    // The fuzzy sums in this table add up as follows. A matched character earns 32 at the item's
    // start, 24 at a word start or right after the previous match, and 16 elsewhere. Skipped
    // characters between two matches cost 3 for the first and 1 for each further one, and those
    // before the first match cost 1 each, up to 8. Here s, t and d give 32 + 24 + 24, the skipped
    // e costs 3 and r gives 16, which makes 93.
    QTest::newRow("fuzzy: stdr in stderr")
        << true << QStringLiteral("stderr") << QStringLiteral("stdr") << QList<int> { 0, 1, 2, 4 } << 93;
    QTest::newRow("fuzzy: fb in foo_bar")
        << true << QStringLiteral("foo_bar") << QStringLiteral("fb") << QList<int> { 0, 4 } << 51;
    // Starting with the a at 1 would give 16 - 1 - 7 + 16 = 24. The run at 6 pays more for leading
    // characters but reaches 34, so a search that settles for the first a fails here.
    QTest::newRow("fuzzy: a run beats the first choice")
        << true << QStringLiteral("xaxxxxab") << QStringLiteral("ab") << QList<int> { 6, 7 } << 16 - 6 + 24;
    // The run at 3 and 4 would give 16 - 3 + 24 = 37. Starting at 0 costs 5 for the gap and still
    // reaches 43.
    QTest::newRow("fuzzy: the item's start beats a run")
        << true << QStringLiteral("axxab") << QStringLiteral("ab") << QList<int> { 0, 4 } << 32 - 5 + 16;
    // The a at 9 and the a at 11 both follow an underscore, and both pay the full 8 for what comes
    // before, so each scores 16. The earlier one is reported.
    QTest::newRow("fuzzy: of equal placements the one that ends first")
        << true << QStringLiteral("xxxxxxxx_a_a") << QStringLiteral("a") << QList<int> { 9 } << 24 - 8;
    QTest::newRow("fuzzy: leading characters cost at most 8")
        << true << QStringLiteral("zzzzzzzzzzzzab") << QStringLiteral("ab") << QList<int> { 12, 13 }
        << 16 - 8 + 24;
    // The accent at 4 is reported along with the e, yet it still separates e from s: the s gets 16
    // after a gap cost of 3, not the 24 of a run.
    QTest::newRow("fuzzy: a combining mark after a matched character")
        << true << QStringLiteral("cafe\u0301s") << QStringLiteral("cafes") << QList<int> { 0, 1, 2, 3, 4, 5 }
        << 32 + 24 + 24 + 24 - 3 + 16;
    // The emoji counts as one matched character with one score of 16, but gives the two positions
    // 1 and 2. The a before it costs 1 and the skipped x costs 3.
    QTest::newRow("fuzzy: surrogate pairs")
        << true << QStringLiteral("a\U0001F600xb") << QStringLiteral("\U0001F600b") << QList<int> { 1, 2, 4 }
        << 16 - 1 - 3 + 16;
    // Nearly the whole item consists of candidates for the x. The best placement starts at the
    // last of them, because an earlier x would have to pay for the gap before ab.
    QTest::newRow("fuzzy: 100,000 characters, the run near the end")
        << true << QString(100000, u'x') + QStringLiteral("ab") << QStringLiteral("xab")
        << QList<int> { 99999, 100000, 100001 } << 16 - 8 + 24 + 24;
}

void tst_TuoCompletionRanked::positions()
{
    QFETCH(bool, fuzzy);
    QFETCH(QString, item);
    QFETCH(QString, text);
    QFETCH(QList<int>, positions);
    QFETCH(int, score);

    TuoCompletion comp;
    comp.addItem(item);
    const QList<TuoCompletionRankedMatch> matches = ask(comp, fuzzy, text);
    // This check has to come first, because QCOMPARE leaves the function on a mismatch and first()
    // must not be called on an empty list.
    QCOMPARE(matches.size(), 1);
    QCOMPARE(matches.first().positions, positions);
    QCOMPARE(matches.first().score, score);
}

void tst_TuoCompletionRanked::limitKeepsTheBest()
{
    TuoCompletion comp;
    comp.setItems(
        { QStringLiteral("xxab"), QStringLiteral("xab"), QStringLiteral("ab"), QStringLiteral("a_b") });
    for (const bool fuzzy : { false, true }) {
        const QList<TuoCompletionRankedMatch> all = ask(comp, fuzzy, QStringLiteral("ab"));
        // The substring query finds three items, as a_b does not contain ab, and the fuzzy one
        // finds all four. With fewer matches the loop below would hardly test the cut.
        QVERIFY(all.size() >= 3);
        // The range includes 0, which must give an empty answer, and one more than there are
        // matches, which must give them all. mid() stops at the end of the list in the same way.
        for (int limit = 0; limit <= all.size() + 1; ++limit)
            QCOMPARE(ask(comp, fuzzy, QStringLiteral("ab"), limit), all.mid(0, limit));
        // The limit holds for the empty text too, which would otherwise list all four items.
        QCOMPARE(ask(comp, fuzzy, QString(), 2).size(), 2);
    }
}

void tst_TuoCompletionRanked::itemChangesReachNarrowedQueries()
{
    // Each step narrows from the text before; every change of the items must still be seen.
    TuoCompletion comp;
    comp.setItems({ QStringLiteral("alpha"), QStringLiteral("beta") });
    for (const bool fuzzy : { false, true }) {
        QCOMPARE(textsOf(ask(comp, fuzzy, QStringLiteral("a"))).size(), 2);
        // gamma was not among the matches for a, so an answer to am that looked just at those
        // would miss it.
        comp.addItem(QStringLiteral("gamma"));
        QCOMPARE(textsOf(ask(comp, fuzzy, QStringLiteral("am"))), QStringList { QStringLiteral("gamma") });
        // gamma also contains amm. If the matches for am were reused after the removal, it would
        // show up again.
        comp.removeItem(QStringLiteral("gamma"));
        QCOMPARE(textsOf(ask(comp, fuzzy, QStringLiteral("amm"))), QStringList {});
        // The last answer was empty, and narrowing from an empty set could not find grammar.
        comp.addItem(QStringLiteral("grammar"));
        QCOMPARE(
            textsOf(ask(comp, fuzzy, QStringLiteral("amma"))), QStringList { QStringLiteral("grammar") });
        // Now the order changes and the whole set is replaced while the text becomes shorter. None
        // of the earlier items may come back.
        comp.setOrder(TuoCompletion::Sorted);
        comp.setItems({ QStringLiteral("b_a"), QStringLiteral("a_a") });
        const QStringList sorted { QStringLiteral("a_a"), QStringLiteral("b_a") };
        QCOMPARE(textsOf(ask(comp, fuzzy, QStringLiteral("a"))), sorted);
        // Restores the starting state for the second kind of query and for the checks after the
        // loop.
        comp.setOrder(TuoCompletion::Insertion);
        comp.setItems({ QStringLiteral("alpha"), QStringLiteral("beta") });
    }
    // Backspace and a different text after narrowing.
    QCOMPARE(textsOf(comp.substringMatches(QStringLiteral("alp"))), QStringList { QStringLiteral("alpha") });
    // et does not extend alp, so the search has to start from the full set again. Within the
    // matches for alp there is no beta.
    QCOMPARE(textsOf(comp.substringMatches(QStringLiteral("et"))), QStringList { QStringLiteral("beta") });
    QCOMPARE(textsOf(comp.fuzzyMatches(QStringLiteral("aa"))), QStringList { QStringLiteral("alpha") });
    // Going back to a shorter text must widen the answer again to both items.
    QCOMPARE(textsOf(comp.substringMatches(QStringLiteral("a"))).size(), 2);
}

void tst_TuoCompletionRanked::differentialAgainstReference_data()
{
    QTest::addColumn<Order>("order");
    QTest::addColumn<unsigned>("seed");
    for (const unsigned seed : { 1u, 2u, 3u, 4u, 5u, 6u }) {
        QTest::addRow("Insertion %u", seed) << TuoCompletion::Insertion << seed;
        QTest::addRow("Weighted %u", seed) << TuoCompletion::Weighted << seed;
        QTest::addRow("Sorted %u", seed) << TuoCompletion::Sorted << seed;
    }
}

void tst_TuoCompletionRanked::differentialAgainstReference()
{
    QFETCH(Order, order);
    QFETCH(unsigned, seed);
    // Few letters, so that matches are many and ties common, and every kind of character the rules
    // treat apart: both cases, separators, a mark, a surrogate pair, a letter whose folding differs.
    const QStringList alphabet { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("A"),
        QStringLiteral("B"), QStringLiteral("_"), QStringLiteral(" "), QStringLiteral("\u0301"),
        QStringLiteral("\U0001F600"), QStringLiteral("\u00DF"), QStringLiteral("\u1E9E"),
        QStringLiteral("c") };
    // One generator feeds the words, the operations and the limits, so the same build replays a
    // failing row from its seed. An additional draw anywhere changes all that follows it.
    std::mt19937 random(seed);
    // The lengths count entries of the alphabet. A word can have more UTF-16 units than that,
    // since the emoji takes two.
    const auto word = [&](int minLength, int maxLength) {
        QString s;
        const int length = std::uniform_int_distribution<int>(minLength, maxLength)(random);
        for (int i = 0; i < length; ++i)
            s += alphabet.at(std::uniform_int_distribution<qsizetype>(0, alphabet.size() - 1)(random));
        return s;
    };

    TuoCompletion comp;
    comp.setOrder(order);
    for (int round = 0; round < 30; ++round) {
        // One round in ten clears the object, two in ten remove an item if there is one, and the
        // rest add eight words. Short words from a small alphabet can repeat, so adding an item
        // twice is covered as well.
        const int op = std::uniform_int_distribution<int>(0, 9)(random);
        if (op == 0) {
            comp.clear();
        } else if (op <= 2 && !comp.isEmpty()) {
            // The object is not empty here, so the list has at least one text and the upper bound
            // of the draw is not negative.
            const QStringList all = comp.substringCompletion(QString());
            comp.removeItem(all.at(std::uniform_int_distribution<qsizetype>(0, all.size() - 1)(random)));
        } else {
            for (int i = 0; i < 8; ++i)
                comp.addItem(word(1, 8), std::uniform_int_distribution<uint>(0, 4)(random));
        }
        // Read after the change and before the queries. The reference receives this plain list and
        // not the object, so it depends on nothing that the object keeps between queries.
        const std::vector<std::pair<QString, quint32>> items = orderedItems(comp);
        // A text typed key by key, so that narrowing is exercised, then a few unrelated ones.
        QStringList texts;
        const QString typed = word(1, 4);
        // left(n) counts UTF-16 units, so a typed emoji also yields a text that ends in half a
        // surrogate pair. Both sides have to agree on that as well.
        for (qsizetype n = 0; n <= typed.size(); ++n)
            texts.append(typed.left(n));
        for (int i = 0; i < 4; ++i)
            texts.append(word(0, 3));
        for (const QString &text : std::as_const(texts)) {
            for (const bool fuzzy : { false, true }) {
                // -1 asks for everything. As the limit is drawn anew for each query, a cut answer
                // often comes just before a longer text, and narrowing must not lose the matches
                // that were cut off.
                const int limit = std::uniform_int_distribution<int>(-1, 4)(random);
                const auto actual = ask(comp, fuzzy, text, limit);
                const auto expected
                    = rankedref::query(items, fuzzy, order == TuoCompletion::Weighted, text, limit);
                // The details are printed before QCOMPARE because that returns from the test at
                // the first mismatch.
                if (actual != expected) {
                    qWarning().noquote()
                        << (fuzzy ? "fuzzy" : "substring") << text << "limit" << limit
                        << "\n  actual:   " << describe(actual) << "\n  expected: " << describe(expected);
                }
                QCOMPARE(actual, expected);
            }
        }
    }
}

void tst_TuoCompletionRanked::threadsGiveTheSameAnswer()
{
    std::mt19937 random(7);
    QStringList items;
    // 40000 words over the eight letters a to h give the short texts below many matches and many
    // ties, where a wrong merge of partial answers would show.
    for (int i = 0; i < 40000; ++i) {
        QString s;
        const int length = std::uniform_int_distribution<int>(1, 12)(random);
        for (int k = 0; k < length; ++k)
            s += QChar(char16_t(u'a' + std::uniform_int_distribution<int>(0, 7)(random)));
        items.append(s);
    }
    // Two objects with the same items, so that neither can answer from what the other kept of an
    // earlier query.
    TuoCompletion single;
    TuoCompletion threaded;
    single.setItems(items);
    threaded.setItems(items);
    // The threshold is shared by all indexes in the process, so its value is kept here and put
    // back at the end.
    const qsizetype saved = TuoRankedIndex::threadThreshold;
    for (const QString &text : { QStringLiteral("a"), QStringLiteral("ab"), QStringLiteral("abc"),
             QStringLiteral("h"), QStringLiteral("hgf") }) {
        for (const bool fuzzy : { false, true }) {
            // The full answer, on one thread; each limited one must be its beginning.
            TuoRankedIndex::threadThreshold = std::numeric_limits<qsizetype>::max();
            const auto all = ask(single, fuzzy, text);
            // Without this check two empty answers would compare equal and prove nothing.
            QVERIFY(!all.isEmpty());
            for (const int limit : { -1, 1, 10, 300 }) {
                // Both objects read the same threshold, so it is switched before each query: 1
                // lets 40000 items go to several threads, and the maximum keeps the query on one.
                TuoRankedIndex::threadThreshold = 1;
                QCOMPARE(ask(threaded, fuzzy, text, limit), limit < 0 ? all : all.mid(0, limit));
                TuoRankedIndex::threadThreshold = std::numeric_limits<qsizetype>::max();
                QCOMPARE(ask(single, fuzzy, text, limit), limit < 0 ? all : all.mid(0, limit));
            }
        }
    }
    TuoRankedIndex::threadThreshold = saved;
}

// Runs on a QCoreApplication and needs no display. The moc output is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_TuoCompletionRanked)
#include "tst_tuocompletion_ranked.moc"
