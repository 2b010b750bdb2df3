// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#include "treewalks.h"
#include "tuocomptreenode_p.h"

#include <QTest>

#include <algorithm>
#include <numeric>
#include <random>

namespace {
// The tree as text: each node's label (0 for an empty one) and weight, its children in brackets.
QString dump(const TuoCompTreeNode *node)
{
    QString out;
    for (const TuoCompTreeNode *child = node->firstChild(); child; child = child->next()) {
        if (!out.isEmpty())
            out += QLatin1Char(' ');
        out += child->length() == 0 ? QStringLiteral("0") : child->label().toString();
        if (child->weight() != 1)
            out += QLatin1Char('*') + QString::number(child->weight());
        if (child->firstChild())
            out += QLatin1Char('(') + dump(child) + QLatin1Char(')');
    }
    return out;
}

QStringList inOrder(QStringList list)
{
    std::sort(list.begin(), list.end());
    return list;
}

QString treeOf(const QStringList &items, bool sorted)
{
    ItemTree tree;
    for (const QString &item : items)
        tree.insert(item, 1, sorted);
    const QString fault = shapeFault(tree.root(), tree.texts(), sorted);
    return fault.isEmpty() ? dump(tree.root()) : fault;
}
} // namespace

class tst_TuoCompTreeNode : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sharedZone();
    void insertPathOrdersChildren_data();
    void insertPathOrdersChildren();
    void insertPathAddsWeights();
    void endNodeComesFirst();
    void removePath_data();
    void removePath();
    void removeChildIgnoresStrangers();
    void codeUnitZeroIsRefused();
    void labelsPointIntoStoredTexts();
    void childCountBeyondSixteenBits();
    void nodesAreAligned();
    void sortBatch_data();
    void sortBatch();
};

void tst_TuoCompTreeNode::sharedZone()
{
    QVERIFY(TuoCompTreeNode::m_alloc);
    QCOMPARE(TuoCompTreeNode::m_alloc->blockSize(), std::size_t(8192));
}

void tst_TuoCompTreeNode::insertPathOrdersChildren_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<bool>("sorted");
    QTest::addColumn<QString>("tree");
    const QStringList yxz { QStringLiteral("y"), QStringLiteral("x"), QStringLiteral("z") };
    QTest::newRow("insertion") << yxz << false << QStringLiteral("y x z");
    QTest::newRow("sorted") << yxz << true << QStringLiteral("x y z");
    // Code units compare unsigned: a surrogate and a Latin-1 letter go after ASCII.
    QTest::newRow("sorted, wide units") << QStringList { QString::fromUtf16(u"\U0001F600"),
        QString::fromUtf16(u"\u00e9"), QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c") }
                                        << true << QString::fromUtf16(u"a b c \u00e9 \U0001F600");
    QTest::newRow("sorted, inserted in the middle") << QStringList { QStringLiteral("ad"),
        QStringLiteral("ab"), QStringLiteral("ac"), QStringLiteral("ae") }
                                                    << true << QStringLiteral("a*4(b c d e)");
    // A new branch cuts a label where the texts part, inside it or at its start.
    QTest::newRow("split inside a label") << QStringList { QStringLiteral("abcd"), QStringLiteral("abxy"),
        QStringLiteral("abcz") } << false << QStringLiteral("ab*3(c*2(d z) xy)");
    QTest::newRow("split, sorted") << QStringList { QStringLiteral("abxy"), QStringLiteral("abcd"),
        QStringLiteral("a") } << true
                                   << QStringLiteral("a*3(0 b*2(cd xy))");
}

void tst_TuoCompTreeNode::insertPathOrdersChildren()
{
    QFETCH(QStringList, items);
    QFETCH(bool, sorted);
    QFETCH(QString, tree);
    QCOMPARE(treeOf(items, sorted), tree);
}

