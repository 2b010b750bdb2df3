// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#ifndef TUOCOMPTREENODE_P_H
#define TUOCOMPTREENODE_P_H

#include "tuocompletion_export.h"
#include "tuozoneallocator_p.h"

#include <QChar>
#include <QSharedPointer>
#include <QString>

// One UTF-16 code unit of the completion tree. A child with the character 0 is an end node: the text on
// the path down to its parent is an item. An end node is always the first child of its parent.
// Nodes live in the process-wide zone allocator; the root belongs to its completion object.
class TUOCOMPLETION_TESTS_EXPORT TuoCompTreeNode
{
public:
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
    const TuoCompTreeNode *lastChild() const { return m_lastChild; }
    const TuoCompTreeNode *next() const { return m_next; }
    bool isEndNode() const { return m_character.unicode() == 0; }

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
    // marks end nodes, and such a text would break the tree's invariants.
    void insertPath(const QString &text, quint32 increment, bool sorted);
    void removePath(const QString &text);

    static bool isValidItem(QStringView text) { return !text.isEmpty() && !text.contains(QChar(u'\0')); }

    // The zone every node comes from. Completion objects hold a reference, so the zone outlives the
    // static one at process exit for as long as any of them still exists.
    static TUOCOMPLETION_EXPORT QSharedPointer<TuoZoneAllocator> m_alloc;

private:
    Q_DISABLE_COPY(TuoCompTreeNode)

    QChar m_character;
    TuoCompTreeNode *m_next = nullptr;
    quint32 m_weight = 0;
    TuoCompTreeNode *m_firstChild = nullptr;
    TuoCompTreeNode *m_lastChild = nullptr;
    quint32 m_childCount = 0;
};

// Nodes are cut from the zone back to back; each must still start at a properly aligned address.
static_assert(TuoZoneAllocator::roundedSize(sizeof(TuoCompTreeNode)) % alignof(TuoCompTreeNode) == 0,
    "zone pieces must keep tree nodes aligned");
static_assert(alignof(TuoCompTreeNode) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__,
    "zone blocks must be aligned for tree nodes");

#endif
