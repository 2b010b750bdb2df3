// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#include "tuocompletion.h"
#include "tuocompletion_p.h"
#include "tuocompletionmodes_p.h"

#include <QCollator>
#include <QCollatorSortKey>

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

TuoCompletionPrivate::TuoCompletionPrivate(TuoCompletion *qq)
    : sorterFunction(&defaultSorter)
    , rotationList(sorterFunction)
    , q_ptr(qq)
    , allocatorRef(TuoCompTreeNode::m_alloc)
    , root(new TuoCompTreeNode)
    , order(TuoCompletion::Insertion)
    , soundsEnabled(true)
    , ignoreCase(false)
    , shouldAutoSuggest(true)
{ }

TuoCompletionPrivate::~TuoCompletionPrivate()
{
    // The tree goes back to the zone while allocatorRef still keeps the zone alive.
    delete root;
    root = nullptr;
}

void TuoCompletionPrivate::notifyItemsChanged()
{
    Q_Q(TuoCompletion);
    if (itemBatchDepth > 0)
        itemsChangedInBatch = true;
    else
        Q_EMIT q->itemsChanged();
}

void TuoCompletionPrivate::endItemBatch()
{
    if (--itemBatchDepth == 0 && std::exchange(itemsChangedInBatch, false))
        notifyItemsChanged();
}

void TuoCompletionPrivate::resetRotation()
{
    rotationList.clear();
    rotationPosition = 0;
    lastRequest = QString();
}

namespace {
// "text:weight": the text before the last colon, unless that colon comes first; a weight that does
// not read as a number is 0.
std::pair<QString, uint> splitWeightedText(const QString &string)
{
    const qsizetype colon = string.lastIndexOf(QLatin1Char(':'));
    if (colon < 1)
        return { string, 0 };
    bool ok = false;
    const uint weight = QStringView(string).mid(colon + 1).toUInt(&ok, 10);
    return { string.left(colon), ok ? weight : 0 };
}
} // namespace

void TuoCompletionPrivate::insertWeightedItem(const QString &string)
{
    Q_Q(TuoCompletion);
    const auto [text, weight] = splitWeightedText(string);
    q->addItem(text, weight);
}

namespace {
// QString::contains(needle, Qt::CaseInsensitive), faster for a needle of ASCII code units: no other
// code unit folds to ASCII except a few outside ASCII (the Kelvin sign folds to "k"), and a surrogate
// never does, so only positions whose code unit is outside ASCII or equal to the needle's first
// one, folded, need the full comparison.
class CaselessNeedle
{
public:
    explicit CaselessNeedle(QStringView needle)
        : m_needle(needle)
    {
        m_ascii = !needle.isEmpty();
        for (const QChar c : needle)
            m_ascii = m_ascii && c.unicode() < 0x80;
        if (m_ascii)
            m_first = lower(needle.front().unicode());
    }
    bool foundIn(QStringView text) const
    {
        if (!m_ascii)
            return text.contains(m_needle, Qt::CaseInsensitive);
        const qsizetype last = text.size() - m_needle.size();
        const char16_t *units = text.utf16();
        for (qsizetype i = 0; i <= last; ++i) {
            const char16_t c = units[i];
            if (c < 0x80 && lower(c) != m_first)
                continue;
            if (text.sliced(i, m_needle.size()).compare(m_needle, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    }

private:
    static char16_t lower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }
    QStringView m_needle;
    char16_t m_first = 0;
    bool m_ascii = false;
};

} // namespace

namespace {
// Appends the batch item of textOf(i) for every string i and returns how many items at the front
// are in order (TuoCompTreeNode::appendBatchItem).
template<typename TextOf>
std::size_t appendBatch(
    std::vector<TuoCompTreeNode::BatchItem> &batch, const QStringList &strings, TextOf &&textOf)
{
    batch.reserve(std::size_t(strings.size()));
    std::size_t inOrder = 0;
    constexpr qsizetype ahead = 16;
    for (qsizetype i = 0; i < strings.size(); ++i) {
        // Where the texts of a shuffled list lie is as shuffled.
        if (i + ahead < strings.size())
            tuoPrefetch(strings.at(i + ahead).constData());
        TuoCompTreeNode::appendBatchItem(batch, inOrder, textOf(i), quint32(i));
    }
    return inOrder;
}
} // namespace

void TuoCompletionPrivate::insertBatch(const QStringList &items, const std::vector<quint32> *increments)
{
    std::vector<TuoCompTreeNode::BatchItem> batch;
    const std::size_t inOrder
        = appendBatch(batch, items, [&items](qsizetype i) { return QStringView(items.at(i)); });
    buildFromBatch(items, nullptr, batch, inOrder, increments);
}

void TuoCompletionPrivate::insertWeightedBatch(const QStringList &strings)
{
    // Each text goes into the batch just after it is split off, while it is still in the caches.
    QStringList split;
    split.reserve(strings.size());
    std::vector<quint32> increments;
    increments.reserve(std::size_t(strings.size()));
    std::vector<TuoCompTreeNode::BatchItem> batch;
    const std::size_t inOrder = appendBatch(batch, strings, [&](qsizetype i) {
        auto [text, weight] = splitWeightedText(strings.at(i));
        split.append(std::move(text));
        increments.push_back(weight >= 2 ? weight : 1);
        return QStringView(split.back());
    });
    buildFromBatch(split, &split, batch, inOrder, &increments);
}

void TuoCompletionPrivate::buildFromBatch(const QStringList &items, QStringList *own,
    std::vector<TuoCompTreeNode::BatchItem> &batch, std::size_t inOrder,
    const std::vector<quint32> *increments)
{
    // Building from texts in code-unit order follows one path down and never scans siblings, and lays
    // the nodes out in walk order.
    TuoCompTreeNode::sortBatch(batch, inOrder);
    std::vector<TuoCompTreeNode *> endOf(std::size_t(items.size()), nullptr);
    root->insertSortedBatch(batch, increments, order == TuoCompletion::Sorted, endOf);
    const std::size_t itemCount = batch.size();
    batch = std::vector<TuoCompTreeNode::BatchItem>();
    // Texts are filed in the order one-by-one insertion would file them; their end nodes lie in
    // code-unit order, scattered. An end node already holds its item's index in the batch and points
    // into the item's text: while the table's indexes are the batch's and the table shares the
    // items' texts, there is nothing to write there.
    constexpr qsizetype ahead = 16;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i + ahead < items.size()) {
            // Sharing a text writes its header, just before its units and as scattered as they are.
            tuoPrefetchForWrite(reinterpret_cast<const void *>(
                quintptr(items.at(i + ahead).constData()) - sizeof(QArrayData)));
            if (texts.size() != i) {
                if (const TuoCompTreeNode *end = endOf[std::size_t(i + ahead)])
                    tuoPrefetchForWrite(end);
            }
        }
        if (TuoCompTreeNode *end = endOf[std::size_t(i)]) {
            const QChar *units = items.at(i).constData();
            const quint32 index = storeText(own ? std::move((*own)[i]) : items.at(i));
            const QString &stored = texts.at(index);
            Q_ASSERT(end->textIndex() == quint32(i));
            if (index != quint32(i) || stored.constData() != units)
                end->setText(index, stored);
        }
    }
    changed();
    // Index a list built at once from the first query on: until queries have walked as many items as
    // there are, each first key of a large list walks tens of thousands of them.
    cache().walkedSinceChange = qsizetype(itemCount);
    // As addItem does for every valid item.
    if (itemCount != 0)
        notifyItemsChanged();
}

