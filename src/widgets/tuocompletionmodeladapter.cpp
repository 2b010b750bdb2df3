// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#include "tuocompletionmodeladapter.h"
#include "tuocompletionmodeladapter_p.h"

#include "tuocompletion.h"

#include <QAbstractItemModel>
#include <QPersistentModelIndex>
#include <QRandomGenerator>

#include <utility>

// Mirrors one column of a model's top-level rows into a completion object. Model signals reach
// handlers that keep two records in agreement: the row texts, in a treap ordered by position, and
// the number of rows holding each text. A removal or change is reported after the model has
// dropped the old text, so the old text comes from the treap. The counts then decide whether the
// completion object gains or loses an item. When a report does not fit the recorded rows, the
// whole column is read again and compared with the counts.
struct TuoRowTextList::Node
{
    explicit Node(QString &&t, quint32 p)
        : text(std::move(t))
        , priority(p)
    { }

    QString text;
    Node *left = nullptr;
    Node *right = nullptr;
    // A parent's priority is never lower than a child's; split(), merge() and build() all keep
    // this, and it decides the tree's shape.
    quint32 priority;
    // Nodes in this subtree, itself included. No row number is stored anywhere: positions follow
    // from these sizes alone.
    int size = 1;
};

// The lowest bit is forced on because xorshift maps zero to zero: all priorities would then be
// equal and build() would make a chain instead of a balanced tree.
TuoRowTextList::TuoRowTextList()
    : randomState(QRandomGenerator::global()->generate() | 1u)
{ }

TuoRowTextList::~TuoRowTextList()
{
    destroy(root);
}

quint32 TuoRowTextList::nextPriority()
{
    // xorshift32: cheap, and the treap only needs priorities unrelated to the row texts.
    randomState ^= randomState << 13;
    randomState ^= randomState >> 17;
    randomState ^= randomState << 5;
    return randomState;
}

int TuoRowTextList::sizeOf(const Node *node)
{
    return node ? node->size : 0;
}

// Reads just the two direct children, so their sizes must be right already; callers work from the
// bottom up.
void TuoRowTextList::refresh(Node *node)
{
    node->size = 1 + sizeOf(node->left) + sizeOf(node->right);
}

int TuoRowTextList::size() const
{
    return sizeOf(root);
}

// The recursion in split() and merge() follows one path of the tree, whose expected length is
// logarithmic in the row count.
void TuoRowTextList::split(Node *node, int count, Node *&first, Node *&rest)
{
    // Splitting an empty tree ends the recursion and clears both outputs, one of which may be a
    // child link of the node above.
    if (!node) {
        first = rest = nullptr;
        return;
    }
    // The node goes to the first part if that part needs more rows than the left subtree has. With
    // 2 rows on the left and a count of 3, the node is the third row, and the right subtree is
    // asked for 3 - 2 - 1 = 0 more.
    if (sizeOf(node->left) < count) {
        // The node's own right link is the output for the first part, so what remains of the right
        // subtree is hung back under the node.
        split(node->right, count - sizeOf(node->left) - 1, node->right, rest);
        first = node;
    } else {
        split(node->left, count, first, node->left);
        rest = node;
    }
    // Must follow the recursion, which has just changed one of the child links.
    refresh(node);
}

// Joins two trees whose rows are all in order, those of the first before those of the second. The
// root with the higher priority stays on top and the other tree goes down its facing side, which
// keeps both row order and heap order.
TuoRowTextList::Node *TuoRowTextList::merge(Node *first, Node *second)
{
    if (!first) {
        return second;
    }
    if (!second) {
        return first;
    }
    if (first->priority > second->priority) {
        first->right = merge(first->right, second);
        refresh(first);
        return first;
    }
    second->left = merge(first, second->left);
    refresh(second);
    return second;
}

void TuoRowTextList::destroy(Node *node)
{
    // A loop rather than recursion: an unlucky tree may be deep.
    std::vector<Node *> pending;
    if (node) {
        pending.push_back(node);
    }
    while (!pending.empty()) {
        Node *n = pending.back();
        pending.pop_back();
        // The children are noted before the node is deleted, as its links cannot be read
        // afterwards.
        if (n->left) {
            pending.push_back(n->left);
        }
        if (n->right) {
            pending.push_back(n->right);
        }
        delete n;
    }
}

