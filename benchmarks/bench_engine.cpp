// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
// The engine against what a Qt developer would use instead, on the same data and queries in the same
// run: QCompleter on a sorted and on an unsorted model, a sorted std::vector with equal_range (the
// near-limit of prefix listing) and a plain linear scan for substrings. Also building in each order,
// how building scales from 100,000 to 1,000,000 items, and tree memory (see bench_memory for the heap).
//
// Names: prefix/<contender>/<length>, substring/<contender>, setitems/<order> (and
// setitems/insertion/one_at_a_time), collation/<when>,
// scaling/<order>/<count>/<list|shuffled>. Per-query times are real_time / queries. The engine's
// query benchmarks make one untimed pass over their queries first, so that Sorted order is measured
// with its collation made (collation/first_listing times making it); QCompleter forgets earlier
// queries before each one instead, so that its cache does not answer the repeated passes.
// The million items are built only by the benchmarks that use them, which run last: a heap that has
// held and freed them makes every later small allocation slower, and the query benchmarks would
// measure that instead of the contenders.
#include "benchdata.h"

#include "tuocomptreenode_p.h"

#include <tuocompletion.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QCompleter>
#include <QLocale>
#include <QStringListModel>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {
using bench::words;

constexpr int prefixSampleSize = 2000;
constexpr int substringSampleSize = 100;

const char *orderName(TuoCompletion::CompOrder order)
{
    switch (order) {
    case TuoCompletion::Sorted:
        return "sorted";
    case TuoCompletion::Insertion:
        return "insertion";
    case TuoCompletion::Weighted:
        return "weighted";
    }
    return "?";
}

constexpr TuoCompletion::CompOrder allOrders[]
    = { TuoCompletion::Sorted, TuoCompletion::Insertion, TuoCompletion::Weighted };

const QStringList &prefixSample()
{
    static const QStringList sample = bench::sampleWords(prefixSampleSize, 5);
    return sample;
}

const QStringList &sortedWords()
{
    static const QStringList list = [] {
        QStringList copy = words();
        std::sort(copy.begin(), copy.end());
        return copy;
    }();
    return list;
}

std::unique_ptr<TuoCompletion> completionWithWords(TuoCompletion::CompOrder order)
{
    auto completion = std::make_unique<TuoCompletion>();
    completion->setOrder(order);
    completion->setCompletionMode(TuoCompletion::ModeDropdownList);
    completion->setItems(words());
    return completion;
}

// Sorted order keeps a collation of all items once its lists have cost as much sorting as there are
// items; listing every item costs that at once. The query benchmarks measure the state after it
// (collation/first_listing times the listing that makes it).
void warmUp(TuoCompletion &completion)
{
    if (completion.order() == TuoCompletion::Sorted)
        completion.substringCompletion(QString());
}

void finish(benchmark::State &state, qsizetype queries, qint64 matches)
{
    state.counters["queries"] = double(queries);
    state.counters["matches_per_query"] = double(matches) / double(state.iterations() * queries);
}

// What the line edit does per key in ModeDropdownList.
void prefixTuo(benchmark::State &state, TuoCompletion::CompOrder order, int length)
{
    const auto completion = completionWithWords(order);
    const QStringList queries = bench::prefixes(prefixSample(), length);
    warmUp(*completion);
    for (const QString &prefix : queries) {
        completion->makeCompletion(prefix);
        completion->allMatches();
    }
    qint64 matches = 0;
    for (auto _ : state) {
        for (const QString &prefix : queries) {
            benchmark::DoNotOptimize(completion->makeCompletion(prefix));
            matches += completion->allMatches().size();
        }
    }
    finish(state, queries.size(), matches);
}

QStringList readCompletions(const QCompleter &completer)
{
    const QAbstractItemModel *completions = completer.completionModel();
    const int rows = completions->rowCount();
    QStringList list;
    list.reserve(rows);
    for (int row = 0; row < rows; ++row)
        list.append(completions->index(row, 0).data().toString());
    return list;
}

