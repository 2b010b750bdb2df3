// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#include "tuocomptreenode_p.h"

#include <QtAlgorithms>

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace {
// Two pages: 256 of our 32-byte nodes per block, so that a short list wastes little and a long one
// needs few blocks to look up on every release.
constexpr std::size_t nodeBlockSize = 8192;

// The zone nodes are taken from and given back to. It stays valid after the static reference has
// been released at exit, as long as a completion object still holds the zone.
TuoZoneAllocator *nodeZone = nullptr;

QSharedPointer<TuoZoneAllocator> createNodeZone()
{
    nodeZone = new TuoZoneAllocator(nodeBlockSize);
    return QSharedPointer<TuoZoneAllocator>(nodeZone, [](TuoZoneAllocator *zone) {
        if (nodeZone == zone)
            nodeZone = nullptr;
        delete zone;
    });
}
} // namespace

static_assert(nodeBlockSize % alignof(TuoCompTreeNode) == 0, "zone blocks must hold whole aligned nodes");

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
    TuoCompTreeNode *pending = isEndNode() ? nullptr : child();
    m_down = 0;
    m_children = 0;
    while (pending) {
        TuoCompTreeNode *node = pending;
        pending = node->m_next;
        if (!node->isEndNode() && node->m_down) {
            TuoCompTreeNode *first = node->child();
            TuoCompTreeNode *last = first;
            while (last->m_next)
                last = last->m_next;
            last->m_next = pending;
            pending = first;
        }
        node->m_down = 0;
        node->m_children = 0;
        delete node;
    }
}

QStringView TuoCompTreeNode::label() const
{
    if (m_length == 0)
        return QStringView();
    qsizetype before = 0;
    const TuoCompTreeNode *node = this;
    while (!node->isEndNode()) {
        before += node->m_length;
        node = node->child();
    }
    return QStringView(node->labelStart() - before, qsizetype(m_length));
}

void TuoCompTreeNode::setText(quint32 index, const QString &text)
{
    Q_ASSERT(isEndNode() && quint32(text.size()) >= m_length);
    m_index = index;
    setLabelStart(text.constData() + (text.size() - qsizetype(m_length)));
}

quint32 TuoCompTreeNode::countChildren() const
{
    quint32 count = 0;
    for (const TuoCompTreeNode *c = firstChild(); c; c = c->m_next)
        ++count;
    return count;
}

void TuoCompTreeNode::dropChildCount()
{
    if (m_children != countUnknown)
        --m_children;
    else if (countChildren() < countUnknown)
        m_children = quint16(countChildren());
}

void TuoCompTreeNode::linkChild(TuoCompTreeNode *prev, TuoCompTreeNode *node)
{
    Q_ASSERT(!isEndNode());
    if (prev) {
        node->m_next = prev->m_next;
        prev->m_next = node;
    } else {
        node->m_next = child();
        m_down = reinterpret_cast<quintptr>(node);
    }
    addChildCount();
}

void TuoCompTreeNode::removeChild(TuoCompTreeNode *node)
{
    TuoCompTreeNode *prev = nullptr;
    for (TuoCompTreeNode *c = isEndNode() ? nullptr : child(); c; prev = c, c = c->m_next) {
        if (c != node)
            continue;
        if (prev)
            prev->m_next = c->m_next;
        else
            m_down = reinterpret_cast<quintptr>(c->m_next);
        c->m_next = nullptr;
        dropChildCount();
        return;
    }
}

void TuoCompTreeNode::replaceChild(TuoCompTreeNode *old, TuoCompTreeNode *node)
{
    TuoCompTreeNode *prev = nullptr;
    for (TuoCompTreeNode *c = child(); c; prev = c, c = c->m_next) {
        if (c != old)
            continue;
        node->m_next = old->m_next;
        old->m_next = nullptr;
        if (prev)
            prev->m_next = node;
        else
            m_down = reinterpret_cast<quintptr>(node);
        return;
    }
}

TuoCompTreeNode *TuoCompTreeNode::splitAt(quint32 units, TuoCompTreeNode *parent, TuoCompTreeNode *prev)
{
    Q_ASSERT(units > 0 && units < m_length);
    return splitAt(units, parent, prev, label().at(units).unicode());
}

