// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#include "tuocompletion_p.h"
#include "tuocompletionview_p.h"

#include <algorithm>
#include <utility>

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
    QStringList list;
    list.reserve(n);
    for (qsizetype i = from; i < from + n; ++i)
        list.append(d->table.at(d->rows[std::size_t(i)]));
    return list;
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
    // The list of every match is made when one asks for it, not for its first entry.
    if (const TuoCompletionView *view = rotationList.orderedView())
        return view->at(0);
    const QStringList list = rotationList.list();
    rememberOrdered(list);
    return list.first();
}

TuoCompletionView TuoCompletionPrivate::matchesView(const QString &string)
{
    if (!collection || collection->request != string)
        rawMatches(string);
    if (collection && collection->request == string && !collection->ordered) {
        if (const TuoCompletionView *view = collection->raw.orderedView())
            return *view;
    }
    return TuoCompletionView(orderedMatches(string));
}