// Makes QCompleter forget the matches of earlier prefixes, from which it answers a repeated or an
// extended prefix without searching (the engine keeps only its last request's matches): a change of
// case sensitivity makes it build a new completion engine, and with an empty prefix that is cheap.
void forgetEarlierMatches(QCompleter &completer)
{
    const Qt::CaseSensitivity cs = completer.caseSensitivity();
    completer.setCompletionPrefix(QString());
    completer.setCaseSensitivity(cs == Qt::CaseSensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
    completer.setCaseSensitivity(cs);
}

// All matches as strings, read through the completion model as a popup would, each query on a
// completer that has forgotten the earlier ones (outside the manual, per-query timing). Without
// that, the repeated passes over the same queries would measure QCompleter's cache.
void prefixCompleter(benchmark::State &state, bool sortedModel, int length)
{
    QStringListModel model(sortedModel ? sortedWords() : words());
    QStringList queries = bench::prefixes(prefixSample(), length);
    // Every query on the unsorted model scans all words; a tenth of the sample is plenty.
    if (!sortedModel)
        queries = queries.mid(0, queries.size() / 10);
    QCompleter completer(&model);
    completer.setCaseSensitivity(Qt::CaseSensitive);
    completer.setModelSorting(
        sortedModel ? QCompleter::CaseSensitivelySortedModel : QCompleter::UnsortedModel);
    qint64 matches = 0;
    for (auto _ : state) {
        std::chrono::steady_clock::duration spent {};
        for (const QString &prefix : queries) {
            forgetEarlierMatches(completer);
            const auto start = std::chrono::steady_clock::now();
            completer.setCompletionPrefix(prefix);
            matches += readCompletions(completer).size();
            spent += std::chrono::steady_clock::now() - start;
        }
        state.SetIterationTime(std::chrono::duration<double>(spent).count());
    }
    finish(state, queries.size(), matches);
}

// Compares an item with a prefix by the item's first prefix-length code units only.
struct Prefix
{
    QStringView text;
};

struct PrefixLess
{
    bool operator()(const QString &item, Prefix prefix) const
    {
        return QStringView(item).left(prefix.text.size()) < prefix.text;
    }
    bool operator()(Prefix prefix, const QString &item) const
    {
        return prefix.text < QStringView(item).left(prefix.text.size());
    }
};

void prefixVector(benchmark::State &state, int length)
{
    const std::vector<QString> sorted(sortedWords().cbegin(), sortedWords().cend());
    const QStringList queries = bench::prefixes(prefixSample(), length);
    for (const QString &prefix : queries)
        benchmark::DoNotOptimize(
            std::equal_range(sorted.cbegin(), sorted.cend(), Prefix { prefix }, PrefixLess()));
    qint64 matches = 0;
    for (auto _ : state) {
        for (const QString &prefix : queries) {
            const auto range
                = std::equal_range(sorted.cbegin(), sorted.cend(), Prefix { prefix }, PrefixLess());
            QStringList list;
            list.reserve(qsizetype(range.second - range.first));
            for (auto it = range.first; it != range.second; ++it)
                list.append(*it);
            matches += list.size();
        }
    }
    finish(state, queries.size(), matches);
}

void substringTuo(benchmark::State &state, TuoCompletion::CompOrder order)
{
    const auto completion = completionWithWords(order);
    const QStringList pieces = bench::sampleSubstrings(substringSampleSize);
    warmUp(*completion);
    for (const QString &piece : pieces)
        completion->substringCompletion(piece);
    qint64 matches = 0;
    for (auto _ : state) {
        for (const QString &piece : pieces)
            matches += completion->substringCompletion(piece).size();
    }
    finish(state, pieces.size(), matches);
}

void substringCompleter(benchmark::State &state)
{
    QStringListModel model(words());
    QCompleter completer(&model);
    completer.setCaseSensitivity(Qt::CaseInsensitive);
    completer.setFilterMode(Qt::MatchContains);
    const QStringList pieces = bench::sampleSubstrings(substringSampleSize);
    qint64 matches = 0;
    for (auto _ : state) {
        std::chrono::steady_clock::duration spent {};
        for (const QString &piece : pieces) {
            forgetEarlierMatches(completer);
            const auto start = std::chrono::steady_clock::now();
            completer.setCompletionPrefix(piece);
            matches += readCompletions(completer).size();
            spent += std::chrono::steady_clock::now() - start;
        }
        state.SetIterationTime(std::chrono::duration<double>(spent).count());
    }
    finish(state, pieces.size(), matches);
}

void substringScan(benchmark::State &state)
{
    const QStringList &list = words();
    const QStringList pieces = bench::sampleSubstrings(substringSampleSize);
    qint64 matches = 0;
    for (auto _ : state) {
        for (const QString &piece : pieces) {
            QStringList found;
            for (const QString &word : list) {
                if (word.contains(piece, Qt::CaseInsensitive))
                    found.append(word);
            }
            matches += found.size();
        }
    }
    finish(state, pieces.size(), matches);
}

void setItems(benchmark::State &state, TuoCompletion::CompOrder order, const QStringList &items)
{
    for (auto _ : state) {
        TuoCompletion completion;
        completion.setOrder(order);
        completion.setItems(items);
        benchmark::DoNotOptimize(completion.isEmpty());
        state.PauseTiming();
        completion.clear();
        state.ResumeTiming();
    }
    state.counters["items"] = double(items.size());
    state.SetItemsProcessed(state.iterations() * items.size());
}

// An application that adds its items a few at a time: the text table must grow geometrically, not
// be copied on every call.
void insertOneByOne(benchmark::State &state)
{
    const QStringList &items = words();
    for (auto _ : state) {
        TuoCompletion completion;
        for (const QString &item : items)
            completion.insertItems(QStringList { item });
        benchmark::DoNotOptimize(completion.isEmpty());
        state.PauseTiming();
        completion.clear();
        state.ResumeTiming();
    }
    state.counters["items"] = double(items.size());
}

// Sorted order keeps a collation of all items once sorting lists has cost as much. Listing every
// item right after setItems pays for it at once; the second listing finds it made.
void collation(benchmark::State &state, bool first)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto completion = completionWithWords(TuoCompletion::Sorted);
        if (!first)
            completion->substringCompletion(QString());
        state.ResumeTiming();
        benchmark::DoNotOptimize(completion->substringCompletion(QString()));
        state.PauseTiming();
        completion.reset();
        state.ResumeTiming();
    }
    state.counters["items"] = double(words().size());
}