TuoCompTreeNode *TuoCompTreeNode::splitAt(
    quint32 units, TuoCompTreeNode *parent, TuoCompTreeNode *prev, char16_t unitAfter)
{
    Q_ASSERT(units > 0 && units < m_length);
    auto *upper = new TuoCompTreeNode;
    upper->m_length = units;
    upper->m_unit = m_unit;
    upper->m_weight = m_weight;
    upper->m_index = m_index;
    upper->m_next = m_next;
    upper->m_down = reinterpret_cast<quintptr>(this);
    upper->m_children = 1;
    if (prev)
        prev->m_next = upper;
    else
        parent->m_down = reinterpret_cast<quintptr>(upper);
    m_next = nullptr;
    m_unit = unitAfter;
    m_length -= units;
    if (isEndNode())
        setLabelStart(labelStart() + units);
    return upper;
}

TuoCompTreeNode *TuoCompTreeNode::moveItemToEndChild()
{
    Q_ASSERT(isEndNode() && m_length > 0);
    auto *end = new TuoCompTreeNode;
    end->setLabelStart(labelStart() + m_length);
    end->m_weight = m_weight;
    end->m_index = m_index;
    m_down = reinterpret_cast<quintptr>(end);
    m_children = 1;
    m_index = noTextIndex;
    return end;
}

void TuoCompTreeNode::joinOnlyChild(TuoCompTreeNode *parent)
{
    TuoCompTreeNode *only = child();
    Q_ASSERT(only && !only->m_next);
    if (only->m_weight != m_weight)
        return;
    if (only->isEndNode() && only->m_length == 0) {
        // The item that ends here becomes this node's own.
        setLabelStart(only->labelStart() - m_length);
        m_index = only->m_index;
        m_children = 0;
        only->m_down = 0;
        delete only;
        return;
    }
    only->m_length += m_length;
    only->m_unit = m_unit;
    if (only->isEndNode())
        only->setLabelStart(only->labelStart() - m_length);
    parent->replaceChild(this, only);
    m_down = 0;
    m_children = 0;
    delete this;
}

TuoCompTreeNode *TuoCompTreeNode::insertPath(const QString &text, quint32 increment, bool sorted)
{
    if (!isValidItem(text))
        return nullptr;
    const qsizetype size = text.size();
    TuoCompTreeNode *node = this;
    qsizetype depth = 0;
    for (;;) {
        if (depth == size) {
            TuoCompTreeNode *first = node->child();
            if (first && first->isEndNode() && first->m_length == 0) {
                first->m_weight += increment;
                return first;
            }
            auto *end = new TuoCompTreeNode;
            end->setLabelStart(text.constData() + size);
            end->m_weight = increment;
            node->linkChild(nullptr, end);
            return end;
        }
        // One scan finds the child or, failing that, where a new one goes: after the last child, or
        // in sorted mode before the first child with a greater code unit (where a walk from the
        // first child would stop).
        const char16_t unit = text.at(depth).unicode();
        TuoCompTreeNode *prev = nullptr;
        TuoCompTreeNode *beforeGreater = nullptr;
        bool greaterSeen = false;
        TuoCompTreeNode *child = node->child();
        while (child && child->m_unit != unit) {
            if (sorted && !greaterSeen && child->m_unit > unit) {
                beforeGreater = prev;
                greaterSeen = true;
            }
            prev = child;
            child = child->m_next;
        }
        if (!child) {
            auto *leaf = new TuoCompTreeNode;
            leaf->setLabelStart(text.constData() + depth);
            leaf->m_length = quint32(size - depth);
            leaf->m_unit = unit;
            leaf->m_weight = increment;
            node->linkChild(greaterSeen ? beforeGreater : prev, leaf);
            return leaf;
        }
        // The first unit matches; a longer label is cut where the text parts from it or ends.
        const qsizetype length = child->m_length;
        qsizetype matched = 1;
        if (length > 1) {
            const QStringView label = child->label();
            const qsizetype n = std::min(length, size - depth);
            while (matched < n && label[matched] == text[depth + matched])
                ++matched;
        }
        if (matched < length)
            child = child->splitAt(quint32(matched), node, prev);
        depth += child->m_length;
        if (child->isEndNode()) {
            if (depth == size) {
                child->m_weight += increment;
                return child;
            }
            child->moveItemToEndChild();
        }
        child->m_weight += increment;
        node = child;
    }
}