// Walks with an explicit stack: it holds the nodes whose left side is being visited and which are
// still to be visited themselves.
void TuoRowTextList::inOrder(Node *node, const std::function<void(Node *)> &visit)
{
    std::vector<Node *> path;
    while (node || !path.empty()) {
        while (node) {
            path.push_back(node);
            node = node->left;
        }
        node = path.back();
        path.pop_back();
        // Read before the visit: a visit that deletes the node must not leave us reading it.
        Node *right = node->right;
        visit(node);
        node = right;
    }
}

TuoRowTextList::Node *TuoRowTextList::build(std::vector<QString> &&texts)
{
    // Linear-time construction: the nodes arrive in row order, so only the right spine changes.
    std::vector<Node *> spine;
    // The spine holds the path from the root along right links, priorities not rising. With
    // priorities 5, 3, 8, the 3 becomes the right child of 5; then 8 pops both, takes 5 as its
    // left child and becomes the root.
    for (QString &text : texts) {
        Node *node = new Node(std::move(text), nextPriority());
        Node *last = nullptr;
        while (!spine.empty() && spine.back()->priority < node->priority) {
            last = spine.back();
            spine.pop_back();
        }
        // The last node popped is the top of the popped part and still links to the others, so one
        // link moves them all.
        node->left = last;
        if (!spine.empty()) {
            // Overwrites the link to the popped part, which now hangs under the new node.
            spine.back()->right = node;
        }
        spine.push_back(node);
    }
    if (spine.empty()) {
        return nullptr;
    }
    Node *top = spine.front();

    // Sizes bottom-up, children before parents.
    std::vector<std::pair<Node *, bool>> pending { { top, false } };
    while (!pending.empty()) {
        auto [node, childrenDone] = pending.back();
        pending.pop_back();
        if (childrenDone) {
            refresh(node);
            continue;
        }
        // Pushed again beneath its children, so that it comes back once both subtrees have their
        // sizes.
        pending.emplace_back(node, true);
        if (node->left) {
            pending.emplace_back(node->left, false);
        }
        if (node->right) {
            pending.emplace_back(node->right, false);
        }
    }
    return top;
}

void TuoRowTextList::clear()
{
    destroy(root);
    // Without this the pointer would dangle, and the destructor or the next assign() would destroy
    // the nodes twice.
    root = nullptr;
}

void TuoRowTextList::assign(std::vector<QString> &&texts)
{
    clear();
    root = build(std::move(texts));
}

// Position 0 leaves nothing before the new rows, and a position equal to the size nothing after
// them; merge() accepts the empty part.
void TuoRowTextList::insert(int position, std::vector<QString> &&texts)
{
    Node *before = nullptr;
    Node *after = nullptr;
    split(root, position, before, after);
    root = merge(merge(before, build(std::move(texts))), after);
}

TuoRowTextList::Cut TuoRowTextList::cut(int position, int count)
{
    Cut parts;
    Node *rest = nullptr;
    split(root, position, parts.before, rest);
    // This count is relative to the rows left after the first split: position 2 and count 3 in 10
    // rows give parts of 2, 3 and 5.
    split(rest, count, parts.block, parts.after);
    // The old root now lies inside one of the parts, so the list must not keep pointing at it.
    root = nullptr;
    return parts;
}

void TuoRowTextList::remove(int position, int count, const std::function<void(QString &&)> &removed)
{
    const auto [before, block, after] = cut(position, count);
    // The remaining rows are joined before the callbacks run, so the list is whole again when the
    // texts are handed out.
    root = merge(before, after);
    inOrder(block, [&removed](Node *node) {
        removed(std::move(node->text));
        delete node;
    });
}

// For rows A B C D E, position 1, count 2 and target 2, the cut leaves A D E, which is split into
// A D and E; the result is A D B C E.
void TuoRowTextList::move(int position, int count, int target)
{
    const auto [before, block, after] = cut(position, count);
    Node *rest = merge(before, after);
    Node *head = nullptr;
    Node *tail = nullptr;
    split(rest, target, head, tail);
    root = merge(merge(head, block), tail);
}