void tst_TuoCompTreeNode::insertPathAddsWeights()
{
    ItemTree tree;
    tree.insert(QStringLiteral("xyz"), 1, false);
    tree.insert(QStringLiteral("xyz"), 1, false);
    QCOMPARE(dump(tree.root()), QStringLiteral("xyz*2"));
    tree.insert(QStringLiteral("xa"), 5, false);
    QCOMPARE(dump(tree.root()), QStringLiteral("x*7(yz*2 a*5)"));
    // An item that ends inside a label keeps the weight of the units past it below.
    tree.insert(QStringLiteral("xy"), 3, false);
    QCOMPARE(dump(tree.root()), QStringLiteral("x*10(y*5(0*3 z*2) a*5)"));
    QCOMPARE(shapeFault(tree.root(), tree.texts(), false), QString());
}

void tst_TuoCompTreeNode::endNodeComesFirst()
{
    for (const bool sorted : { false, true }) {
        QCOMPARE(
            treeOf({ QStringLiteral("xyz"), QStringLiteral("xy") }, sorted), QStringLiteral("xy*2(0 z)"));
        QCOMPARE(
            treeOf({ QStringLiteral("xy"), QStringLiteral("xyz") }, sorted), QStringLiteral("xy*2(0 z)"));
    }
}

void tst_TuoCompTreeNode::removePath_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("removed");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("tree");
    const QStringList xyAndXyz { QStringLiteral("xy"), QStringLiteral("xyz") };
    // Weights stay where removals leave them, so a node keeps an only child of a lower weight.
    QTest::newRow("item with extension")
        << xyAndXyz << QStringLiteral("xy") << true << QStringLiteral("xy*2(z)");
    QTest::newRow("extension") << xyAndXyz << QStringLiteral("xyz") << true << QStringLiteral("xy*2(0)");
    QTest::newRow("only item") << QStringList { QStringLiteral("xyz") } << QStringLiteral("xyz") << true
                               << QString();
    QTest::newRow("branch") << QStringList { QStringLiteral("xa"), QStringLiteral("xb") }
                            << QStringLiteral("xa") << true << QStringLiteral("x*2(b)");
    QTest::newRow("prefix of an item")
        << QStringList { QStringLiteral("xy") } << QStringLiteral("x") << false << QStringLiteral("xy");
    QTest::newRow("empty text") << QStringList { QStringLiteral("xy") } << QString() << false
                                << QStringLiteral("xy");
    QTest::newRow("diverging text") << QStringList { QStringLiteral("xy") } << QStringLiteral("xyw") << false
                                    << QStringLiteral("xy");
    // Same first units and length: only the comparison with the item tells them apart.
    QTest::newRow("differs inside a label") << QStringList { QStringLiteral("xyz"), QStringLiteral("xa") }
                                            << QStringLiteral("xyw") << false << QStringLiteral("x*2(yz a)");
    QTest::newRow("other case") << QStringList { QStringLiteral("xy") } << QStringLiteral("XY") << false
                                << QStringLiteral("xy");
}

void tst_TuoCompTreeNode::removePath()
{
    QFETCH(QStringList, items);
    QFETCH(QString, removed);
    QFETCH(bool, found);
    QFETCH(QString, tree);
    ItemTree t;
    for (const QString &item : std::as_const(items))
        t.insert(item, 1, false);
    const quint32 index = t.remove(removed);
    QCOMPARE(index != TuoCompTreeNode::noTextIndex, found);
    if (found)
        QCOMPARE(t.texts().at(index), removed);
    QCOMPARE(dump(t.root()), tree);
    QCOMPARE(shapeFault(t.root(), t.texts(), false), QString());
}

void tst_TuoCompTreeNode::removeChildIgnoresStrangers()
{
    ItemTree tree;
    tree.insert(QStringLiteral("a"), 1, false);
    tree.insert(QStringLiteral("b"), 1, false);
    TuoCompTreeNode stranger;
    tree.root()->removeChild(&stranger);
    QCOMPARE(dump(tree.root()), QStringLiteral("a b"));

    TuoCompTreeNode *last = const_cast<TuoCompTreeNode *>(lastChild(tree.root()));
    tree.root()->removeChild(last);
    QCOMPARE(dump(tree.root()), QStringLiteral("a"));
    QCOMPARE(shapeFault(tree.root(), tree.texts(), false), QString());
    delete last;
}

