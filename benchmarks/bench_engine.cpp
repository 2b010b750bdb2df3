// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
// The engine against what a Qt developer would use instead, on the same items and queries in the same
// run: QCompleter on a sorted and on an unsorted model, a sorted std::vector with equal_range (the
// near-limit of prefix listing) and a plain linear scan for substrings. Also building in each order,
// how building scales from 100,000 to 1,000,000 items, and std::sort of the million paths.
//
// Weighted order gets its items as "text:weight" with weights from 1 to 1000, as it reads weights.
// Data sets (the name's last part; none for the word list): the word list, paths (every entry below
// /usr), million_phrases (the words plus two-word phrases, shuffled) and million_paths (the words plus
// generated directory/word.ext paths below /usr, shuffled). Prefix queries are the first 1, 2, 3 or 5
// code units of sampled words; on path sets, a sampled path's directory with its slash and the first
// 1, 2, 3 or 5 code units of its name, as typed in a file dialog. Substring queries are three code
// units of sampled words or file names.
//
// Names: prefix/<contender>/<length>[/<data>], substring/<contender>[/<data>], setitems/<order>[/<data>]
// (and setitems/insertion/one_at_a_time), collation/<when>, scaling/<order>/<count>/<list|shuffled>
// (million_phrases, or every tenth of it) and the same with /paths (million_paths), sort/paths (std::sort
// of the million paths shuffled as the scaling rows shuffle them) and sort/paths/100000 (of every tenth).
// Per-query times are real_time / queries.
//
// Every query row checks its answer: the matches of one pass over its queries must equal those of the
// sorted vector (substrings: of the linear scan), or the run stops. The engine's query benchmarks make
// one untimed pass first, so that Sorted order is measured with its collation made (collation/first_listing
// times making it). QCompleter rows come twice: qcompleter_* forgets earlier queries before each one, so
// that its cache cannot answer the repeated passes; qcompleter_*_cached first sets the query without its
// last code unit, as the key before it would, so that its per-prefix cache answers as it does while a
// user types (what an application gets).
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
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {
using bench::words;

using bench::orderName;

constexpr TuoCompletion::CompOrder allOrders[]
    = { TuoCompletion::Sorted, TuoCompletion::Insertion, TuoCompletion::Weighted };
constexpr int prefixLengths[] = { 1, 2, 3, 5 };

// The names after the last slash of the items that have one.
QStringList fileNames(const QStringList &paths)
{
    QStringList names;
    for (const QString &path : paths) {
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        if (slash >= 0 && slash + 1 < path.size())
            names.append(path.mid(slash + 1));
    }
    return names;
}

struct DataSet
{
    std::string suffix; // "" or "/<data>"
    std::function<const QStringList &()> items;
    bool paths;
    int prefixQueries;
    int substringQueries;

    const QStringList &sorted() const
    {
        if (sortedItems.isEmpty())
            sortedItems = bench::sortedCopy(items());
        return sortedItems;
    }
    QStringList prefixes(int length) const
    {
        if (paths) {
            QStringList withSlash;
            for (const QString &item : items()) {
                if (item.contains(QLatin1Char('/')))
                    withSlash.append(item);
            }
            return bench::samplePathPrefixes(withSlash, prefixQueries, 5, length);
        }
        return bench::prefixes(bench::sampleWords(prefixQueries, 5), length);
    }
    QStringList pieces() const
    {
        return paths ? bench::sampleSubstrings(substringQueries, fileNames(items()))
                     : bench::sampleSubstrings(substringQueries);
    }
    mutable QStringList sortedItems = {};
};

const DataSet &dataSet(const std::string &suffix)
{
    static const std::vector<DataSet> sets {
        { "", []() -> const QStringList & { return words(); }, false, 2000, 100 },
        { "/paths", []() -> const QStringList & { return bench::usrPaths(); }, true, 2000, 100 },
        { "/million_phrases", []() -> const QStringList & { return bench::millionPhrases(); }, false, 200,
            20 },
        { "/million_paths", []() -> const QStringList & { return bench::millionPaths(); }, true, 200, 20 },
    };
    for (const DataSet &set : sets) {
        if (set.suffix == suffix)
            return set;
    }
    qFatal("no data set %s", suffix.c_str());
}

// A completion object per data set and order, kept while the benchmarks of that set run: building a
// million items for every row would take longer than measuring them.
TuoCompletion &completionFor(const DataSet &set, TuoCompletion::CompOrder order)
{
    static std::map<TuoCompletion::CompOrder, std::unique_ptr<TuoCompletion>> built;
    static const DataSet *builtFor = nullptr;
    if (builtFor != &set) {
        built.clear();
        builtFor = &set;
    }
    std::unique_ptr<TuoCompletion> &completion = built[order];
    if (!completion) {
        completion = std::make_unique<TuoCompletion>();
        completion->setOrder(order);
        completion->setCompletionMode(TuoCompletion::ModeDropdownList);
        completion->setItems(
            order == TuoCompletion::Weighted ? bench::withWeights(set.items()) : set.items());
        // Sorted order keeps a collation of all items once its lists have cost as much sorting as there
        // are items; listing every item costs that at once. The query benchmarks measure the state after
        // it (collation/first_listing times the listing that makes it).
        if (order == TuoCompletion::Sorted)
            completion->substringCompletion(QString());
    }
    return *completion;
}

// The answer every contender must give: the matches of one pass over the queries, counted by the
// sorted vector (prefixes) or the linear scan (substrings) in the same run.
std::string currentBenchmark;

void checkAnswer(qint64 reference, qint64 found)
{
    if (found != reference) {
        qFatal("%s: %lld matches in one pass, the reference finds %lld", currentBenchmark.c_str(),
            static_cast<long long>(found), static_cast<long long>(reference));
    }
}

struct PrefixLessView
{
    bool operator()(const QString &item, QStringView prefix) const
    {
        return QStringView(item).left(prefix.size()) < prefix;
    }
    bool operator()(QStringView prefix, const QString &item) const
    {
        return prefix < QStringView(item).left(prefix.size());
    }
};

QStringList vectorPrefix(const std::vector<QString> &sorted, const QString &prefix)
{
    const auto range
        = std::equal_range(sorted.cbegin(), sorted.cend(), QStringView(prefix), PrefixLessView());
    return QStringList(range.first, range.second);
}

qint64 referencePrefixMatches(const DataSet &set, int length)
{
    static std::map<std::pair<std::string, int>, qint64> known;
    const auto key = std::make_pair(set.suffix, length);
    const auto it = known.find(key);
    if (it != known.end())
        return it->second;
    const std::vector<QString> sorted(set.sorted().cbegin(), set.sorted().cend());
    qint64 count = 0;
    for (const QString &prefix : set.prefixes(length))
        count += vectorPrefix(sorted, prefix).size();
    known.emplace(key, count);
    return count;
}

qint64 referenceSubstringMatches(const DataSet &set)
{
    static std::map<std::string, qint64> known;
    const auto it = known.find(set.suffix);
    if (it != known.end())
        return it->second;
    qint64 count = 0;
    for (const QString &piece : set.pieces()) {
        for (const QString &item : set.items())
            count += item.contains(piece, Qt::CaseInsensitive) ? 1 : 0;
    }
    known.emplace(set.suffix, count);
    return count;
}

void finish(benchmark::State &state, qsizetype queries, qint64 matchesPerPass, qsizetype items)
{
    state.counters["queries"] = double(queries);
    state.counters["matches_per_query"] = double(matchesPerPass) / double(queries);
    state.counters["items"] = double(items);
}

// What the line edit does per key in ModeDropdownList.
void prefixTuo(benchmark::State &state, const DataSet &set, TuoCompletion::CompOrder order, int length)
{
    TuoCompletion &completion = completionFor(set, order);
    const QStringList queries = set.prefixes(length);
    qint64 pass = 0;
    for (const QString &prefix : queries) {
        completion.makeCompletion(prefix);
        pass += completion.allMatches().size();
    }
    checkAnswer(referencePrefixMatches(set, length), pass);
    for (auto _ : state) {
        for (const QString &prefix : queries) {
            benchmark::DoNotOptimize(completion.makeCompletion(prefix));
            benchmark::DoNotOptimize(completion.allMatches());
        }
    }
    completion.makeCompletion(QString());
    finish(state, queries.size(), pass, set.items().size());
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
// extended prefix without searching: a change of case sensitivity makes it build a new completion
// engine, and with an empty prefix that is cheap.
void forgetEarlierMatches(QCompleter &completer)
{
    const Qt::CaseSensitivity cs = completer.caseSensitivity();
    completer.setCompletionPrefix(QString());
    completer.setCaseSensitivity(cs == Qt::CaseSensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
    completer.setCaseSensitivity(cs);
}

// All matches as strings, read through the completion model as a popup would. Each query on a completer
// that has forgotten the earlier ones; with cached, it has just been given the query without its last
// code unit (both outside the manual, per-query timing).
qint64 timeCompleter(benchmark::State &state, QCompleter &completer, const QStringList &queries, bool cached)
{
    qint64 pass = -1;
    for (auto _ : state) {
        std::chrono::steady_clock::duration spent {};
        qint64 matches = 0;
        for (const QString &query : queries) {
            forgetEarlierMatches(completer);
            if (cached)
                completer.setCompletionPrefix(query.left(query.size() - 1));
            const auto start = std::chrono::steady_clock::now();
            completer.setCompletionPrefix(query);
            matches += readCompletions(completer).size();
            spent += std::chrono::steady_clock::now() - start;
        }
        state.SetIterationTime(std::chrono::duration<double>(spent).count());
        pass = matches;
    }
    return pass;
}

void prefixCompleter(benchmark::State &state, const DataSet &set, bool sortedModel, bool cached, int length)
{
    QStringListModel model(sortedModel ? set.sorted() : set.items());
    QStringList queries = set.prefixes(length);
    qint64 reference = referencePrefixMatches(set, length);
    // Every query on the unsorted model scans all items; a tenth of the sample is plenty.
    if (!sortedModel) {
        queries = queries.mid(0, queries.size() / 10);
        const std::vector<QString> sorted(set.sorted().cbegin(), set.sorted().cend());
        reference = 0;
        for (const QString &prefix : queries)
            reference += vectorPrefix(sorted, prefix).size();
    }
    QCompleter completer(&model);
    completer.setCaseSensitivity(Qt::CaseSensitive);
    completer.setModelSorting(
        sortedModel ? QCompleter::CaseSensitivelySortedModel : QCompleter::UnsortedModel);
    const qint64 pass = timeCompleter(state, completer, queries, cached);
    checkAnswer(reference, pass);
    finish(state, queries.size(), pass, set.items().size());
}

void prefixVector(benchmark::State &state, const DataSet &set, int length)
{
    const std::vector<QString> sorted(set.sorted().cbegin(), set.sorted().cend());
    const QStringList queries = set.prefixes(length);
    qint64 pass = 0;
    for (const QString &prefix : queries)
        pass += vectorPrefix(sorted, prefix).size();
    checkAnswer(referencePrefixMatches(set, length), pass);
    for (auto _ : state) {
        for (const QString &prefix : queries)
            benchmark::DoNotOptimize(vectorPrefix(sorted, prefix));
    }
    finish(state, queries.size(), pass, set.items().size());
}

void substringTuo(benchmark::State &state, const DataSet &set, TuoCompletion::CompOrder order)
{
    TuoCompletion &completion = completionFor(set, order);
    const QStringList pieces = set.pieces();
    qint64 pass = 0;
    for (const QString &piece : pieces)
        pass += completion.substringCompletion(piece).size();
    checkAnswer(referenceSubstringMatches(set), pass);
    for (auto _ : state) {
        for (const QString &piece : pieces)
            benchmark::DoNotOptimize(completion.substringCompletion(piece));
    }
    finish(state, pieces.size(), pass, set.items().size());
}

void substringCompleter(benchmark::State &state, const DataSet &set, bool cached)
{
    QStringListModel model(set.items());
    QCompleter completer(&model);
    completer.setCaseSensitivity(Qt::CaseInsensitive);
    completer.setFilterMode(Qt::MatchContains);
    const QStringList pieces = set.pieces();
    const qint64 pass = timeCompleter(state, completer, pieces, cached);
    checkAnswer(referenceSubstringMatches(set), pass);
    finish(state, pieces.size(), pass, set.items().size());
}

void substringScan(benchmark::State &state, const DataSet &set)
{
    const QStringList &list = set.items();
    const QStringList pieces = set.pieces();
    qint64 pass = -1;
    for (auto _ : state) {
        qint64 matches = 0;
        for (const QString &piece : pieces) {
            QStringList found;
            for (const QString &item : list) {
                if (item.contains(piece, Qt::CaseInsensitive))
                    found.append(item);
            }
            matches += found.size();
        }
        pass = matches;
    }
    checkAnswer(referenceSubstringMatches(set), pass);
    finish(state, pieces.size(), pass, list.size());
}

void setItems(benchmark::State &state, TuoCompletion::CompOrder order, const QStringList &plain)
{
    const QStringList items = order == TuoCompletion::Weighted ? bench::withWeights(plain) : plain;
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

// The near-limit of building from a shuffled list: putting the same strings in order.
void sortItems(benchmark::State &state, const QStringList &items)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<QString> copy(items.cbegin(), items.cend());
        state.ResumeTiming();
        std::sort(copy.begin(), copy.end());
        benchmark::DoNotOptimize(copy.data());
        state.PauseTiming();
        copy = std::vector<QString>();
        state.ResumeTiming();
    }
    state.counters["items"] = double(items.size());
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
        auto completion = std::make_unique<TuoCompletion>();
        completion->setOrder(TuoCompletion::Sorted);
        completion->setItems(words());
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

template<typename F>
void add(const std::string &name, F &&f, benchmark::TimeUnit unit = benchmark::kMicrosecond,
    bool manualTime = false)
{
    auto *b = benchmark::RegisterBenchmark(name.c_str(), [f, name](benchmark::State &state) {
        currentBenchmark = name;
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

void registerQueries(const DataSet &set)
{
    const std::string &suffix = set.suffix;
    // Grouped by order, so that each order's completion object is built once per data set.
    for (const TuoCompletion::CompOrder order : allOrders) {
        for (const int length : prefixLengths) {
            add(std::string("prefix/tuo_") + orderName(order) + "/" + std::to_string(length) + suffix,
                [&set, order, length](benchmark::State &s) { prefixTuo(s, set, order, length); });
        }
        add(
            std::string("substring/tuo_") + orderName(order) + suffix,
            [&set, order](benchmark::State &s) { substringTuo(s, set, order); }, benchmark::kMillisecond);
    }
    for (const int length : prefixLengths) {
        const std::string tail = "/" + std::to_string(length) + suffix;
        for (const bool sortedModel : { true, false }) {
            for (const bool cached : { false, true }) {
                const std::string name = std::string("prefix/qcompleter_")
                    + (sortedModel ? "sorted" : "unsorted") + (cached ? "_cached" : "") + tail;
                add(
                    name,
                    [&set, sortedModel, cached, length](
                        benchmark::State &s) { prefixCompleter(s, set, sortedModel, cached, length); },
                    benchmark::kMicrosecond, true);
            }
        }
        add("prefix/vector" + tail, [&set, length](benchmark::State &s) { prefixVector(s, set, length); });
    }
    for (const bool cached : { false, true }) {
        add(
            std::string("substring/qcompleter_contains") + (cached ? "_cached" : "") + suffix,
            [&set, cached](benchmark::State &s) { substringCompleter(s, set, cached); },
            benchmark::kMillisecond, true);
    }
    add(
        "substring/linear_scan" + suffix, [&set](benchmark::State &s) { substringScan(s, set); },
        benchmark::kMillisecond);
}

void registerAll()
{
    registerQueries(dataSet(""));
    registerQueries(dataSet("/paths"));
    for (const TuoCompletion::CompOrder order : allOrders) {
        add(
            std::string("setitems/") + orderName(order),
            [order](benchmark::State &s) { setItems(s, order, words()); }, benchmark::kMillisecond);
        add(
            std::string("setitems/") + orderName(order) + "/paths",
            [order](benchmark::State &s) { setItems(s, order, bench::usrPaths()); }, benchmark::kMillisecond);
    }
    add("setitems/insertion/one_at_a_time", insertOneByOne, benchmark::kMillisecond);
    add(
        "collation/first_listing", [](benchmark::State &s) { collation(s, true); }, benchmark::kMillisecond);
    add(
        "collation/later_listing", [](benchmark::State &s) { collation(s, false); }, benchmark::kMillisecond);

    registerQueries(dataSet("/million_phrases"));
    registerQueries(dataSet("/million_paths"));

    // Both million sets at both sizes: the million items and every tenth of them, in code-unit order
    // (list) and shuffled.
    for (const std::string &data : { std::string(), std::string("/paths") }) {
        const DataSet &set = dataSet(data.empty() ? "/million_phrases" : "/million_paths");
        for (const TuoCompletion::CompOrder order : allOrders) {
            for (const bool shuffle : { false, true }) {
                for (const int count : { 100000, 1000000 }) {
                    const std::string name = std::string("scaling/") + orderName(order) + "/"
                        + std::to_string(count) + (shuffle ? "/shuffled" : "/list") + data;
                    add(
                        name,
                        [&set, order, shuffle, count](benchmark::State &s) {
                            const QStringList &all = set.sorted();
                            const QStringList base = count == 1000000 ? all : bench::everyTenth(all);
                            setItems(s, order, shuffle ? bench::shuffled(base) : base);
                        },
                        benchmark::kMillisecond);
                }
            }
        }
    }
    // The limit building from a shuffled list is measured against, and how it scales by itself.
    add(
        "sort/paths",
        [](benchmark::State &s) { sortItems(s, bench::shuffled(dataSet("/million_paths").sorted())); },
        benchmark::kMillisecond);
    add(
        "sort/paths/100000",
        [](benchmark::State &s) {
            sortItems(s, bench::shuffled(bench::everyTenth(dataSet("/million_paths").sorted())));
        },
        benchmark::kMillisecond);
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
    benchmark::AddCustomContext("paths", std::to_string(bench::usrPaths().size()) + " below /usr");
    benchmark::AddCustomContext("prefix_sample",
        "2000 words of 5 or more code units (200 on the million sets); on path sets, paths whose names have "
        "5 "
        "or more");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
