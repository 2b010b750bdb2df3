// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#include "tuocomptreenode_p.h"

#include <algorithm>
#include <new>
#include <vector>

namespace {
// The zone nodes are taken from and given back to. It stays valid after the static reference has
// been released at exit, as long as a completion object still holds the zone.
TuoZoneAllocator *nodeZone = nullptr;

QSharedPointer<TuoZoneAllocator> createNodeZone()
{
    nodeZone = new TuoZoneAllocator(8192);
    return QSharedPointer<TuoZoneAllocator>(nodeZone, [](TuoZoneAllocator *zone) {
        if (nodeZone == zone)
            nodeZone = nullptr;
        delete zone;
    });
}
} // namespace

static_assert(8192 % alignof(TuoCompTreeNode) == 0, "zone blocks must hold whole aligned nodes");

QSharedPointer<TuoZoneAllocator> TuoCompTreeNode::m_alloc = createNodeZone();

void *TuoCompTreeNode::operator new(std::size_t size)
{
    void *ptr = nodeZone ? nodeZone->allocate(size) : nullptr;
    if (Q_UNLIKELY(!ptr))
        throw std::bad_alloc();
    Q_ASSERT(reinterpret_cast<quintptr>(ptr) % alignof(TuoCompTreeNode) == 0);
    return ptr;
}

void TuoCompTreeNode::operator delete(void *ptr) noexcept
{
    if (ptr && nodeZone)
        nodeZone->deallocate(ptr);
}

TuoCompTreeNode::~TuoCompTreeNode()
{
    // The nodes still to be destroyed form one list through their sibling links; a node's children are
    // spliced in at the front before the node goes, so no stack grows with the depth of the tree.
    TuoCompTreeNode *pending = m_firstChild;
    m_firstChild = nullptr;
    m_childCount = 0;
    while (pending) {
        TuoCompTreeNode *node = pending;
        pending = node->m_next;
        if (TuoCompTreeNode *child = node->m_firstChild) {
            while (child->m_next)
                child = child->m_next;
            child->m_next = pending;
            pending = node->m_firstChild;
            node->m_firstChild = nullptr;
            node->m_childCount = 0;
        }
        delete node;
    }
}

const TuoCompTreeNode *TuoCompTreeNode::lastChild() const
{
    const TuoCompTreeNode *child = m_firstChild;
    while (child && child->m_next)
        child = child->m_next;
    return child;
}

TuoCompTreeNode *TuoCompTreeNode::linkChild(TuoCompTreeNode *prev, QChar ch)
{
    auto *child = new TuoCompTreeNode(ch);
    if (prev) {
        child->m_next = prev->m_next;
        prev->m_next = child;
    } else {
        child->m_next = m_firstChild;
        m_firstChild = child;
    }
    ++m_childCount;
    return child;
}

TuoCompTreeNode *TuoCompTreeNode::insertChild(QChar ch, bool sorted)
{
    const char16_t unit = ch.unicode();
    TuoCompTreeNode *prev = m_firstChild;
    if (sorted) {
        if (!prev || prev->m_character.unicode() >= unit)
            return linkChild(nullptr, ch);
        while (prev->m_next && prev->m_next->m_character.unicode() < unit)
            prev = prev->m_next;
        return linkChild(prev, ch);
    }
    while (prev && prev->m_next)
        prev = prev->m_next;
    return linkChild(prev, ch);
}

void TuoCompTreeNode::removeChild(TuoCompTreeNode *node)
{
    TuoCompTreeNode *prev = nullptr;
    for (TuoCompTreeNode *child = m_firstChild; child; prev = child, child = child->m_next) {
        if (child != node)
            continue;
        if (prev)
            prev->m_next = child->m_next;
        else
            m_firstChild = child->m_next;
        child->m_next = nullptr;
        --m_childCount;
        return;
    }
}

TuoCompTreeNode *TuoCompTreeNode::insertPath(const QString &text, quint32 increment, bool sorted)
{
    if (!isValidItem(text))
        return nullptr;
    TuoCompTreeNode *node = this;
    for (const QChar ch : text) {
        // One scan finds the child or, failing that, where a new one goes: after the last child, or
        // in sorted mode before the first child with a greater code unit (where insertChild's walk
        // from the first child would stop).
        const char16_t unit = ch.unicode();
        TuoCompTreeNode *last = nullptr;
        TuoCompTreeNode *beforeGreater = nullptr;
        bool greaterSeen = false;
        TuoCompTreeNode *child = node->m_firstChild;
        while (child && child->m_character.unicode() != unit) {
            if (sorted && !greaterSeen && child->m_character.unicode() > unit) {
                beforeGreater = last;
                greaterSeen = true;
            }
            last = child;
            child = child->m_next;
        }
        if (!child)
            child = node->linkChild(greaterSeen ? beforeGreater : last, ch);
        child->addWeight(increment);
        node = child;
    }
    TuoCompTreeNode *end = node->m_firstChild;
    if (!end || !end->isEndNode())
        end = node->linkChild(nullptr, QChar());
    end->addWeight(increment);
    return end;
}

