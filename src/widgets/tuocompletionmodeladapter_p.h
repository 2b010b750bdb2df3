// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#ifndef TUOCOMPLETIONMODELADAPTER_P_H
#define TUOCOMPLETIONMODELADAPTER_P_H

#include "tuocompletionmodeladapter.h"

#include <tuocompletion_export.h>

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <vector>

class QAbstractItemModel;
class QModelIndex;
class TuoCompletion;

// The text of every watched row, in row order. Rows are inserted, removed and moved in blocks, so this
// is a treap keyed by position: a block of k rows costs O(k + log n), where a flat list would shift
// all rows behind the block.
class TUOCOMPLETION_TESTS_EXPORT TuoRowTextList
{
public:
    TuoRowTextList();
    ~TuoRowTextList();

    int size() const;
    void clear();
    // Replaces all rows by @p texts.
    void assign(std::vector<QString> &&texts);
    void insert(int position, std::vector<QString> &&texts);
    // Removes @p count rows from @p position, handing their texts to @p removed in row order.
    void remove(int position, int count, const std::function<void(QString &&)> &removed);
    // Moves @p count rows from @p position so that they start at @p target, counted after their removal.
    void move(int position, int count, int target);
    // Calls @p visit on the rows from @p position on, in row order; the texts may be changed.
    void update(int position, int count, const std::function<void(QString &)> &visit);
    // All texts in row order (for tests and resynchronisation).
    QList<QString> texts() const;

private:
    struct Node;
    static int sizeOf(const Node *node);
    static void refresh(Node *node);
    static void split(Node *node, int count, Node *&first, Node *&rest);
    static Node *merge(Node *first, Node *second);
    // Takes the count rows from position out of the tree, which is left empty until the caller
    // merges the parts back.
    struct Cut
    {
        Node *before = nullptr;
        Node *block = nullptr;
        Node *after = nullptr;
    };
    Cut cut(int position, int count);
    static void destroy(Node *node);
    static void inOrder(Node *node, const std::function<void(Node *)> &visit);
    Node *build(std::vector<QString> &&texts);
    quint32 nextPriority();

    Node *root = nullptr;
    quint32 randomState;
    Q_DISABLE_COPY(TuoRowTextList)
};

class TuoCompletionModelAdapterPrivate
{
    Q_DECLARE_PUBLIC(TuoCompletionModelAdapter)

public:
    TuoCompletionModelAdapterPrivate(TuoCompletionModelAdapter *q, QAbstractItemModel *model,
        TuoCompletion *completion, int column, int role);

    bool active() const { return model && completion; }
    void start();
    void stop();

    bool isWatchedParent(const QModelIndex &parent) const;
    bool isWatchedRole(const QList<int> &roles) const;
    std::vector<QString> readTexts(int first, int last) const;
    void hold(const QString &text);
    void release(const QString &text);

    void resync();
    void rowsInserted(const QModelIndex &parent, int first, int last);
    void rowsRemoved(const QModelIndex &parent, int first, int last);
    void rowsMoved(const QModelIndex &source, int start, int end, const QModelIndex &destination, int row);
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles);
    void columnsChanged(const QModelIndex &parent, int first);

    QPointer<QAbstractItemModel> model;
    QPointer<TuoCompletion> completion;
    TuoRowTextList rows;
    // How many rows hold each text: a text leaves the completion object only when no row holds it.
    QHash<QString, int> counts;
    QList<QMetaObject::Connection> connections;
    const int column;
    const int role;

    TuoCompletionModelAdapter *const q_ptr;
};

#endif // TUOCOMPLETIONMODELADAPTER_P_H
