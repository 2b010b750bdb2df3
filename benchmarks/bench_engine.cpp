// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
// Engine benchmarks on the system word list: building in each order, completing sampled real
// prefixes in ModeDropdownList with allMatches(), substring matching, tree memory per item, and how
// building scales from 100,000 to 1,000,000 items.
#include "tuocomptreenode_p.h"

#include <tuocompletion.h>

#include <QCoreApplication>
#include <QFile>
#include <QLocale>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>

namespace {
const char *const wordsPath = "/usr/share/dict/words";
constexpr unsigned seed = 20260101;

const QStringList &words()
{
    static const QStringList list = [] {
        QFile file(QString::fromLatin1(wordsPath));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return QStringList();
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }();
    return list;
}

bool haveWords(benchmark::State &state)
{
    if (words().isEmpty()) {
        state.SkipWithError("no word list at /usr/share/dict/words (Debian package wamerican)");
        return false;
    }
    return true;
}

// Prefixes of randomly chosen words that are at least length long, so every prefix occurs.
QStringList samplePrefixes(int length, int count)
{
    QStringList candidates;
    for (const QString &word : words()) {
        if (word.size() >= length)
            candidates << word.left(length);
    }
    std::mt19937 random(seed + unsigned(length));
    std::uniform_int_distribution<qsizetype> pick(0, candidates.size() - 1);
    QStringList prefixes;
    for (int i = 0; i < count && !candidates.isEmpty(); ++i)
        prefixes << candidates.at(pick(random));
    return prefixes;
}

// Three-letter pieces from random positions of random words.
QStringList sampleSubstrings(int count)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<qsizetype> pick(0, words().size() - 1);
    QStringList pieces;
    while (pieces.size() < count) {
        const QString &word = words().at(pick(random));
        if (word.size() < 3)
            continue;
        std::uniform_int_distribution<qsizetype> at(0, word.size() - 3);
        pieces << word.mid(at(random), 3);
    }
    return pieces;
}

// count distinct items of one kind whatever the count: words picked evenly across the word list, each
// followed by the digits 0 to 9, in list order or shuffled. 100,000 and 1,000,000 items are thus the
// same mix, and only the size changes.
QStringList numberedItems(qsizetype count, bool shuffled)
{
    const QStringList &list = words();
    const qsizetype wordCount = qMin(list.size(), (count + 9) / 10);
    QStringList items;
    items.reserve(count);
    for (qsizetype j = 0; items.size() < count; ++j) {
        const QString &word = list.at(j % wordCount * list.size() / wordCount);
        const QString round = j < wordCount ? QString() : QString::number(j / wordCount);
        for (int digit = 0; digit < 10 && items.size() < count; ++digit)
            items << word + round + QString::number(digit);
    }
    if (shuffled)
        std::shuffle(items.begin(), items.end(), std::mt19937(seed));
    return items;
}

TuoCompletion::CompOrder orderOf(const benchmark::State &state)
{
    return TuoCompletion::CompOrder(state.range(0));
}

const char *orderName(TuoCompletion::CompOrder order)
{
    switch (order) {
    case TuoCompletion::Sorted:
        return "Sorted";
    case TuoCompletion::Insertion:
        return "Insertion";
    case TuoCompletion::Weighted:
        return "Weighted";
    }
    return "?";
}

std::unique_ptr<TuoCompletion> completionWithWords(TuoCompletion::CompOrder order)
{
    auto completion = std::make_unique<TuoCompletion>();
    completion->setOrder(order);
    completion->setItems(words());
    return completion;
}

void BM_SetItems(benchmark::State &state)
{
    if (!haveWords(state))
        return;
    const TuoCompletion::CompOrder order = orderOf(state);
    for (auto _ : state) {
        TuoCompletion completion;
        completion.setOrder(order);
        completion.setItems(words());
        benchmark::DoNotOptimize(completion.isEmpty());
        state.PauseTiming();
        completion.clear();
        state.ResumeTiming();
    }
    state.SetLabel(orderName(order));
    state.SetItemsProcessed(state.iterations() * words().size());
}