void TuoRowTextList::update(int position, int count, const std::function<void(QString &)> &visit)
{
    const auto [before, block, after] = cut(position, count);
    // The list is empty during these visits, so a visitor must not use it. Changing texts affects
    // neither sizes nor priorities, and the parts go back as they were.
    inOrder(block, [&visit](Node *node) { visit(node->text); });
    root = merge(merge(before, block), after);
}

QList<QString> TuoRowTextList::texts() const
{
    QList<QString> list;
    list.reserve(size());
    inOrder(root, [&list](Node *node) { list.append(node->text); });
    return list;
}

TuoCompletionModelAdapterPrivate::TuoCompletionModelAdapterPrivate(
    TuoCompletionModelAdapter *q, QAbstractItemModel *m, TuoCompletion *c, int col, int r)
    : model(m)
    , completion(c)
    , column(col)
    , role(r)
    , q_ptr(q)
{ }

bool TuoCompletionModelAdapterPrivate::isWatchedParent(const QModelIndex &parent) const
{
    // Only top-level rows are followed; the invalid index is their parent.
    return !parent.isValid();
}

bool TuoCompletionModelAdapterPrivate::isWatchedRole(const QList<int> &roles) const
{
    // An empty role list is Qt's way of saying that any role may have changed.
    if (roles.isEmpty() || roles.contains(role)) {
        return true;
    }
    // Many models store the display and the edit text together but name only one of them.
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        return roles.contains(Qt::DisplayRole) || roles.contains(Qt::EditRole);
    }
    return false;
}

std::vector<QString> TuoCompletionModelAdapterPrivate::readTexts(int first, int last) const
{
    std::vector<QString> texts;
    // resync() asks for rows 0 to -1 when the model is empty.
    if (last < first) {
        return texts;
    }
    texts.reserve(size_t(last - first + 1));
    for (int row = first; row <= last; ++row) {
        // Empty texts are kept as well, so that positions in the list match the model's row
        // numbers.
        texts.push_back(model->data(model->index(row, column), role).toString());
    }
    return texts;
}

void TuoCompletionModelAdapterPrivate::hold(const QString &text)
{
    if (text.isEmpty()) {
        return;
    }
    // A text not seen before starts at zero here, and just its first row adds an item.
    int &count = counts[text];
    if (++count == 1) {
        completion->addItem(text);
    }
}

void TuoCompletionModelAdapterPrivate::release(const QString &text)
{
    if (text.isEmpty()) {
        return;
    }
    // Looked up with find(), since the index operator would create an entry for an unknown text.
    const auto it = counts.find(text);
    if (it == counts.end()) {
        return;
    }
    if (--it.value() == 0) {
        // Entries at zero are erased because resync() takes the presence of a key to mean that the
        // item was added.
        counts.erase(it);
        completion->removeItem(text);
    }
}

