// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#include <TuoCompletion>
#include <tuocompletion.h>

#include <QCoreApplication>
#include <cstdio>

// Exits with 0 only if exactly two of the three items match "cons" and the single completion is
// one of them. "package" lacks the prefix, so "consumer" and "console" must be the pair that comes
// back.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TuoCompletion completion;
    completion.setItems({ QStringLiteral("consumer"), QStringLiteral("console"), QStringLiteral("package") });
    const QString match = completion.makeCompletion(QStringLiteral("cons"));
    const QStringList all = completion.allMatches();
    if (all.size() != 2 || !all.contains(match)) {
        std::fprintf(stderr, "unexpected completion result\n");
        return 1;
    }
    std::printf("consumer: %s\n", qPrintable(all.join(QLatin1Char(' '))));
    return 0;
}
