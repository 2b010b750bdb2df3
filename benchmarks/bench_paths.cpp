// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
// Path completion in a directory of 100,000 entries: the time to the first suggestion and the longest
// stall of the GUI thread while a user types into it, for a TuoLineEdit with a TuoPathCompletion and
// for a QLineEdit with a QCompleter on a QFileSystemModel (the usual Qt way), side by side in one run.
//
// Each run starts with a fresh widget and a fresh completion source on the same directory, which the
// first run's listing has brought into the page cache for all later ones; the contenders take turns
// run by run. The directory's path is typed first, untimed; then "/" and "file0123" are typed one key
// at a time, 100 ms apart, as a quick typist would. The first suggestion is the first moment the popup
// shows a row that starts with the text in the field (after the "/" any entry counts). A stall is the
// longest gap between two ticks of a 1 ms timer on the GUI thread, from the first key until the popup
// shows the final answer, so it counts key handling, listing and model work alike; the same without
// the time spent inside key presses is reported too, as the cost of the listing alone. A contender that
// has not shown the answer 250 ms after the last key gets that key typed again (Backspace and the
// character) every 250 ms, as a user would type on; the runs report how often. Both popups must end
// with the ten entries file01230 to file01239 within 20 s, or the run fails.
//
// Run it under X (cmake/run-under-xvfb.sh); prints JSON (or writes it to --out=). --runs=N sets the
// runs per contender (default 5), --entries=N the directory's size (default 100000).
#include "benchwidgets.h"

#include <tuocompletionbox.h>
#include <tuolineedit.h>
#include <tuopathcompletion.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileSystemModel>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

const QString finalName = QStringLiteral("file0123");
constexpr int expectedRows = 10;
constexpr int keyGapMs = 100;
constexpr int answerTimeoutMs = 20000;

struct Contender
{
    QString name;
    std::function<QLineEdit *(QWidget *parent)> make;
    // The popup's first row and its number of rows, both read cheaply (no copy of all rows), since
    // they are read at every tick; a hidden popup has no rows.
    std::function<QString(QLineEdit *edit)> firstRow;
    std::function<int(QLineEdit *edit)> rowCount;
};

struct Run
{
    double firstSuggestionMs = -1;
    double longestStallMs = 0;
    // The same without the time spent handling the keys themselves: what the listing costs.
    double longestListingStallMs = 0;
    double answeredMs = -1;
    int finalRows = 0;
    int nudges = 0;
};

TuoCompletionBox *shownBox(QLineEdit *edit)
{
    TuoCompletionBox *box = static_cast<TuoLineEdit *>(edit)->completionBox(false);
    return box && box->isVisible() ? box : nullptr;
}

QString completionBoxFirstRow(QLineEdit *edit)
{
    TuoCompletionBox *box = shownBox(edit);
    return box && box->count() > 0 ? box->item(0)->text() : QString();
}

int completionBoxRowCount(QLineEdit *edit)
{
    TuoCompletionBox *box = shownBox(edit);
    return box ? int(box->items().size()) : 0;
}

QString completerFirstRow(QLineEdit *edit)
{
    QCompleter *completer = edit->completer();
    if (!completer->popup()->isVisible() || !completer->setCurrentRow(0))
        return QString();
    return completer->currentCompletion();
}

int completerRowCount(QLineEdit *edit)
{
    QCompleter *completer = edit->completer();
    return completer->popup()->isVisible() ? completer->completionCount() : 0;
}