void TuoCompletionModelAdapterPrivate::start()
{
    Q_Q(TuoCompletionModelAdapter);
    if (!active()) {
        return;
    }
    QAbstractItemModel *m = model;
    // The handles are kept so that stop() can cut the connections when either object is destroyed
    // or the adapter goes.
    connections = {
        QObject::connect(m, &QObject::destroyed, q, [this] { stop(); }),
        QObject::connect(completion, &QObject::destroyed, q, [this] { stop(); }),
        QObject::connect(m, &QAbstractItemModel::modelReset, q, [this] { resync(); }),
        QObject::connect(m, &QAbstractItemModel::layoutChanged, q,
            [this](const QList<QPersistentModelIndex> &parents) {
                // An empty parent list means the whole model was laid out anew; otherwise an
                // invalid index in it stands for the top level.
                bool watched = parents.isEmpty();
                for (const QPersistentModelIndex &parent : parents) {
                    watched = watched || !parent.isValid();
                }
                if (watched) {
                    resync();
                }
            }),
        QObject::connect(m, &QAbstractItemModel::rowsInserted, q,
            [this](const QModelIndex &parent, int first, int last) { rowsInserted(parent, first, last); }),
        QObject::connect(m, &QAbstractItemModel::rowsRemoved, q,
            [this](const QModelIndex &parent, int first, int last) { rowsRemoved(parent, first, last); }),
        QObject::connect(m, &QAbstractItemModel::rowsMoved, q,
            [this](const QModelIndex &source, int start, int end, const QModelIndex &destination, int row) {
                rowsMoved(source, start, end, destination, row);
            }),
        QObject::connect(m, &QAbstractItemModel::dataChanged, q,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles) {
                dataChanged(topLeft, bottomRight, roles);
            }),
        QObject::connect(m, &QAbstractItemModel::columnsInserted, q,
            [this](const QModelIndex &parent, int first, int) { columnsChanged(parent, first); }),
        QObject::connect(m, &QAbstractItemModel::columnsRemoved, q,
            [this](const QModelIndex &parent, int first, int) { columnsChanged(parent, first); }),
        QObject::connect(m, &QAbstractItemModel::columnsMoved, q,
            [this](const QModelIndex &source, int start, int, const QModelIndex &destination, int target) {
                // Both ends matter: with column 1 followed, moving column 3 to position 1 is
                // noticed through the target alone.
                columnsChanged(source, start);
                columnsChanged(destination, target);
            }),
    };
    resync();
}

// Forgets the rows without touching the completion object's items. A second call, as when the
// adapter is destroyed after its model, finds nothing left to do.
void TuoCompletionModelAdapterPrivate::stop()
{
    for (const QMetaObject::Connection &connection : std::as_const(connections)) {
        QObject::disconnect(connection);
    }
    connections.clear();
    rows.clear();
    counts.clear();
}

void TuoCompletionModelAdapterPrivate::resync()
{
    if (!active()) {
        return;
    }
    const int rowCount = model->rowCount();
    std::vector<QString> texts = readTexts(0, rowCount - 1);

    // Added and removed by difference, so that texts present before and after keep their weights.
    QHash<QString, int> fresh;
    fresh.reserve(int(texts.size()));
    for (const QString &text : texts) {
        if (text.isEmpty()) {
            continue;
        }
        // With counts a:2, b:1 and model rows a, c, c, this adds c once and leaves a alone; the
        // loop below removes b.
        if (++fresh[text] == 1 && !counts.contains(text)) {
            completion->addItem(text);
        }
    }
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (!fresh.contains(it.key())) {
            completion->removeItem(it.key());
        }
    }
    // Replaced last, as both loops compare against the old counts.
    counts = std::move(fresh);
    rows.assign(std::move(texts));
}

void TuoCompletionModelAdapterPrivate::rowsInserted(const QModelIndex &parent, int first, int last)
{
    if (!active() || !isWatchedParent(parent)) {
        return;
    }
    // A first row equal to the size is valid: it appends.
    if (Q_UNLIKELY(first < 0 || last < first || first > rows.size())) {
        // The model's report does not fit what we know of it: read it afresh.
        resync();
        return;
    }
    std::vector<QString> texts = readTexts(first, last);
    // Must come before the texts are moved into the list.
    for (const QString &text : texts) {
        hold(text);
    }
    rows.insert(first, std::move(texts));
}

void TuoCompletionModelAdapterPrivate::rowsRemoved(const QModelIndex &parent, int first, int last)
{
    if (!active() || !isWatchedParent(parent)) {
        return;
    }
    if (Q_UNLIKELY(first < 0 || last < first || last >= rows.size())) {
        resync();
        return;
    }
    std::vector<QString> removed;
    removed.reserve(size_t(last - first + 1));
    rows.remove(first, last - first + 1, [&removed](QString &&text) { removed.push_back(std::move(text)); });
    // Released after the block has left the list, so the completion object changes when the list
    // already matches the model.
    for (const QString &text : removed) {
        release(text);
    }
}

