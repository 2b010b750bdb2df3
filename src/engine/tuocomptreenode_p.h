// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#ifndef TUOCOMPTREENODE_P_H
#define TUOCOMPTREENODE_P_H

#include "tuocompletion_export.h"
#include "tuozoneallocator_p.h"

#include <QChar>
#include <QSharedPointer>
#include <QString>
#include <QStringView>
#include <QVarLengthArray>

#include <vector>

// A node of the completion tree stands for a run of code units, its label: a chain of units that
// each have one child is one node. Every leaf is an end node, where an item ends; its label runs to
// the end of the item's text, which the completion object keeps in its text table, and the leaf
// points into that text instead of holding a copy of the units. An item that ends where longer items
// go on has an end node with an empty label (character 0), always the first child of its parent.
// A node that is not an end node keeps no pointer to its label: the label lies just before its first
// child's, in the same text. So texts only have to outlive their own end nodes, and renumbering the
// table touches end nodes alone.
//
// A node's weight stands for each unit of its label: the sum of the increments of every insertion
// whose path ran through it. Removals do not lower weights, so after a removal a node and its only
// child may stand for units of different weights; only runs of one weight are joined.
//
// Nodes live in the process-wide zone allocator; the root belongs to its completion object.
class TUOCOMPLETION_TESTS_EXPORT TuoCompTreeNode
{
public:
    // The text index of an end node that no completion object has filed.
    static constexpr quint32 noTextIndex = 0xffffffffu;

    TuoCompTreeNode() noexcept = default;
    // Destroys the whole subtree without recursion, so deep trees cannot exhaust the stack.
    ~TuoCompTreeNode();

    static void *operator new(std::size_t size);
    static void operator delete(void *ptr) noexcept;

    // The first unit of the label; 0 for an end node's empty label and for the root.
    QChar character() const { return QChar(m_unit); }
    quint32 length() const { return m_length; }
    // Found through the first children down to an end node: a step per level below.
    QStringView label() const;
    quint32 weight() const { return m_weight; }
    quint32 childCount() const { return m_children != countUnknown ? m_children : countChildren(); }
    const TuoCompTreeNode *firstChild() const
    {
        return isEndNode() ? nullptr : reinterpret_cast<const TuoCompTreeNode *>(m_down);
    }
    const TuoCompTreeNode *next() const { return m_next; }
    TuoCompTreeNode *firstChild() { return isEndNode() ? nullptr : child(); }
    TuoCompTreeNode *next() { return m_next; }
    bool isEndNode() const { return (m_down & endFlag) != 0; }
    // An end node's item; a node that is not an end node may keep other data here (the completion
    // object's child index).
    quint32 textIndex() const { return m_index; }
    void setTextIndex(quint32 index) { m_index = index; }
    // Files an end node's item: its index, and the stored text (equal to the item) its label is to
    // point into from now on.
    void setText(quint32 index, const QString &text);

    // The child whose label starts with ch.
    const TuoCompTreeNode *findChild(QChar ch) const
    {
        const char16_t unit = ch.unicode();
        const TuoCompTreeNode *child = firstChild();
        while (child && child->m_unit != unit)
            child = child->m_next;
        return child;
    }
    TuoCompTreeNode *findChild(QChar ch)
    {
        return const_cast<TuoCompTreeNode *>(static_cast<const TuoCompTreeNode *>(this)->findChild(ch));
    }

    // Unlinks without destroying; a node that is not a child is ignored.
    void removeChild(TuoCompTreeNode *node);

    // Called on the root. Texts that are empty or contain the code unit 0 are refused: the code unit 0
    // marks end nodes, and such a text would break the tree's invariants. Returns the item's end node
    // (null for a refused text). A new end node has noTextIndex and a label pointing into text: the
    // caller files the item (setText) before text goes.
    TuoCompTreeNode *insertPath(const QString &text, quint32 increment, bool sorted);
    // An item of a batch built at once: its units, which must stay valid while its end node points
    // into them, and its index in the batch. key and next are for sortBatch: batchItem puts the first
    // units there, and after sorting key tells how the text parts from the one before it.
    struct BatchItem
    {
        quint64 key;
        quint64 next;
        const char16_t *text;
        quint32 size;
        quint32 index;