QString TuoCompletionPrivate::completePrefix(const QString &string)
{
    if (Q_UNLIKELY(string.contains(QChar(u'\0'))))
        return QString();
    // Down by first units: the node whose label holds the end of string (or the root).
    const TuoCompTreeNode *node = root;
    qsizetype depth = 0;
    while (depth < string.size()) {
        node = findChildIndexed(node, string.at(depth));
        if (!node)
            return QString();
        depth += node->length();
    }
    while (!node->isEndNode() && node->childCount() == 1) {
        node = node->firstChild();
        depth += node->length();
    }
    if (!node->isEndNode() && node->childCount() == 0)
        return QString();
    // Every item below node has the units of the way down; the first one says whether they are
    // string's.
    const auto firstEnd = [](const TuoCompTreeNode *n) {
        while (!n->isEndNode())
            n = n->firstChild();
        return n;
    };
    const QString &first = texts.at(firstEnd(node)->textIndex());
    if (!QStringView(first).startsWith(string))
        return QString();
    if (node->isEndNode())
        return first;

    hasMultipleMatches = true;
    if (completionMode != TuoCompletion::ModeAutomatic)
        return depth == 0 ? QString() : first.left(depth);
    if (order != TuoCompletion::Weighted) {
        // An end node is always a first child: this stops at the shortest item on the way.
        return first;
    }
    for (;;) {
        const TuoCompTreeNode *best = node->firstChild();
        for (const TuoCompTreeNode *child = best->next(); child; child = child->next()) {
            if (child->weight() > best->weight())
                best = child;
        }
        if (best->isEndNode())
            return texts.at(best->textIndex());
        node = best;
    }
}

namespace {
// Visits the end nodes of the items that start with string, ignoring case: depth first along every
// case variant of string, the typed case before the other one at each level, and below each the
// items in tree-walk order. An explicit stack keeps long typed strings off the call stack.
template<typename Visit>
void visitCaseless(const TuoCompTreeNode *root, const QString &string, Visit &&visit)
{
    // depth: the units of string matched down to the end of node's label.
    struct Frame
    {
        const TuoCompTreeNode *node;
        qsizetype depth;
    };
    const auto otherCase = [](QChar unit) {
        if (!unit.isLetter())
            return unit;
        const QChar lower = unit.toLower();
        return lower == unit ? unit.toUpper() : lower;
    };
    std::vector<Frame> stack;
    stack.push_back(Frame { root, 0 });
    const auto follow = [&](const TuoCompTreeNode *child, qsizetype depth) {
        if (!child)
            return;
        // The units after the first have no siblings to choose from: each must be the typed one
        // or its other case.
        const QStringView label = child->label();
        const qsizetype n = std::min(label.size(), string.size() - depth);
        for (qsizetype k = 1; k < n; ++k) {
            const QChar typed = string.at(depth + k);
            if (label.at(k) != typed && label.at(k) != otherCase(typed))
                return;
        }
        stack.push_back(Frame { child, depth + label.size() });
    };
    while (!stack.empty()) {
        const Frame frame = stack.back();
        stack.pop_back();
        if (frame.depth >= string.size()) {
            walkEndNodes(frame.node, visit);
            continue;
        }
        const QChar unit = string.at(frame.depth);
        const QChar other = otherCase(unit);
        if (other != unit)
            follow(frame.node->findChild(other), frame.depth);
        follow(frame.node->findChild(unit), frame.depth);
    }
}

// Below this many indexes insertion sort wins: such lists come nearly sorted, and a bit set or a
// radix sort has a set-up cost (clearing words, counting buckets) that only longer lists repay.
constexpr std::size_t shortSortLength = 256;
// 11-bit digits: 2048 bucket counts (8 KiB) stay in the first-level cache, and 32-bit indexes need
// at most three passes.
constexpr int radixDigitBits = 11;
} // namespace

