// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
// What the typing benchmarks share: the event loop run until idle, the sampled words they type, the
// window each contender lives in, percentiles and the JSON output.
#ifndef BENCHWIDGETS_H
#define BENCHWIDGETS_H

#include "benchdata.h"

#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace bench {

constexpr int wordCount = 200;
constexpr int typedLength = 4;
// Unmeasured idle time after each key, so that window-system replies arrive before the next one.
constexpr int settleMs = 8;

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

// Processes events pass after pass until a pass delivers none (the application must be a
// CountingApplication).
inline void processUntilIdle()
{
    auto *app = static_cast<CountingApplication *>(QCoreApplication::instance());
    for (int pass = 0; pass < 1000; ++pass) {
        const quint64 before = app->delivered;
        QCoreApplication::processEvents();
        if (app->delivered == before)
            return;
    }
}

// The first typedLength code units of wordCount sampled words whose first code units are printable
// ASCII, so that each can be sent as one key.
inline QStringList typedWords()
{
    QStringList candidates;
    for (const QString &word : words()) {
        if (word.size() < typedLength)
            continue;
        bool ascii = true;
        for (int i = 0; i < typedLength; ++i)
            ascii = ascii && word.at(i).unicode() >= 0x21 && word.at(i).unicode() < 0x7f;
        if (ascii)
            candidates.append(word.left(typedLength));
    }
    std::mt19937 random(seed);
    std::uniform_int_distribution<qsizetype> pick(0, candidates.size() - 1);
    QStringList sample;
    for (int i = 0; i < wordCount; ++i)
        sample.append(candidates.at(pick(random)));
    return sample;
}

// Nearest rank.
inline double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto rank = std::size_t(std::ceil(p / 100.0 * double(values.size())));
    return values[std::min(values.size() - 1, rank == 0 ? 0 : rank - 1)];
}

// A shown window holding edit, with room below it for the popup.
inline std::unique_ptr<QWidget> makeWindow(QLineEdit *edit)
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
    return window;
}

inline void activate(QWidget *window, QWidget *edit)
{
    window->raise();
    window->activateWindow();
    edit->setFocus();
    if (!QTest::qWaitForWindowActive(window))
        std::fputs("warning: window not active\n", stderr);
}

// Writes root to outPath, or to the standard output when it is empty; false when it cannot.
inline bool writeJson(const QJsonObject &root, const QString &outPath)
{
    const QByteArray json = QJsonDocument(root).toJson();
    if (outPath.isEmpty()) {
        std::fwrite(json.constData(), 1, std::size_t(json.size()), stdout);
        return true;
    }
    QFile file(outPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(outPath));
        return false;
    }
    return true;
}

} // namespace bench

#endif