void TuoCompletionModelAdapterPrivate::rowsMoved(
    const QModelIndex &source, int start, int end, const QModelIndex &destination, int row)
{
    if (!active()) {
        return;
    }
    const bool fromWatched = isWatchedParent(source);
    const bool toWatched = isWatchedParent(destination);
    const int count = end - start + 1;
    // A move within the top level changes no counts, so the completion object is not involved.
    if (fromWatched && toWatched) {
        if (Q_UNLIKELY(start < 0 || count < 1 || end >= rows.size() || row < 0 || row > rows.size())) {
            resync();
            return;
        }
        // The destination row counts the rows before the move; the moved block is no longer there.
        const int target = row > end ? row - count : row;
        // Moving rows 1 and 2 to before row 5 gives target 5 - 2 = 3; a move towards the front
        // uses the row as it is.
        rows.move(start, count, target);
    } else if (fromWatched) {
        // Rows moved below another row leave the followed level, which amounts to a removal.
        rowsRemoved(source, start, end);
    } else if (toWatched) {
        // The model has already made the move, so the texts can be read at their new rows: row 4
        // with 3 rows reads 4 to 6.
        rowsInserted(destination, row, row + count - 1);
    }
}

void TuoCompletionModelAdapterPrivate::dataChanged(
    const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles)
{
    if (!active() || !topLeft.isValid() || !bottomRight.isValid() || !isWatchedParent(topLeft.parent())
        || column < topLeft.column() || column > bottomRight.column() || !isWatchedRole(roles)) {
        return;
    }
    const int first = topLeft.row();
    const int last = bottomRight.row();
    if (Q_UNLIKELY(last < first || last >= rows.size())) {
        resync();
        return;
    }
    std::vector<QString> texts = readTexts(first, last);

    // All new texts are held before any old one is released: when rows swap texts, no text drops to
    // zero rows on the way, and the completion object sees no change at all.
    for (const QString &text : texts) {
        hold(text);
    }
    std::vector<QString> replaced;
    replaced.reserve(texts.size());
    size_t i = 0;
    // Puts each new text in place and keeps the old one. The counter stays in step because the
    // visits run in row order, with one text read per row.
    rows.update(first, last - first + 1,
        [&](QString &text) { replaced.push_back(std::exchange(text, std::move(texts[i++]))); });
    // When rows a, b become b, a, both counts went from 1 to 2 above and return to 1 here, so
    // neither item is removed.
    for (const QString &text : replaced) {
        release(text);
    }
}

// With column 2 followed, a column inserted at 2 pushes the followed data to 3, while one inserted
// at 3 changes nothing here.
void TuoCompletionModelAdapterPrivate::columnsChanged(const QModelIndex &parent, int first)
{
    // Our column keeps its number: a change at or before it puts other data under that number.
    if (active() && isWatchedParent(parent) && first <= column) {
        resync();
    }
}

TuoCompletionModelAdapter::TuoCompletionModelAdapter(
    QAbstractItemModel *model, TuoCompletion *completion, int column, int role, QObject *parent)
    : QObject(parent)
    , d_ptr(new TuoCompletionModelAdapterPrivate(this, model, completion, column, role))
{
    Q_D(TuoCompletionModelAdapter);
    d->start();
}

TuoCompletionModelAdapter::~TuoCompletionModelAdapter()
{
    Q_D(TuoCompletionModelAdapter);
    // The connected lambdas use the private object, which is freed before QObject's destructor
    // would drop the connections, so they are cut first.
    d->stop();
}

QAbstractItemModel *TuoCompletionModelAdapter::model() const
{
    Q_D(const TuoCompletionModelAdapter);
    return d->model;
}

TuoCompletion *TuoCompletionModelAdapter::completion() const
{
    Q_D(const TuoCompletionModelAdapter);
    return d->completion;
}

int TuoCompletionModelAdapter::column() const
{
    Q_D(const TuoCompletionModelAdapter);
    return d->column;
}

int TuoCompletionModelAdapter::role() const
{
    Q_D(const TuoCompletionModelAdapter);
    return d->role;
}

// Needs both objects: after the completion object is destroyed this is false even though model()
// may still return the model.
bool TuoCompletionModelAdapter::isActive() const
{
    Q_D(const TuoCompletionModelAdapter);
    return d->active();
}
