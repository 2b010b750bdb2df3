// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#ifndef TUOCOMPLETIONVIEW_P_H
#define TUOCOMPLETIONVIEW_P_H

#include "tuocompletion_export.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// A list of texts, read-only and implicitly shared, that need not exist as a QStringList: the
// matches of a prefix are one range of the completion object's text table (or that range's rows in
// another order), so the view holds a copy of the table, which shares its array with the object's
// until either changes, and the rows. Making one costs nothing per text, however many there are;
// a list is made only of the texts asked for. A change of the completion object's items leaves a
// view as it was.
class TUOCOMPLETION_TESTS_EXPORT TuoCompletionView
{
public:
    TuoCompletionView() = default;
    // The texts of list, in its order.
    explicit TuoCompletionView(const QStringList &list);
    // table[first], ..., table[last - 1].
    TuoCompletionView(const QList<QString> &table, qsizetype first, qsizetype last);
    // table[rows[0]], table[rows[1]], ...
    TuoCompletionView(const QList<QString> &table, std::vector<quint32> rows);

    qsizetype size() const { return d ? d->count : 0; }
    bool isEmpty() const { return size() == 0; }
    // Only for 0 <= i < size().
    const QString &at(qsizetype i) const
    {
        return d->rows.empty() ? d->table.at(d->first + i) : d->table.at(d->rows[std::size_t(i)]);
    }
    // The texts from from on, at most count of them (all with count -1).
    QStringList mid(qsizetype from, qsizetype count = -1) const;
    QStringList toList() const { return mid(0); }
    // The first i at or after from with at(i) == text, or -1.
    qsizetype indexOf(const QString &text, qsizetype from = 0) const;

private:
    struct Data
    {
        QList<QString> table;
        // In list order; empty for a range of the table.
        std::vector<quint32> rows;
        qsizetype first = 0;
        qsizetype count = 0;
    };
    std::shared_ptr<const Data> d;
};

#endif
