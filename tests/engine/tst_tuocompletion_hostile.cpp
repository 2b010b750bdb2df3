// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT

// Hostile input for the completion engine: sheer numbers of items, very long items, text that is hard
// on a code-unit tree, weights at the edge of their range and the refused code unit 0.
// Items of 1,000,000 code units (in Insertion and Weighted order, caseless) and 10,000 nested items
// walked on a 1 MiB stack are covered by tst_tuocompletion (veryLongItem, deepNestingOnSmallStack);
// longItemsInSortedOrder adds collation, rotation and removal of long items that share a prefix.

#include "tuocomptreenode_p.h"
#include "tuozoneallocator_p.h"

#include <tuocompletion.h>

#include <QCollator>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <limits>

using Order = TuoCompletion::CompOrder;
using Mode = TuoCompletion::CompletionMode;

namespace {
QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// A literal of UTF-16 code units, code unit 0 and lone surrogates included.
template<std::size_t N>
QString u16(const char16_t (&units)[N])
{
    return QString(reinterpret_cast<const QChar *>(units), qsizetype(N - 1));
}

quint32 zoneBlocks()
{
    return TuoCompTreeNode::m_alloc->blockCount();
}

// The default order's rule, written out: a stable sort by the locale's case-sensitive collation.
QStringList collated(QStringList list)
{
    QCollator collator { QLocale() };
    collator.setCaseSensitivity(Qt::CaseSensitive);
    std::stable_sort(list.begin(), list.end(),
        [&collator](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    return list;
}

QStringList sortedCopy(QStringList list)
{
    std::sort(list.begin(), list.end());
    return list;
}
} // namespace

class tst_TuoCompletionHostile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every test starts from the same locale, whatever the machine's, and leaves the one it found.
    void init() { QLocale::setDefault(QLocale::c()); }
    // Every test gives all its nodes back: the zone then holds only the block it cuts from.
    void cleanup()
    {
        QLocale::setDefault(m_startLocale);
        QVERIFY(zoneBlocks() <= 1);
    }

    void millionRandomItemsComeAndGo();
    void longItemsInSortedOrder();
    void unicodePrefixes_data();
    void unicodePrefixes();
    void unicodeSubstrings_data();
    void unicodeSubstrings();
    void unicodeInSortedOrder();
    void weightLimits_data();
    void weightLimits();
    void codeUnitZeroIsRefusedOnEveryPath_data();
    void codeUnitZeroIsRefusedOnEveryPath();

private:
    const QLocale m_startLocale; // the default before the first test
};

void tst_TuoCompletionHostile::millionRandomItemsComeAndGo()
{
    // A million items at least, and as many more as it takes for their nodes to fill more than four
    // times the first bucket array's 1024 blocks, which depends on the size of a node.
    QRandomGenerator random(20260101);
    QStringList items;
    auto completion = std::make_unique<TuoCompletion>();
    const quint32 blocksBefore = zoneBlocks();
    while (items.size() < 1000000 || zoneBlocks() <= 4096) {
        QString item(1 + random.bounded(10), Qt::Uninitialized);
        for (QChar &ch : item)
            ch = QChar(char16_t(u'a' + random.bounded(26)));
        items << item;
        completion->addItem(item);
    }
    const QStringList distinct = sortedCopy(QSet<QString>(items.cbegin(), items.cend()).values());
    QCOMPARE(sortedCopy(completion->items()), distinct);
    const QString prefix = s("qz");
    const auto withPrefix = std::count_if(
        distinct.cbegin(), distinct.cend(), [&](const QString &item) { return item.startsWith(prefix); });
    QCOMPARE(completion->allMatches(prefix).size(), qsizetype(withPrefix));

    std::shuffle(items.begin(), items.end(), random);
    for (const QString &item : std::as_const(items))
        completion->removeItem(item);
    QVERIFY(completion->isEmpty());
    QCOMPARE(completion->items(), QStringList());
    // So many blocks outgrew the first bucket array; the lookup still found every one.
    QVERIFY(TuoCompTreeNode::m_alloc->bucketCount() > 1024);
    // Every block went back but the one the zone cuts from now (and those it held before).
    QCOMPARE(zoneBlocks(), blocksBefore + 1);

    // The object still works, and leaves nothing behind.
    completion->addItem(s("again"));
    QCOMPARE(completion->makeCompletion(s("ag")), s("again"));
    completion.reset();
    QCOMPARE(zoneBlocks(), 1u);
}

void tst_TuoCompletionHostile::longItemsInSortedOrder()
{
    constexpr qsizetype length = 1000000;
    const QString stem(length - 1, QChar(u'x'));
    const QString upper = stem + QLatin1Char('B');
    const QString lower = stem + QLatin1Char('a');
    const QString emoji = QString(length / 2, QChar(0xD83D)).replace(QChar(0xD83D), u16(u"\U0001F600"));
    QCOMPARE(emoji.size(), length);

    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    TuoCompletion completion;
    completion.setOrder(TuoCompletion::Sorted);
    completion.insertItems({ upper, emoji, lower });
    const QStringList expected = collated({ lower, upper });
    QCOMPARE(completion.allMatches(s("x")), expected);
    QCOMPARE(completion.makeCompletion(stem), expected.first());
    QCOMPARE(completion.nextMatch(), expected.last());
    QCOMPARE(completion.nextMatch(), expected.first());
    QCOMPARE(completion.previousMatch(), expected.last());
    QCOMPARE(completion.allWeightedMatches(s("x")).list(), expected);
    QCOMPARE(completion.items(), (QStringList { upper, lower, emoji }));

    // Caseless, the walk follows both cases a million levels down and fails at the last unit.
    completion.setIgnoreCase(true);
    QCOMPARE(completion.allMatches(QString(length - 1, QChar(u'X')) + QLatin1Char('c')), QStringList());
    QCOMPARE(
        completion.allMatches(QString(length - 1, QChar(u'X')) + QLatin1Char('b')), QStringList { upper });
    QCOMPARE(completion.substringCompletion(s("XB")), QStringList { upper });
    QCOMPARE(completion.substringCompletion(u16(u"\U0001F600\U0001F600")), QStringList { emoji });

    completion.setCompletionMode(TuoCompletion::ModeShortAutomatic);
    QCOMPARE(completion.makeCompletion(s("x")), stem);
    // Removing one of two items that share 999,999 units keeps the shared path for the other.
    completion.removeItem(lower);
    QCOMPARE(completion.makeCompletion(s("x")), upper);
    completion.removeItem(stem);
    QCOMPARE(completion.items(), (QStringList { upper, emoji }));
    completion.removeItem(emoji.left(length - 1));
    completion.removeItem(emoji);
    QCOMPARE(completion.items(), QStringList { upper });
}

void tst_TuoCompletionHostile::unicodePrefixes_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<bool>("caseless");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shortCompletion");
    QTest::addColumn<QStringList>("matches");

