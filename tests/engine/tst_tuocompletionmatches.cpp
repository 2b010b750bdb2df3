// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#include "tuocompletionmatcheswrapper_p.h"

#include <tuocompletion.h>

#include <QTest>

using Entries = QList<TuoCompletionMatchEntry>;

namespace {
// fromLatin1 turns each byte into one character, which suits the plain ASCII texts used here.
TuoCompletionMatchEntry entry(int weight, const char *text)
{
    return TuoCompletionMatchEntry { weight, QString::fromLatin1(text) };
}

TuoCompletionMatches matchesOf(bool sorting, const Entries &entries)
{
    TuoCompletionMatches matches(sorting);
    matches.append(entries);
    return matches;
}
} // namespace

// Tests the match list on its own and as built by the accumulator. Entries are stored with the
// best one last, and list() reads them from the back, which is why the expected entries and the
// expected texts run in opposite directions. The casts to Entries compare what is stored without
// calling list(), which may itself reorder it.
class tst_TuoCompletionMatches : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaults();
    void fromInsertionAccumulator();
    void fromSortedAccumulator();
    void fromWeightedAccumulator();
    void listSortsInPlace();
    void listWithoutSorting();
    void removeDuplicates_data();
    void removeDuplicates();
    void copyAndAssign();
};

void tst_TuoCompletionMatches::defaults()
{
    const TuoCompletionMatches sorting(true);
    const TuoCompletionMatches plain(false);
    QVERIFY(sorting.isEmpty());
    QVERIFY(sorting.sorting());
    QVERIFY(!plain.sorting());
    // Reading an empty list must give no texts, even with sorting on.
    QCOMPARE(sorting.list(), QStringList());
}

void tst_TuoCompletionMatches::fromInsertionAccumulator()
{
    const TuoCompletionSorter sorter = &defaultSorter;
    TuoCompletionMatchesWrapper accumulator(sorter, TuoCompletion::Insertion);
    // The weights 7 and 3 must not survive: in Insertion order each entry comes out with weight 1.
    accumulator.append(7, QStringLiteral("xyz"));
    accumulator.append(3, QStringLiteral("xyw"));
    const TuoCompletionMatches matches = accumulator.toMatches();
    QVERIFY(matches.sorting());
    // Read back from the last entry to the first, every entry weighing 1.
    QCOMPARE(static_cast<const Entries &>(matches), (Entries { entry(1, "xyw"), entry(1, "xyz") }));
    // The entries were reversed on the way in and are reversed again on reading, which restores
    // the order of appending. Sorting changes nothing, as the weights are equal and xyw already
    // stands before xyz.
    const QStringList expected { QStringLiteral("xyz"), QStringLiteral("xyw") };
    QCOMPARE(matches.list(false), expected);
    QCOMPARE(matches.list(true), expected);
}

