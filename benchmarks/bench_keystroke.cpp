// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
// Per-key latency of typing into a completing line edit: the first four characters of 200 sampled
// words are typed one key at a time and then deleted with four Backspaces, word by word in turn into
// each contender: a TuoLineEdit in ModeDropdownList (its popup's default of 15 visible rows, and 7 like
// QCompleter's) and QLineEdits with a QCompleter popup (sorted model; plain, with uniform row sizes,
// and with uniform rows and 15 visible rows like the engine's popup; the uniform ones also made to
// forget their earlier prefixes before each key), on the word
// list and on two sets of a million items the typed words reach: the words plus two-word phrases, and
// the words plus paths under the real directories below /usr, written relative to /usr. Prints JSON
// (or writes it to --out=). --words-only leaves out the million items, --contender=<names> runs only
// the contenders named (separated by commas), --data=<name> one data set.
//
// After every key each contender must show exactly the matches of the typed text (the sorted items
// tell how many) and show its popup whenever there are two or more; the program fails otherwise.
//
// A key's latency runs from sending the key press until the event loop is idle again: events are
// processed pass after pass until a pass delivers none, so that work a view defers to a zero timer
// or a posted request (item layout, repainting) is counted where it belongs. Then the loop idles
// for a few milliseconds, unmeasured, so that window-system replies arrive before the next key, as
// they would between a user's keystrokes; the first paint of a newly mapped popup, which waits for
// the X server's expose, falls there for every contender.
//
// Run it under X (cmake/run-under-xvfb.sh): on the offscreen platform a shown popup becomes the active
// window, its owner loses the focus and the popup hides again, so nothing would be measured with the
// popup shown. The JSON names the platform and how often the popup was shown after a key.
#include "benchwidgets.h"

#include <TuoLineEdit>
#include <tuocompletion.h>
#include <tuocompletionbox.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListView>
#include <QStringListModel>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

