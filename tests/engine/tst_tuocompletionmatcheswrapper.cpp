// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#include "../testwords.h"
#include "treewalks.h"
#include "tuocompletionmatcheswrapper_p.h"
#include "tuocomptreenode_p.h"

#include <QCollator>
#include <QRandomGenerator>
#include <QTest>

using Order = TuoCompletion::CompOrder;

namespace {
// Builds a tree from items, each with weight 1, and returns the texts that collectItemsBelow()
// appends. The accumulator keeps its default Insertion order, so the list shows the order of the
// tree walk itself; sorted only affects how insert() places siblings.
QStringList walk(const QStringList &items, bool sorted, bool withWeights, const QString &prefix = QString())
{
    ItemTree tree;
    for (const QString &item : items)
        tree.insert(item, 1, sorted);
    // The accumulator reads the caller's sorter object rather than a copy of it, as
    // replacedSorterIsSeenAtOnce() shows. The sorter therefore has to be a named variable that
    // outlives matches, not a temporary.
    const TuoCompletionSorter sorter = &defaultSorter;
    TuoCompletionMatchesWrapper matches(sorter);
    ::collectItemsBelow(tree.root(), prefix, matches, withWeights);
    return matches.list();
}

// The plain counterpart that defaultSorter is measured against: one collator comparison per pair.
// The stable sort keeps texts that collate equal in their input order. QLocale() takes the default
// locale at the time of the call, so a test has to set the default first.
QStringList referenceSort(QStringList list)
{
    QCollator collator { QLocale() };
    collator.setCaseSensitivity(Qt::CaseSensitive);
    std::stable_sort(list.begin(), list.end(),
        [&collator](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    return list;
}
} // namespace

// Checks the match accumulator in its three orders, the tree walk that fills it, and
// defaultSorter. Expected lists are written out where they are short; larger inputs are compared
// with a slower, simpler way to the same result, either append() one by one or referenceSort().
// Functions ending in _data supply the rows for the test of the same name.
class tst_TuoCompletionMatchesWrapper : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every test starts from the same locale, whatever the machine's, and leaves the one it found.
    void init() { QLocale::setDefault(QLocale::c()); }
    // Qt Test runs this after each data row, also when the row failed, so tests may change the
    // default locale without restoring it themselves.
    void cleanup() { QLocale::setDefault(m_startLocale); }

    void weightedListIsHeaviestFirst();
    void weightedTiesComeOutReversed();
    void appendWeightedOrdersAsAppend_data();
    void appendWeightedOrdersAsAppend();
    void insertionListKeepsAppendOrder();
    void sortedListCallsSorterEveryTime();
    void replacedSorterIsSeenAtOnce();
    void setOrderEmpties_data();
    void setOrderEmpties();
    void copyKeepsState();

    void collectItemsBelow_data();
    void collectItemsBelow();
    void collectItemsBelowWeights();

    void defaultSorterIsCaseSensitive_data();
    void defaultSorterIsCaseSensitive();
    void defaultSorterMatchesPairwiseCollation_data();
    void defaultSorterMatchesPairwiseCollation();
    void defaultSorterFollowsDefaultLocale();

private:
    // A default-constructed QLocale takes the current default, and the test object is constructed
    // before init() first runs, so this holds the machine's own locale.
    const QLocale m_startLocale; // the default before the first test
};

void tst_TuoCompletionMatchesWrapper::weightedListIsHeaviestFirst()
{
    const TuoCompletionSorter sorter = &defaultSorter;
    TuoCompletionMatchesWrapper matches(sorter, TuoCompletion::Weighted);
    matches.append(3, QStringLiteral("xa"));
    matches.append(5, QStringLiteral("xb"));
    matches.append(1, QStringLiteral("xc"));
    QCOMPARE(matches.count(), 3);
    const QStringList expected { QStringLiteral("xb"), QStringLiteral("xa"), QStringLiteral("xc") };
    QCOMPARE(matches.list(), expected);
    // Asked a second time without an append in between, to show that ordering entries that are
    // already ordered changes nothing.
    QCOMPARE(matches.list(), expected);
    QCOMPARE(matches.first(), QStringLiteral("xb"));
    QCOMPARE(matches.last(), QStringLiteral("xc"));
    // Appending after a rebuild orders again.
    matches.append(4, QStringLiteral("xd"));
    // Weight 4 has to land between the 5 of xb and the 3 of xa, although it was appended after the
    // first ordering.
    QCOMPARE(matches.list(),
        (QStringList {
            QStringLiteral("xb"), QStringLiteral("xd"), QStringLiteral("xa"), QStringLiteral("xc") }));
}

// Among equal weights the entry appended last comes first: c before a at weight 2, d before b at
// weight 1. A plain stable sort by descending weight would give a, c, b, d.
void tst_TuoCompletionMatchesWrapper::weightedTiesComeOutReversed()
{
    const TuoCompletionSorter sorter = &defaultSorter;
    TuoCompletionMatchesWrapper matches(sorter, TuoCompletion::Weighted);
    matches.append(2, QStringLiteral("a"));
    matches.append(1, QStringLiteral("b"));
    matches.append(2, QStringLiteral("c"));
    matches.append(1, QStringLiteral("d"));
    QCOMPARE(matches.list(),
        (QStringList { QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("d"), QStringLiteral("b") }));
}

// Each row gives a number of texts and the inclusive range their weights are drawn from. A narrow
// range, or one with a single value, forces many ties, which checks the reversed order of equal
// weights too.
void tst_TuoCompletionMatchesWrapper::appendWeightedOrdersAsAppend_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<quint32>("lightest");
    QTest::addColumn<quint32>("heaviest");
    // Around the sizes where the ordering changes method, with weight ranges that take one to
    // three digit passes, and weights that are negative as int.
    QTest::newRow("short") << 20 << 1u << 1000u;
    QTest::newRow("short, equal") << 31 << 7u << 7u;
    QTest::newRow("at the radix limit") << 32 << 1u << 1000u;
    QTest::newRow("equal") << 300 << 5u << 5u;
    QTest::newRow("few weights") << 137 << 0u << 5u;
    QTest::newRow("one pass") << 4000 << 1u << 1000u;
    // The same weights as the row above with far fewer entries, so the two rows differ in count
    // alone.
    QTest::newRow("two passes") << 137 << 1u << 1000u;
    QTest::newRow("three passes") << 600 << 0u << 0xffffffffu;
    // The 512 values straddle the sign bit. 0x7fffffff is the largest int, while 0x80000000 is the
    // smallest, so the upper half of the range must come out last.
    QTest::newRow("negative as int") << 2000 << 0x7fffff00u << 0x800000ffu;
}