namespace {
using BatchItem = TuoCompTreeNode::BatchItem;

// The units at depth to depth + 3, the first the most significant; 0 past the end, where no item has
// a unit 0, so that a shorter text sorts first.
inline quint64 unitsAt(const BatchItem &item, quint32 depth)
{
    const char16_t *units = item.text + depth;
    if (item.size >= depth + 4)
        return quint64(units[0]) << 48 | quint64(units[1]) << 32 | quint64(units[2]) << 16 | units[3];
    quint64 key = 0;
    for (quint32 k = depth; k < depth + 4; ++k)
        key = key << 16 | (k < item.size ? item.text[k] : 0u);
    return key;
}

// Two texts with this key at the same depth, after the same units before it, are the same text.
inline bool endsText(quint64 key)
{
    return (key & 0xffff) == 0;
}

inline quint64 parting(quint32 shared, char16_t previousUnit, char16_t unit)
{
    return quint64(shared) << 32 | quint64(previousUnit) << 16 | unit;
}

// How a text parts from the one before it, from their keys at depth, which differ.
inline quint64 partingOfKeys(quint64 before, quint64 key, quint32 depth)
{
    const int lanes = int(qCountLeadingZeroBits(before ^ key)) / 16;
    const int shift = 48 - 16 * lanes;
    return parting(depth + quint32(lanes), char16_t(before >> shift), char16_t(key >> shift));
}

// How a text parts from the one before it, given that they share their units before depth.
inline quint64 partingOfTexts(const BatchItem &before, const BatchItem &item, quint32 depth)
{
    const quint32 n = std::min(before.size, item.size);
    quint32 k = depth;
    while (k < n && before.text[k] == item.text[k])
        ++k;
    return parting(k, k < before.size ? before.text[k] : 0, k < item.size ? item.text[k] : 0);
}

// Each key read ahead of its text: the texts lie scattered, and in a large batch most are far
// outside the caches.
void loadKeys(BatchItem *items, std::size_t count, quint32 depth)
{
    constexpr std::size_t ahead = 32;
    for (std::size_t i = 0; i < count; ++i) {
        if (i + ahead < count)
            tuoPrefetch(items[i + ahead].text + depth);
        items[i].key = unitsAt(items[i], depth);
        items[i].next = unitsAt(items[i], depth + 4);
    }
}

// Keys of eight units: two words.
inline bool keyLess(const BatchItem &x, const BatchItem &y)
{
    return x.key != y.key ? x.key < y.key : x.next < y.next;
}

inline bool sameKey(const BatchItem &x, const BatchItem &y)
{
    return x.key == y.key && x.next == y.next;
}

// Two texts with this key at the same depth, after the same units before it, are the same text.
inline bool endsText(const BatchItem &item)
{
    return (item.next & 0xffff) == 0;
}

// How a text parts from the one before it, from their keys at depth, which differ.
inline quint64 partingOfKeys(const BatchItem &before, const BatchItem &item, quint32 depth)
{
    return before.key != item.key ? partingOfKeys(before.key, item.key, depth)
                                  : partingOfKeys(before.next, item.next, depth + 4);
}

// Sorts by key alone. Keys repeat a lot (the next units of a shared directory, say): a three-way
// quicksort takes a pass per distinct key on the way down, not one per halving. Recurses into the
// smaller side only; inputs that defeat the choice of pivots go to std::sort after a budget of
// partitions.
void sortByKey(BatchItem *a, std::size_t n, int budget)
{
    constexpr std::size_t small = 16;
    while (n >= small) {
        if (budget-- == 0) {
            std::sort(a, a + n, keyLess);
            return;
        }
        const BatchItem &x = a[0];
        const BatchItem &y = a[n / 2];
        const BatchItem &z = a[n - 1];
        const BatchItem &median = keyLess(x, y) ? (keyLess(y, z) ? y : (keyLess(x, z) ? z : x))
                                                : (keyLess(x, z) ? x : (keyLess(y, z) ? z : y));
        const quint64 pivotKey = median.key;
        const quint64 pivotNext = median.next;
        // [0, lt) below the pivot, [lt, i) equal, [gt, n) above.
        std::size_t lt = 0;
        std::size_t i = 0;
        std::size_t gt = n;
        while (i < gt) {
            const quint64 key = a[i].key;
            const quint64 next = a[i].next;
            if (key < pivotKey || (key == pivotKey && next < pivotNext))
                std::swap(a[lt++], a[i++]);
            else if (key > pivotKey || next > pivotNext)
                std::swap(a[i], a[--gt]);
            else
                ++i;
        }
        if (lt < n - gt) {
            sortByKey(a, lt, budget);
            a += gt;
            n -= gt;
        } else {
            sortByKey(a + gt, n - gt, budget);
            n = lt;
        }
    }
    for (std::size_t i = 1; i < n; ++i) {
        const BatchItem item = a[i];
        std::size_t j = i;
        for (; j > 0 && keyLess(item, a[j - 1]); --j)
            a[j] = a[j - 1];
        a[j] = item;
    }
}

// For texts that share their units before depth, with their keys at depth.
bool lessFrom(const BatchItem &x, const BatchItem &y, quint32 depth)
{
    if (!sameKey(x, y))
        return keyLess(x, y);
    if (endsText(x))
        return x.index < y.index;
    for (depth += 8;; depth += 4) {
        const quint64 a = unitsAt(x, depth);
        const quint64 b = unitsAt(y, depth);
        if (a != b)
            return a < b;
        if (endsText(a))
            return x.index < y.index;
    }
}
} // namespace