// Tree memory as the zone sees it: the blocks it took for the tree's nodes.
void treeMemory(benchmark::State &state, const QStringList &items)
{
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
    if (&items == &bench::millionItems()) {
        const bench::MillionMix &mix = bench::millionMix();
        state.counters["words"] = double(mix.words);
        state.counters["real_paths"] = double(mix.realPaths);
        state.counters["file_names"] = double(mix.fileNames);
        state.counters["generated_paths"] = double(mix.generatedPaths);
    }
    state.counters["node_bytes"] = double(sizeof(TuoCompTreeNode));
}

template<typename F>
void add(const std::string &name, F &&f, benchmark::TimeUnit unit = benchmark::kMicrosecond,
    bool manualTime = false)
{
    auto *b = benchmark::RegisterBenchmark(name.c_str(), [f](benchmark::State &state) {
        if (words().isEmpty()) {
            state.SkipWithError("no word list at /usr/share/dict/words (Debian package wamerican)");
            return;
        }
        f(state);
    });
    b->Unit(unit);
    // The fastest repetition: on a shared machine interference only ever adds time.
    b->ComputeStatistics(
        "min", [](const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); });
    if (manualTime)
        b->UseManualTime();
}

void registerAll()
{
    for (const int length : { 1, 2, 3, 5 }) {
        const std::string suffix = "/" + std::to_string(length);
        for (const TuoCompletion::CompOrder order : allOrders) {
            add(std::string("prefix/tuo_") + orderName(order) + suffix,
                [order, length](benchmark::State &s) { prefixTuo(s, order, length); });
        }
        add(
            "prefix/qcompleter_sorted" + suffix,
            [length](benchmark::State &s) { prefixCompleter(s, true, length); }, benchmark::kMicrosecond,
            true);
        add(
            "prefix/qcompleter_unsorted" + suffix,
            [length](benchmark::State &s) { prefixCompleter(s, false, length); }, benchmark::kMicrosecond,
            true);
        add("prefix/vector" + suffix, [length](benchmark::State &s) { prefixVector(s, length); });
    }
    for (const TuoCompletion::CompOrder order : allOrders) {
        add(
            std::string("substring/tuo_") + orderName(order),
            [order](benchmark::State &s) { substringTuo(s, order); }, benchmark::kMillisecond);
    }
    add("substring/qcompleter_contains", substringCompleter, benchmark::kMillisecond, true);
    add("substring/linear_scan", substringScan, benchmark::kMillisecond);

    for (const TuoCompletion::CompOrder order : allOrders) {
        add(
            std::string("setitems/") + orderName(order),
            [order](benchmark::State &s) { setItems(s, order, words()); }, benchmark::kMillisecond);
    }
    add("setitems/insertion/one_at_a_time", insertOneByOne, benchmark::kMillisecond);
    add(
        "collation/first_listing", [](benchmark::State &s) { collation(s, true); }, benchmark::kMillisecond);
    add(
        "collation/later_listing", [](benchmark::State &s) { collation(s, false); }, benchmark::kMillisecond);
    add("treememory/words", [](benchmark::State &s) { treeMemory(s, words()); });
    add("treememory/million", [](benchmark::State &s) { treeMemory(s, bench::millionItems()); });

    // The same mix at both sizes: the million items and every tenth of them.
    for (const TuoCompletion::CompOrder order : allOrders) {
        for (const bool shuffle : { false, true }) {
            for (const int count : { 100000, 1000000 }) {
                const std::string name = std::string("scaling/") + orderName(order) + "/"
                    + std::to_string(count) + (shuffle ? "/shuffled" : "/list");
                add(
                    name,
                    [order, shuffle, count](benchmark::State &s) {
                        const QStringList &all = bench::millionItems();
                        const QStringList base = count == 1000000 ? all : bench::everyTenth(all);
                        setItems(s, order, shuffle ? bench::shuffled(base) : base);
                    },
                    benchmark::kMillisecond);
            }
        }
    }
}
} // namespace

int main(int argc, char **argv)
{
    // QCompleter is a widgets class; no window is shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A fixed locale, so that Sorted order collates the same way on every machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    registerAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::AddCustomContext("words", std::to_string(words().size()) + " from " + bench::wordsPath);
    benchmark::AddCustomContext("locale", QLocale().name().toStdString());
    benchmark::AddCustomContext("qt", qVersion());
    benchmark::AddCustomContext(
        "prefix_sample", std::to_string(prefixSampleSize) + " words of 5 or more code units");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