void TuoCompletionPrivate::collectMatches(
    const QString &string, TuoCompletionMatchesWrapper &matches, bool &multiple) const
{
    // No item contains the code unit 0, so a string with it matches nothing; walking it would reach
    // an end node and name a text that is not an item.
    if (string.isEmpty() || Q_UNLIKELY(string.contains(QChar(u'\0'))))
        return;
    const bool byCollation = order == TuoCompletion::Sorted && isDefaultSorter(sorterFunction);
    TuoCompletionCache &c = cache();
    std::vector<quint32> &indexes = c.scratch.indexes;
    indexes.clear();
    // With the collation made, a long list goes straight into the bit set that orders it.
    const std::size_t words = (std::size_t(texts.size()) + 63) / 64;
    // (Not asked where the walk index will answer: making a QLocale costs as much as a short list.)
    const bool mayWalk = ignoreCase || !c.walkIndexed || matches.count() != 0;
    const std::size_t bitsFrom
        = mayWalk && byCollation && matches.count() == 0 && c.collated && c.collatedLocale == QLocale()
        ? std::max<std::size_t>(shortSortLength, words / 4)
        : std::numeric_limits<std::size_t>::max();
    std::size_t inBits = 0;
    const auto visit = [&](const TuoCompTreeNode *end) {
        const quint32 index = end->textIndex();
        if (!byCollation) {
            matches.append(int(end->weight()), texts.at(index));
        } else if (inBits == 0 && indexes.size() < bitsFrom) {
            indexes.push_back(index);
        } else {
            if (inBits == 0) {
                inBits = indexes.size();
                c.scratch.setBits(indexes, words);
            }
            c.scratch.setBit(index);
            ++inBits;
        }
    };
    bool branched = false;
    if (ignoreCase) {
        visitCaseless(root, string, visit);
    } else {
        // The nodes of the typed text: the first one with a next sibling, from the deepest up, is
        // where the walk would go on after the matches.
        QVarLengthArray<const TuoCompTreeNode *, 32> path;
        const TuoCompTreeNode *node = root;
        qsizetype depth = 0;
        while (depth < string.size()) {
            node = findChildIndexed(node, string.at(depth));
            if (!node)
                return;
            path.push_back(node);
            depth += node->length();
        }
        while (!node->isEndNode() && node->childCount() == 1)
            node = node->firstChild();
        branched = !node->isEndNode();
        const auto firstEnd = [](const TuoCompTreeNode *n) {
            // An end node is always a first child, and every branch ends in one.
            while (!n->isEndNode())
                n = n->firstChild();
            return n;
        };
        // The way down followed first units only; every item below has the units on the way, so
        // the first of them says whether they are string's.
        if (!QStringView(texts.at(firstEnd(node)->textIndex())).startsWith(string))
            return;
        if (matches.count() == 0 && ensureWalkIndex()) {
            if (!branched && order == TuoCompletion::Sorted) {
                // The one match's text index is at hand; its walk position would only lead back to
                // it. (A list of one is not ordered here, as appendWalkRange would not either.)
                indexes.assign(1, node->textIndex());
                matches.appendTexts(texts, indexes);
                return;
            }
            const quint32 first = walkPosition(node);
            // In Sorted order the table may hold freed slots, which have no position.
            auto last
                = quint32(order == TuoCompletion::Sorted ? c.walkTexts.size() : std::size_t(texts.size()));
            for (qsizetype k = path.size(); k-- > 0;) {
                if (const TuoCompTreeNode *after = path.at(k)->next()) {
                    last = walkPosition(after);
                    break;
                }
            }
            appendWalkRange(first, last, matches);
            if (branched)
                multiple = true;
            return;
        }
        if (!branched)
            visit(node);
        else
            walkEndNodes(node, visit);
    }
    c.walkedSinceChange += qsizetype(inBits != 0 ? inBits : indexes.size()) + matches.count();
    if (inBits != 0) {
        c.scratch.takeBits(indexes, inBits);
        matches.appendTexts(texts, indexes);
        matches.markSortedByDefault(c.collatedLocale);
        c.scratch.trim();
    } else if (byCollation) {
        appendSorted(indexes, matches);
    }
    if (ignoreCase)
        multiple = matches.count() > 1;
    else if (branched)
        multiple = true;
}

bool TuoCompletionPrivate::ensureWalkIndex() const
{
    TuoCompletionCache &c = cache();
    if (c.walkIndexed)
        return true;
    const qsizetype itemCount = texts.size() - qsizetype(freeTextSlots.size());
    if (itemCount == 0 || c.walkedSinceChange < itemCount)
        return false;
    c.walkTexts.clear();
    c.walkPositions.clear();
    c.walkWeights.clear();
    if (order == TuoCompletion::Sorted) {
        c.walkTexts.reserve(std::size_t(itemCount));
        c.walkPositions.assign(std::size_t(texts.size()), TuoCompTreeNode::noTextIndex);
        walkEndNodes(root, [&c](const TuoCompTreeNode *end) {
            c.walkPositions[end->textIndex()] = quint32(c.walkTexts.size());
            c.walkTexts.push_back(end->textIndex());
        });
    } else {
        const bool weighted = order == TuoCompletion::Weighted;
        if (weighted)
            c.walkWeights.reserve(std::size_t(itemCount));
        QList<QString> table;
        table.reserve(itemCount);
        walkEndNodes(root, [&](TuoCompTreeNode *end) {
            table.append(std::move(texts[end->textIndex()]));
            end->setTextIndex(quint32(table.size() - 1));
            if (weighted)
                c.walkWeights.push_back(end->weight());
        });
        texts = std::move(table);
        freeTextSlots.clear();
        // The table is no longer in the collation's order.
        c.collated = false;
    }
    markWalkPositions();
    indexFanout();
    c.walkIndexed = true;
    return true;
}