// Fills one accumulator with a single appendWeighted() call and another with append() per entry,
// then requires the same list and the same entries. The seed depends only on the row, so a failing
// row fails again with the same data.
void tst_TuoCompletionMatchesWrapper::appendWeightedOrdersAsAppend()
{
    QFETCH(int, count);
    QFETCH(quint32, lightest);
    QFETCH(quint32, heaviest);
    // A table with texts outside the matches on both sides, and a weight per position.
    QRandomGenerator random(quint32(count) ^ heaviest);
    QStringList table;
    std::vector<quint32> weights;
    // Ten more texts than matches: the range round uses positions 5 to count + 4, which leaves
    // five unused on either side. A wrong offset then picks a visibly different text.
    for (int i = 0; i < count + 10; ++i) {
        table.append(QString::number(i));
        // bounded() excludes its upper limit, hence the + 1. It is added in 64 bits because the
        // full range, 0 to 0xffffffff, has 2^32 values, which would wrap to 0 in 32 bits.
        weights.push_back(lightest + quint32(random.bounded(quint64(heaviest - lightest) + 1)));
    }
    std::vector<quint32> positions;
    // Gives ascending positions with gaps: 3, 5, 7 and so on. For a count of 20 they end at 29,
    // which makes 14 positions, so the second round below works on fewer entries than the first.
    for (int i = 3; i < count + 10 && int(positions.size()) < count; i += 1 + (i % 2))
        positions.push_back(quint32(i));
    const TuoCompletionSorter sorter = &defaultSorter;
    // The first round passes no position list and takes n texts in a row from position 5; the
    // second passes the list.
    for (const bool range : { true, false }) {
        const std::size_t n = range ? std::size_t(count) : positions.size();
        // Table position of the i-th match. The 5 must agree with the start given to
        // appendWeighted(). With a list, positions count from the start of the table, so that 5
        // must not shift them.
        const auto at = [&](std::size_t i) { return range ? quint32(5 + i) : positions[i]; };
        TuoCompletionMatchesWrapper fast(sorter, TuoCompletion::Weighted);
        fast.appendWeighted(table, weights, 5, range ? nullptr : positions.data(), n);
        TuoCompletionMatchesWrapper reference(sorter, TuoCompletion::Weighted);
        for (std::size_t i = 0; i < n; ++i)
            reference.append(int(weights[at(i)]), table.at(at(i)));
        QCOMPARE(fast.count(), qsizetype(n));
        // The entries before list(), which orders the reference's in place.
        const TuoCompletionMatches referenceEntries = reference.toMatches();
        QCOMPARE(fast.list(), reference.list());
        // Taken after list(), unlike the reference's: the fast accumulator must still report its
        // entries in the order they were appended.
        const TuoCompletionMatches fastEntries = fast.toMatches();
        QCOMPARE(fastEntries.size(), referenceEntries.size());
        for (qsizetype i = 0; i < fastEntries.size(); ++i) {
            QCOMPARE(fastEntries.at(i).text, referenceEntries.at(i).text);
            QCOMPARE(fastEntries.at(i).weight, referenceEntries.at(i).weight);
        }
    }
}