namespace {
double threadCpuUs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

struct Run
{
    QString contender;
    QString data;
    qsizetype items = 0;
    std::vector<double> latenciesUs;
    // CPU time of the GUI thread within each key's latency; the rest is waiting (the X server).
    std::vector<double> cpuUs;
    std::vector<qsizetype> matches;
    int keysWithPopup = 0;
    int keysExpectingPopup = 0;
    int rowMismatches = 0;
};

// directory/word.ext with a real directory below /usr, relative to it (so that typed words reach
// "share/...", "lib/...", "include/..."), and an extension found there.
QStringList millionPaths()
{
    const QDir usr(QStringLiteral("/usr"));
    QStringList directories;
    for (const QString &directory : bench::usrDirectories())
        directories.append(usr.relativeFilePath(directory));
    QStringList extensions;
    for (const QString &path : bench::usrPaths()) {
        const QString suffix = QFileInfo(path).suffix();
        if (!suffix.isEmpty() && suffix.size() <= 4 && !path.endsWith(QLatin1Char('/')))
            extensions.append(suffix);
    }
    std::sort(extensions.begin(), extensions.end());
    extensions.erase(std::unique(extensions.begin(), extensions.end()), extensions.end());
    if (directories.isEmpty() || extensions.isEmpty())
        return {};
    const QStringList &words = bench::words();
    return bench::fillToMillion([&](std::mt19937 &random) -> QString {
        std::uniform_int_distribution<qsizetype> pickDirectory(0, directories.size() - 1);
        std::uniform_int_distribution<qsizetype> pickWord(0, words.size() - 1);
        std::uniform_int_distribution<qsizetype> pickExtension(0, extensions.size() - 1);
        return directories.at(pickDirectory(random)) + QLatin1Char('/') + words.at(pickWord(random))
            + QLatin1Char('.') + extensions.at(pickExtension(random));
    });
}

qsizetype prefixCount(const std::vector<QString> &sorted, const QString &prefix)
{
    const auto lower = std::lower_bound(sorted.cbegin(), sorted.cend(), prefix);
    auto it = lower;
    while (it != sorted.cend() && it->startsWith(prefix))
        ++it;
    return qsizetype(it - lower);
}

// One line edit under test, in its own window, with how to tell the rows its popup shows (-1 when
// hidden), so that every contender is checked to show all the matches and nothing else.
struct Contender
{
    Run run;
    std::unique_ptr<QWidget> window;
    QLineEdit *edit = nullptr;
    std::function<int()> rows;
    // Makes the contender forget what earlier keys left it, outside the timing (null: it keeps it).
    std::function<void()> forget;
};

// Types and deletes one word, recording each key's latency.
void typeWord(Contender &c, const QString &word, const std::vector<QString> &sorted)
{
    Run &run = c.run;
    QElapsedTimer timer;
    const auto key = [&](char ch, Qt::Key k) {
        if (c.forget)
            c.forget();
        const double cpuBefore = threadCpuUs();
        timer.start();
        if (k == Qt::Key_unknown)
            QTest::keyClick(c.edit, ch);
        else
            QTest::keyClick(c.edit, k);
        bench::processUntilIdle();
        run.latenciesUs.push_back(double(timer.nsecsElapsed()) / 1000.0);
        run.cpuUs.push_back(threadCpuUs() - cpuBefore);
        QTest::qWait(bench::settleMs);
        const QString text = c.edit->text();
        const qsizetype expected = text.isEmpty() ? 0 : prefixCount(sorted, text);
        run.matches.push_back(expected);
        // With two or more matches every contender must show its popup; with one that equals the
        // text none does.
        const int shown = c.rows();
        if (expected >= 2) {
            ++run.keysExpectingPopup;
            if (shown >= 0)
                ++run.keysWithPopup;
        }
        if (shown >= 0 && shown != expected)
            ++run.rowMismatches;
    };
    for (const QChar ch : word)
        key(char(ch.unicode()), Qt::Key_unknown);
    for (int i = 0; i < word.size(); ++i)
        key(0, Qt::Key_Backspace);
    if (!c.edit->text().isEmpty())
        c.edit->clear();
}

// visibleRows 0: the popup's default of 15.
Contender makeTuo(const QString &data, const QStringList &items, int visibleRows = 0)
{
    Contender c;
    QString name = QStringLiteral("tuolineedit");
    if (visibleRows > 0)
        name += QString::number(visibleRows);
    c.run = Run { name, data, items.size(), {}, {}, {}, 0, 0, 0 };
    auto *edit = new TuoLineEdit;
    edit->setCompletionMode(TuoCompletion::ModeDropdownList);
    if (visibleRows > 0)
        edit->completionBox()->setMaxVisibleItems(visibleRows);
    edit->completionObject()->setItems(items);
    c.edit = edit;
    c.window = bench::makeWindow(edit);
    c.rows = [edit] {
        TuoCompletionBox *box = edit->completionBox(false);
        return box && box->isVisible() ? box->matchCount() : -1;
    };
    return c;
}

// QCompleter as a Qt developer sets it up: a sorted, case-sensitive model, popup completion, its
// default of 7 visible rows; uniform row sizes on request, and, to compare like with like, 15
// visible rows as the engine's popup shows.
Contender makeCompleter(const QString &data, const QStringList &sortedItems, bool uniformRows,
    int visibleRows = 0, bool keepCache = true)
{
    QString name = uniformRows ? QStringLiteral("qcompleter_uniform") : QStringLiteral("qcompleter");
    if (visibleRows > 0)
        name += QString::number(visibleRows);
    if (!keepCache)
        name += QStringLiteral("_nocache");
    Contender c;
    c.run = Run { name, data, sortedItems.size(), {}, {}, {}, 0, 0, 0 };
    auto *edit = new QLineEdit;
    auto *model = new QStringListModel(sortedItems, edit);
    auto *completer = new QCompleter(model, edit);
    completer->setCaseSensitivity(Qt::CaseSensitive);
    completer->setModelSorting(QCompleter::CaseSensitivelySortedModel);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    if (visibleRows > 0)
        completer->setMaxVisibleItems(visibleRows);
    if (uniformRows) {
        if (auto *view = qobject_cast<QListView *>(completer->popup()))
            view->setUniformItemSizes(true);
    }
    edit->setCompleter(completer);
    c.edit = edit;
    c.window = bench::makeWindow(edit);
    c.rows = [completer] {
        QAbstractItemView *popup = completer->popup();
        return popup && popup->isVisible() ? completer->completionCount() : -1;
    };
    // QCompleter answers a longer or a repeated prefix from the matches it kept of earlier ones; a
    // change of case sensitivity makes it build a new completion engine, and with an empty prefix
    // that is cheap. The key then sets its prefix afresh; the popup stays as it is meanwhile.
    if (!keepCache) {
        c.forget = [completer] {
            completer->setCompletionPrefix(QString());
            completer->setCaseSensitivity(Qt::CaseInsensitive);
            completer->setCaseSensitivity(Qt::CaseSensitive);
        };
    }
    return c;
}

QJsonObject toJson(const Run &run)
{
    QJsonObject o;
    o[QStringLiteral("contender")] = run.contender;
    o[QStringLiteral("data")] = run.data;
    o[QStringLiteral("items")] = double(run.items);
    o[QStringLiteral("keys")] = int(run.latenciesUs.size());
    double sum = 0;
    for (const double v : run.latenciesUs)
        sum += v;
    o[QStringLiteral("mean_us")] = run.latenciesUs.empty() ? 0 : sum / double(run.latenciesUs.size());
    o[QStringLiteral("p50_us")] = bench::percentile(run.latenciesUs, 50);
    o[QStringLiteral("p95_us")] = bench::percentile(run.latenciesUs, 95);
    o[QStringLiteral("p99_us")] = bench::percentile(run.latenciesUs, 99);
    o[QStringLiteral("max_us")] = bench::percentile(run.latenciesUs, 100);
    o[QStringLiteral("keys_expecting_popup")] = run.keysExpectingPopup;
    o[QStringLiteral("keys_with_popup")] = run.keysWithPopup;
    o[QStringLiteral("row_mismatches")] = run.rowMismatches;
    o[QStringLiteral("cpu_p50_us")] = bench::percentile(run.cpuUs, 50);
    o[QStringLiteral("cpu_p99_us")] = bench::percentile(run.cpuUs, 99);
    QJsonArray cpu;
    for (const double v : run.cpuUs)
        cpu.append(v);
    o[QStringLiteral("cpu_us")] = cpu;
    QJsonArray matches;
    for (const qsizetype m : run.matches)
        matches.append(double(m));
    o[QStringLiteral("matches")] = matches;
    QJsonArray all;
    for (const double v : run.latenciesUs)
        all.append(v);
    o[QStringLiteral("latencies_us")] = all;
    return o;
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
    QString only;
    QString onlyData;
    bool failed = false;
    for (const QString &arg : args) {
        if (arg.startsWith(QLatin1String("--out=")))
            outPath = arg.mid(6);
        else if (arg.startsWith(QLatin1String("--contender=")))
            only = arg.mid(12);
        else if (arg.startsWith(QLatin1String("--data=")))
            onlyData = arg.mid(7);
    }

    const QStringList typed = bench::typedWords();
    QJsonArray runs;
    // All contenders type word after word in turn, so that the load of a shared machine falls on
    // them alike.
    const auto measureData = [&](const QString &name, const QStringList &items) {
        std::vector<QString> sorted(items.cbegin(), items.cend());
        std::sort(sorted.begin(), sorted.end());
        const QStringList sortedList(sorted.cbegin(), sorted.cend());
        std::vector<Contender> contenders;
        const auto wanted = [&only](const char *contender) {
            return only.isEmpty() || only.split(QLatin1Char(',')).contains(QLatin1String(contender));
        };
        if (wanted("tuolineedit"))
            contenders.push_back(makeTuo(name, items));
        if (wanted("tuolineedit7"))
            contenders.push_back(makeTuo(name, items, 7));
        if (wanted("qcompleter"))
            contenders.push_back(makeCompleter(name, sortedList, false));
        if (wanted("qcompleter_uniform"))
            contenders.push_back(makeCompleter(name, sortedList, true));
        if (wanted("qcompleter_uniform15"))
            contenders.push_back(makeCompleter(name, sortedList, true, 15));
        if (wanted("qcompleter_uniform_nocache"))
            contenders.push_back(makeCompleter(name, sortedList, true, 0, false));
        if (wanted("qcompleter_uniform15_nocache"))
            contenders.push_back(makeCompleter(name, sortedList, true, 15, false));
        for (const QString &word : typed) {
            for (Contender &c : contenders) {
                bench::activate(c.window.get(), c.edit);
                typeWord(c, word, sorted);
            }
        }
        for (Contender &c : contenders) {
            const QJsonObject o = toJson(c.run);
            std::fprintf(stderr,
                "%-20s %-8s p50 %8.0f us  p95 %8.0f us  p99 %8.0f us  max %8.0f us  popup %d/%d\n",
                qPrintable(c.run.contender), qPrintable(name), o[QStringLiteral("p50_us")].toDouble(),
                o[QStringLiteral("p95_us")].toDouble(), o[QStringLiteral("p99_us")].toDouble(),
                o[QStringLiteral("max_us")].toDouble(), c.run.keysWithPopup, c.run.keysExpectingPopup);
            if (c.run.rowMismatches > 0 || c.run.keysWithPopup != c.run.keysExpectingPopup) {
                std::fprintf(stderr,
                    "%s on %s: %d keys with another number of rows than matches, %d of %d "
                    "keys with matches without the popup\n",
                    qPrintable(c.run.contender), qPrintable(name), c.run.rowMismatches,
                    c.run.keysExpectingPopup - c.run.keysWithPopup, c.run.keysExpectingPopup);
                failed = true;
            }
            runs.append(o);
        }
    };
    const auto wantedData
        = [&onlyData](const char *data) { return onlyData.isEmpty() || onlyData == QLatin1String(data); };
    if (wantedData("words"))
        measureData(QStringLiteral("words"), bench::words());
    if (withMillion && wantedData("phrases"))
        measureData(QStringLiteral("phrases"), bench::millionPhrases());
    if (withMillion && wantedData("paths"))
        measureData(QStringLiteral("paths"), millionPaths());

    QJsonObject root;
    root[QStringLiteral("platform")] = QGuiApplication::platformName();
    root[QStringLiteral("qt")] = QString::fromLatin1(qVersion());
    root[QStringLiteral("typed_words")] = bench::wordCount;
    root[QStringLiteral("typed_length")] = bench::typedLength;
    root[QStringLiteral("settle_ms")] = bench::settleMs;
    root[QStringLiteral("runs")] = runs;
    if (!bench::writeJson(root, outPath))
        return 1;
    return failed ? 1 : 0;
}