TuoCompTreeNode::BatchItem TuoCompTreeNode::batchItem(QStringView text, quint32 index)
{
    BatchItem item { 0, 0, text.utf16(), quint32(text.size()), index };
    item.key = unitsAt(item, 0);
    item.next = unitsAt(item, 4);
    return item;
}

namespace {
// Gives item the key of how it parts from the one before it if it sorts after that one.
inline bool partsInOrder(const BatchItem &before, BatchItem &item)
{
    const quint64 parted = partingOfTexts(before, item, 0);
    const char16_t previousUnit = char16_t(parted >> 16);
    const char16_t unit = char16_t(parted);
    if (previousUnit > unit || (previousUnit == unit && before.index > item.index))
        return false;
    item.key = parted;
    return true;
}
} // namespace

bool TuoCompTreeNode::appendBatchItem(
    std::vector<BatchItem> &batch, std::size_t &inOrder, QStringView text, quint32 index)
{
    if (!isValidItem(text))
        return false;
    batch.push_back(batchItem(text, index));
    if (inOrder == batch.size() - 1 && (inOrder == 0 || partsInOrder(batch[inOrder - 1], batch.back())))
        ++inOrder;
    return true;
}

void TuoCompTreeNode::sortBatch(std::vector<BatchItem> &batch, std::size_t inOrder)
{
    BatchItem *const all = batch.data();
    const std::size_t count = batch.size();
    // A list in order takes one pass; a shuffled one soon shows it.
    constexpr std::size_t ahead = 32;
    for (inOrder = std::max<std::size_t>(inOrder, 1); inOrder < count; ++inOrder) {
        if (inOrder + ahead < count)
            tuoPrefetch(all[inOrder + ahead].text);
        if (!partsInOrder(all[inOrder - 1], all[inOrder]))
            break;
    }
    if (inOrder >= count)
        return;
    loadKeys(all + 1, inOrder - 1, 0);

    // A string sort on keys of eight units held in the batch: comparisons read the batch, not the
    // scattered texts. Ranges of one key go on at the next eight units; an explicit stack keeps long
    // texts off the call stack. Each range knows how its first item will part from the item before it.
    struct Range
    {
        std::size_t begin;
        std::size_t end;
        quint32 depth;
        quint64 parted;
    };
    constexpr std::size_t smallRange = 12;
    std::vector<Range> pending { Range { 0, count, 0, 0 } };
    while (!pending.empty()) {
        const Range range = pending.back();
        pending.pop_back();
        BatchItem *a = all + range.begin;
        const std::size_t n = range.end - range.begin;
        const quint32 depth = range.depth;
        if (n < smallRange) {
            for (std::size_t i = 1; i < n; ++i) {
                const BatchItem item = a[i];
                std::size_t j = i;
                for (; j > 0 && lessFrom(item, a[j - 1], depth); --j)
                    a[j] = a[j - 1];
                a[j] = item;
            }
            for (std::size_t i = n - 1; i > 0; --i)
                a[i].key = partingOfTexts(a[i - 1], a[i], depth);
            a[0].key = range.parted;
            continue;
        }
        // Many ranges share their next units (a common directory, say): nothing to sort there.
        if (!std::all_of(a + 1, a + n, [a](const BatchItem &item) { return sameKey(item, a[0]); }))
            sortByKey(a, n, 2 * int(std::log2(double(n))));
        quint64 parted = range.parted;
        for (std::size_t i = 0; i < n;) {
            std::size_t j = i + 1;
            while (j < n && sameKey(a[j], a[i]))
                ++j;
            const quint64 nextParted = j < n ? partingOfKeys(a[j - 1], a[j], depth) : 0;
            if (j - i == 1) {
                a[i].key = parted;
            } else if (endsText(a[i])) {
                std::sort(
                    a + i, a + j, [](const BatchItem &x, const BatchItem &y) { return x.index < y.index; });
                a[i].key = parted;
                for (std::size_t k = i + 1; k < j; ++k)
                    a[k].key = parting(a[k].size, 0, 0);
            } else {
                loadKeys(a + i, j - i, depth + 8);
                pending.push_back(Range { range.begin + i, range.begin + j, depth + 8, parted });
            }
            parted = nextParted;
            i = j;
        }
    }
}

