// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
// The data every benchmark shares: the system word list, a million real-looking items built from the
// machine's file tree and that word list, and the sampled queries. Everything random uses fixed seeds,
// so two runs on the same machine see the same items and queries.
#ifndef BENCHDATA_H
#define BENCHDATA_H

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <random>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace bench {

inline const char *const wordsPath = "/usr/share/dict/words";
constexpr unsigned seed = 20260101;
constexpr qsizetype millionCount = 1000000;

// Deep copies, so that a structure built from them owns its strings and memory figures are honest.
inline QStringList deepCopy(const QStringList &list)
{
    QStringList copy;
    copy.reserve(list.size());
    for (const QString &s : list)
        copy.append(QString(s.constData(), s.size()));
    return copy;
}

inline const QStringList &words()
{
    static const QStringList list = [] {
        QFile file(QString::fromLatin1(wordsPath));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return QStringList();
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }();
    return list;
}

// What the million items are made of, for the report.
struct MillionMix
{
    qsizetype words = 0;
    qsizetype realPaths = 0;
    qsizetype fileNames = 0;
    qsizetype generatedPaths = 0;
};

inline MillionMix &millionMix()
{
    static MillionMix mix;
    return mix;
}

// 1,000,000 distinct items in code-unit order: the word list, every path under /usr and /etc, the
// file and directory names found there, and, to fill up, paths made of a real directory, a word and
// a real file-name extension.
inline const QStringList &millionItems()
{
    static const QStringList list = [] {
        std::vector<QString> paths;
        QStringList directories;
        QStringList extensions;
        for (const char *root : { "/usr", "/etc" }) {
            QDirIterator it(QString::fromLatin1(root),
                QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                paths.push_back(path);
                const QFileInfo info = it.fileInfo();
                if (info.isDir() && !info.isSymLink())
                    directories.append(path);
                const QString suffix = info.suffix();
                if (!info.isDir() && !suffix.isEmpty() && suffix.size() <= 4)
                    extensions.append(suffix);
            }
        }
        std::sort(paths.begin(), paths.end());
        paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
        std::sort(directories.begin(), directories.end());
        std::sort(extensions.begin(), extensions.end());
        extensions.erase(std::unique(extensions.begin(), extensions.end()), extensions.end());

        std::vector<QString> items(words().cbegin(), words().cend());
        MillionMix &mix = millionMix();
        mix.words = words().size();
        for (const QString &path : paths) {
            items.push_back(path);
            items.push_back(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1));
        }
        std::sort(items.begin(), items.end());
        items.erase(std::unique(items.begin(), items.end()), items.end());
        mix.realPaths = qsizetype(paths.size());
        // File names that are not words already (no word starts with a slash, no path lacks one).
        mix.fileNames = qsizetype(items.size()) - mix.words - mix.realPaths;

        std::mt19937 random(seed);
        std::uniform_int_distribution<qsizetype> pickDirectory(0, directories.size() - 1);
        std::uniform_int_distribution<qsizetype> pickWord(0, words().size() - 1);
        std::uniform_int_distribution<qsizetype> pickExtension(0, extensions.size() - 1);
        std::vector<QString> generated;
        while (qsizetype(items.size() + generated.size()) < millionCount && !directories.isEmpty()) {
            const qsizetype need = millionCount - qsizetype(items.size() + generated.size());
            for (qsizetype i = 0; i < need; ++i) {
                QString path
                    = directories.at(pickDirectory(random)) + QLatin1Char('/') + words().at(pickWord(random));
                if (!extensions.isEmpty())
                    path += QLatin1Char('.') + extensions.at(pickExtension(random));
                generated.push_back(path);
            }
            std::sort(generated.begin(), generated.end());
            generated.erase(std::unique(generated.begin(), generated.end()), generated.end());
            // Drop the generated ones that happen to be real.
            std::vector<QString> fresh;
            std::set_difference(
                generated.begin(), generated.end(), items.begin(), items.end(), std::back_inserter(fresh));
            generated.swap(fresh);
        }
        mix.generatedPaths = qsizetype(generated.size());
        items.insert(items.end(), generated.begin(), generated.end());
        std::sort(items.begin(), items.end());
        QStringList result;
        result.reserve(qsizetype(items.size()));
        for (QString &item : items)
            result.append(std::move(item));
        return result;
    }();
    return list;
}

inline MillionMix describeMillion()
{
    millionItems();
    return millionMix();
}

inline QStringList shuffled(QStringList list)
{
    std::shuffle(list.begin(), list.end(), std::mt19937(seed));
    return list;
}

// Every tenth item: the same mix as the whole list, a tenth of its size.
inline QStringList everyTenth(const QStringList &list)
{
    QStringList result;
    result.reserve(list.size() / 10 + 1);
    for (qsizetype i = 0; i < list.size(); i += 10)
        result.append(list.at(i));
    return result;
}

// count words of at least minLength code units, picked at random, so that every prefix up to
// minLength is one a user types on the way to a real word.
inline QStringList sampleWords(int count, int minLength, unsigned salt = 0)
{
    QStringList candidates;
    for (const QString &word : words()) {
        if (word.size() >= minLength)
            candidates.append(word);
    }
    std::mt19937 random(seed + salt);
    std::uniform_int_distribution<qsizetype> pick(0, candidates.size() - 1);
    QStringList sample;
    for (int i = 0; i < count && !candidates.isEmpty(); ++i)
        sample.append(candidates.at(pick(random)));
    return sample;
}

inline QStringList prefixes(const QStringList &sample, int length)
{
    QStringList result;
    result.reserve(sample.size());
    for (const QString &word : sample)
        result.append(word.left(length));
    return result;
}

// Three-code-unit pieces from random positions of random words.
inline QStringList sampleSubstrings(int count)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<qsizetype> pick(0, words().size() - 1);
    QStringList pieces;
    while (pieces.size() < count) {
        const QString &word = words().at(pick(random));
        if (word.size() < 3)
            continue;
        std::uniform_int_distribution<qsizetype> at(0, word.size() - 3);
        pieces.append(word.mid(at(random), 3));
    }
    return pieces;
}

// Bytes currently allocated from the C heap (0 where the C library cannot tell).
inline qint64 heapInUse()
{
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
#else
    return 0;
#endif
}

} // namespace bench

#endif