    // U+1F600 and U+1F601 share their high surrogate.
    const QString grinning = u16(u"\U0001F600");
    const QString beaming = u16(u"\U0001F601");
    const QStringList emoji { grinning + QLatin1Char('a'), beaming + QLatin1Char('b'),
        grinning + QLatin1Char('c') };
    QTest::newRow("whole pair") << emoji << false << grinning << grinning
                                << QStringList { emoji[0], emoji[2] };
    // The tree holds code units: a high surrogate alone is a prefix of both pairs, and the common
    // start of the items can end between the halves of a pair.
    QTest::newRow("high surrogate alone") << emoji << false << grinning.left(1) << grinning.left(1)
                                          << QStringList { emoji[0], emoji[2], emoji[1] };
    QTest::newRow("common start inside a pair")
        << emoji << false << QString() << grinning.left(1) << QStringList();
    QTest::newRow("low surrogate alone") << emoji << false << grinning.right(1) << QString() << QStringList();
    // Case is mapped one code unit at a time: a pair has no other case there, so U+10400 DESERET
    // CAPITAL LONG I does not find its small letter U+10428 in a caseless prefix search.
    const QStringList deseret { u16(u"\U00010428x"), u16(u"\U00010400y") };
    QTest::newRow("pair has no other case")
        << deseret << true << u16(u"\U00010400") << deseret[1] << QStringList { deseret[1] };