void TuoCompletionPrivate::markWalkPositions() const
{
    // In pre-order, children in list order, the end nodes come in walk order and every node just
    // before the first item below it.
    quint32 position = 0;
    std::vector<TuoCompTreeNode *> pending { root };
    while (!pending.empty()) {
        TuoCompTreeNode *node = pending.back();
        pending.pop_back();
        if (node->isEndNode()) {
            Q_ASSERT(walkPosition(node) == position);
            ++position;
            continue;
        }
        if (node->childCount() < TuoCompletionCache::fanoutFrom)
            node->setTextIndex(position);
        const std::size_t from = pending.size();
        for (TuoCompTreeNode *child = node->firstChild(); child; child = child->next())
            pending.push_back(child);
        std::reverse(pending.begin() + std::ptrdiff_t(from), pending.end());
    }
}

void TuoCompletionPrivate::indexFanout() const
{
    TuoCompletionCache &c = cache();
    std::vector<char16_t> &units = c.fanoutUnits;
    std::vector<const TuoCompTreeNode *> &children = c.fanoutChildren;
    units.clear();
    children.clear();
    std::vector<std::pair<char16_t, const TuoCompTreeNode *>> siblings;
    std::vector<TuoCompTreeNode *> pending { root };
    while (!pending.empty()) {
        TuoCompTreeNode *node = pending.back();
        pending.pop_back();
        const bool indexed = node->childCount() >= TuoCompletionCache::fanoutFrom;
        siblings.clear();
        for (TuoCompTreeNode *child = node->firstChild(); child; child = child->next()) {
            if (indexed)
                siblings.emplace_back(child->character().unicode(), child);
            if (!child->isEndNode())
                pending.push_back(child);
        }
        if (indexed) {
            std::sort(siblings.begin(), siblings.end(),
                [](const auto &a, const auto &b) { return a.first < b.first; });
            // A node that is not an end node has no text.
            node->setTextIndex(quint32(units.size()));
            for (const auto &[unit, child] : siblings) {
                units.push_back(unit);
                children.push_back(child);
            }
        }
    }
    // Kept until the next change: no room for more.
    units.shrink_to_fit();
    children.shrink_to_fit();
}

const TuoCompTreeNode *TuoCompletionPrivate::findChildIndexed(const TuoCompTreeNode *node, QChar ch) const
{
    const TuoCompletionCache &c = cache();
    if (!c.walkIndexed || node->childCount() < TuoCompletionCache::fanoutFrom)
        return node->findChild(ch);
    const char16_t *begin = c.fanoutUnits.data() + node->textIndex();
    const char16_t *end = begin + node->childCount();
    const char16_t unit = ch.unicode();
    const char16_t *it = std::lower_bound(begin, end, unit);
    return it != end && *it == unit ? c.fanoutChildren[std::size_t(it - c.fanoutUnits.data())] : nullptr;
}

void TuoCompletionPrivate::appendWalkRange(
    quint32 first, quint32 last, TuoCompletionMatchesWrapper &matches) const
{
    switch (order) {
    case TuoCompletion::Insertion:
        matches.appendTextRange(texts, first, last);
        break;
    case TuoCompletion::Weighted:
        matches.appendWeighted(texts, cache().walkWeights, first, nullptr, last - first);
        break;
    case TuoCompletion::Sorted: {
        TuoCompletionCache &c = cache();
        std::vector<quint32> &indexes = c.scratch.indexes;
        indexes.assign(c.walkTexts.cbegin() + first, c.walkTexts.cbegin() + last);
        if (isDefaultSorter(sorterFunction)) {
            appendSorted(indexes, matches);
        } else {
            matches.appendTexts(texts, indexes);
            c.scratch.trim();
        }
        break;
    }
    }
}

void TuoCompletionPrivate::appendSorted(
    std::vector<quint32> &indexes, TuoCompletionMatchesWrapper &matches) const
{
    // Marking the list sorted is only right when it holds nothing else.
    const QLocale locale;
    const bool ordered = matches.count() == 0 && indexes.size() > 1 && orderByCollation(indexes, locale);
    matches.appendTexts(texts, indexes);
    if (ordered)
        matches.markSortedByDefault(locale);
    cache().scratch.trim();
}

void TuoCompletionCache::forget(quint64 generation, quint64 textsGeneration)
{
    if (generation != madeFor) {
        collection.reset();
        // A large index must not outlive the items it was made for.
        walkTexts = std::vector<quint32>();
        walkPositions = std::vector<quint32>();
        walkWeights = std::vector<quint32>();
        fanoutUnits = std::vector<char16_t>();
        fanoutChildren = std::vector<const TuoCompTreeNode *>();
        walkedSinceChange = 0;
        walkIndexed = false;
        rankedIndex.reset();
        madeFor = generation;
    }
    if (textsGeneration != textsMadeFor) {
        collated = false;
        collationFailed = false;
        sortedSinceChange = 0;
        textsMadeFor = textsGeneration;
    }
}

