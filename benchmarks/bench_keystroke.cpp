// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
// Per-key latency of typing into a completing line edit: the first four characters of 200 sampled
// words are typed one key at a time and then deleted with four Backspaces, into a TuoLineEdit in
// ModeDropdownList and into a QLineEdit with a QCompleter popup (sorted model, with and without
// uniform row sizes), on the word list and on a million items. Prints JSON (or writes it to --out=).
// --words-only leaves out the million items, --contender=<name> runs only one contender.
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
#include "benchdata.h"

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
#include <QStringListModel>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {
// Counts delivered events, so that the benchmark can tell when the event loop has nothing left.
class CountingApplication : public QApplication
{
public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *event) override
    {
        ++delivered;
        return QApplication::notify(receiver, event);
    }
    quint64 delivered = 0;
};

void processUntilIdle()
{
    auto *app = static_cast<CountingApplication *>(QCoreApplication::instance());
    for (int pass = 0; pass < 1000; ++pass) {
        const quint64 before = app->delivered;
        QCoreApplication::processEvents();
        if (app->delivered == before)
            return;
    }
}

constexpr int wordCount = 200;
constexpr int typedLength = 4;
constexpr int settleMs = 8;

struct Run
{
    QString contender;
    QString data;
    qsizetype items = 0;
    std::vector<double> latenciesUs;
    int keysWithPopup = 0;
    int keysExpectingPopup = 0;
    int rowMismatches = 0;
};

// Words whose first four code units are printable ASCII, so that each can be sent as one key.
QStringList typedWords()
{
    QStringList candidates;
    for (const QString &word : bench::words()) {
        if (word.size() < typedLength)
            continue;
        bool ascii = true;
        for (int i = 0; i < typedLength; ++i)
            ascii = ascii && word.at(i).unicode() >= 0x21 && word.at(i).unicode() < 0x7f;
        if (ascii)
            candidates.append(word.left(typedLength));
    }
    std::mt19937 random(bench::seed);
    std::uniform_int_distribution<qsizetype> pick(0, candidates.size() - 1);
    QStringList sample;
    for (int i = 0; i < wordCount; ++i)
        sample.append(candidates.at(pick(random)));
    return sample;
}

qsizetype prefixCount(const std::vector<QString> &sorted, const QString &prefix)
{
    const auto lower = std::lower_bound(sorted.cbegin(), sorted.cend(), prefix);
    auto it = lower;
    while (it != sorted.cend() && it->startsWith(prefix))
        ++it;
    return qsizetype(it - lower);
}

// Types and deletes every word, recording each key's latency. rows() tells how many rows the popup
// shows (-1 when hidden), so that every contender is checked to show all the matches and nothing else.
void typeAll(Run &run, QLineEdit *edit, const QStringList &typed, const std::vector<QString> &sorted,
    const std::function<int()> &rows)
{
    QElapsedTimer timer;
    const auto key = [&](char c, Qt::Key k) {
        timer.start();
        if (k == Qt::Key_unknown)
            QTest::keyClick(edit, c);
        else
            QTest::keyClick(edit, k);
        processUntilIdle();
        run.latenciesUs.push_back(double(timer.nsecsElapsed()) / 1000.0);
        QTest::qWait(settleMs);
        const QString text = edit->text();
        const qsizetype expected = text.isEmpty() ? 0 : prefixCount(sorted, text);
        // With two or more matches both must show their popup; with one that equals the text
        // neither does.
        const bool expectPopup = expected >= 2;
        const int shown = rows();
        if (expectPopup) {
            ++run.keysExpectingPopup;
            if (shown >= 0)
                ++run.keysWithPopup;
        }
        if (shown >= 0 && shown != expected)
            ++run.rowMismatches;
    };
    for (const QString &word : typed) {
        for (const QChar ch : word)
            key(char(ch.unicode()), Qt::Key_unknown);
        for (int i = 0; i < word.size(); ++i)
            key(0, Qt::Key_Backspace);
        if (!edit->text().isEmpty())
            edit->clear();
    }
}

std::unique_ptr<QWidget> makeWindow(QLineEdit *edit)
{
    auto window = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(window.get());
    layout->addWidget(edit);
    layout->addStretch();
    window->resize(400, 600);
    window->move(40, 40);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        std::fputs("warning: window not exposed\n", stderr);
    window->activateWindow();
    edit->setFocus();
    if (!QTest::qWaitForWindowActive(window.get()))
        std::fputs("warning: window not active\n", stderr);
    return window;
}

Run runTuo(const QString &data, const QStringList &items, const QStringList &typed, const std::vector<QString> &sorted)
{
    Run run { QStringLiteral("tuolineedit"), data, items.size(), {}, 0, 0, 0 };
    auto *edit = new TuoLineEdit;
    edit->setCompletionMode(TuoCompletion::ModeDropdownList);
    edit->completionObject()->setItems(items);
    const auto window = makeWindow(edit);
    typeAll(run, edit, typed, sorted, [edit] {
        TuoCompletionBox *box = edit->completionBox(false);
        return box && box->isVisible() ? box->count() : -1;
    });
    return run;
}

