// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#include "treewalks.h"
#include "tuocomptreenode_p.h"

#include <QTest>

namespace {
// The tree as text: each node's character (0 for an end node) and weight, its children in brackets.
QString dump(const TuoCompTreeNode *node)
{
    QString out;
    for (const TuoCompTreeNode *child = node->firstChild(); child; child = child->next()) {
        if (!out.isEmpty())
            out += QLatin1Char(' ');
        out += child->isEndNode() ? QStringLiteral("0") : QString(child->character());
        if (child->weight() != 1)
            out += QLatin1Char('*') + QString::number(child->weight());
        if (child->firstChild())
            out += QLatin1Char('(') + dump(child) + QLatin1Char(')');
    }
    return out;
}

// childCount and the last-child link must agree with the sibling chain everywhere.
bool consistent(const TuoCompTreeNode *node)
{
    quint32 count = 0;
    const TuoCompTreeNode *last = nullptr;
    for (const TuoCompTreeNode *child = node->firstChild(); child; child = child->next()) {
        ++count;
        last = child;
        if (!consistent(child))
            return false;
    }
    return count == node->childCount() && last == lastChild(node);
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
    void nodesAreAligned();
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
    QTest::newRow("insertion") << yxz << false << QStringLiteral("y(0) x(0) z(0)");
    QTest::newRow("sorted") << yxz << true << QStringLiteral("x(0) y(0) z(0)");
    // Code units compare unsigned: a surrogate and a Latin-1 letter go after ASCII.
    QTest::newRow("sorted, wide units") << QStringList { QString::fromUtf16(u"\U0001F600"),
        QString::fromUtf16(u"\u00e9"), QStringLiteral("b"), QStringLiteral("a"),
        QStringLiteral("c") } << true << QString::fromUtf16(u"a(0) b(0) c(0) \u00e9(0) \xd83d(\xde00(0))");
    QTest::newRow("sorted, inserted in the middle") << QStringList { QStringLiteral("ad"),
        QStringLiteral("ab"), QStringLiteral("ac"), QStringLiteral("ae") }
                                                    << true << QStringLiteral("a*4(b(0) c(0) d(0) e(0))");
}

void tst_TuoCompTreeNode::insertPathOrdersChildren()
{
    QFETCH(QStringList, items);
    QFETCH(bool, sorted);
    QFETCH(QString, tree);
    TuoCompTreeNode root;
    for (const QString &item : std::as_const(items))
        root.insertPath(item, 1, sorted);
    QCOMPARE(dump(&root), tree);
    QVERIFY(consistent(&root));
}

void tst_TuoCompTreeNode::insertPathAddsWeights()
{
    TuoCompTreeNode root;
    root.insertPath(QStringLiteral("xyz"), 1, false);
    root.insertPath(QStringLiteral("xyz"), 1, false);
    QCOMPARE(dump(&root), QStringLiteral("x*2(y*2(z*2(0*2)))"));
    root.insertPath(QStringLiteral("xa"), 5, false);
    QCOMPARE(dump(&root), QStringLiteral("x*7(y*2(z*2(0*2)) a*5(0*5))"));
}

void tst_TuoCompTreeNode::endNodeComesFirst()
{
    for (const bool sorted : { false, true }) {
        TuoCompTreeNode root;
        root.insertPath(QStringLiteral("xyz"), 1, sorted);
        root.insertPath(QStringLiteral("xy"), 1, sorted);
        QCOMPARE(dump(&root), QStringLiteral("x*2(y*2(0 z(0)))"));
        QVERIFY(consistent(&root));
    }
}

void tst_TuoCompTreeNode::removePath_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("removed");
    QTest::addColumn<QString>("tree");
    const QStringList xyAndXyz { QStringLiteral("xy"), QStringLiteral("xyz") };
    QTest::newRow("item with extension")
        << xyAndXyz << QStringLiteral("xy") << QStringLiteral("x*2(y*2(z(0)))");
    QTest::newRow("extension") << xyAndXyz << QStringLiteral("xyz") << QStringLiteral("x*2(y*2(0))");
    QTest::newRow("only item") << QStringList { QStringLiteral("xyz") } << QStringLiteral("xyz") << QString();
    QTest::newRow("branch") << QStringList { QStringLiteral("xa"), QStringLiteral("xb") }
                            << QStringLiteral("xa") << QStringLiteral("x*2(b(0))");
    QTest::newRow("prefix of an item")
        << QStringList { QStringLiteral("xy") } << QStringLiteral("x") << QStringLiteral("x(y(0))");
    QTest::newRow("empty text") << QStringList { QStringLiteral("xy") } << QString()
                                << QStringLiteral("x(y(0))");
    QTest::newRow("diverging text") << QStringList { QStringLiteral("xy") } << QStringLiteral("xyw")
                                    << QStringLiteral("x(y(0))");
    QTest::newRow("other case") << QStringList { QStringLiteral("xy") } << QStringLiteral("XY")
                                << QStringLiteral("x(y(0))");
}

void tst_TuoCompTreeNode::removePath()
{
    QFETCH(QStringList, items);
    QFETCH(QString, removed);
    QFETCH(QString, tree);
    TuoCompTreeNode root;
    for (const QString &item : std::as_const(items))
        root.insertPath(item, 1, false);
    root.removePath(removed);
    QCOMPARE(dump(&root), tree);
    QVERIFY(consistent(&root));
}

void tst_TuoCompTreeNode::removeChildIgnoresStrangers()
{
    TuoCompTreeNode root;
    root.insertPath(QStringLiteral("a"), 1, false);
    root.insertPath(QStringLiteral("b"), 1, false);
    TuoCompTreeNode stranger(QLatin1Char('a'));
    root.removeChild(&stranger);
    QCOMPARE(dump(&root), QStringLiteral("a(0) b(0)"));

    TuoCompTreeNode *last = const_cast<TuoCompTreeNode *>(lastChild(&root));
    root.removeChild(last);
    QCOMPARE(dump(&root), QStringLiteral("a(0)"));
    QVERIFY(consistent(&root));
    delete last;
}

void tst_TuoCompTreeNode::codeUnitZeroIsRefused()
{
    TuoCompTreeNode root;
    root.insertPath(QStringLiteral("xy"), 1, false);
    root.insertPath(QString::fromUtf16(u"x\0z", 3), 1, false);
    root.insertPath(QString::fromUtf16(u"\0", 1), 1, false);
    QCOMPARE(dump(&root), QStringLiteral("x(y(0))"));
    // Followed by its own end mark, this key would reach and remove the end node of xy.
    root.removePath(QString::fromUtf16(u"xy\0", 3));
    QCOMPARE(dump(&root), QStringLiteral("x(y(0))"));
}

void tst_TuoCompTreeNode::nodesAreAligned()
{
    // Tree nodes hold pointers; every piece cut from the shared zone must be aligned for them.
    TuoCompTreeNode root;
    for (int i = 0; i < 2000; ++i)
        root.insertPath(QString::number(i), 1, false);
    int checked = 0;
    std::vector<const TuoCompTreeNode *> pending { &root };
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

QTEST_GUILESS_MAIN(tst_TuoCompTreeNode)
#include "tst_tuocomptreenode.moc"
