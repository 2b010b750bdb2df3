// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#include "tuocompletion_p.h"
#include "tuocompletionview_p.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {
// The texts of a list of table rows, as a forward range: a list made from it is built in one go,
// one allocation and each text copied straight into place, which appending text by text is not
// (measured: twice as slow for a few thousand texts).
struct RowIterator
{
    using iterator_category = std::forward_iterator_tag;
    using value_type = QString;
    using difference_type = std::ptrdiff_t;
    using pointer = const QString *;
    using reference = const QString &;

    reference operator*() const { return table[*row]; }
    pointer operator->() const { return &table[*row]; }
    RowIterator &operator++()
    {
        ++row;
        return *this;
    }
    RowIterator operator++(int)
    {
        RowIterator before = *this;
        ++row;
        return before;
    }
    bool operator==(const RowIterator &other) const { return row == other.row; }
    bool operator!=(const RowIterator &other) const { return row != other.row; }

    const QString *table;
    const quint32 *row;
};
} // namespace

TuoCompletionView::TuoCompletionView(const QStringList &list)
    : TuoCompletionView(list, 0, list.size())
{ }

TuoCompletionView::TuoCompletionView(const QList<QString> &table, qsizetype first, qsizetype last)
{
    if (last <= first)
        return;
    auto data = std::make_shared<Data>();
    data->table = table;
    data->first = first;
    data->count = last - first;
    d = std::move(data);
}

TuoCompletionView::TuoCompletionView(const QList<QString> &table, std::vector<quint32> rows)
{
    if (rows.empty())
        return;
    auto data = std::make_shared<Data>();
    data->table = table;
    data->count = qsizetype(rows.size());
    data->rows = std::move(rows);
    d = std::move(data);
}

QStringList TuoCompletionView::mid(qsizetype from, qsizetype count) const
{
    const qsizetype available = size() - std::max<qsizetype>(from, 0);
    const qsizetype n = count < 0 ? available : std::min(count, available);
    if (n <= 0)
        return QStringList();
    from = std::max<qsizetype>(from, 0);
    if (d->rows.empty()) {
        // The whole table is handed out as it is, without a copy of each text.
        if (d->first + from == 0 && n == d->table.size())
            return d->table;
        const auto begin = d->table.cbegin() + d->first + from;
        return QStringList(begin, begin + n);
    }
    const QString *table = d->table.constData();
    const quint32 *rows = d->rows.data() + from;
    return QStringList(RowIterator { table, rows }, RowIterator { table, rows + n });
}

qsizetype TuoCompletionView::indexOf(const QString &text, qsizetype from) const
{
    for (qsizetype i = std::max<qsizetype>(from, 0); i < size(); ++i) {
        if (at(i) == text)
            return i;
    }
    return -1;
}

QString TuoCompletionPrivate::collectFirstMatch(const QString &string)
{
    collectMatches(string, rotationList, hasMultipleMatches);
    rememberCollection(string, rotationList);
    if (rotationList.count() == 0)
        return QString();
    // The list of every match is made when one asks for it, not for its first entry. makeCompletion()
    // cleared the rotation list, so a mark on it was made by this collection.
    if (const TuoCompletionView *view = rotationList.orderedViewAsJustMarked())
        return view->at(0);
    const QStringList list = rotationList.list();
    rememberOrdered(list, rotationList);
    return list.first();
}

TuoCompletionView TuoCompletionPrivate::matchesView(const QString &string)
{
    if (!cache().collection || cache().collection->request != string)
        rawMatches(string);
    const std::optional<TuoCompletionCache::Collection> &collection = cache().collection;
    if (collection && collection->request == string && !collection->ordered) {
        if (const TuoCompletionView *view = collection->raw.orderedView())
            return *view;
    }
    return TuoCompletionView(orderedMatches(string));
}
