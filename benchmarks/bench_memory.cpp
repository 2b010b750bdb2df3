// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
// Memory per item, printed as JSON: the tree's nodes (the zone blocks they took), the whole completion
// object (tree, text table, texts, indexes and caches, after a query and a full listing), and, for
// comparison, the string list a QCompleter's model keeps and a sorted std::vector of the same strings. Every
// structure gets deep copies of the items and the copies are dropped before measuring, so shared strings
// cannot hide memory. Needs only Qt Core, so that it also builds for 32-bit ARM and runs under emulation.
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

    double stringList = 0;
    {
        const qint64 before = bench::heapInUse();
        QStringList copy = bench::deepCopy(items);
        copy.squeeze();
        stringList = double(bench::heapInUse() - before) / count;
        result[QStringLiteral("string_list_bytes_per_item")] = stringList;
    }
    {
        const qint64 before = bench::heapInUse();
        QStringList copy = bench::deepCopy(items);
        std::vector<QString> sorted(copy.cbegin(), copy.cend());
        copy = QStringList();
        std::sort(sorted.begin(), sorted.end());
        result[QStringLiteral("sorted_vector_bytes_per_item")] = double(bench::heapInUse() - before) / count;
    }
    for (const TuoCompletion::CompOrder order :
        { TuoCompletion::Insertion, TuoCompletion::Sorted, TuoCompletion::Weighted }) {
        const TuoZoneAllocator &zone = *TuoCompTreeNode::m_alloc;
        const qint64 before = bench::heapInUse();
        const quint32 blocksBefore = zone.blockCount();
        // Weighted order reads a weight after the last colon; every item gets one, so that no text is cut.
        QStringList copy
            = order == TuoCompletion::Weighted ? bench::withWeights(items) : bench::deepCopy(items);
        auto completion = std::make_unique<TuoCompletion>();
        completion->setOrder(order);
        completion->setItems(copy);
        // The object keeps (shares) the texts it needs; the list it was given goes.
        copy = QStringList();
        const QString key = QString::fromLatin1(bench::orderName(order));
        result[QStringLiteral("tuo_tree_bytes_per_item_") + key]
            = double(zone.blockCount() - blocksBefore) * double(zone.blockSize()) / count;
        result[QStringLiteral("tuo_heap_bytes_per_item_") + key]
            = double(bench::heapInUse() - before) / count;
        // A listing may build more (the collation in Sorted order, any index of the texts); count what
        // a prefix query and a listing of everything leave behind: the whole object as it lives.
        completion->setCompletionMode(TuoCompletion::ModeDropdownList);
        completion->makeCompletion(items.first().left(1));
        completion->allMatches();
        completion->substringCompletion(QString());
        completion->makeCompletion(QString());
        const double whole = double(bench::heapInUse() - before) / count;
        result[QStringLiteral("tuo_heap_bytes_per_item_after_query_") + key] = whole;
        result[QStringLiteral("tuo_whole_bytes_per_item_") + key] = whole;
        result[QStringLiteral("tuo_whole_vs_string_list_") + key] = whole / stringList;
    }
    return result;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    if (!bench::wordsFound())
        return 1;
    const bool withMillion = !app.arguments().contains(QStringLiteral("--words-only"));
    QJsonObject root;
    root[QStringLiteral("pointer_bytes")] = int(sizeof(void *));
    root[QStringLiteral("node_bytes")] = int(sizeof(TuoCompTreeNode));
    root[QStringLiteral("qt")] = QString::fromLatin1(qVersion());
    QJsonArray results;
    results.append(measure(QStringLiteral("words"), bench::words()));
    results.append(measure(QStringLiteral("paths"), bench::usrPaths()));
    if (withMillion) {
        // "million" stays the set the typing benchmark uses.
        results.append(measure(QStringLiteral("million"), bench::millionPhrases()));
        results.append(measure(QStringLiteral("million_paths"), bench::millionPaths()));
    }
    root[QStringLiteral("results")] = results;
    std::fputs(QJsonDocument(root).toJson().constData(), stdout);
    return 0;
}
