// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
// Ranked matching, side by side. Two parts, both on the word list and on the million items:
//
// 1. Per keystroke, in widgets: the first four characters of 200 sampled words are typed one key at a
//    time into a TuoLineEdit (ModeDropdownList) with popupMatching Fuzzy, one with Substring, and a
//    QLineEdit whose QCompleter filters with Qt::MatchContains (case-insensitive, popup completion,
//    uniform rows, 15 visible rows). A key's latency runs from sending it until the event loop is
//    idle (see bench_keystroke.cpp). After each key the rows are checked: ours against a plain count
//    of the matches (our popup lists the best TuoLineEdit::rankedPopupLimit of them), QCompleter's
//    against a plain count of the items containing the text caselessly. Where the two rules coincide
//    (a text without upper-case letters, which keeps our smart case caseless) the match counts of
//    Substring and QCompleter are compared too.
// 2. Per query: the 200 four-character texts through TuoCompletion::fuzzyMatches() without a limit
//    (no narrowing: each query scans every item) and through `fzf --filter TEXT` on the same items
//    (a process per query that reads the list from a file, as that command is meant to be used),
//    with the match sets compared.
//
// QCompleter is slow on the million items: --completer-words=N (default 25) bounds the words it
// types there. --words-only leaves the million items out; --out= writes the JSON there.
#include "benchwidgets.h"

#include <TuoLineEdit>
#include <tuocompletion.h>
#include <tuocompletionbox.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {
bool hasUpper(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isUpper(); });
}

QJsonObject stats(const std::vector<double> &us)
{
    QJsonObject o;
    double sum = 0;
    for (const double v : us)
        sum += v;
    o[QStringLiteral("count")] = int(us.size());
    o[QStringLiteral("mean_us")] = us.empty() ? 0 : sum / double(us.size());
    o[QStringLiteral("p50_us")] = bench::percentile(us, 50);
    o[QStringLiteral("p99_us")] = bench::percentile(us, 99);
    o[QStringLiteral("max_us")] = bench::percentile(us, 100);
    return o;
}

struct Contender
{
    QString name;
    std::unique_ptr<QWidget> window;
    QLineEdit *edit = nullptr;
    // Rows shown, -1 while the popup is hidden.
    std::function<int()> rows;
    // The rows the popup should show for a text.
    std::function<int(const QString &)> expectedRows;
    std::vector<double> latenciesUs;
    int rowMismatches = 0;
    int keys = 0;
    int wordsTyped = 0;
};

void typeWord(Contender &c, const QString &word)
{
    QElapsedTimer timer;
    for (const QChar ch : word) {
        timer.start();
        QTest::keyClick(c.edit, char(ch.unicode()));
        bench::processUntilIdle();
        c.latenciesUs.push_back(double(timer.nsecsElapsed()) / 1000.0);
        QTest::qWait(bench::settleMs);
        ++c.keys;
        const int expected = c.expectedRows(c.edit->text());
        const int shown = c.rows();
        // One row equal to the text hides the popup by design, for every contender.
        if (shown != expected && !(shown == -1 && expected <= 1))
            ++c.rowMismatches;
    }
    ++c.wordsTyped;
    c.edit->clear();
    bench::processUntilIdle();
}

qsizetype containsCount(const QStringList &items, const QString &text, Qt::CaseSensitivity cs)
{
    return std::count_if(
        items.cbegin(), items.cend(), [&](const QString &s) { return s.contains(text, cs); });
}

struct FzfResult
{
    double us = 0;
    QSet<QString> matches;
    bool ok = false;
};

FzfResult runFzf(const QString &fzf, const QString &listPath, const QString &query)
{
    FzfResult result;
    QProcess process;
    process.setStandardInputFile(listPath);
    QElapsedTimer timer;
    timer.start();
    process.start(fzf, { QStringLiteral("--filter"), query });
    if (!process.waitForFinished(120000))
        return result;
    const QByteArray out = process.readAllStandardOutput();
    result.us = double(timer.nsecsElapsed()) / 1000.0;
    // 1: no match, which is an answer too.
    result.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() <= 1;
    for (const QByteArray &line : out.split('\n')) {
        if (!line.isEmpty())
            result.matches.insert(QString::fromUtf8(line));
    }
    return result;
}
} // namespace