void TuoCompletionCache::SortScratch::setBits(const std::vector<quint32> &from, std::size_t words)
{
    // Kept all zero between uses: takeBits clears what it reads.
    if (bits.size() < words)
        bits.resize(words);
    for (const quint32 index : from)
        setBit(index);
}

void TuoCompletionCache::SortScratch::takeBits(std::vector<quint32> &to, std::size_t count)
{
    to.resize(count);
    std::size_t out = 0;
    for (std::size_t word = lowWord; word <= highWord && word < bits.size(); ++word) {
        for (quint64 set = bits[word]; set; set &= set - 1)
            to[out++] = quint32(word * 64 + std::size_t(qCountTrailingZeroBits(set)));
        bits[word] = 0;
    }
    lowWord = std::numeric_limits<std::size_t>::max();
    highWord = 0;
}

void TuoCompletionCache::SortScratch::trim()
{
    // A long list once must not keep its buffers for good.
    if (indexes.capacity() > keptBufferCapacity)
        indexes = std::vector<quint32>();
    if (radix.capacity() > keptBufferCapacity)
        radix = std::vector<quint32>();
}

void TuoCompletionPrivate::sortIndexes(std::vector<quint32> &indexes) const
{
    // Indexes are distinct and below the table's size, so a long list is sorted in linear time: by
    // a bit set over the list's range when the list is dense enough in it for scanning it to pay, else by a
    // radix sort with at most radixDigitBits bits per pass.
    const std::size_t n = indexes.size();
    if (n < shortSortLength) {
        // Insertion sort: a tree built in Sorted order yields its items in code-unit order, which is
        // mostly the collation's, so short lists are nearly sorted already.
        for (std::size_t i = 1; i < n; ++i) {
            const quint32 index = indexes[i];
            std::size_t j = i;
            for (; j > 0 && indexes[j - 1] > index; --j)
                indexes[j] = indexes[j - 1];
            indexes[j] = index;
        }
        return;
    }
    const auto tableSize = quint32(texts.size());
    const std::size_t words = (std::size_t(tableSize) + 63) / 64;
    const auto [lowest, highest] = std::minmax_element(indexes.cbegin(), indexes.cend());
    TuoCompletionCache::SortScratch &scratch = cache().scratch;
    if (*highest / 64 - *lowest / 64 < 4 * n) {
        scratch.setBits(indexes, words);
        scratch.takeBits(indexes, n);
        return;
    }
    int bits = 1;
    while (bits < 32 && (tableSize >> bits) != 0)
        ++bits;
    const int passes = (bits + radixDigitBits - 1) / radixDigitBits;
    const int digitBits = (bits + passes - 1) / passes;
    const quint32 mask = (quint32(1) << digitBits) - 1;
    std::vector<quint32> &buffer = scratch.radix;
    buffer.resize(n);
    std::vector<quint32> starts(std::size_t(mask) + 2);
    for (int pass = 0; pass < passes; ++pass) {
        const int shift = pass * digitBits;
        std::fill(starts.begin(), starts.end(), 0);
        for (const quint32 index : indexes)
            ++starts[((index >> shift) & mask) + 1];
        for (std::size_t digit = 1; digit < starts.size(); ++digit)
            starts[digit] += starts[digit - 1];
        for (const quint32 index : indexes)
            buffer[starts[(index >> shift) & mask]++] = index;
        indexes.swap(buffer);
    }
}

bool TuoCompletionPrivate::orderByCollation(std::vector<quint32> &indexes, const QLocale &locale) const
{
    TuoCompletionCache &c = cache();
    if (!c.collated || c.collatedLocale != locale) {
        if (c.collationFailed && c.collatedLocale == locale)
            return false;
        c.sortedSinceChange += qsizetype(indexes.size());
        const qsizetype itemCount = texts.size() - qsizetype(freeTextSlots.size());
        if (c.sortedSinceChange < itemCount || !collateTexts(locale, indexes))
            return false;
    }
    sortIndexes(indexes);
    return true;
}

