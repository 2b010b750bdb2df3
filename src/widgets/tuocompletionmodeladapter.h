// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#ifndef TUOCOMPLETIONMODELADAPTER_H
#define TUOCOMPLETIONMODELADAPTER_H

#include <tuocompletion_export.h>

#include <QObject>

#include <memory>

class QAbstractItemModel;
class TuoCompletion;
class TuoCompletionModelAdapterPrivate;

/**
 * @brief Keeps a completion object's items in step with one column and role of an item model.
 *
 * The adapter watches the top-level rows of @c model() and keeps every non-empty text found in
 * @c column() under @c role() (converted with QVariant::toString()) as an item of @c completion(). It
 * follows resets, inserted, removed and moved rows, changed data and layout changes. A text held by
 * several rows is one item; it leaves the completion object only when the last row holding it does.
 *
 * The adapter adds and removes only texts of the model: items added to the completion object otherwise
 * stay, unless a row held the same text and is gone. Texts are added as they appear, so in
 * TuoCompletion::Insertion order the items follow the order of arrival, not the rows' order.
 *
 * Changing k rows costs work in proportion to k (plus a logarithm of the row count), not to the model's
 * size; a reset, a layout change and a change of the columns before or at @c column() read the whole
 * column again. Child rows of a tree model are ignored.
 *
 * The adapter borrows both objects through guarded pointers: once either is destroyed it does nothing
 * any more. Destroying the adapter leaves the completion object's items as they are. Model and
 * completion object must live in the adapter's thread.
 *
 * Example:
 * @snippet snippets.cpp adapter
 */
class TUOCOMPLETION_EXPORT TuoCompletionModelAdapter : public QObject
{
    Q_OBJECT
    Q_DECLARE_PRIVATE(TuoCompletionModelAdapter)

public:
    /**
     * Starts keeping @p completion in step with @p column under @p role of @p model: the texts the model
     * holds now are added at once. With a null model or completion object the adapter does nothing.
     */
    TuoCompletionModelAdapter(QAbstractItemModel *model, TuoCompletion *completion, int column = 0,
        int role = Qt::DisplayRole, QObject *parent = nullptr);
    /// Stops following the model; the completion object keeps its items.
    ~TuoCompletionModelAdapter() override;

    /// The model followed; null once it has been destroyed.
    QAbstractItemModel *model() const;
    /// The completion object kept in step; null once it has been destroyed.
    TuoCompletion *completion() const;
    /// The column of the model whose texts become items.
    int column() const;
    /// The data role read from the model.
    int role() const;
    /// Whether the adapter still works: both the model and the completion object exist.
    bool isActive() const;

private:
    std::unique_ptr<TuoCompletionModelAdapterPrivate> const d_ptr;
    Q_DISABLE_COPY(TuoCompletionModelAdapter)
};

#endif // TUOCOMPLETIONMODELADAPTER_H