// The weights 9 and 1 and the texts b and a are chosen so that sorting by text would change the
// result. The failing sorter proves that Insertion order does not call it.
void tst_TuoCompletionMatchesWrapper::insertionListKeepsAppendOrder()
{
    const TuoCompletionSorter sorter = [](QStringList &) { QFAIL("the sorter is for Sorted order only"); };
    TuoCompletionMatchesWrapper matches(sorter);
    QCOMPARE(matches.order(), TuoCompletion::Insertion);
    matches.append(9, QStringLiteral("b"));
    matches.append(1, QStringLiteral("a"));
    QCOMPARE(matches.list(), (QStringList { QStringLiteral("b"), QStringLiteral("a") }));
}

// The reversing sorter makes each call visible. A cached result would return b, a twice and leave
// the count at 1.
void tst_TuoCompletionMatchesWrapper::sortedListCallsSorterEveryTime()
{
    int calls = 0;
    const TuoCompletionSorter sorter = [&calls](QStringList &list) {
        ++calls;
        std::reverse(list.begin(), list.end());
    };
    TuoCompletionMatchesWrapper matches(sorter, TuoCompletion::Sorted);
    matches.append(1, QStringLiteral("a"));
    matches.append(1, QStringLiteral("b"));
    QCOMPARE(matches.list(), (QStringList { QStringLiteral("b"), QStringLiteral("a") }));
    // The sorter works on the accumulator's own texts, so reversing twice restores them.
    QCOMPARE(matches.list(), (QStringList { QStringLiteral("a"), QStringLiteral("b") }));
    QCOMPARE(calls, 2);
}

