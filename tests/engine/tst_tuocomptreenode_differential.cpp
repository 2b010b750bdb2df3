// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
// Tree nodes keep no last-child link (they find the last child by the sibling scan that precedes an
// append). These tests build the same trees with a plain reference tree that keeps its children in
// a vector and links them exactly as the insertion and removal rules say, and require the same
// children in the same order, the same weights and counts, and that removal reports the removed
// item's text index.
#include "treewalks.h"
#include "tuocomptreenode_p.h"

#include <QTest>

#include <memory>
#include <random>
#include <vector>

namespace {

struct RefNode
{
    QChar ch;
    quint32 weight = 0;
    quint32 textIndex = TuoCompTreeNode::noTextIndex;
    std::vector<std::unique_ptr<RefNode>> children;

    RefNode *find(QChar c)
    {
        for (auto &child : children) {
            if (child->ch == c) {
                return child.get();
            }
        }
        return nullptr;
    }

    // A new child goes to the end, or in sorted mode after the run of smaller code units that starts
    // at the first child (at the front when the first child is not smaller).
    RefNode *insert(QChar c, bool sorted)
    {
        auto node = std::make_unique<RefNode>();
        node->ch = c;
        std::size_t at = children.size();
        if (sorted) {
            at = 0;
            if (!children.empty() && children.front()->ch.unicode() < c.unicode()) {
                at = 1;
                while (at < children.size() && children[at]->ch.unicode() < c.unicode()) {
                    ++at;
                }
            }
        }
        RefNode *raw = node.get();
        children.insert(children.begin() + std::ptrdiff_t(at), std::move(node));
        return raw;
    }
};

RefNode *refInsertPath(RefNode *root, const QString &text, quint32 increment, bool sorted)
{
    RefNode *node = root;
    for (const QChar c : text) {
        RefNode *child = node->find(c);
        if (!child) {
            child = node->insert(c, sorted);
        }
        child->weight += increment;
        node = child;
    }
    RefNode *end = node->children.empty() || node->children.front()->ch != QChar()
        ? nullptr
        : node->children.front().get();
    if (!end) {
        auto fresh = std::make_unique<RefNode>();
        end = fresh.get();
        node->children.insert(node->children.begin(), std::move(fresh));
    }
    end->weight += increment;
    return end;
}

quint32 refRemovePath(RefNode *root, const QString &text)
{
    const QString key = text + QChar();
    std::vector<RefNode *> path { root };
    for (const QChar c : key) {
        RefNode *child = path.back()->find(c);
        if (!child) {
            break;
        }
        path.push_back(child);
    }
    const quint32 removed
        = path.size() == std::size_t(key.size()) + 1 ? path.back()->textIndex : TuoCompTreeNode::noTextIndex;
    for (std::size_t k = path.size() - 1; k >= 1; --k) {
        if (!path[k]->children.empty()) {
            break;
        }
        auto &siblings = path[k - 1]->children;
        for (auto it = siblings.begin(); it != siblings.end(); ++it) {
            if (it->get() == path[k]) {
                siblings.erase(it);
                break;
            }
        }
    }
    return removed;
}

// Both trees as text: character code, weight, child count and children, recursively.
QString dump(const TuoCompTreeNode *node)
{
    QString out = QString::number(node->character().unicode()) + QLatin1Char('*')
        + QString::number(node->weight()) + QLatin1Char('#') + QString::number(node->childCount());
    if (node->firstChild()) {
        out += QLatin1Char('(');
        const TuoCompTreeNode *last = nullptr;
        for (const TuoCompTreeNode *child = node->firstChild(); child; child = child->next()) {
            out += dump(child) + QLatin1Char(' ');
            last = child;
        }
        if (last != lastChild(node)) {
            out += QStringLiteral("<bad last child>");
        }
        out += QLatin1Char(')');
    }
    return out;
}

QString dump(const RefNode *node)
{
    QString out = QString::number(node->ch.unicode()) + QLatin1Char('*') + QString::number(node->weight)
        + QLatin1Char('#') + QString::number(node->children.size());
    if (!node->children.empty()) {
        out += QLatin1Char('(');
        for (const auto &child : node->children) {
            out += dump(child.get()) + QLatin1Char(' ');
        }
        out += QLatin1Char(')');
    }
    return out;
}

} // namespace

class tst_TuoCompTreeNodeDifferential : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sameTreesAsReference_data();
    void sameTreesAsReference();
};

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
    // Units above and below each other, a surrogate pair's halves and a unit beyond them.
    const char16_t units[] = { u'b', u'a', u'c', u'B', u'\xe9', u'\xd83d', u'\xde00', u'\xff5a' };
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> length(1, 5);
    std::uniform_int_distribution<int> unit(0, int(std::size(units)) - 1);
    std::uniform_int_distribution<int> action(0, 9);
    std::uniform_int_distribution<quint32> weight(1, 4);

    TuoCompTreeNode root;
    RefNode ref;
    QStringList inserted;
    quint32 nextIndex = 0;
    for (int step = 0; step < 2000; ++step) {
        QString text;
        const int n = length(random);
        for (int i = 0; i < n; ++i) {
            text.append(QChar(units[unit(random)]));
        }
        const int what = action(random);
        if (what < 6) {
            const bool sorted = sortedMode == 2 ? bool(random() & 1) : sortedMode == 1;
            const quint32 increment = weight(random);
            TuoCompTreeNode *end = root.insertPath(text, increment, sorted);
            RefNode *refEnd = refInsertPath(&ref, text, increment, sorted);
            QVERIFY(end && end->isEndNode());
            QCOMPARE(end->textIndex(), refEnd->textIndex);
            if (end->textIndex() == TuoCompTreeNode::noTextIndex) {
                end->setTextIndex(nextIndex);
                refEnd->textIndex = nextIndex;
                ++nextIndex;
            }
            inserted.append(text);
        } else {
            // An earlier item (maybe removed since), a prefix of one, or any text.
            if (what < 8 && !inserted.isEmpty()) {
                std::uniform_int_distribution<qsizetype> pick(0, inserted.size() - 1);
                text = inserted.at(pick(random));
                if (what == 7) {
                    text.chop(1);
                }
            }
            QCOMPARE(root.removePath(text), refRemovePath(&ref, text));
        }
        // Every step while the trees are small, then now and then: a dump walks the whole tree.
        if (step < 200 || step % 25 == 0) {
            QCOMPARE(dump(&root), dump(&ref));
        }
    }
    QCOMPARE(dump(&root), dump(&ref));
}

QTEST_MAIN(tst_TuoCompTreeNodeDifferential)
#include "tst_tuocomptreenode_differential.moc"
