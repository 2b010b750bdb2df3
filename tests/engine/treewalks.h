// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
// Trees for the white-box tests: a plain reference tree with one node per code unit and an end node
// per item, kept in vectors and linked exactly as the insertion and removal rules read; a completion
// tree with the text table it points into; walks that build texts from the units on each path; and
// the completion tree's own invariants.
#ifndef TREEWALKS_H
#define TREEWALKS_H

#include "tuocompletionmatcheswrapper_p.h"
#include "tuocomptreenode_p.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

// One code unit per node; an end node (character 0) below the last unit of each item, first among
// its siblings. Weights are the sums of the increments that ran through a node; removals keep them.
struct PlainNode
{
    QChar ch;
    quint32 nodeWeight = 0;
    quint32 index = TuoCompTreeNode::noTextIndex;
    std::vector<std::unique_ptr<PlainNode>> children;

    QChar character() const { return ch; }
    quint32 weight() const { return nodeWeight; }
    bool isEndNode() const { return ch.unicode() == 0; }
    quint32 childCount() const { return quint32(children.size()); }
    const PlainNode *firstChild() const { return children.empty() ? nullptr : children.front().get(); }
    const PlainNode *findChild(QChar c) const
    {
        for (const auto &child : children) {
            if (child->ch == c)
                return child.get();
        }
        return nullptr;
    }
    PlainNode *findChild(QChar c)
    {
        return const_cast<PlainNode *>(static_cast<const PlainNode *>(this)->findChild(c));
    }

    // A new child goes to the end, or in sorted mode after the run of smaller code units that starts
    // at the first child (at the front when the first child is not smaller).
    PlainNode *insertChild(QChar c, bool sorted)
    {
        auto node = std::make_unique<PlainNode>();
        node->ch = c;
        std::size_t at = children.size();
        if (sorted) {
            at = 0;
            if (!children.empty() && children.front()->ch.unicode() < c.unicode()) {
                at = 1;
                while (at < children.size() && children[at]->ch.unicode() < c.unicode())
                    ++at;
            }
        }
        PlainNode *raw = node.get();
        children.insert(children.begin() + std::ptrdiff_t(at), std::move(node));
        return raw;
    }

    // Called on the root; returns the item's end node.
    PlainNode *insertPath(const QString &text, quint32 increment, bool sorted)
    {
        PlainNode *node = this;
        for (const QChar c : text) {
            PlainNode *child = node->findChild(c);
            if (!child)
                child = node->insertChild(c, sorted);
            child->nodeWeight += increment;
            node = child;
        }
        if (node->children.empty() || !node->children.front()->isEndNode())
            node->children.insert(node->children.begin(), std::make_unique<PlainNode>());
        PlainNode *end = node->children.front().get();
        end->nodeWeight += increment;
        return end;
    }