// The accumulator must follow the caller's variable: after each assignment the next list() uses
// the new function, with no call to tell the accumulator about it.
void tst_TuoCompletionMatchesWrapper::replacedSorterIsSeenAtOnce()
{
    TuoCompletionSorter sorter = &defaultSorter;
    TuoCompletionMatchesWrapper matches(sorter, TuoCompletion::Sorted);
    matches.append(1, QStringLiteral("b"));
    matches.append(1, QStringLiteral("c"));
    matches.append(1, QStringLiteral("a"));
    QCOMPARE(matches.list(), (QStringList { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") }));
    sorter = [](QStringList &list) { std::sort(list.begin(), list.end(), std::greater<QString>()); };
    QCOMPARE(matches.list(), (QStringList { QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a") }));
    sorter = &defaultSorter;
    QCOMPARE(matches.list(), (QStringList { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") }));
}

// All nine pairs, including an order set to itself, which must empty the accumulator as well.
void tst_TuoCompletionMatchesWrapper::setOrderEmpties_data()
{
    QTest::addColumn<Order>("from");
    QTest::addColumn<Order>("to");
    for (const Order from : { TuoCompletion::Sorted, TuoCompletion::Insertion, TuoCompletion::Weighted }) {
        for (const Order to : { TuoCompletion::Sorted, TuoCompletion::Insertion, TuoCompletion::Weighted }) {
            QTest::addRow("%d to %d", int(from), int(to)) << from << to;
        }
    }
}

void tst_TuoCompletionMatchesWrapper::setOrderEmpties()
{
    QFETCH(Order, from);
    QFETCH(Order, to);
    const TuoCompletionSorter sorter = &defaultSorter;
    TuoCompletionMatchesWrapper matches(sorter, from);
    matches.append(2, QStringLiteral("x"));
    matches.append(1, QStringLiteral("y"));
    QCOMPARE(matches.count(), 2);
    matches.setOrder(to);
    QCOMPARE(matches.order(), to);
    QCOMPARE(matches.count(), 0);
    QCOMPARE(matches.list(), QStringList());
    // The accumulator stays usable after the change, and neither x nor y may reappear beside the
    // new text.
    matches.append(1, QStringLiteral("z"));
    QCOMPARE(matches.list(), QStringList { QStringLiteral("z") });
    matches.clear();
    QCOMPARE(matches.count(), 0);
    QCOMPARE(matches.list(), QStringList());
}

// The copy is made before c is appended, so it must keep two entries of its own. It also keeps the
// Weighted order, which puts b before a.
void tst_TuoCompletionMatchesWrapper::copyKeepsState()
{
    const TuoCompletionSorter sorter = &defaultSorter;
    TuoCompletionMatchesWrapper matches(sorter, TuoCompletion::Weighted);
    matches.append(1, QStringLiteral("a"));
    matches.append(2, QStringLiteral("b"));
    const TuoCompletionMatchesWrapper copy(matches);
    matches.append(3, QStringLiteral("c"));
    QCOMPARE(copy.count(), 2);
    QCOMPARE(copy.list(), (QStringList { QStringLiteral("b"), QStringLiteral("a") }));
    QCOMPARE(matches.list(), (QStringList { QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a") }));
}

void tst_TuoCompletionMatchesWrapper::collectItemsBelow_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<bool>("sorted");
    QTest::addColumn<QStringList>("expected");
    const QStringList items { QStringLiteral("xyz"), QStringLiteral("b"), QStringLiteral("xy"),
        QStringLiteral("a"), QStringLiteral("xa"), QStringLiteral("bcd") };
    // xy precedes xyz although it was inserted later, because an item that ends at a node comes
    // before its extensions. xa follows them as a later branch below x, and b waits until
    // everything below x is done, despite being inserted second.
    QTest::newRow("insertion") << items << false
                               << QStringList { QStringLiteral("xy"), QStringLiteral("xyz"),
                                      QStringLiteral("xa"), QStringLiteral("b"), QStringLiteral("bcd"),
                                      QStringLiteral("a") };
    QTest::newRow("sorted") << items << true
                            << QStringList { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("bcd"),
                                   QStringLiteral("xa"), QStringLiteral("xy"), QStringLiteral("xyz") };
    QTest::newRow("single chain") << QStringList { QStringLiteral("abc") } << false
                                  << QStringList { QStringLiteral("abc") };
    QTest::newRow("nothing") << QStringList() << false << QStringList();
}

void tst_TuoCompletionMatchesWrapper::collectItemsBelow()
{
    QFETCH(QStringList, items);
    QFETCH(bool, sorted);
    QFETCH(QStringList, expected);
    QCOMPARE(walk(items, sorted, false), expected);

    // A prefix is put before every text.
    QStringList prefixed;
    for (const QString &text : std::as_const(expected))
        prefixed << QStringLiteral(">") + text;
    QCOMPARE(walk(items, sorted, false, QStringLiteral(">")), prefixed);
}

// The two insertions of ab add up to 3 + 4 = 7. The label a is shared by both items, but the text
// a must show only its own weight, 1, not the 8 that passes through the shared node.
void tst_TuoCompletionMatchesWrapper::collectItemsBelowWeights()
{
    ItemTree tree;
    tree.insert(QStringLiteral("ab"), 3, false);
    tree.insert(QStringLiteral("a"), 1, false);
    tree.insert(QStringLiteral("ab"), 4, false);
    tree.insert(QStringLiteral("c"), 4294967295u, false);
    const TuoCompletionSorter sorter = &defaultSorter;
    TuoCompletionMatchesWrapper matches(sorter, TuoCompletion::Weighted);
    ::collectItemsBelow(tree.root(), QString(), matches, true);
    // The weight travels unchanged as a 32-bit value, and so sorts as -1.
    QCOMPARE(matches.list(),
        (QStringList { QStringLiteral("ab:7"), QStringLiteral("a:1"), QStringLiteral("c:4294967295") }));
}

void tst_TuoCompletionMatchesWrapper::defaultSorterIsCaseSensitive_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("C") << QStringLiteral("C");
    QTest::newRow("en_US") << QStringLiteral("en_US");
    QTest::newRow("de_DE") << QStringLiteral("de_DE");
}

// Which case comes first can differ between locales, so the expected order is asked from a
// collator. Sorting both input orders ensures that a sorter that leaves its list alone fails one
// of them.
void tst_TuoCompletionMatchesWrapper::defaultSorterIsCaseSensitive()
{
    QFETCH(QString, locale);
    QLocale::setDefault(QLocale(locale));
    QCollator collator { QLocale() };
    collator.setCaseSensitivity(Qt::CaseSensitive);
    const QString lower = QStringLiteral("word");
    const QString upper = QStringLiteral("Word");
    const int order = collator.compare(lower, upper);
    // If the two collated equal, a stable sort would keep each input as it is, and no single
    // expected list could fit both.
    QVERIFY(order != 0);
    const QStringList expected = order < 0 ? QStringList { lower, upper } : QStringList { upper, lower };
    QStringList a { lower, upper };
    QStringList b { upper, lower };
    defaultSorter(a);
    defaultSorter(b);
    QCOMPARE(a, expected);
    QCOMPARE(b, expected);
}

void tst_TuoCompletionMatchesWrapper::defaultSorterMatchesPairwiseCollation_data()
{
    QTest::addColumn<QString>("locale");
    for (const char *name : { "C", "en_US", "de_DE", "sv_SE", "fr_FR", "ja_JP" })
        QTest::newRow(name) << QString::fromLatin1(name);
}

// The reference sorts the same texts under the same default locale. Its input is the untouched
// original list, because the order of equal texts depends on where they started.
void tst_TuoCompletionMatchesWrapper::defaultSorterMatchesPairwiseCollation()
{
    QFETCH(QString, locale);
    QLocale::setDefault(QLocale(locale));

    // Texts that collate equal but differ (precomposed and combining accents, ignorable controls),
    // duplicates, empty texts, supplementary characters and units above the surrogates, in an order
    // that is not sorted, so stability and the tie order are both checked.
    QStringList texts { QString::fromUtf16(u"\u00e1b"), QString::fromUtf16(u"a\u0301b"), QStringLiteral("ab"),
        QString(), QStringLiteral("Ab"), QString::fromUtf16(u"\U0001F600"), QString::fromUtf16(u"\uFFFD"),
        QString::fromUtf16(u"\u0001"), QStringLiteral("ab"), QString(), QStringLiteral("a-b"),
        QStringLiteral("a b"), QStringLiteral("10"), QStringLiteral("9"), QString::fromUtf16(u"\u00df"),
        QStringLiteral("ss"), QString::fromUtf16(u"\u00e4"), QStringLiteral("z"),
        QString::fromUtf16(u"\u3042"), QString::fromUtf16(u"\u30a2") };
    const QStringList words = repositoryWords();
    // Guards the sample below: with too few words the comparison would prove little, and with none
    // there would be no valid index to draw.
    QVERIFY(words.size() > 1000);
    // A fixed seed gives the same sample in each run; words are drawn with repetition, so
    // duplicates can occur.
    QRandomGenerator random(42);
    for (int i = 0; i < 3000; ++i)
        texts << words.at(random.bounded(words.size()));
    QStringList sorted = texts;
    defaultSorter(sorted);
    QCOMPARE(sorted, referenceSort(texts));
}

// German sorts ä with a, Swedish puts it after z. Switching the default within one test shows that
// defaultSorter does not hold on to the first locale it met. The input is already in Swedish
// order, so only the German result needs a swap.
void tst_TuoCompletionMatchesWrapper::defaultSorterFollowsDefaultLocale()
{
    const QStringList texts { QStringLiteral("z"), QString::fromUtf16(u"\u00e4") };
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    QStringList german = texts;
    defaultSorter(german);
    QCOMPARE(german, (QStringList { QString::fromUtf16(u"\u00e4"), QStringLiteral("z") }));
    QLocale::setDefault(QLocale(QStringLiteral("sv_SE")));
    QStringList swedish = texts;
    defaultSorter(swedish);
    QCOMPARE(swedish, texts);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_TuoCompletionMatchesWrapper)
#include "tst_tuocompletionmatcheswrapper.moc"
