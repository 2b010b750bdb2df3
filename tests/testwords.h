// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
// The word list kept in the repository (the gallery's, written for this project), so that tests give
// the same answers on every machine whatever dictionary it has installed.
#ifndef TESTWORDS_H
#define TESTWORDS_H

#include <QFile>
#include <QStringList>

// One word a line; lines starting with "#" are comments. Empty when the file cannot be read.
inline QStringList repositoryWords()
{
    QFile file(QStringLiteral(TUO_TEST_WORD_LIST));
    QStringList words;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return words;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
            words.append(line);
    }
    return words;
}

#endif