void tst_TuoCompTreeNode::codeUnitZeroIsRefused()
{
    ItemTree tree;
    tree.insert(QStringLiteral("xy"), 1, false);
    QVERIFY(!tree.insert(QString::fromUtf16(u"x\0z", 3), 1, false));
    QVERIFY(!tree.insert(QString::fromUtf16(u"\0", 1), 1, false));
    QCOMPARE(dump(tree.root()), QStringLiteral("xy"));
    // Followed by its own end mark, this key would reach and remove the end node of xy.
    QCOMPARE(tree.remove(QString::fromUtf16(u"xy\0", 3)), TuoCompTreeNode::noTextIndex);
    QCOMPARE(dump(tree.root()), QStringLiteral("xy"));
}

void tst_TuoCompTreeNode::labelsPointIntoStoredTexts()
{
    // Insertions cut, extend and join labels; after each, every label must still lie in a stored text
    // of an item below it, also once the item whose text the labels were first cut from is gone.
    ItemTree tree;
    tree.insert(QStringLiteral("abcdef"), 1, false);
    tree.insert(QStringLiteral("abcxyz"), 1, false);
    QCOMPARE(shapeFault(tree.root(), tree.texts(), false), QString());
    QVERIFY(tree.remove(QStringLiteral("abcdef")) != TuoCompTreeNode::noTextIndex);
    QCOMPARE(dump(tree.root()), QStringLiteral("abc*2(xyz)"));
    QCOMPARE(shapeFault(tree.root(), tree.texts(), false), QString());
    tree.insert(QStringLiteral("abc"), 1, false);
    QCOMPARE(dump(tree.root()), QStringLiteral("abc*3(0 xyz)"));
    QCOMPARE(shapeFault(tree.root(), tree.texts(), false), QString());
    // Weights that wrap around meet again: the node and its only child become one.
    ItemTree wrapped;
    wrapped.insert(QStringLiteral("xa"), 0x80000000u, false);
    wrapped.insert(QStringLiteral("xa"), 0x80000000u, false);
    wrapped.insert(QStringLiteral("xb"), 1, false);
    QCOMPARE(dump(wrapped.root()), QStringLiteral("x(a*0 b)"));
    wrapped.remove(QStringLiteral("xa"));
    QCOMPARE(dump(wrapped.root()), QStringLiteral("xb"));
    QCOMPARE(shapeFault(wrapped.root(), wrapped.texts(), false), QString());
}

void tst_TuoCompTreeNode::childCountBeyondSixteenBits()
{
    // Below x an end node and a child for every other code unit: 65,536 children.
    QStringList items { QStringLiteral("x") };
    for (char16_t unit = 1; unit != 0; ++unit)
        items << QStringLiteral("x") + QChar(unit);
    ItemTree tree;
    tree.insertBatch(items, nullptr, true);
    const TuoCompTreeNode *x = tree.root()->firstChild();
    const auto counted = [x] {
        quint32 count = 0;
        for (const TuoCompTreeNode *child = x->firstChild(); child; child = child->next())
            ++count;
        return count;
    };
    QCOMPARE(x->childCount(), 65536u);
    QCOMPARE(counted(), 65536u);
    for (const char16_t unit : { u'a', u'b' }) {
        QVERIFY(tree.remove(QStringLiteral("x") + QChar(unit)) != TuoCompTreeNode::noTextIndex);
        QCOMPARE(x->childCount(), counted());
    }
    QCOMPARE(x->childCount(), 65534u);
    tree.insert(QStringLiteral("xa"), 1, true);
    tree.insert(QStringLiteral("xb"), 1, true);
    QCOMPARE(x->childCount(), 65536u);
    QCOMPARE(counted(), 65536u);
}