Run runOnce(const Contender &contender, const QString &directory)
{
    Run run;
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    QLineEdit *edit = contender.make(&window);
    layout->addWidget(edit);
    window.resize(600, 80);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        qFatal("the window was not shown");
    window.activateWindow();
    edit->setFocus();
    // Untimed: the directory's path is typed as a user would, so that each contender has walked to
    // it (a QFileSystemModel loads one level per key); only then is the directory itself entered.
    for (const QChar c : directory) {
        QTest::keyClick(edit, c.toLatin1());
        QTest::qWait(30);
    }
    QTest::qWait(500);

    QElapsedTimer clock;
    qint64 lastTick = 0;
    qint64 keyNanoseconds = 0; // spent in key handling since the last tick
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    const QString finalText = directory + QLatin1Char('/') + finalName;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        run.longestStallMs = std::max(run.longestStallMs, (now - lastTick) / 1e6);
        run.longestListingStallMs
            = std::max(run.longestListingStallMs, (now - lastTick - keyNanoseconds) / 1e6);
        keyNanoseconds = 0;
        lastTick = now;
        const QString text = edit->text();
        if (run.firstSuggestionMs < 0) {
            const QString first = contender.firstRow(edit);
            if (first.size() > text.size() && first.startsWith(text))
                run.firstSuggestionMs = now / 1e6;
        }
        if (run.answeredMs < 0 && text == finalText && contender.rowCount(edit) == expectedRows)
            run.answeredMs = now / 1e6;
    });

    clock.start();
    ticker.start();
    const QString keys = QLatin1Char('/') + finalName;
    for (const QChar c : keys) {
        const qint64 keyStart = clock.nsecsElapsed();
        QTest::keyClick(edit, c.toLatin1());
        keyNanoseconds += clock.nsecsElapsed() - keyStart;
        QTest::qWait(keyGapMs);
    }
    // A popup that filters only on a key shows nothing that arrives later until the next key: a user
    // would type on, so the last character is typed again every 250 ms until the answer is shown.
    QElapsedTimer waiting;
    waiting.start();
    qint64 nextNudge = 250;
    while (run.answeredMs < 0 && waiting.elapsed() < answerTimeoutMs) {
        QTest::qWait(5);
        if (run.answeredMs < 0 && waiting.elapsed() >= nextNudge) {
            ++run.nudges;
            const qint64 keyStart = clock.nsecsElapsed();
            QTest::keyClick(edit, Qt::Key_Backspace);
            QTest::keyClick(edit, keys.back().toLatin1());
            keyNanoseconds += clock.nsecsElapsed() - keyStart;
            nextNudge += 250;
        }
    }
    ticker.stop();
    run.finalRows = contender.rowCount(edit);
    return run;
}