    // Called on the root; returns the removed item's index, noTextIndex when nothing was removed.
    quint32 removePath(const QString &text)
    {
        const QString key = text + QChar();
        std::vector<PlainNode *> path { this };
        for (const QChar c : key) {
            PlainNode *child = path.back()->findChild(c);
            if (!child)
                break;
            path.push_back(child);
        }
        const quint32 removed = !text.isEmpty() && path.size() == std::size_t(key.size()) + 1
            ? path.back()->index
            : TuoCompTreeNode::noTextIndex;
        for (std::size_t k = path.size() - 1; k >= 1; --k) {
            if (!path[k]->children.empty())
                break;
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
};

// A completion tree and the texts its end nodes point into, filed as the completion object files them.
class ItemTree
{
public:
    ItemTree() = default;
    Q_DISABLE_COPY(ItemTree)

    TuoCompTreeNode *insert(const QString &text, quint32 increment, bool sorted)
    {
        TuoCompTreeNode *end = m_root.insertPath(text, increment, sorted);
        if (end && end->textIndex() == TuoCompTreeNode::noTextIndex) {
            // A copy of its own, so that a label pointing into the caller's text shows.
            m_texts.append(QString(text.constData(), text.size()));
            end->setText(quint32(m_texts.size() - 1), m_texts.back());
        }
        return end;
    }
    // As setItems does into an empty tree: items sorted by code units, then filed in item order.
    void insertBatch(const QStringList &items, const std::vector<quint32> *increments, bool sorted)
    {
        std::vector<TuoCompTreeNode::BatchItem> batch;
        for (qsizetype i = 0; i < items.size(); ++i)
            batch.push_back(TuoCompTreeNode::batchItem(items.at(i), quint32(i)));
        TuoCompTreeNode::sortBatch(batch);
        std::vector<TuoCompTreeNode *> endOf(std::size_t(items.size()), nullptr);
        m_root.insertSortedBatch(batch, increments, sorted, endOf);
        for (std::size_t i = 0; i < endOf.size(); ++i) {
            if (endOf[i]) {
                m_texts.append(QString(items.at(qsizetype(i)).constData(), items.at(qsizetype(i)).size()));
                endOf[i]->setText(quint32(m_texts.size() - 1), m_texts.back());
            }
        }
    }
    // The removed item's text stays filed: it is what the end node's index named.
    quint32 remove(const QString &text) { return m_root.removePath(text); }

    const TuoCompTreeNode *root() const { return &m_root; }
    TuoCompTreeNode *root() { return &m_root; }
    const QList<QString> &texts() const { return m_texts; }

private:
    TuoCompTreeNode m_root;
    // Appends would move QStrings, not their characters; the labels stay valid.
    QList<QString> m_texts;
};

inline const TuoCompTreeNode *lastChild(const TuoCompTreeNode *node)
{
    const TuoCompTreeNode *child = node->firstChild();
    while (child && child->next())
        child = child->next();
    return child;
}

namespace treewalks {
inline void forEachChild(const TuoCompTreeNode *node, const std::function<void(const TuoCompTreeNode *)> &f)
{
    for (const TuoCompTreeNode *child = node->firstChild(); child; child = child->next())
        f(child);
}
inline void forEachChild(const PlainNode *node, const std::function<void(const PlainNode *)> &f)
{
    for (const auto &child : node->children)
        f(child.get());
}
inline void appendLabel(QString &text, const TuoCompTreeNode *node)
{
    text.append(node->label());
}
inline void appendLabel(QString &text, const PlainNode *node)
{
    if (!node->isEndNode())
        text.append(node->character());
}
} // namespace treewalks

// Appends every item below node to matches, each as prefix followed by the units on its path, in
// tree-walk order; with withWeights each text also gets a colon and its weight in decimal. Without
// recursion (a frame per node with children, one shared text buffer), so deep trees cannot exhaust
// the stack.
template<typename Node>
void collectItemsBelow(
    const Node *node, const QString &prefix, TuoCompletionMatchesWrapper &matches, bool withWeights)
{
    struct Frame
    {
        std::vector<const Node *> children;
        std::size_t next;
        qsizetype prefixLength;
    };
    std::vector<Frame> stack;
    QString text = prefix;
    const auto push = [&](const Node *n) {
        Frame frame { {}, 0, text.size() };
        treewalks::forEachChild(n, [&frame](const Node *child) { frame.children.push_back(child); });
        stack.push_back(std::move(frame));
    };
    push(node);
    while (!stack.empty()) {
        Frame &frame = stack.back();
        if (frame.next == frame.children.size()) {
            stack.pop_back();
            continue;
        }
        const Node *child = frame.children[frame.next++];
        text.truncate(frame.prefixLength);
        treewalks::appendLabel(text, child);
        if (child->isEndNode()) {
            QString item = text;
            if (withWeights)
                item += QLatin1Char(':') + QString::number(child->weight());
            matches.append(int(child->weight()), item);
        } else {
            push(child);
        }
    }
}

// Both trees in one plain form: character code, weight, child count, for end nodes with withIndexes
// the text index, then the children in brackets. A completion tree node shows as the plain nodes it
// stands for: one per unit of its label, each with the node's weight, and an end node of the same
// weight below an end node's last unit. Recursive: the trees dumped here are small.
inline QString plainDump(const PlainNode *node, bool withIndexes = false)
{
    QString out = QString::number(node->character().unicode()) + QLatin1Char('*')
        + QString::number(node->weight()) + QLatin1Char('#') + QString::number(node->childCount());
    if (withIndexes && node->index != TuoCompTreeNode::noTextIndex)
        out += QLatin1Char('@') + QString::number(node->index);
    if (!node->children.empty()) {
        out += QLatin1Char('(');
        for (const auto &child : node->children)
            out += plainDump(child.get(), withIndexes) + QLatin1Char(' ');
        out += QLatin1Char(')');
    }
    return out;
}

inline QString plainDump(const TuoCompTreeNode *node, bool withIndexes = false)
{
    const QString weight = QLatin1Char('*') + QString::number(node->weight());
    QString end = QStringLiteral("0") + weight + QStringLiteral("#0");
    if (withIndexes && node->isEndNode())
        end += QLatin1Char('@') + QString::number(node->textIndex());
    if (node->isEndNode() && node->length() == 0)
        return end;
    QString below;
    quint32 count = 0;
    if (node->isEndNode()) {
        below = end + QLatin1Char(' ');
        count = 1;
    } else {
        for (const TuoCompTreeNode *child = node->firstChild(); child; child = child->next()) {
            below += plainDump(child, withIndexes) + QLatin1Char(' ');
            ++count;
        }
    }
    const QStringView label = node->label();
    const auto unitNode = [&weight](QChar unit, quint32 children, const QString &inside) {
        QString out = QString::number(unit.unicode()) + weight + QLatin1Char('#') + QString::number(children);
        if (children != 0)
            out += QLatin1Char('(') + inside + QLatin1Char(')');
        return out;
    };
    // The root has no label: it is its own unit node.
    QString out = unitNode(label.isEmpty() ? QChar() : label.back(), count, below);
    for (qsizetype k = label.size() - 2; k >= 0; --k)
        out = unitNode(label.at(k), 1, out + QLatin1Char(' '));
    return out;
}

// The completion tree's own shape, true after any insertions and removals: child counts, first units
// and the last child agree with the children; first units differ among siblings; an end node with an
// empty label comes first and only there; every node but the root and end nodes has children; a
// node and its only child differ in weight (else they would be one node); every end node's label is
// the end of its item's text in texts and points into that string; every label matches the units of
// the items below at its depth; in sorted trees siblings ascend by first unit. Returns what failed.
inline QString shapeFault(const TuoCompTreeNode *root, const QList<QString> &texts, bool sorted)
{
    struct Step
    {
        const TuoCompTreeNode *node;
        QString path;
    };
    std::vector<Step> pending { Step { root, QString() } };
    while (!pending.empty()) {
        const Step step = pending.back();
        pending.pop_back();
        const TuoCompTreeNode *node = step.node;
        const QStringView label = node->label();
        if (node->character() != (label.isEmpty() ? QChar() : label.front()))
            return QStringLiteral("first unit at ") + step.path;
        const QString path = step.path + label;
        if (node->isEndNode()) {
            if (node->textIndex() >= quint32(texts.size()))
                return QStringLiteral("unfiled end node at ") + path;
            const QString &text = texts.at(node->textIndex());
            if (text != path)
                return QStringLiteral("end node of ") + text + QStringLiteral(" at ") + path;
            if (!label.isEmpty() && label.data() != text.constData() + (text.size() - label.size()))
                return QStringLiteral("label not in the stored text at ") + path;
            if (node->childCount() != 0 || node->firstChild())
                return QStringLiteral("end node with children at ") + path;
            continue;
        }
        quint32 count = 0;
        const TuoCompTreeNode *last = nullptr;
        for (const TuoCompTreeNode *child = node->firstChild(); child; child = child->next()) {
            if (child->length() == 0 && (!child->isEndNode() || count != 0 || node == root))
                return QStringLiteral("misplaced empty label below ") + path;
            for (const TuoCompTreeNode *other = child->next(); other; other = other->next()) {
                if (other->character() == child->character())
                    return QStringLiteral("equal first units below ") + path;
                if (sorted && other->character().unicode() < child->character().unicode())
                    return QStringLiteral("unsorted children below ") + path;
            }
            ++count;
            last = child;
            pending.push_back(Step { child, path });
        }
        if (count != node->childCount() || last != lastChild(node))
            return QStringLiteral("child count at ") + path;
        if (node != root && count == 0)
            return QStringLiteral("node without children at ") + path;
        if (node != root && count == 1 && node->firstChild()->weight() == node->weight())
            return QStringLiteral("node that should be joined with its child at ") + path;
    }
    return QString();
}

#endif