void tst_TuoCompTreeNode::nodesAreAligned()
{
    // Tree nodes hold pointers; every piece cut from the shared zone must be aligned for them.
    ItemTree tree;
    for (int i = 0; i < 2000; ++i)
        tree.insert(QString::number(i), 1, false);
    int checked = 0;
    std::vector<const TuoCompTreeNode *> pending { tree.root() };
    while (!pending.empty()) {
        const TuoCompTreeNode *node = pending.back();
        pending.pop_back();
        for (const TuoCompTreeNode *child = node->firstChild(); child; child = child->next()) {
            QCOMPARE(reinterpret_cast<quintptr>(child) % alignof(TuoCompTreeNode), quintptr(0));
            pending.push_back(child);
            ++checked;
        }
    }
    QVERIFY(checked > 2000);
}

void tst_TuoCompTreeNode::sortBatch_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<bool>("appended");
    const auto addRows = [](const char *name, const QStringList &items) {
        QTest::addRow("%s", name) << items << false;
        QTest::addRow("%s, appended", name) << items << true;
    };
    const auto shuffled = [](QStringList list, unsigned seed) {
        std::shuffle(list.begin(), list.end(), std::mt19937(seed));
        return list;
    };
    // Long shared prefixes that part at every offset around a multiple of four units, and texts that
    // end there.
    QStringList deep;
    const QString stem = QStringLiteral("/usr/share/doc/package/");
    for (int length = 14; length <= 30; ++length) {
        for (const QChar last : { QLatin1Char('a'), QLatin1Char('b'), QLatin1Char('/') }) {
            deep << stem.left(length) + last;
            deep << stem.left(length) + last + QStringLiteral("xyz");
        }
        deep << stem.left(length);
    }
    addRows("shared prefixes, shuffled", shuffled(deep, 1));
    addRows("shared prefixes, in order", inOrder(deep));
    QStringList prefixes;
    for (int length = 0; length <= 13; ++length)
        prefixes << QStringLiteral("abcdefghijklm").left(length);
    addRows("prefixes of each other", shuffled(prefixes, 2));
    // Texts refused in the middle of a list in order: the check goes on from the text before them.
    QStringList refused = inOrder(deep);
    refused.insert(refused.size() / 2, QStringLiteral("/usr/share/doc/zz") + QChar(u'\0') + QLatin1Char('b'));
    refused.insert(refused.size() / 3, QString());
    QTest::addRow("in order, with texts to refuse, appended") << refused << true;
    // Unsigned code units: surrogates sort below U+E000 and above U+D7FF, at every offset in a key.
    QStringList wide;
    for (const QString &head : { QString(), QStringLiteral("x"), QStringLiteral("xy"), QStringLiteral("xyz"),
             QStringLiteral("xyzw"), QStringLiteral("xyzwv") }) {
        wide << head + QString::fromUtf16(u"\U0001F600") << head + QString::fromUtf16(u"\U0001F601")
             << head + QString::fromUtf16(u"\uE000") << head + QString::fromUtf16(u"\uFFFF")
             << head + QString::fromUtf16(u"\uD7FF") << head + QString::fromUtf16(u"\u00e9")
             << head + QStringLiteral("a");
    }
    addRows("wide units", shuffled(wide, 3));
    // More copies than a short range holds, among other texts of the same first units.
    QStringList copies;
    for (int i = 0; i < 30; ++i)
        copies << QStringLiteral("same") << QStringLiteral("samesame") << QStringLiteral("sam")
               << QString::number(i % 4);
    addRows("duplicates", shuffled(copies, 4));
    addRows("duplicates, in order", inOrder(copies));
    QStringList late = inOrder(deep);
    late.move(0, late.size() - 1);
    addRows("in order up to the last", late);
    addRows("one", QStringList { QStringLiteral("a") });
    addRows("none", QStringList());
    // Many ranges at every depth, from a small alphabet.
    std::mt19937 random(5);
    QStringList mixed;
    for (int i = 0; i < 3000; ++i) {
        QString text;
        const int length = int(random() % 24);
        for (int k = 0; k < length; ++k)
            text += QChar(char16_t(u"ab/\U0001F600"[random() % 5]));
        mixed << text;
    }
    addRows("random, small alphabet", mixed);
    // Large ranges of one eight-unit key at several depths, some holding most of the batch, beside
    // texts shorter than a key, copies, and units at both ends of the range and around surrogates.
    QStringList large;
    const QString stems[]
        = { QString(), QStringLiteral("ab"), QStringLiteral("/usr/sha"), QStringLiteral("/usr/share/"),
              QStringLiteral("/usr/share/doc/package-"), QString::fromUtf16(u"/usr/\uFFFF\U0001F600/x") };
    const char16_t tails[]
        = { u'a', u'b', u'/', u'\x1', u'\xe9', u'\xd7ff', u'\xd83d', u'\xde00', u'\xe000', u'\xffff' };
    for (int i = 0; i < 20000; ++i) {
        QString text = stems[random() % 100 < 60 ? 4 : random() % std::size(stems)];
        const int length = int(random() % 13);
        for (int k = 0; k < length; ++k)
            text += QChar(tails[random() % (k % 3 == 0 ? std::size(tails) : std::size_t(3))]);
        large << (text.isEmpty() ? QStringLiteral("x") : text);
    }
    addRows("large, shared keys", large);
}