void TuoCompTreeNode::insertSortedBatch(const std::vector<BatchItem> &batch,
    const std::vector<quint32> *increments, bool sorted, std::vector<TuoCompTreeNode *> &endOf)
{
    Q_ASSERT(!m_down);
    // The nodes on the path of the previous text, each with the depth at which its label starts, its
    // last child and the child before that: the input is in code-unit order, so a new child always
    // goes after all its siblings, and a label that is cut is its parent's last child. Until the
    // children are ordered, a node that is not an end node keeps the lowest item index below it in
    // its text index.
    struct Step
    {
        TuoCompTreeNode *node;
        qsizetype start;
        TuoCompTreeNode *last;
        TuoCompTreeNode *beforeLast;
    };
    std::vector<Step> path { Step { this, 0, nullptr, nullptr } };
    quint32 previousIndex = 0;
    // What the sort found out stands for the texts, which are not read again; the entries of endOf
    // and increments are visited in code-unit order, scattered, and asked for ahead.
    constexpr std::size_t ahead = 8;
    for (std::size_t k = 0; k < batch.size(); ++k) {
        if (k + ahead < batch.size()) {
            tuoPrefetchForWrite(&endOf[batch[k + ahead].index]);
            if (increments)
                tuoPrefetch(&(*increments)[batch[k + ahead].index]);
        }
        const BatchItem &item = batch[k];
        const quint32 index = item.index;
        const qsizetype size = item.size;
        const quint32 increment = increments ? (*increments)[index] : 1;
        const qsizetype common = k == 0 ? 0 : qsizetype(item.sharedUnits());
        if (k != 0 && item.unitAfterShared() == 0) {
            // The same text again: its path ends in its end node.
            for (std::size_t s = 1; s < path.size(); ++s)
                path[s].node->m_weight += increment;
            endOf[index] = nullptr;
            continue;
        }
        while (path.size() > 1 && path.back().start >= common)
            path.pop_back();
        Step &top = path.back();
        const qsizetype topEnd = top.start + qsizetype(top.node->m_length);
        if (topEnd > common) {
            // The text parts inside this label (a shorter text would sort first).
            Step &parent = path[path.size() - 2];
            TuoCompTreeNode *lower = top.node;
            TuoCompTreeNode *upper = lower->splitAt(
                quint32(common - top.start), parent.node, parent.beforeLast, item.previousUnitAfterShared());
            parent.last = upper;
            top.node = upper;
            top.last = lower;
            top.beforeLast = nullptr;
        } else if (top.node->isEndNode()) {
            // The previous text is a prefix of this one.
            TuoCompTreeNode *end = top.node->moveItemToEndChild();
            top.node->m_index = previousIndex;
            top.last = end;
            top.beforeLast = nullptr;
            endOf[previousIndex] = end;
        }
        for (std::size_t s = 1; s < path.size(); ++s) {
            TuoCompTreeNode *node = path[s].node;
            node->m_weight += increment;
            node->m_index = std::min(node->m_index, index);
        }
        auto *leaf = new TuoCompTreeNode;
        leaf->setLabelStart(reinterpret_cast<const QChar *>(item.text) + common);
        leaf->m_length = quint32(size - common);
        leaf->m_unit = k == 0 ? item.text[0] : item.unitAfterShared();
        leaf->m_weight = increment;
        leaf->m_index = index;
        TuoCompTreeNode *parent = path.back().node;
        parent->linkChild(path.back().last, leaf);
        path.back().beforeLast = path.back().last;
        path.back().last = leaf;
        path.push_back(Step { leaf, common, nullptr, nullptr });
        endOf[index] = leaf;
        previousIndex = index;
    }

    // Children in the order of their first item, as one-by-one insertion appends them, and the
    // borrowed text indexes cleared; an explicit stack keeps deep trees off the call stack.
    std::vector<TuoCompTreeNode *> pending { this };
    std::vector<TuoCompTreeNode *> children;
    while (!pending.empty()) {
        TuoCompTreeNode *node = pending.back();
        pending.pop_back();
        if (node->isEndNode() || !node->m_down)
            continue;
        node->m_index = noTextIndex;
        TuoCompTreeNode *first = node->child();
        TuoCompTreeNode *end = first->isEndNode() && first->m_length == 0 ? first : nullptr;
        children.clear();
        for (TuoCompTreeNode *c = end ? first->m_next : first; c; c = c->m_next)
            children.push_back(c);
        if (!sorted && children.size() > 1) {
            std::sort(children.begin(), children.end(),
                [](const TuoCompTreeNode *a, const TuoCompTreeNode *b) { return a->m_index < b->m_index; });
            TuoCompTreeNode *previousChild = end;
            for (TuoCompTreeNode *c : children) {
                if (previousChild)
                    previousChild->m_next = c;
                else
                    node->m_down = reinterpret_cast<quintptr>(c);
                previousChild = c;
            }
            previousChild->m_next = nullptr;
        }
        for (TuoCompTreeNode *c : children)
            pending.push_back(c);
    }
}