void BM_CompleteAndList(benchmark::State &state)
{
    if (!haveWords(state))
        return;
    const TuoCompletion::CompOrder order = orderOf(state);
    const int length = int(state.range(1));
    const auto completion = completionWithWords(order);
    completion->setCompletionMode(TuoCompletion::ModeDropdownList);
    const QStringList prefixes = samplePrefixes(length, 200);
    qint64 matches = 0;
    for (auto _ : state) {
        for (const QString &prefix : prefixes) {
            benchmark::DoNotOptimize(completion->makeCompletion(prefix));
            matches += completion->allMatches().size();
        }
    }
    state.SetLabel(orderName(order));
    state.SetItemsProcessed(state.iterations() * prefixes.size());
    state.counters["matches_per_prefix"] = double(matches) / double(state.iterations() * prefixes.size());
}

void BM_SubstringCompletion(benchmark::State &state)
{
    if (!haveWords(state))
        return;
    const TuoCompletion::CompOrder order = orderOf(state);
    const auto completion = completionWithWords(order);
    const QStringList pieces = sampleSubstrings(20);
    qint64 matches = 0;
    for (auto _ : state) {
        for (const QString &piece : pieces)
            matches += completion->substringCompletion(piece).size();
    }
    state.SetLabel(orderName(order));
    state.SetItemsProcessed(state.iterations() * pieces.size());
    state.counters["matches_per_call"] = double(matches) / double(state.iterations() * pieces.size());
}

// Tree memory as the zone sees it: the blocks it took for the tree, whole blocks of 8192 bytes.
void BM_TreeMemory(benchmark::State &state)
{
    if (!haveWords(state))
        return;
    const qsizetype count = state.range(0) == 0 ? words().size() : qsizetype(state.range(0));
    const QStringList items = count == words().size() ? words() : numberedItems(count, false);
    const TuoZoneAllocator &zone = *TuoCompTreeNode::m_alloc;
    double bytesPerItem = 0;
    for (auto _ : state) {
        const quint32 before = zone.blockCount();
        TuoCompletion completion;
        completion.setItems(items);
        bytesPerItem = double(zone.blockCount() - before) * double(zone.blockSize()) / double(items.size());
    }
    state.counters["items"] = double(items.size());
    state.counters["tree_bytes_per_item"] = bytesPerItem;
    state.counters["node_bytes"] = double(sizeof(TuoCompTreeNode));
}

void BM_SetItemsScaling(benchmark::State &state)
{
    if (!haveWords(state))
        return;
    const bool shuffled = state.range(1) != 0;
    const QStringList items = numberedItems(qsizetype(state.range(0)), shuffled);
    for (auto _ : state) {
        TuoCompletion completion;
        completion.setItems(items);
        benchmark::DoNotOptimize(completion.isEmpty());
        state.PauseTiming();
        completion.clear();
        state.ResumeTiming();
    }
    state.SetLabel(shuffled ? "shuffled" : "list order");
    state.SetItemsProcessed(state.iterations() * items.size());
}

void orders(benchmark::internal::Benchmark *b)
{
    for (const int order : { TuoCompletion::Sorted, TuoCompletion::Insertion, TuoCompletion::Weighted })
        b->Arg(order);
}

void ordersAndLengths(benchmark::internal::Benchmark *b)
{
    for (const int order : { TuoCompletion::Sorted, TuoCompletion::Insertion, TuoCompletion::Weighted }) {
        for (const int length : { 1, 2, 3, 5 })
            b->Args({ order, length });
    }
}
} // namespace

BENCHMARK(BM_SetItems)->Apply(orders)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompleteAndList)->Apply(ordersAndLengths)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SubstringCompletion)->Apply(orders)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeMemory)->Arg(0)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetItemsScaling)->ArgsProduct({ { 100000, 1000000 }, { 0, 1 } })->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // A fixed locale, so that Sorted order collates the same way on every machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::AddCustomContext("words", std::to_string(words().size()) + " from " + wordsPath);
    benchmark::AddCustomContext("locale", QLocale().name().toStdString());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