void tst_TuoCompTreeNode::sortBatch()
{
    QFETCH(QStringList, items);
    QFETCH(bool, appended);
    std::vector<TuoCompTreeNode::BatchItem> batch;
    std::vector<quint32> expected;
    if (appended) {
        // As setItems makes the batch: invalid texts left out, the order checked while appending.
        std::size_t inOrder = 0;
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (TuoCompTreeNode::appendBatchItem(batch, inOrder, items.at(i), quint32(i)))
                expected.push_back(quint32(i));
            QCOMPARE(batch.size(), expected.size());
        }
        TuoCompTreeNode::sortBatch(batch, inOrder);
    } else {
        for (qsizetype i = 0; i < items.size(); ++i) {
            batch.push_back(TuoCompTreeNode::batchItem(items.at(i), quint32(i)));
            expected.push_back(quint32(i));
        }
        TuoCompTreeNode::sortBatch(batch);
    }
    // By code units, compared one by one; equal texts by index.
    const auto units = [&items](quint32 i) { return QStringView(items.at(qsizetype(i))).utf16(); };
    std::stable_sort(expected.begin(), expected.end(), [&](quint32 a, quint32 b) {
        return std::lexicographical_compare(
            units(a), units(a) + items.at(a).size(), units(b), units(b) + items.at(b).size());
    });
    QCOMPARE(batch.size(), expected.size());
    for (std::size_t k = 0; k < batch.size(); ++k) {
        QCOMPARE(batch[k].index, expected[k]);
        QCOMPARE(batch[k].text, units(expected[k]));
        if (k == 0)
            continue;
        // How each text parts from the one before it.
        const QString &before = items.at(qsizetype(expected[k - 1]));
        const QString &text = items.at(qsizetype(expected[k]));
        qsizetype shared = 0;
        while (shared < std::min(before.size(), text.size()) && before.at(shared) == text.at(shared))
            ++shared;
        QCOMPARE(qsizetype(batch[k].sharedUnits()), shared);
        QCOMPARE(batch[k].unitAfterShared(), shared < text.size() ? text.at(shared).unicode() : u'\0');
        QCOMPARE(
            batch[k].previousUnitAfterShared(), shared < before.size() ? before.at(shared).unicode() : u'\0');
    }
}

QTEST_GUILESS_MAIN(tst_TuoCompTreeNode)
#include "tst_tuocomptreenode.moc"