QJsonObject summary(const QString &name, const std::vector<Run> &runs)
{
    QJsonObject o;
    o.insert(QStringLiteral("contender"), name);
    QJsonArray first, stall, listingStall, answered, nudges;
    std::vector<double> listingStalls;
    double bestFirst = 1e300, worstFirst = 0, worstStall = 0, medianStall = 0;
    std::vector<double> stalls;
    for (const Run &run : runs) {
        first.append(run.firstSuggestionMs);
        stall.append(run.longestStallMs);
        answered.append(run.answeredMs);
        listingStall.append(run.longestListingStallMs);
        listingStalls.push_back(run.longestListingStallMs);
        nudges.append(run.nudges);
        bestFirst = std::min(bestFirst, run.firstSuggestionMs);
        worstFirst = std::max(worstFirst, run.firstSuggestionMs);
        worstStall = std::max(worstStall, run.longestStallMs);
        stalls.push_back(run.longestStallMs);
    }
    std::sort(stalls.begin(), stalls.end());
    medianStall = stalls[stalls.size() / 2];
    std::vector<double> firsts;
    for (const Run &run : runs)
        firsts.push_back(run.firstSuggestionMs);
    std::sort(firsts.begin(), firsts.end());
    o.insert(QStringLiteral("firstSuggestionMs"), first);
    o.insert(QStringLiteral("longestStallMs"), stall);
    o.insert(QStringLiteral("answeredMs"), answered);
    o.insert(QStringLiteral("longestStallOutsideKeysMs"), listingStall);
    std::sort(listingStalls.begin(), listingStalls.end());
    o.insert(QStringLiteral("medianLongestStallOutsideKeysMs"), listingStalls[listingStalls.size() / 2]);
    o.insert(QStringLiteral("retypes"), nudges);
    o.insert(QStringLiteral("medianFirstSuggestionMs"), firsts[firsts.size() / 2]);
    o.insert(QStringLiteral("medianLongestStallMs"), medianStall);
    o.insert(QStringLiteral("worstLongestStallMs"), worstStall);
    std::vector<double> answers;
    int retypes = 0;
    for (const Run &run : runs) {
        answers.push_back(run.answeredMs);
        retypes += run.nudges;
    }
    std::sort(answers.begin(), answers.end());
    o.insert(QStringLiteral("medianAnsweredMs"), answers[answers.size() / 2]);
    std::fprintf(stderr,
        "%-34s first suggestion %8.1f ms (median; %.1f to %.1f), longest stall %7.1f ms (median; worst "
        "%.1f; outside key handling %.1f), the ten final rows after %.1f ms (median), %d keys retyped in "
        "all\n",
        qPrintable(name), firsts[firsts.size() / 2], bestFirst, worstFirst, medianStall, worstStall,
        listingStalls[listingStalls.size() / 2], answers[answers.size() / 2], retypes);
    return o;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    int runsPerContender = 5;
    int entries = 100000;
    QString out;
    for (const QString &arg : QCoreApplication::arguments().mid(1)) {
        if (arg.startsWith(QLatin1String("--runs=")))
            runsPerContender = std::max(1, arg.mid(7).toInt());
        else if (arg.startsWith(QLatin1String("--entries=")))
            entries = std::max(10000, arg.mid(10).toInt());
        else if (arg.startsWith(QLatin1String("--out=")))
            out = arg.mid(6);
    }

    QTemporaryDir tmp;
    if (!tmp.isValid())
        qFatal("no temporary directory");
    const QString directory = tmp.filePath(QStringLiteral("big"));
    QDir().mkpath(directory);
    for (int i = 0; i < entries; ++i) {
        QFile file(directory + QStringLiteral("/file%1").arg(i, 5, 10, QLatin1Char('0')));
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot create %s", qPrintable(file.fileName()));
    }
    std::fprintf(stderr, "%d entries in %s\n", entries, qPrintable(directory));

    const std::vector<Contender> contenders = {
        { QStringLiteral("TuoLineEdit + TuoPathCompletion"),
            [](QWidget *parent) -> QLineEdit * {
                auto *edit = new TuoLineEdit(parent);
                edit->setCompletionMode(TuoCompletion::ModeDropdownList);
                edit->setCompletionObject(new TuoPathCompletion);
                edit->setAutoDeleteCompletionObject(true);
                return edit;
            },
            completionBoxFirstRow, completionBoxRowCount },
        { QStringLiteral("QCompleter + QFileSystemModel"),
            [](QWidget *parent) -> QLineEdit * {
                auto *edit = new QLineEdit(parent);
                auto *completer = new QCompleter(edit);
                auto *model = new QFileSystemModel(completer);
                model->setRootPath(QDir::rootPath());
                completer->setModel(model);
                edit->setCompleter(completer);
                return edit;
            },
            completerFirstRow, completerRowCount },
    };

    std::vector<std::vector<Run>> results(contenders.size());
    bool failed = false;
    for (int round = 0; round < runsPerContender; ++round) {
        for (size_t c = 0; c < contenders.size(); ++c) {
            const Run run = runOnce(contenders[c], directory);
            if (run.finalRows != expectedRows || run.answeredMs < 0) {
                std::fprintf(stderr, "%s: %d rows at the end, expected %d\n", qPrintable(contenders[c].name),
                    run.finalRows, expectedRows);
                failed = true;
            }
            results[c].push_back(run);
        }
    }

    QJsonArray all;
    for (size_t c = 0; c < contenders.size(); ++c)
        all.append(summary(contenders[c].name, results[c]));
    QJsonObject doc;
    doc.insert(QStringLiteral("benchmark"), QStringLiteral("paths"));
    doc.insert(QStringLiteral("entries"), entries);
    doc.insert(QStringLiteral("keyGapMs"), keyGapMs);
    doc.insert(QStringLiteral("platform"), QGuiApplication::platformName());
    doc.insert(QStringLiteral("contenders"), all);
    if (!bench::writeJson(doc, out))
        return 1;
    return failed ? 1 : 0;
}