    // Combining marks are units of their own: e + U+0301 and the precomposed U+00E9 are different items.
    const QStringList accents { s("e\xcc\x81t"), s("\xc3\xa9t"), s("E\xcc\x81"), s("et") };
    QTest::newRow("base letter") << accents << false << s("e") << s("e")
                                 << QStringList { accents[0], accents[3] };
    QTest::newRow("base letter, caseless")
        << accents << true << s("e") << s("e") << QStringList { accents[0], accents[3], accents[2] };
    QTest::newRow("with its mark") << accents << true << s("E\xcc\x81") << s("E\xcc\x81")
                                   << QStringList { accents[2], accents[0] };
    QTest::newRow("precomposed") << accents << true << s("\xc3\x89") << QString()
                                 << QStringList { accents[1] };
    QTest::newRow("mark alone") << accents << true << s("\xcc\x81") << QString() << QStringList();

    // Right-to-left text is stored and matched in logical order, and has no case.
    const QStringList rtl { s("\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d"), s("\xd7\xa9\xd7\x9c\xd7\x95\xd7\xa9"),
        s("\xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7"),
        s("\xe2\x80\x8f"
          "abc") };
    QTest::newRow("hebrew") << rtl << false << s("\xd7\xa9\xd7\x9c") << s("\xd7\xa9\xd7\x9c\xd7\x95")
                            << QStringList { rtl[0], rtl[1] };
    QTest::newRow("hebrew, caseless")
        << rtl << true << s("\xd7\xa9") << s("\xd7\xa9\xd7\x9c\xd7\x95") << QStringList { rtl[0], rtl[1] };
    QTest::newRow("arabic") << rtl << true << s("\xd9\x85") << rtl[2] << QStringList { rtl[2] };
    QTest::newRow("right-to-left mark") << rtl << true
                                        << s("\xe2\x80\x8f"
                                             "A")
                                        << QString() << QStringList { rtl[3] };
    QTest::newRow("mark not typed") << rtl << true << s("a") << QString() << QStringList();
}

void tst_TuoCompletionHostile::unicodePrefixes()
{
    QFETCH(QStringList, items);
    QFETCH(bool, caseless);
    QFETCH(QString, typed);
    QFETCH(QString, shortCompletion);
    QFETCH(QStringList, matches);

    TuoCompletion completion;
    completion.setItems(items);
    completion.setIgnoreCase(caseless);
    QCOMPARE(completion.allMatches(typed), matches);
    QCOMPARE(completion.makeCompletion(typed), matches.value(0));
    QStringList rotated;
    for (qsizetype i = 0; i < matches.size(); ++i)
        rotated << completion.nextMatch();
    std::rotate(rotated.begin(), rotated.end() - qMin<qsizetype>(1, rotated.size()), rotated.end());
    QCOMPARE(rotated, matches);

    // Prefix completion is case-sensitive whatever the setting.
    completion.setCompletionMode(TuoCompletion::ModeShortAutomatic);
    const QString completed = completion.makeCompletion(typed);
    QCOMPARE(completed, shortCompletion);
    QCOMPARE(completed.isNull(), shortCompletion.isNull());
}