        // After sortBatch, for every item but the first: the units it shares with the item before,
        // its own unit after them and that item's (0 where a text ends).
        quint32 sharedUnits() const { return quint32(key >> 32); }
        char16_t unitAfterShared() const { return char16_t(key); }
        char16_t previousUnitAfterShared() const { return char16_t(key >> 16); }
    };
    static BatchItem batchItem(QStringView text, quint32 index);
    // Appends the item batchItem makes of a valid text and returns true; refuses an invalid one.
    // inOrder counts the items at the front of batch that are in code-unit order, with their keys as
    // sortBatch leaves them; the new item is checked against the one before while both texts are
    // still in the caches, which spares sortBatch a second pass over every text of a list in order.
    static bool appendBatchItem(
        std::vector<BatchItem> &batch, std::size_t &inOrder, QStringView text, quint32 index);
    // Sorts items made by batchItem by code units and equal texts by index, the first inOrder of
    // them as appendBatchItem leaves them. Reads the texts about once per eight units of the prefix
    // each shares with others, and in the order of the batch where that can be.
    static void sortBatch(std::vector<BatchItem> &batch, std::size_t inOrder = 0);
    // Called on a root without children: inserts the items of batch as insertPath would one by one in
    // the order of their indexes (item i with increments[i], or 1 when increments is null), given
    // batch as sortBatch leaves it and every item valid. Builds along a stack of the previous text's
    // nodes instead of scanning siblings, from what the sort found out without reading the texts
    // again; in insertion order (sorted false) the children are then put in the order of their first
    // item. endOf[index] becomes the new end node of the first copy of each text (null for later
    // copies); its label points into the item's units.
    void insertSortedBatch(const std::vector<BatchItem> &batch, const std::vector<quint32> *increments,
        bool sorted, std::vector<TuoCompTreeNode *> &endOf);
    // Returns the text index of the removed item's end node, noTextIndex when nothing was removed.
    quint32 removePath(const QString &text);

    static bool isValidItem(QStringView text) { return !text.isEmpty() && !text.contains(QChar(u'\0')); }

    // The zone every node comes from. Completion objects hold a reference, so the zone outlives the
    // static one at process exit for as long as any of them still exists.
    static QSharedPointer<TuoZoneAllocator> m_alloc;

private:
    Q_DISABLE_COPY(TuoCompTreeNode)

    // A child count of this or more is counted when asked: a node can have 65,536 children.
    static constexpr quint16 countUnknown = 0xffff;
    static constexpr quintptr endFlag = 1;

    TuoCompTreeNode *child() const { return reinterpret_cast<TuoCompTreeNode *>(m_down); }
    const QChar *labelStart() const { return reinterpret_cast<const QChar *>(m_down & ~endFlag); }
    void setLabelStart(const QChar *start) { m_down = reinterpret_cast<quintptr>(start) | endFlag; }
    quint32 countChildren() const;
    void addChildCount()
    {
        if (m_children != countUnknown)
            ++m_children;
    }
    void dropChildCount();
    // Puts node where old is in the child list; old leaves the list.
    void replaceChild(TuoCompTreeNode *old, TuoCompTreeNode *node);
    // Links node after prev (at the front when prev is null).
    void linkChild(TuoCompTreeNode *prev, TuoCompTreeNode *node);
    // Cuts the label after its first units units into a new parent, which takes this node's place
    // below parent (after prev, or first when prev is null) and is returned.
    TuoCompTreeNode *splitAt(quint32 units, TuoCompTreeNode *parent, TuoCompTreeNode *prev);
    // The same, given the unit of the label after the cut.
    TuoCompTreeNode *splitAt(
        quint32 units, TuoCompTreeNode *parent, TuoCompTreeNode *prev, char16_t unitAfter);
    // Turns an end node with a label into a node whose item ends at its first child, a new end node.
    TuoCompTreeNode *moveItemToEndChild();
    // After a removal below this node, which has one child left: joins the two when they stand for
    // units of the same weight.
    void joinOnlyChild(TuoCompTreeNode *parent);

    // First child, or for an end node the start of its label with endFlag set.
    quintptr m_down = 0;
    TuoCompTreeNode *m_next = nullptr;
    quint32 m_length = 0;
    quint32 m_weight = 0;
    quint32 m_index = noTextIndex;
    char16_t m_unit = 0;
    quint16 m_children = 0;
};

// Visits the end nodes at or below node in tree-walk order (depth first; at each node the item that
// ends there first, then the items below each further child in child-list order), without recursion.
// Node is TuoCompTreeNode or const TuoCompTreeNode: the end nodes are visited as node is given.
template<typename Node, typename Visit>
void walkEndNodes(Node *node, Visit &&visit)
{
    if (node->isEndNode()) {
        visit(node);
        return;
    }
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
        while (!n->isEndNode() && n->childCount() == 1)
            n = n->firstChild();
        if (n->isEndNode())
            visit(n);
        else
            pending.push_back(n->firstChild());
    }
}

// Asks for memory that is about to be used in an order the hardware cannot guess.
inline void tuoPrefetch(const void *address)
{
#if defined(__GNUC__)
    __builtin_prefetch(address);
#else
    Q_UNUSED(address);
#endif
}

inline void tuoPrefetchForWrite(const void *address)
{
#if defined(__GNUC__)
    __builtin_prefetch(address, 1);
#else
    Q_UNUSED(address);
#endif
}

// Nodes are cut from the zone back to back; each must still start at a properly aligned address.
static_assert(TuoZoneAllocator::roundedSize(sizeof(TuoCompTreeNode)) % alignof(TuoCompTreeNode) == 0,
    "zone pieces must keep tree nodes aligned");
static_assert(alignof(TuoCompTreeNode) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__,
    "zone blocks must be aligned for tree nodes");
static_assert(sizeof(TuoCompTreeNode) == 2 * sizeof(void *) + 16, "tree nodes must stay packed");

#endif
