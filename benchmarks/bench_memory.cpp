// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
// Memory per item, printed as JSON: the tree's nodes (the zone blocks they took), everything a
// completion object holds on the heap, and, for comparison, the string list a QCompleter's model
// keeps and a sorted std::vector of the same strings. Every structure gets deep copies of the items
// and the copies are dropped before measuring, so shared strings cannot hide memory.
// Needs only Qt Core, so that it also builds for 32-bit ARM and runs under emulation.
#include "benchdata.h"

#include "tuocomptreenode_p.h"

#include <tuocompletion.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <memory>
#include <vector>

namespace {
QJsonObject measure(const QString &name, const QStringList &items)
{
    QJsonObject result;
    result[QStringLiteral("data")] = name;
    result[QStringLiteral("items")] = double(items.size());
    const double count = double(items.size());

    {
        const qint64 before = bench::heapInUse();
        QStringList copy = bench::deepCopy(items);
        copy.squeeze();
        result[QStringLiteral("string_list_bytes_per_item")] = double(bench::heapInUse() - before) / count;
    }
    {
        const qint64 before = bench::heapInUse();
        QStringList copy = bench::deepCopy(items);
        std::vector<QString> sorted(copy.cbegin(), copy.cend());
        copy = QStringList();
        std::sort(sorted.begin(), sorted.end());
        result[QStringLiteral("sorted_vector_bytes_per_item")] = double(bench::heapInUse() - before) / count;
    }
    for (const TuoCompletion::CompOrder order : { TuoCompletion::Insertion, TuoCompletion::Sorted }) {
        const TuoZoneAllocator &zone = *TuoCompTreeNode::m_alloc;
        const qint64 before = bench::heapInUse();
        const quint32 blocksBefore = zone.blockCount();
        QStringList copy = bench::deepCopy(items);
        auto completion = std::make_unique<TuoCompletion>();
        completion->setOrder(order);
        completion->setItems(copy);
        copy = QStringList();
        const QString key
            = order == TuoCompletion::Sorted ? QStringLiteral("sorted") : QStringLiteral("insertion");
        result[QStringLiteral("tuo_tree_bytes_per_item_") + key]
            = double(zone.blockCount() - blocksBefore) * double(zone.blockSize()) / count;
        result[QStringLiteral("tuo_heap_bytes_per_item_") + key]
            = double(bench::heapInUse() - before) / count;
        // Sorted order may build more on the first listing; count what a prefix query leaves behind.
        completion->setCompletionMode(TuoCompletion::ModeDropdownList);
        completion->makeCompletion(items.first().left(1));
        completion->allMatches();
        completion->makeCompletion(QString());
        result[QStringLiteral("tuo_heap_bytes_per_item_after_query_") + key]
            = double(bench::heapInUse() - before) / count;
    }
    return result;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    if (bench::words().isEmpty()) {
        std::fprintf(stderr, "no word list at %s (Debian package wamerican)\n", bench::wordsPath);
        return 1;
    }
    const bool withMillion = !app.arguments().contains(QStringLiteral("--words-only"));
    QJsonObject root;
    root[QStringLiteral("pointer_bytes")] = int(sizeof(void *));
    root[QStringLiteral("node_bytes")] = int(sizeof(TuoCompTreeNode));
    root[QStringLiteral("qt")] = QString::fromLatin1(qVersion());
    QJsonArray results;
    results.append(measure(QStringLiteral("words"), bench::words()));
    if (withMillion)
        results.append(measure(QStringLiteral("million"), bench::millionItems()));
    root[QStringLiteral("results")] = results;
    std::fputs(QJsonDocument(root).toJson().constData(), stdout);
    return 0;
}
