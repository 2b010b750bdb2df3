// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
// Built with nothing but a compiler call and `pkg-config --cflags --libs tuocompletion`.
#include <TuoLineEdit>
#include <tuocompletion.h>

#include <QApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);

    TuoCompletion completion;
    completion.setItems({ QStringLiteral("pkgconfig"), QStringLiteral("pkgconf"), QStringLiteral("cmake") });
    const QStringList matches = completion.allMatches(QStringLiteral("pkg"));
    if (matches.size() != 2) {
        std::fprintf(stderr, "unexpected matches: %s\n", qPrintable(matches.join(QLatin1Char(' '))));
        return 1;
    }

    // A widget too, so the widget half of the library links as well.
    TuoLineEdit edit;
    edit.setCompletionObject(&completion, true);
    if (edit.completionObject() != &completion) {
        std::fprintf(stderr, "the line edit lost its completion object\n");
        return 1;
    }
    edit.setCompletionObject(nullptr);

    std::printf("pkgconfig consumer: %s\n", qPrintable(matches.join(QLatin1Char(' '))));
    return 0;
}