Run runCompleter(const QString &data, const QStringList &items, const QStringList &typed,
    const std::vector<QString> &sorted, bool uniformRows)
{
    Run run { uniformRows ? QStringLiteral("qcompleter_uniform") : QStringLiteral("qcompleter"), data, items.size(),
        {}, 0, 0, 0 };
    QStringList sortedList(sorted.cbegin(), sorted.cend());
    auto *edit = new QLineEdit;
    auto *model = new QStringListModel(sortedList, edit);
    auto *completer = new QCompleter(model, edit);
    completer->setCaseSensitivity(Qt::CaseSensitive);
    completer->setModelSorting(QCompleter::CaseSensitivelySortedModel);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    if (uniformRows) {
        if (auto *view = qobject_cast<QListView *>(completer->popup()))
            view->setUniformItemSizes(true);
    }
    edit->setCompleter(completer);
    const auto window = makeWindow(edit);
    typeAll(run, edit, typed, sorted, [completer] {
        QAbstractItemView *popup = completer->popup();
        return popup && popup->isVisible() ? completer->completionCount() : -1;
    });
    return run;
}

double percentile(std::vector<double> sorted, double p)
{
    if (sorted.empty())
        return 0;
    std::sort(sorted.begin(), sorted.end());
    // Nearest rank.
    const auto rank = std::size_t(std::ceil(p / 100.0 * double(sorted.size())));
    return sorted[std::min(sorted.size() - 1, rank == 0 ? 0 : rank - 1)];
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
    o[QStringLiteral("p50_us")] = percentile(run.latenciesUs, 50);
    o[QStringLiteral("p95_us")] = percentile(run.latenciesUs, 95);
    o[QStringLiteral("p99_us")] = percentile(run.latenciesUs, 99);
    o[QStringLiteral("max_us")] = percentile(run.latenciesUs, 100);
    o[QStringLiteral("keys_expecting_popup")] = run.keysExpectingPopup;
    o[QStringLiteral("keys_with_popup")] = run.keysWithPopup;
    o[QStringLiteral("row_mismatches")] = run.rowMismatches;
    QJsonArray all;
    for (const double v : run.latenciesUs)
        all.append(v);
    o[QStringLiteral("latencies_us")] = all;
    return o;
}
} // namespace

int main(int argc, char **argv)
{
    CountingApplication app(argc, argv);
    if (bench::words().isEmpty()) {
        std::fprintf(stderr, "no word list at %s (Debian package wamerican)\n", bench::wordsPath);
        return 1;
    }
    const QStringList args = app.arguments();
    const bool withMillion = !args.contains(QStringLiteral("--words-only"));
    QString outPath;
    QString only;
    for (const QString &arg : args) {
        if (arg.startsWith(QLatin1String("--out=")))
            outPath = arg.mid(6);
        else if (arg.startsWith(QLatin1String("--contender=")))
            only = arg.mid(12);
    }

    const QStringList typed = typedWords();
    QJsonArray runs;
    const auto measureData = [&](const QString &name, const QStringList &items) {
        std::vector<QString> sorted(items.cbegin(), items.cend());
        std::sort(sorted.begin(), sorted.end());
        const char *const names[] = { "tuolineedit", "qcompleter", "qcompleter_uniform" };
        for (int which = 0; which < 3; ++which) {
            if (!only.isEmpty() && only != QLatin1String(names[which]))
                continue;
            Run run = which == 0 ? runTuo(name, items, typed, sorted)
                                 : runCompleter(name, items, typed, sorted, which == 2);
            const QJsonObject o = toJson(run);
            std::fprintf(stderr, "%-20s %-8s p50 %8.0f us  p95 %8.0f us  p99 %8.0f us  max %8.0f us  popup %d/%d\n",
                qPrintable(run.contender), qPrintable(name), o[QStringLiteral("p50_us")].toDouble(),
                o[QStringLiteral("p95_us")].toDouble(), o[QStringLiteral("p99_us")].toDouble(),
                o[QStringLiteral("max_us")].toDouble(), run.keysWithPopup, run.keysExpectingPopup);
            runs.append(o);
        }
    };
    measureData(QStringLiteral("words"), bench::words());
    if (withMillion)
        measureData(QStringLiteral("million"), bench::millionItems());

    QJsonObject root;
    root[QStringLiteral("platform")] = QGuiApplication::platformName();
    root[QStringLiteral("qt")] = QString::fromLatin1(qVersion());
    root[QStringLiteral("typed_words")] = wordCount;
    root[QStringLiteral("typed_length")] = typedLength;
    root[QStringLiteral("settle_ms")] = settleMs;
    root[QStringLiteral("runs")] = runs;
    const QByteArray json = QJsonDocument(root).toJson();
    if (outPath.isEmpty()) {
        std::fputs(json.constData(), stdout);
    } else {
        QFile file(outPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(outPath));
            return 1;
        }
    }
    return 0;
}