bool TuoCompletionPrivate::collateTexts(const QLocale &locale, std::vector<quint32> &indexes) const
{
    // The comparison defaultSorter makes: code units in the C locale, else the collator's sort keys,
    // else (no keys from the backend) the collator itself.
    std::vector<quint32> sorted;
    sorted.reserve(std::size_t(texts.size()));
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (!texts.at(i).isNull())
            sorted.push_back(quint32(i));
    }
    bool ties = false;
    if (locale.language() == QLocale::C) {
        std::sort(
            sorted.begin(), sorted.end(), [this](quint32 a, quint32 b) { return texts.at(a) < texts.at(b); });
    } else {
        QCollator collator(locale);
        collator.setCaseSensitivity(Qt::CaseSensitive);
        if (collator.sortKey(QStringLiteral("a")).compare(collator.sortKey(QStringLiteral("b"))) == 0) {
            std::sort(sorted.begin(), sorted.end(),
                [&](quint32 a, quint32 b) { return collator.compare(texts.at(a), texts.at(b)) < 0; });
            for (std::size_t i = 1; i < sorted.size() && !ties; ++i)
                ties = collator.compare(texts.at(sorted[i - 1]), texts.at(sorted[i])) == 0;
        } else {
            std::vector<QCollatorSortKey> keys;
            keys.reserve(std::size_t(texts.size()));
            for (qsizetype i = 0; i < texts.size(); ++i)
                keys.push_back(collator.sortKey(texts.at(i)));
            std::sort(sorted.begin(), sorted.end(),
                [&keys](quint32 a, quint32 b) { return keys[a].compare(keys[b]) < 0; });
            for (std::size_t i = 1; i < sorted.size() && !ties; ++i)
                ties = keys[sorted[i - 1]].compare(keys[sorted[i]]) == 0;
        }
    }
    TuoCompletionCache &c = cache();
    c.collatedLocale = locale;
    if (ties) {
        // Texts the sorter holds equal keep their walk order; ranks cannot say that.
        c.collated = false;
        c.collationFailed = true;
        return false;
    }

    std::vector<quint32> rank(std::size_t(texts.size()), TuoCompTreeNode::noTextIndex);
    QList<QString> table;
    table.reserve(qsizetype(sorted.size()));
    for (const quint32 index : sorted) {
        rank[index] = quint32(table.size());
        table.append(texts.at(index));
    }
    walkEndNodes(root, [&rank](TuoCompTreeNode *end) { end->setTextIndex(rank[end->textIndex()]); });
    for (quint32 &index : indexes)
        index = rank[index];
    if (c.walkIndexed && order == TuoCompletion::Sorted) {
        c.walkPositions.assign(sorted.size(), TuoCompTreeNode::noTextIndex);
        for (std::size_t position = 0; position < c.walkTexts.size(); ++position) {
            c.walkTexts[position] = rank[c.walkTexts[position]];
            c.walkPositions[c.walkTexts[position]] = quint32(position);
        }
    }
    texts = std::move(table);
    freeTextSlots.clear();
    c.collated = true;
    c.collationFailed = false;
    c.sortedSinceChange = 0;
    return true;
}

quint32 TuoCompletionPrivate::storeText(QString text)
{
    // Shared with the caller's string, unless that string is raw data its owner may free (it has no
    // capacity of its own) or carries a reserve far beyond its length.
    // A new item has no place in the collation yet.
    textsChanged();
    const qsizetype capacity = text.capacity();
    QString stored = capacity >= text.size() && capacity <= 2 * text.size() + 16
        ? std::move(text)
        : QString(text.constData(), text.size());
    if (!freeTextSlots.empty()) {
        const quint32 index = freeTextSlots.back();
        freeTextSlots.pop_back();
        texts[index] = std::move(stored);
        return index;
    }
    texts.append(std::move(stored));
    return quint32(texts.size() - 1);
}

void TuoCompletionPrivate::releaseText(quint32 index)
{
    if (index >= quint32(texts.size()))
        return;
    texts[index] = QString();
    freeTextSlots.push_back(index);
    // The collation stays: the others keep their ranks around the gap.
    changed();
}

void TuoCompletionPrivate::clearTexts()
{
    texts.clear();
    freeTextSlots.clear();
    textsChanged();
}

QStringList TuoCompletionPrivate::collectRotation(const QString &string, bool orderEmpty)
{
    collectMatches(string, rotationList, hasMultipleMatches);
    rememberCollection(string, rotationList);
    if (!orderEmpty && rotationList.count() == 0)
        return QStringList();
    // The first ordering after a collection is what a fresh accumulator would give.
    const QStringList list = rotationList.list();
    rememberOrdered(list, rotationList);
    return list;
}

TuoCompletionMatchesWrapper TuoCompletionPrivate::rawMatches(const QString &string) const
{
    const std::optional<TuoCompletionCache::Collection> &collection = cache().collection;
    if (collection && collection->request == string)
        return collection->raw;
    TuoCompletionMatchesWrapper matches(sorterFunction, order);
    bool multiple = false;
    collectMatches(string, matches, multiple);
    rememberCollection(string, matches);
    return matches;
}

QStringList TuoCompletionPrivate::orderedMatches(const QString &string)
{
    const std::optional<TuoCompletionCache::Collection> &collection = cache().collection;
    if (collection && collection->request == string && collection->ordered
        && (order != TuoCompletion::Sorted
            || (collection->orderedLocale && *collection->orderedLocale == QLocale()))) {
        return *collection->ordered;
    }
    const TuoCompletionMatchesWrapper matches = rawMatches(string);
    const QStringList list = matches.list();
    rememberOrdered(list, matches);
    return list;
}

void TuoCompletionPrivate::rememberCollection(
    const QString &string, const TuoCompletionMatchesWrapper &raw) const
{
    cache().collection.emplace(string, raw);
}

void TuoCompletionPrivate::rememberOrdered(
    const QStringList &ordered, const TuoCompletionMatchesWrapper &from) const
{
    // Another sorter may not give the same answer twice, so only the default one's result is kept.
    std::optional<TuoCompletionCache::Collection> &collection = cache().collection;
    if (!collection || (order == TuoCompletion::Sorted && !isDefaultSorter(sorterFunction)))
        return;
    collection->ordered = ordered;
    if (order == TuoCompletion::Sorted)
        collection->orderedLocale = from.listedLocale();
}

TuoCompletion::TuoCompletion()
    : d_ptr(new TuoCompletionPrivate(this))
{
    setOrder(Insertion);
}

TuoCompletion::~TuoCompletion() = default;

const QString &TuoCompletion::lastMatch() const
{
    Q_D(const TuoCompletion);
    return d->lastMatch;
}

TuoCompletion::CompletionMode TuoCompletion::completionMode() const
{
    Q_D(const TuoCompletion);
    return d->completionMode;
}

