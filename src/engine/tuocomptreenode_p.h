// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#ifndef TUOCOMPTREENODE_P_H
#define TUOCOMPTREENODE_P_H

#include "tuocompletion_export.h"
#include "tuozoneallocator_p.h"

#include <QChar>
#include <QSharedPointer>
#include <QString>
#include <QVarLengthArray>

#include <vector>

// One UTF-16 code unit of the completion tree. A child with the character 0 is an end node: the text on
// the path down to its parent is an item. An end node is always the first child of its parent.
// Nodes live in the process-wide zone allocator; the root belongs to its completion object.
//
// A node keeps its first child and the child count but not its last child: a tree has about three
// nodes per item, and 32 bytes instead of 40 keep a large tree in the caches far longer. Appending a
// child follows a sibling scan that has just reached the last child anyway. An end node also carries
// the index of its item's text in its completion object's text table, so that listing matches copies
// shared strings instead of building every text afresh.
class TUOCOMPLETION_TESTS_EXPORT TuoCompTreeNode
{
public:
    // The text index of an end node that no completion object has filed.
    static constexpr quint32 noTextIndex = 0xffffffffu;

    explicit TuoCompTreeNode(QChar ch = QChar()) noexcept
        : m_character(ch)
    { }
    // Destroys the whole subtree without recursion, so deep trees cannot exhaust the stack.
    ~TuoCompTreeNode();

    static void *operator new(std::size_t size);
    static void operator delete(void *ptr) noexcept;

    QChar character() const { return m_character; }
    quint32 weight() const { return m_weight; }
    quint32 childCount() const { return m_childCount; }
    const TuoCompTreeNode *firstChild() const { return m_firstChild; }
    const TuoCompTreeNode *next() const { return m_next; }
    TuoCompTreeNode *firstChild() { return m_firstChild; }
    TuoCompTreeNode *next() { return m_next; }
    bool isEndNode() const { return m_character.unicode() == 0; }
    quint32 textIndex() const { return m_textIndex; }
    void setTextIndex(quint32 index) { m_textIndex = index; }

    const TuoCompTreeNode *findChild(QChar ch) const
    {
        const char16_t unit = ch.unicode();
        const TuoCompTreeNode *child = m_firstChild;
        while (child && child->m_character.unicode() != unit)
            child = child->m_next;
        return child;
    }
    TuoCompTreeNode *findChild(QChar ch)
    {
        return const_cast<TuoCompTreeNode *>(static_cast<const TuoCompTreeNode *>(this)->findChild(ch));
    }

    // Only for a character that has no child yet.
    TuoCompTreeNode *insertChild(QChar ch, bool sorted);
    void addWeight(quint32 amount) { m_weight += amount; }
    // Unlinks without destroying; a node that is not a child is ignored.
    void removeChild(TuoCompTreeNode *node);

    // Called on the root. Texts that are empty or contain the code unit 0 are refused: the code unit 0
    // marks end nodes, and such a text would break the tree's invariants. Returns the item's end node
    // (null for a refused text); a new end node has noTextIndex.
    TuoCompTreeNode *insertPath(const QString &text, quint32 increment, bool sorted);
    // Called on a root without children: inserts items[order[0]], items[order[1]], ... as insertPath
    // would one by one in the order of their indexes (item i with increments[i], or 1 when increments
    // is null), given order sorted by code units and, among equal texts, by index, and every item valid.
    // Builds along a stack of the previous text's nodes instead of scanning siblings; in insertion order
    // (sorted false) the children are then put in the order of their first item. endOf[index] becomes the new
    // end node of the first copy of each text (null for later copies).
    void insertSortedBatch(const QStringList &items, const std::vector<quint32> &order,
        const std::vector<quint32> *increments, bool sorted, std::vector<TuoCompTreeNode *> &endOf);
    // Returns the text index of the removed item's end node, noTextIndex when nothing was removed.
    quint32 removePath(const QString &text);

    static bool isValidItem(QStringView text) { return !text.isEmpty() && !text.contains(QChar(u'\0')); }

    // The zone every node comes from. Completion objects hold a reference, so the zone outlives the
    // static one at process exit for as long as any of them still exists.
    static QSharedPointer<TuoZoneAllocator> m_alloc;

private:
    Q_DISABLE_COPY(TuoCompTreeNode)

    // Links a new child after prev (at the front when prev is null).
    TuoCompTreeNode *linkChild(TuoCompTreeNode *prev, QChar ch);

    QChar m_character;
    quint32 m_weight = 0;
    TuoCompTreeNode *m_next = nullptr;
    TuoCompTreeNode *m_firstChild = nullptr;
    quint32 m_childCount = 0;
    quint32 m_textIndex = noTextIndex;
};

// Visits the end nodes below node in tree-walk order (depth first; at each node the item that ends
// there first, then the items below each further child in child-list order), without recursion.
// Node is TuoCompTreeNode or const TuoCompTreeNode: the end nodes are visited as node is given.
template<typename Node, typename Visit>
void walkEndNodes(Node *node, Visit &&visit)
{
    // One entry per branching node on the way down: the next of its children to visit.
    QVarLengthArray<Node *, 64> pending;
    pending.push_back(node->firstChild());
    while (!pending.isEmpty()) {
        Node *child = pending.back();
        if (!child) {
            pending.pop_back();
            continue;
        }
        pending.back() = child->next();
        Node *n = child;
        while (n->childCount() == 1 && !n->isEndNode())
            n = n->firstChild();
        if (n->isEndNode())
            visit(n);
        else
            pending.push_back(n->firstChild());
    }
}

// Nodes are cut from the zone back to back; each must still start at a properly aligned address.
static_assert(TuoZoneAllocator::roundedSize(sizeof(TuoCompTreeNode)) % alignof(TuoCompTreeNode) == 0,
    "zone pieces must keep tree nodes aligned");
static_assert(alignof(TuoCompTreeNode) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__,
    "zone blocks must be aligned for tree nodes");
static_assert(sizeof(TuoCompTreeNode) == 8 + 2 * sizeof(void *) + 8, "tree nodes must stay packed");

#endif