void tst_TuoCompletionMatches::fromSortedAccumulator()
{
    // A descending sorter gives an order that neither appending nor a default ascending sort would
    // produce.
    const TuoCompletionSorter sorter
        = [](QStringList &list) { std::sort(list.begin(), list.end(), std::greater<QString>()); };
    TuoCompletionMatchesWrapper accumulator(sorter, TuoCompletion::Sorted);
    accumulator.append(1, QStringLiteral("a"));
    accumulator.append(1, QStringLiteral("c"));
    accumulator.append(1, QStringLiteral("b"));
    const TuoCompletionMatches matches = accumulator.toMatches();
    // With sorting off, even list(true) must leave the sorter's order alone.
    QVERIFY(!matches.sorting());
    QCOMPARE(
        matches.list(true), (QStringList { QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a") }));
}

void tst_TuoCompletionMatches::fromWeightedAccumulator()
{
    const TuoCompletionSorter sorter = &defaultSorter;
    TuoCompletionMatchesWrapper accumulator(sorter, TuoCompletion::Weighted);
    accumulator.append(3, QStringLiteral("xa"));
    accumulator.append(5, QStringLiteral("xb"));
    accumulator.append(1, QStringLiteral("xc"));
    // Copied in the order of appending while the accumulator has not been read ...
    const TuoCompletionMatches unread = accumulator.toMatches();
    QVERIFY(unread.sorting());
    QCOMPARE(
        static_cast<const Entries &>(unread), (Entries { entry(3, "xa"), entry(5, "xb"), entry(1, "xc") }));
    // Without sorting the weights play no part, so the last appended text comes first although it
    // is the lightest.
    QCOMPARE(unread.list(false),
        (QStringList { QStringLiteral("xc"), QStringLiteral("xb"), QStringLiteral("xa") }));
    // ... and as its list() left them afterwards.
    accumulator.list();
    // The call above is made for its side effect: it sorts the accumulator's own entries by
    // ascending weight, and a new copy shows that.
    const TuoCompletionMatches read = accumulator.toMatches();
    QCOMPARE(
        static_cast<const Entries &>(read), (Entries { entry(1, "xc"), entry(3, "xa"), entry(5, "xb") }));
}

void tst_TuoCompletionMatches::listSortsInPlace()
{
    // Two entries weigh 3, so the result also shows how equal weights are placed: a is stored
    // before c, and c is read first.
    const TuoCompletionMatches matches = matchesOf(true, { entry(3, "a"), entry(1, "b"), entry(3, "c") });
    const TuoCompletionMatches copy = matches;
    // list() is callable on a const object and still reorders the stored entries. The copy has to
    // be made before this call, or it would take over the sorted order.
    QCOMPARE(matches.list(), (QStringList { QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("b") }));
    QCOMPARE(
        static_cast<const Entries &>(matches), (Entries { entry(1, "b"), entry(3, "a"), entry(3, "c") }));
    // The copy shared the entries before the sort and keeps its own order.
    QCOMPARE(static_cast<const Entries &>(copy), (Entries { entry(3, "a"), entry(1, "b"), entry(3, "c") }));
}

void tst_TuoCompletionMatches::listWithoutSorting()
{
    const Entries entries { entry(3, "a"), entry(1, "b"), entry(5, "c") };
    const QStringList reversed { QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a") };
    const TuoCompletionMatches sorting = matchesOf(true, entries);
    // Sorting needs both the object's flag and the argument. Here the argument is off, and below
    // the flag is off. In both cases the entries are just read backwards and stay as they were.
    QCOMPARE(sorting.list(false), reversed);
    QCOMPARE(static_cast<const Entries &>(sorting), entries);
    const TuoCompletionMatches plain = matchesOf(false, entries);
    QCOMPARE(plain.list(true), reversed);
    QCOMPARE(static_cast<const Entries &>(plain), entries);
}

void tst_TuoCompletionMatches::removeDuplicates_data()
{
    QTest::addColumn<Entries>("entries");
    QTest::addColumn<Entries>("expected");
    // The first copy keeps its place and takes the greatest weight among the copies: x stays in
    // front of y and rises from 1 to 3.
    QTest::newRow("heavier copy later") << Entries { entry(1, "x"), entry(4, "y"), entry(3, "x") }
                                        << Entries { entry(3, "x"), entry(4, "y") };
    // A lighter copy is dropped without lowering the weight of 5.
    QTest::newRow("lighter copy later")
        << Entries { entry(5, "x"), entry(2, "x") } << Entries { entry(5, "x") };
    // Three copies in a row would reveal a loop that skips the entry moving up after a removal.
    QTest::newRow("adjacent copies") << Entries { entry(1, "a"), entry(2, "a"), entry(3, "a"), entry(1, "b") }
                                     << Entries { entry(3, "a"), entry(1, "b") };
    QTest::newRow("case differs") << Entries { entry(1, "a"), entry(2, "A") }
                                  << Entries { entry(1, "a"), entry(2, "A") };
    // -2 is the greater weight. A maximum that started from 0 would give a weight neither copy
    // has.
    QTest::newRow("negative weights")
        << Entries { entry(-5, "a"), entry(-2, "a") } << Entries { entry(-2, "a") };
    QTest::newRow("no copies") << Entries { entry(2, "a"), entry(1, "b") }
                               << Entries { entry(2, "a"), entry(1, "b") };
    QTest::newRow("empty") << Entries() << Entries();
}

void tst_TuoCompletionMatches::removeDuplicates()
{
    QFETCH(Entries, entries);
    QFETCH(Entries, expected);
    TuoCompletionMatches matches = matchesOf(true, entries);
    // This copy shares the entries with matches, so removing duplicates must detach first and
    // leave the shared ones whole.
    const TuoCompletionMatches untouched = matches;
    matches.removeDuplicates();
    QCOMPARE(static_cast<const Entries &>(matches), expected);
    QCOMPARE(static_cast<const Entries &>(untouched), entries);
}

void tst_TuoCompletionMatches::copyAndAssign()
{
    TuoCompletionMatches a = matchesOf(false, { entry(1, "a") });
    TuoCompletionMatches b = matchesOf(true, { entry(1, "b"), entry(2, "c") });
    // Assignment replaces both the two entries of b and its sorting flag.
    b = a;
    QCOMPARE(static_cast<const Entries &>(b), Entries { entry(1, "a") });
    QVERIFY(!b.sorting());

    const TuoCompletionMatches copy(b);
    QVERIFY(!copy.sorting());
    QCOMPARE(static_cast<const Entries &>(copy), Entries { entry(1, "a") });

    // Assigning an object to itself must keep its entries and flag. An assignment that cleared the
    // target before copying would lose them.
    TuoCompletionMatches &self = a;
    a = self;
    QCOMPARE(static_cast<const Entries &>(a), Entries { entry(1, "a") });
    QVERIFY(!a.sorting());

    // b took its entries from a, so appending to b must not reach a.
    b.append(entry(9, "z"));
    QCOMPARE(a.size(), 1);
}

// Needs no display, as it runs on a QCoreApplication. The moc include has to follow the class,
// which is defined in this source file.
QTEST_GUILESS_MAIN(tst_TuoCompletionMatches)
#include "tst_tuocompletionmatches.moc"