void TuoCompletion::setCompletionMode(CompletionMode mode)
{
    Q_D(TuoCompletion);
    d->completionMode = mode;
}

TuoCompletion::CompOrder TuoCompletion::order() const
{
    Q_D(const TuoCompletion);
    return d->order;
}

void TuoCompletion::setOrder(CompOrder order)
{
    Q_D(TuoCompletion);
    d->order = order;
    d->rotationList.setOrder(order);
    d->changed();
}

bool TuoCompletion::ignoreCase() const
{
    Q_D(const TuoCompletion);
    return d->ignoreCase;
}

void TuoCompletion::setIgnoreCase(bool ignoreCase)
{
    Q_D(TuoCompletion);
    d->ignoreCase = ignoreCase;
    d->changed();
}

void TuoCompletion::setSoundsEnabled(bool enable)
{
    Q_D(TuoCompletion);
    d->soundsEnabled = enable;
}

bool TuoCompletion::soundsEnabled() const
{
    Q_D(const TuoCompletion);
    return d->soundsEnabled;
}

bool TuoCompletion::hasMultipleMatches() const
{
    Q_D(const TuoCompletion);
    return d->hasMultipleMatches;
}

QStringList TuoCompletion::items() const
{
    Q_D(const TuoCompletion);
    TuoCompletionMatchesWrapper matches(d->sorterFunction, Insertion);
    collectStoredItemsBelow(d->root, d->texts, matches, d->order == Weighted);
    return matches.list();
}

bool TuoCompletion::isEmpty() const
{
    Q_D(const TuoCompletion);
    return d->root->childCount() == 0;
}

void TuoCompletion::setShouldAutoSuggest(bool shouldAutoSuggest)
{
    Q_D(TuoCompletion);
    d->shouldAutoSuggest = shouldAutoSuggest;
}

bool TuoCompletion::shouldAutoSuggest() const
{
    Q_D(const TuoCompletion);
    return d->shouldAutoSuggest;
}

QStringList TuoCompletion::allMatches()
{
    Q_D(TuoCompletion);
    return allMatches(d->lastRequest);
}

QStringList TuoCompletion::allMatches(const QString &string)
{
    Q_D(TuoCompletion);
    QStringList list = d->orderedMatches(string);
    postProcessMatches(&list);
    return list;
}

TuoCompletionMatches TuoCompletion::allWeightedMatches()
{
    Q_D(TuoCompletion);
    return allWeightedMatches(d->lastRequest);
}

TuoCompletionMatches TuoCompletion::allWeightedMatches(const QString &string)
{
    Q_D(TuoCompletion);
    TuoCompletionMatches result(d->rawMatches(string));
    postProcessMatches(&result);
    return result;
}

QStringList TuoCompletion::substringCompletion(const QString &string) const
{
    Q_D(const TuoCompletion);
    if (isEmpty())
        return QStringList();
    TuoCompletionMatchesWrapper matches(d->sorterFunction, d->order);
    const CaselessNeedle needle(string);
    QStringList list;
    if (d->order == Sorted && isDefaultSorter(d->sorterFunction)) {
        // Filtering before a stable ordering keeps the same texts in the same order as filtering
        // after it, and spares ordering the texts that go.
        TuoCompletionCache &c = d->cache();
        std::vector<quint32> &indexes = c.scratch.indexes;
        indexes.clear();
        if (c.collated && c.collatedLocale == QLocale()) {
            // The table is in the sorter's order and holds every item once (a freed slot is null):
            // scanning it reads the texts in memory order and finds the matches already ordered.
            for (qsizetype i = 0; i < d->texts.size(); ++i) {
                const QString &text = d->texts.at(i);
                if (!text.isNull() && (string.isEmpty() || needle.foundIn(text)))
                    indexes.push_back(quint32(i));
            }
            matches.appendTexts(d->texts, indexes);
            matches.markSortedByDefault(c.collatedLocale);
            c.scratch.trim();
        } else {
            walkEndNodes(d->root, [&](const TuoCompTreeNode *end) {
                if (string.isEmpty() || needle.foundIn(d->texts.at(end->textIndex())))
                    indexes.push_back(end->textIndex());
            });
            d->appendSorted(indexes, matches);
        }
        list = matches.list();
    } else if (d->order != Sorted && d->walkIndexForScan()) {
        // The table is in walk order: scanning it reads the texts in memory order and finds the
        // matches in the order a walk would.
        TuoCompletionCache &c = d->cache();
        std::vector<quint32> &positions = c.scratch.indexes;
        positions.clear();
        for (qsizetype i = 0; i < d->texts.size(); ++i) {
            if (string.isEmpty() || needle.foundIn(d->texts.at(i)))
                positions.push_back(quint32(i));
        }
        if (d->order == Weighted)
            matches.appendWeighted(d->texts, c.walkWeights, 0, positions.data(), positions.size());
        else
            matches.appendTexts(d->texts, positions);
        c.scratch.trim();
        list = matches.list();
    } else if (string.isEmpty()) {
        collectStoredItemsBelow(d->root, d->texts, matches, false);
        list = matches.list();
    } else if (d->order != Sorted) {
        collectStoredItemsContaining(d->root, d->texts, string, matches);
        list = matches.list();
    } else {
        // Another sorter may order a list differently once texts are gone, so it sees all of them.
        collectStoredItemsBelow(d->root, d->texts, matches, false);
        list = matches.list();
        list.removeIf([&needle](const QString &text) { return !needle.foundIn(text); });
    }
    postProcessMatches(&list);
    return list;
}