int main(int argc, char **argv)
{
    bench::CountingApplication app(argc, argv);
    if (!bench::wordsFound())
        return 1;
    const QStringList args = app.arguments();
    const bool withMillion = !args.contains(QStringLiteral("--words-only"));
    QString outPath;
    int completerWords = 25;
    for (const QString &arg : args) {
        if (arg.startsWith(QLatin1String("--out=")))
            outPath = arg.mid(6);
        else if (arg.startsWith(QLatin1String("--completer-words=")))
            completerWords = arg.mid(18).toInt();
    }
    const QString fzf = QStandardPaths::findExecutable(QStringLiteral("fzf"));
    if (fzf.isEmpty())
        std::fputs("warning: no fzf (scripts/install-deps.sh fzf): its column stays empty\n", stderr);
    QTemporaryDir tmp;

    const QStringList typed = bench::typedWords();
    QJsonArray sets;
    const auto measure = [&](const QString &name, const QStringList &items, int completerLimit) {
        QJsonObject set;
        set[QStringLiteral("data")] = name;
        set[QStringLiteral("items")] = double(items.size());
        std::fprintf(stderr, "== %s: %lld items\n", qPrintable(name), qlonglong(items.size()));

        // Part 1: keystrokes.
        std::vector<Contender> contenders;
        for (const auto matching : { TuoLineEdit::Fuzzy, TuoLineEdit::Substring }) {
            Contender c;
            c.name = matching == TuoLineEdit::Fuzzy ? QStringLiteral("tuo_fuzzy")
                                                    : QStringLiteral("tuo_substring");
            auto *edit = new TuoLineEdit;
            edit->setCompletionMode(TuoCompletion::ModeDropdownList);
            edit->setPopupMatching(matching);
            TuoCompletion *comp = edit->completionObject();
            comp->setItems(items);
            QElapsedTimer build;
            build.start();
            comp->fuzzyMatches(QStringLiteral("\u0001"), 1);
            set[c.name + QStringLiteral("_index_ms")] = double(build.nsecsElapsed()) / 1e6;
            c.edit = edit;
            c.window = bench::makeWindow(edit);
            c.rows = [edit] {
                TuoCompletionBox *box = edit->completionBox(false);
                return box && box->isVisible() ? box->count() : -1;
            };
            // A plain count, outside the measured time; the engine's unlimited answer is checked
            // against references in the tests.
            c.expectedRows = [comp, matching](const QString &text) {
                const auto all = matching == TuoLineEdit::Fuzzy ? comp->fuzzyMatches(text)
                                                                : comp->substringMatches(text);
                return int(std::min<qsizetype>(all.size(), TuoLineEdit::rankedPopupLimit));
            };
            contenders.push_back(std::move(c));
        }
        {
            Contender c;
            c.name = QStringLiteral("qcompleter_contains");
            auto *edit = new QLineEdit;
            auto *model = new QStringListModel(items, edit);
            auto *completer = new QCompleter(model, edit);
            completer->setCaseSensitivity(Qt::CaseInsensitive);
            completer->setFilterMode(Qt::MatchContains);
            completer->setCompletionMode(QCompleter::PopupCompletion);
            completer->setMaxVisibleItems(15);
            if (auto *view = qobject_cast<QListView *>(completer->popup()))
                view->setUniformItemSizes(true);
            edit->setCompleter(completer);
            c.edit = edit;
            c.window = bench::makeWindow(edit);
            c.rows = [completer] {
                QAbstractItemView *popup = completer->popup();
                return popup && popup->isVisible() ? completer->completionCount() : -1;
            };
            c.expectedRows = [&items](const QString &text) {
                return int(containsCount(items, text, Qt::CaseInsensitive));
            };
            contenders.push_back(std::move(c));
        }
        int w = 0;
        for (const QString &word : typed) {
            for (Contender &c : contenders) {
                if (c.name.startsWith(QLatin1String("qcompleter")) && w >= completerLimit)
                    continue;
                bench::activate(c.window.get(), c.edit);
                typeWord(c, word);
            }
            ++w;
        }
        QJsonArray keystrokes;
        for (Contender &c : contenders) {
            QJsonObject o = stats(c.latenciesUs);
            o[QStringLiteral("contender")] = c.name;
            o[QStringLiteral("words")] = c.wordsTyped;
            o[QStringLiteral("row_mismatches")] = c.rowMismatches;
            // Only the keys of the words every contender typed, for a like-for-like ratio.
            std::vector<double> common(c.latenciesUs.begin(),
                c.latenciesUs.begin()
                    + std::min<qsizetype>(
                        qsizetype(c.latenciesUs.size()), completerLimit * bench::typedLength));
            o[QStringLiteral("common")] = stats(common);
            std::fprintf(stderr,
                "%-20s words %3d  p50 %9.0f us  p99 %9.0f us  max %9.0f us  row mismatches %d\n",
                qPrintable(c.name), c.wordsTyped, o[QStringLiteral("p50_us")].toDouble(),
                o[QStringLiteral("p99_us")].toDouble(), o[QStringLiteral("max_us")].toDouble(),
                c.rowMismatches);
            keystrokes.append(o);
        }
        set[QStringLiteral("keystrokes")] = keystrokes;

        // Match counts of Substring against QCompleter's rule, every typed prefix.
        TuoCompletion *substring = static_cast<TuoLineEdit *>(contenders[1].edit)->completionObject();
        int compared = 0;
        int equal = 0;
        int skippedUpper = 0;
        for (const QString &word : typed) {
            for (int n = 1; n <= bench::typedLength; ++n) {
                const QString text = word.left(n);
                if (hasUpper(text)) {
                    ++skippedUpper;
                    continue;
                }
                ++compared;
                const qsizetype ours = substring->substringMatches(text).size();
                equal += ours == containsCount(items, text, Qt::CaseInsensitive) ? 1 : 0;
            }
        }
        set[QStringLiteral("substring_counts_compared")] = compared;
        set[QStringLiteral("substring_counts_equal")] = equal;
        set[QStringLiteral("substring_counts_upper_skipped")] = skippedUpper;
        std::fprintf(stderr,
            "substring vs contains: %d/%d texts give equal counts (%d with capitals not compared)\n", equal,
            compared, skippedUpper);
        contenders.clear();

        // Part 1b: the filters alone, typed the same way: our substring query with the popup's
        // limit against QCompleter's contains filter (its completion model read to the count, no
        // view). Both narrow while the text grows; both forget between words.
        {
            TuoCompletion engine;
            engine.setItems(items);
            engine.substringMatches(QStringLiteral("\u0001"), 1);
            QStringListModel model(items);
            QCompleter completer(&model);
            completer.setCaseSensitivity(Qt::CaseInsensitive);
            completer.setFilterMode(Qt::MatchContains);
            std::vector<double> oursUs;
            std::vector<double> theirsUs;
            int typedWords = 0;
            for (const QString &word : typed) {
                if (typedWords++ >= completerLimit)
                    break;
                engine.substringMatches(QStringLiteral("\u0001"), 1);
                completer.setCompletionPrefix(QString());
                completer.setCaseSensitivity(Qt::CaseSensitive);
                completer.setCaseSensitivity(Qt::CaseInsensitive);
                for (int n = 1; n <= bench::typedLength; ++n) {
                    const QString text = word.left(n);
                    QElapsedTimer timer;
                    timer.start();
                    const qsizetype ours
                        = engine.substringMatches(text, TuoLineEdit::rankedPopupLimit).size();
                    oursUs.push_back(double(timer.nsecsElapsed()) / 1000.0);
                    timer.start();
                    completer.setCompletionPrefix(text);
                    const int theirs = completer.completionCount();
                    theirsUs.push_back(double(timer.nsecsElapsed()) / 1000.0);
                    // Ours is bounded; where the rules coincide it holds the first of theirs.
                    if (!hasUpper(text) && ours != std::min<qsizetype>(theirs, TuoLineEdit::rankedPopupLimit))
                        std::fprintf(stderr, "filter count differs for %s: %lld vs %d\n", qPrintable(text),
                            qlonglong(ours), theirs);
                }
            }
            QJsonObject filters;
            filters[QStringLiteral("tuo_substring_limited")] = stats(oursUs);
            filters[QStringLiteral("qcompleter_contains")] = stats(theirsUs);
            filters[QStringLiteral("words")] = std::min(completerLimit, bench::wordCount);
            set[QStringLiteral("filters")] = filters;
            std::fprintf(stderr,
                "filters alone: ours p50 %.0f us p99 %.0f us; QCompleter contains p50 %.0f us p99 %.0f us\n",
                bench::percentile(oursUs, 50), bench::percentile(oursUs, 99), bench::percentile(theirsUs, 50),
                bench::percentile(theirsUs, 99));
        }

        // Part 2: per query, against fzf --filter.
        TuoCompletion engine;
        engine.setItems(items);
        engine.fuzzyMatches(QStringLiteral("\u0001"), 1);
        const QString listPath = tmp.filePath(name + QStringLiteral(".txt"));
        {
            QFile file(listPath);
            if (file.open(QIODevice::WriteOnly)) {
                for (const QString &item : items) {
                    file.write(item.toUtf8());
                    file.write("\n");
                }
            }
        }
        std::vector<double> oursUs;
        std::vector<double> fzfUs;
        int setsEqual = 0;
        int setsCompared = 0;
        int fzfMore = 0;
        int fzfFewer = 0;
        int fzfFailed = 0;
        QJsonArray differing;
        for (const QString &text : typed) {
            // Not an extension of the query before: no narrowing.
            engine.fuzzyMatches(QStringLiteral("\u0001"), 1);
            QElapsedTimer timer;
            timer.start();
            const QList<TuoCompletionRankedMatch> ours = engine.fuzzyMatches(text);
            oursUs.push_back(double(timer.nsecsElapsed()) / 1000.0);
            if (fzf.isEmpty())
                continue;
            const FzfResult theirs = runFzf(fzf, listPath, text);
            if (!theirs.ok) {
                ++fzfFailed;
                continue;
            }
            fzfUs.push_back(theirs.us);
            QSet<QString> mine;
            for (const TuoCompletionRankedMatch &m : ours)
                mine.insert(m.text);
            ++setsCompared;
            if (mine == theirs.matches) {
                ++setsEqual;
            } else {
                fzfMore += theirs.matches.size() > mine.size() ? 1 : 0;
                fzfFewer += theirs.matches.size() < mine.size() ? 1 : 0;
                if (differing.size() < 12) {
                    QJsonObject d;
                    d[QStringLiteral("query")] = text;
                    d[QStringLiteral("ours")] = int(mine.size());
                    d[QStringLiteral("fzf")] = int(theirs.matches.size());
                    QStringList onlyTheirs;
                    for (const QString &s : theirs.matches) {
                        if (!mine.contains(s) && onlyTheirs.size() < 3)
                            onlyTheirs.append(s);
                    }
                    QStringList onlyOurs;
                    for (const QString &s : mine) {
                        if (!theirs.matches.contains(s) && onlyOurs.size() < 3)
                            onlyOurs.append(s);
                    }
                    d[QStringLiteral("only_fzf")] = QJsonArray::fromStringList(onlyTheirs);
                    d[QStringLiteral("only_ours")] = QJsonArray::fromStringList(onlyOurs);
                    differing.append(d);
                }
            }
        }
        QJsonObject perQuery;
        perQuery[QStringLiteral("tuo_fuzzy")] = stats(oursUs);
        perQuery[QStringLiteral("fzf_filter")] = stats(fzfUs);
        perQuery[QStringLiteral("sets_compared")] = setsCompared;
        perQuery[QStringLiteral("sets_equal")] = setsEqual;
        perQuery[QStringLiteral("fzf_more")] = fzfMore;
        perQuery[QStringLiteral("fzf_fewer")] = fzfFewer;
        perQuery[QStringLiteral("fzf_failed")] = fzfFailed;
        perQuery[QStringLiteral("differing")] = differing;
        set[QStringLiteral("per_query")] = perQuery;
        std::fprintf(stderr,
            "fuzzy per query: ours p50 %.0f us p99 %.0f us; fzf --filter p50 %.0f us p99 %.0f us; sets equal "
            "%d/%d\n",
            bench::percentile(oursUs, 50), bench::percentile(oursUs, 99), bench::percentile(fzfUs, 50),
            bench::percentile(fzfUs, 99), setsEqual, setsCompared);
        sets.append(set);
    };
    measure(QStringLiteral("words"), bench::words(), bench::wordCount);
    if (withMillion)
        measure(QStringLiteral("million"), bench::millionItems(), completerWords);

    QJsonObject root;
    root[QStringLiteral("platform")] = QGuiApplication::platformName();
    root[QStringLiteral("qt")] = QString::fromLatin1(qVersion());
    root[QStringLiteral("threads")] = int(std::thread::hardware_concurrency());
    root[QStringLiteral("typed_words")] = bench::wordCount;
    root[QStringLiteral("typed_length")] = bench::typedLength;
    root[QStringLiteral("sets")] = sets;
    if (!bench::writeJson(root, outPath))
        return 1;
    return 0;
}