void tst_TuoCompletionHostile::unicodeSubstrings_data()
{
    QTest::addColumn<QString>("needle");
    QTest::addColumn<QStringList>("found");
    // Substring search compares case-insensitively as QString does: whole code points, pairs included.
    QTest::newRow("deseret other case") << u16(u"\U00010400") << QStringList { u16(u"\U00010428x") };
    QTest::newRow("emoji") << u16(u"\U0001F600") << QStringList { u16(u"a\U0001F600") };
    QTest::newRow("high surrogate") << u16(u"\xD83D") << QStringList { u16(u"a\U0001F600") };
    QTest::newRow("combining mark") << s("\xcc\x81") << QStringList { s("e\xcc\x81t"), s("E\xcc\x81") };
    QTest::newRow("mark with its letter")
        << s("E\xcc\x81") << QStringList { s("e\xcc\x81t"), s("E\xcc\x81") };
    QTest::newRow("precomposed") << s("\xc3\x89") << QStringList { s("\xc3\xa9t") };
    QTest::newRow("hebrew") << s("\xd7\x9c\xd7\x95") << QStringList { s("\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d") };
    QTest::newRow("rtl mark") << s("\xe2\x80\x8f")
                              << QStringList { s("\xe2\x80\x8f"
                                                 "abc") };
}

void tst_TuoCompletionHostile::unicodeSubstrings()
{
    QFETCH(QString, needle);
    QFETCH(QStringList, found);
    TuoCompletion completion;
    completion.setItems({ u16(u"\U00010428x"), u16(u"a\U0001F600"), s("e\xcc\x81t"), s("\xc3\xa9t"),
        s("E\xcc\x81"), s("\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d"),
        s("\xe2\x80\x8f"
          "abc") });
    QCOMPARE(completion.substringCompletion(needle), found);
}

void tst_TuoCompletionHostile::unicodeInSortedOrder()
{
    // Canonically equivalent spellings collate as equal and keep their tree order; pairs and
    // right-to-left text sort by the locale, not by code unit.
    const QStringList items { s("\xc3\xa9t"), s("e\xcc\x81t"), u16(u"\U0001F600"), s("\xd7\x90"), s("zeta"),
        s("Eta"), s("eta"), u16(u"\U00010400"), s("\xef\xbf\xbd") };
    for (const char *locale : { "C", "en_US", "sv_SE", "he_IL" }) {
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        TuoCompletion completion;
        completion.setOrder(TuoCompletion::Sorted);
        completion.setItems(items);
        const QStringList expected = collated(completion.items());
        QCOMPARE(completion.substringCompletion(QString()), expected);
        QCOMPARE(completion.allMatches(s("e")), collated({ s("e\xcc\x81t"), s("eta") }));
    }
}

void tst_TuoCompletionHostile::weightLimits_data()
{
    QTest::addColumn<QStringList>("input");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("automatic");
    QTest::addColumn<QStringList>("matches");
    QTest::addColumn<QList<int>>("weights");

    // xs weighs 7 throughout; xb takes the weight under test.
    auto row = [](const char *name, const char *weight, const char *stored, const char *automatic,
                   QStringList matches, QList<int> weights) {
        QTest::newRow(name) << QStringList { s("xs:7"), s("xb:") + s(weight) }
                            << QStringList { s("xs:7"), s("xb:") + s(stored) } << s(automatic) << matches
                            << weights;
    };
    const QStringList xbFirst { s("xb"), s("xs") };
    const QStringList xsFirst { s("xs"), s("xb") };
    // The largest weight is kept exactly and wins the heaviest branch (tree weights are unsigned), while
    // a match list carries weights as signed 32-bit values: from 2^31 on they sort as the lightest.
    row("largest", "4294967295", "4294967295", "xb", xsFirst, { 7, -1 });
    row("2^31", "2147483648", "2147483648", "xb", xsFirst, { 7, std::numeric_limits<int>::min() });
    row("largest signed", "2147483647", "2147483647", "xb", xbFirst, { 7, 2147483647 });
    // Beyond the range the number does not convert: the item counts 1.
    row("2^32", "4294967296", "1", "xs", xsFirst, { 7, 1 });
    row("far beyond", "99999999999999999999", "1", "xs", xsFirst, { 7, 1 });
    row("negative", "-8", "1", "xs", xsFirst, { 7, 1 });
    // Read as QString::toUInt reads decimals.
    row("plus sign", "+8", "8", "xb", xbFirst, { 7, 8 });
    row("spaces", " 8 ", "8", "xb", xbFirst, { 7, 8 });
    row("leading zeros", "008", "8", "xb", xbFirst, { 7, 8 });
    row("hexadecimal", "0x8", "1", "xs", xsFirst, { 7, 1 });
}