void TuoCompTreeNode::insertSortedBatch(const QStringList &items, const std::vector<quint32> &order,
    const std::vector<quint32> *increments, bool sorted, std::vector<TuoCompTreeNode *> &endOf)
{
    Q_ASSERT(!m_firstChild);
    // path[d] is the node reached after d code units of the previous text, last[d] its last child: the
    // input is in code-unit order, so a new child always goes after all its siblings. Until the
    // children are ordered, a node that is not an end node keeps the lowest item index below it in its
    // text index.
    std::vector<TuoCompTreeNode *> path { this };
    std::vector<TuoCompTreeNode *> last { nullptr };
    const QString *previous = nullptr;
    for (const quint32 index : order) {
        const QString &text = items.at(index);
        const quint32 increment = increments ? (*increments)[index] : 1;
        qsizetype common = 0;
        if (previous) {
            const qsizetype n = std::min(previous->size(), text.size());
            const QChar *a = previous->constData();
            const QChar *b = text.constData();
            while (common < n && a[common] == b[common])
                ++common;
        }
        path.resize(std::size_t(common) + 1);
        last.resize(std::size_t(common) + 1);
        for (qsizetype d = 1; d <= common; ++d) {
            TuoCompTreeNode *node = path[std::size_t(d)];
            node->m_weight += increment;
            node->m_textIndex = std::min(node->m_textIndex, index);
        }
        for (qsizetype d = common; d < text.size(); ++d) {
            TuoCompTreeNode *parent = path[std::size_t(d)];
            auto *child = new TuoCompTreeNode(text.at(d));
            if (TuoCompTreeNode *before = last[std::size_t(d)])
                before->m_next = child;
            else
                parent->m_firstChild = child;
            ++parent->m_childCount;
            last[std::size_t(d)] = child;
            child->m_weight = increment;
            child->m_textIndex = index;
            path.push_back(child);
            last.push_back(nullptr);
        }
        TuoCompTreeNode *node = path.back();
        const bool again = previous && common == text.size() && previous->size() == text.size();
        if (again) {
            node->m_firstChild->m_weight += increment;
            endOf[index] = nullptr;
        } else {
            // An end node is always the first child.
            auto *end = new TuoCompTreeNode(QChar());
            end->m_next = node->m_firstChild;
            node->m_firstChild = end;
            if (!last.back())
                last.back() = end;
            ++node->m_childCount;
            end->m_weight = increment;
            endOf[index] = end;
        }
        previous = &text;
    }

    // Children in the order of their first item, as one-by-one insertion appends them, and the
    // borrowed text indexes cleared; an explicit stack keeps deep trees off the call stack.
    std::vector<TuoCompTreeNode *> pending { this };
    std::vector<TuoCompTreeNode *> children;
    while (!pending.empty()) {
        TuoCompTreeNode *node = pending.back();
        pending.pop_back();
        TuoCompTreeNode *first = node->m_firstChild;
        if (!first)
            continue;
        TuoCompTreeNode *end = first->isEndNode() ? first : nullptr;
        children.clear();
        for (TuoCompTreeNode *child = end ? first->m_next : first; child; child = child->m_next)
            children.push_back(child);
        if (!sorted && children.size() > 1) {
            std::sort(
                children.begin(), children.end(), [](const TuoCompTreeNode *a, const TuoCompTreeNode *b) {
                    return a->m_textIndex < b->m_textIndex;
                });
            TuoCompTreeNode *previousChild = end;
            for (TuoCompTreeNode *child : children) {
                if (previousChild)
                    previousChild->m_next = child;
                else
                    node->m_firstChild = child;
                previousChild = child;
            }
            previousChild->m_next = nullptr;
        }
        for (TuoCompTreeNode *child : children) {
            child->m_textIndex = noTextIndex;
            pending.push_back(child);
        }
    }
}

quint32 TuoCompTreeNode::removePath(const QString &text)
{
    if (!isValidItem(text))
        return noTextIndex;
    // path[i] is the node reached after i code units of the text followed by its end mark.
    std::vector<TuoCompTreeNode *> path;
    path.reserve(std::size_t(text.size()) + 2);
    path.push_back(this);
    TuoCompTreeNode *node = this;
    const auto keyLength = std::size_t(text.size()) + 1;
    for (std::size_t i = 0; i < keyLength; ++i) {
        const QChar unit = i < std::size_t(text.size()) ? text.at(qsizetype(i)) : QChar(u'\0');
        node = node->findChild(unit);
        if (!node)
            break;
        path.push_back(node);
    }
    // Only a full match ends in an end node; anything shorter has children and stays.
    const quint32 removed = path.size() == keyLength + 1 ? path.back()->m_textIndex : noTextIndex;
    for (std::size_t k = path.size() - 1; k >= 1; --k) {
        TuoCompTreeNode *child = path[k];
        if (child->m_childCount != 0)
            break;
        path[k - 1]->removeChild(child);
        delete child;
    }
    return removed;
}