void TuoCompletion::setSorterFunction(std::function<void(QStringList &)> sortFunc)
{
    Q_D(TuoCompletion);
    if (sortFunc)
        d->sorterFunction = std::move(sortFunc);
    else
        d->sorterFunction = &defaultSorter;
    d->changed();
}

QString TuoCompletion::makeCompletion(const QString &string)
{
    Q_D(TuoCompletion);
    if (d->completionMode == ModeNone)
        return QString();

    d->rotationList.clear();
    d->hasMultipleMatches = false;
    d->rotationPosition = 0;
    d->lastMatch = d->deliveredMatch;

    if (d->completionMode == ModeManual && string == d->lastRequest) {
        QStringList list = d->collectRotation(string, true);
        postProcessMatches(&list);
        Q_EMIT matches(list);
        return QString();
    }

    QString completion;
    if (TuoCompletionModes::isPopupMode(d->completionMode)) {
        completion = d->collectFirstMatch(string);
    } else {
        completion = d->completePrefix(string);
    }

    if (d->hasMultipleMatches)
        Q_EMIT multipleMatches();
    d->lastRequest = string;
    d->deliveredMatch = completion;
    postProcessMatch(&completion);
    if (!string.isEmpty())
        Q_EMIT match(completion);
    return completion;
}

QString TuoCompletionPrivate::rotate(bool forward)
{
    lastMatch = deliveredMatch;
    if (rotationList.count() == 0) {
        const QStringList list = collectRotation(lastRequest, false);
        rotationPosition = forward || list.isEmpty() ? 0 : int(list.size() - 1);
        deliveredMatch = list.isEmpty() ? QString() : list.at(rotationPosition);
    } else {
        const QStringList list = rotationList.list();
        const int size = int(list.size());
        lastMatch = list.at(rotationPosition);
        rotationPosition = (rotationPosition + (forward ? 1 : size - 1)) % size;
        deliveredMatch = list.at(rotationPosition);
    }
    return deliveredMatch;
}

QString TuoCompletion::previousMatch()
{
    Q_D(TuoCompletion);
    QString result = d->rotate(false);
    postProcessMatch(&result);
    Q_EMIT match(result);
    return result;
}

QString TuoCompletion::nextMatch()
{
    Q_D(TuoCompletion);
    QString result = d->rotate(true);
    postProcessMatch(&result);
    Q_EMIT match(result);
    return result;
}

void TuoCompletion::insertItems(const QStringList &items)
{
    Q_D(TuoCompletion);
    // Room for every text at once: no regrowth of the table while it fills, and no slack after one
    // large list. Reserving exactly on every call would copy the table each time a caller adds a few
    // items at a time, so growth beyond the capacity is at least geometric.
    const qsizetype needed = d->texts.size() + items.size();
    if (needed > d->texts.capacity())
        d->texts.reserve(std::max(needed, 2 * d->texts.capacity()));
    ++d->itemBatchDepth;
    if (d->root->childCount() == 0 && items.size() >= 2 && d->order != Weighted) {
        d->insertBatch(items, nullptr);
        // Built without addItem(): say so once here.
        if (d->root->childCount() != 0)
            d->notifyItemsChanged();
    } else if (d->root->childCount() == 0 && items.size() >= 2) {
        d->insertWeightedBatch(items);
        if (d->root->childCount() != 0)
            d->notifyItemsChanged();
    } else if (d->order == Weighted) {
        for (const QString &string : items)
            d->insertWeightedItem(string);
    } else {
        for (const QString &string : items)
            addItem(string, 0);
    }
    d->endItemBatch();
}

void TuoCompletion::setItems(const QStringList &itemList)
{
    Q_D(TuoCompletion);
    ++d->itemBatchDepth;
    clear();
    insertItems(itemList);
    d->endItemBatch();
}

void TuoCompletion::addItem(const QString &item)
{
    Q_D(TuoCompletion);
    d->resetRotation();
    addItem(item, 0);
}

void TuoCompletion::addItem(const QString &item, uint weight)
{
    Q_D(TuoCompletion);
    if (!TuoCompTreeNode::isValidItem(item))
        return;
    const quint32 increment = (d->order == Weighted && weight >= 2) ? weight : 1;
    TuoCompTreeNode *end = d->root->insertPath(item, increment, d->order == Sorted);
    if (end && end->textIndex() == TuoCompTreeNode::noTextIndex) {
        const quint32 index = d->storeText(item);
        end->setText(index, d->texts.at(index));
    }
    // Weights have changed even where no item is new.
    d->changed();
    d->notifyItemsChanged();
}

void TuoCompletion::removeItem(const QString &item)
{
    Q_D(TuoCompletion);
    d->resetRotation();
    const quint32 removed = d->root->removePath(item);
    d->releaseText(removed);
    d->changed();
    if (removed != TuoCompTreeNode::noTextIndex)
        d->notifyItemsChanged();
}

void TuoCompletion::clear()
{
    Q_D(TuoCompletion);
    d->resetRotation();
    const bool hadItems = !isEmpty();
    TuoCompTreeNode *oldRoot = d->root;
    d->root = new TuoCompTreeNode;
    delete oldRoot;
    d->clearTexts();
    d->changed();
    if (hadItems)
        d->notifyItemsChanged();
}

void TuoCompletion::postProcessMatch(QString *) const
{ }

void TuoCompletion::postProcessMatches(QStringList *) const
{ }

void TuoCompletion::postProcessMatches(TuoCompletionMatches *) const
{ }