void tst_TuoCompletionHostile::weightLimits()
{
    QFETCH(QStringList, input);
    QFETCH(QStringList, items);
    QFETCH(QString, automatic);
    QFETCH(QStringList, matches);
    QFETCH(QList<int>, weights);

    TuoCompletion completion;
    completion.setOrder(TuoCompletion::Weighted);
    completion.setItems(input);
    QCOMPARE(completion.items(), items);
    completion.setCompletionMode(TuoCompletion::ModeAutomatic);
    QCOMPARE(completion.makeCompletion(s("x")), automatic);
    QCOMPARE(completion.allMatches(s("x")), matches);
    const TuoCompletionMatches weighted = completion.allWeightedMatches(s("x"));
    QList<int> entryWeights;
    for (const TuoCompletionMatchEntry &entry : weighted)
        entryWeights << entry.weight;
    QCOMPARE(entryWeights, weights);

    // The text form round-trips, and the two-argument addItem takes the same weights.
    completion.setItems(completion.items());
    QCOMPARE(completion.items(), items);
    TuoCompletion added;
    added.setOrder(TuoCompletion::Weighted);
    added.addItem(s("xs"), 7);
    added.addItem(s("xb"), items.last().mid(3).toUInt());
    QCOMPARE(added.items(), items);
}

void tst_TuoCompletionHostile::codeUnitZeroIsRefusedOnEveryPath_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("only") << u16(u"\0");
    QTest::newRow("leading") << u16(u"\0xy");
    QTest::newRow("inside") << u16(u"x\0y");
    QTest::newRow("trailing") << u16(u"xy\0");
    QTest::newRow("after a pair") << u16(u"x\U0001F600\0");
    QTest::newRow("between halves") << u16(u"x\xD83D\0\xDE00");
    QTest::newRow("before the colon") << u16(u"xy\0:5");
}

void tst_TuoCompletionHostile::codeUnitZeroIsRefusedOnEveryPath()
{
    QFETCH(QString, text);
    const QStringList items { s("x"), s("xy"), s("xyz") };
    for (const Order order : { TuoCompletion::Sorted, TuoCompletion::Insertion, TuoCompletion::Weighted }) {
        TuoCompletion completion;
        completion.setOrder(order);
        completion.addItem(text);
        completion.addItem(text, 9);
        completion.insertItems({ text, text + s(":3") });
        completion.setItems({ text });
        completion.setProperty("items", QStringList { text });
        QVERIFY(completion.isEmpty());
        QVERIFY(QMetaObject::invokeMethod(&completion, "addItem", Q_ARG(QString, text)));
        QVERIFY(completion.isEmpty());

        completion.setItems(items);
        const QStringList stored = completion.items();
        completion.removeItem(text);
        QCOMPARE(completion.items(), stored);

        // As typed text it matches nothing, in every mode, with either case setting; no answer names
        // a text that is not an item.
        for (const bool caseless : { false, true }) {
            completion.setIgnoreCase(caseless);
            for (const Mode mode : { TuoCompletion::ModeAutomatic, TuoCompletion::ModeShortAutomatic,
                     TuoCompletion::ModeManual, TuoCompletion::ModeDropdownList }) {
                completion.setCompletionMode(mode);
                QVERIFY(completion.makeCompletion(text).isNull());
                QVERIFY(completion.makeCompletion(text).isNull());
                QCOMPARE(completion.allMatches(), QStringList());
                QVERIFY(completion.nextMatch().isNull());
                QVERIFY(completion.previousMatch().isNull());
            }
            QCOMPARE(completion.allMatches(text), QStringList());
            QVERIFY(completion.allWeightedMatches(text).isEmpty());
            QCOMPARE(completion.substringCompletion(text), QStringList());
        }
    }
}

QTEST_GUILESS_MAIN(tst_TuoCompletionHostile)
#include "tst_tuocompletion_hostile.moc"