quint32 TuoCompTreeNode::removePath(const QString &text)
{
    if (!isValidItem(text))
        return noTextIndex;
    // path[k] is the k-th node on the way down, path[0] this root.
    std::vector<TuoCompTreeNode *> path { this };
    TuoCompTreeNode *node = this;
    qsizetype depth = 0;
    while (depth < text.size()) {
        node = node->findChild(text.at(depth));
        if (!node)
            return noTextIndex;
        path.push_back(node);
        depth += node->m_length;
    }
    if (depth != text.size())
        return noTextIndex;
    if (!node->isEndNode()) {
        node = node->child();
        if (!node->isEndNode() || node->m_length != 0)
            return noTextIndex;
        path.push_back(node);
    }
    // The way down followed first units only: the item there must be the text itself.
    if (QStringView(node->labelStart() + node->m_length - depth, depth) != QStringView(text))
        return noTextIndex;
    const quint32 removed = node->m_index;
    // Nodes that served no other item go; the lowest that stays may join its only child.
    std::size_t k = path.size() - 1;
    for (;;) {
        TuoCompTreeNode *gone = path[k];
        TuoCompTreeNode *parent = path[--k];
        parent->removeChild(gone);
        delete gone;
        if (k == 0 || parent->m_down)
            break;
    }
    if (k >= 1 && path[k]->childCount() == 1)
        path[k]->joinOnlyChild(path[k - 1]);
    return removed;
}
