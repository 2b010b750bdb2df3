// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
// The completion tree keeps a run of units as one node and an item's end in its last node. These tests
// build the same items into it and into a plain reference tree (one node per unit, an end node per
// item, children in vectors, linked exactly as the insertion and removal rules say), and require the
// same tree once the completion tree's nodes are spelled out unit by unit: children in the same order,
// the same weights, counts and text indexes; that removal reports the removed item's text index; that
// the completion tree keeps its own shape; and that a batch build gives the tree of one-by-one insertion.
#include "treewalks.h"
#include "tuocomptreenode_p.h"

#include <QTest>

#include <random>
#include <vector>

class tst_TuoCompTreeNodeDifferential : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sameTreesAsReference_data();
    void sameTreesAsReference();
    void batchBuildsTheSameTree_data();
    void batchBuildsTheSameTree();
};

namespace {
// Units above and below each other, a surrogate pair's halves and a unit beyond them.
const char16_t units[] = { u'b', u'a', u'c', u'B', u'\xe9', u'\xd83d', u'\xde00', u'\xff5a' };

QString randomText(std::mt19937 &random, int maxLength)
{
    std::uniform_int_distribution<int> length(1, maxLength);
    std::uniform_int_distribution<int> unit(0, int(std::size(units)) - 1);
    QString text;
    const int n = length(random);
    for (int i = 0; i < n; ++i)
        text.append(QChar(units[unit(random)]));
    return text;
}
} // namespace

void tst_TuoCompTreeNodeDifferential::sameTreesAsReference_data()
{
    QTest::addColumn<int>("sortedMode");
    QTest::addColumn<unsigned>("seed");
    for (const unsigned seed : { 1u, 2u, 3u }) {
        QTest::addRow("insertion order, seed %u", seed) << 0 << seed;
        QTest::addRow("sorted order, seed %u", seed) << 1 << seed;
        // A tree built in one order and grown in the other, as after setOrder on a filled object.
        QTest::addRow("mixed orders, seed %u", seed) << 2 << seed;
    }
}

void tst_TuoCompTreeNodeDifferential::sameTreesAsReference()
{
    QFETCH(int, sortedMode);
    QFETCH(unsigned, seed);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> action(0, 9);
    std::uniform_int_distribution<quint32> weight(1, 4);

    ItemTree tree;
    PlainNode ref;
    QStringList inserted;
    for (int step = 0; step < 2000; ++step) {
        QString text = randomText(random, 5);
        const int what = action(random);
        if (what < 6) {
            const bool sorted = sortedMode == 2 ? bool(random() & 1) : sortedMode == 1;
            const quint32 increment = weight(random);
            const TuoCompTreeNode *end = tree.insert(text, increment, sorted);
            PlainNode *refEnd = ref.insertPath(text, increment, sorted);
            QVERIFY(end && end->isEndNode());
            if (refEnd->index == TuoCompTreeNode::noTextIndex)
                refEnd->index = quint32(tree.texts().size() - 1);
            QCOMPARE(end->textIndex(), refEnd->index);
            inserted.append(text);
        } else {
            // An earlier item (maybe removed since), a prefix of one, or any text.
            if (what < 8 && !inserted.isEmpty()) {
                std::uniform_int_distribution<qsizetype> pick(0, inserted.size() - 1);
                text = inserted.at(pick(random));
                if (what == 7)
                    text.chop(1);
            }
            QCOMPARE(tree.remove(text), ref.removePath(text));
        }
        // Every step while the trees are small, then now and then: a dump walks the whole tree.
        if (step < 200 || step % 25 == 0) {
            QCOMPARE(plainDump(tree.root(), true), plainDump(&ref, true));
            QCOMPARE(shapeFault(tree.root(), tree.texts(), sortedMode == 1), QString());
        }
    }
    QCOMPARE(plainDump(tree.root(), true), plainDump(&ref, true));
}

void tst_TuoCompTreeNodeDifferential::batchBuildsTheSameTree_data()
{
    QTest::addColumn<bool>("sorted");
    QTest::addColumn<bool>("weighted");
    QTest::addColumn<unsigned>("seed");
    for (const unsigned seed : { 4u, 5u }) {
        QTest::addRow("insertion order, seed %u", seed) << false << false << seed;
        QTest::addRow("sorted order, seed %u", seed) << true << false << seed;
        QTest::addRow("weights, seed %u", seed) << false << true << seed;
    }
}

void tst_TuoCompTreeNodeDifferential::batchBuildsTheSameTree()
{
    QFETCH(bool, sorted);
    QFETCH(bool, weighted);
    QFETCH(unsigned, seed);
    std::mt19937 random(seed);
    std::uniform_int_distribution<quint32> weight(1, 9);
    // Repeated texts, texts that are prefixes of others, and texts that part inside a shared run.
    QStringList items;
    std::vector<quint32> increments;
    for (int i = 0; i < 400; ++i) {
        QString text = randomText(random, 4);
        if (i % 7 == 0 && !items.isEmpty())
            text = items.at(qsizetype(random() % quint32(items.size())));
        if (i % 5 == 0 && !items.isEmpty())
            text = items.back().left(1 + int(random() % 3)) + text;
        items.append(text);
        increments.push_back(weighted ? weight(random) : 1);
    }
    ItemTree batch;
    batch.insertBatch(items, &increments, sorted);
    ItemTree single;
    for (qsizetype i = 0; i < items.size(); ++i)
        single.insert(items.at(i), increments[std::size_t(i)], sorted);
    QCOMPARE(batch.texts(), single.texts());
    QCOMPARE(plainDump(batch.root(), true), plainDump(single.root(), true));
    QCOMPARE(shapeFault(batch.root(), batch.texts(), sorted), QString());
}

QTEST_MAIN(tst_TuoCompTreeNodeDifferential)
#include "tst_tuocomptreenode_differential.moc"
