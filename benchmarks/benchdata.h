// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
// The data every benchmark shares: the system word list, every path below /usr, two sets of a million
// items that typed keys reach (the words plus two-word phrases; the words plus generated paths under
// real directories), and the sampled queries. Everything random uses fixed seeds,
// so two runs on the same machine see the same items and queries.
#ifndef BENCHDATA_H
#define BENCHDATA_H

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <tuocompletion.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace bench {

inline const char *const wordsPath = "/usr/share/dict/words";
constexpr unsigned seed = 20260101;
constexpr qsizetype millionCount = 1000000;

// The name of an order in benchmark names and JSON keys.
inline const char *orderName(TuoCompletion::CompOrder order)
{
    switch (order) {
    case TuoCompletion::Sorted:
        return "sorted";
    case TuoCompletion::Insertion:
        return "insertion";
    case TuoCompletion::Weighted:
        return "weighted";
    }
    return "?";
}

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

// Says on the standard error output when there is no word list to measure with.
inline bool wordsFound()
{
    if (!words().isEmpty())
        return true;
    std::fprintf(stderr, "no word list at %s (Debian package wamerican)\n", wordsPath);
    return false;
}

// Every entry below /usr (files, directories, links), in code-unit order.
inline const QStringList &usrPaths()
{
    static const QStringList list = [] {
        std::vector<QString> paths;
        QDirIterator it(QStringLiteral("/usr"),
            QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
            QDirIterator::Subdirectories);
        while (it.hasNext())
            paths.push_back(it.next());
        std::sort(paths.begin(), paths.end());
        paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
        return QStringList(paths.cbegin(), paths.cend());
    }();
    return list;
}

// The directories below /usr (not following links), in code-unit order.
inline const QStringList &usrDirectories()
{
    static const QStringList list = [] {
        QStringList directories;
        for (const QString &path : usrPaths()) {
            const QFileInfo info(path);
            if (info.isDir() && !info.isSymLink())
                directories.append(path);
        }
        return directories;
    }();
    return list;
}

// The word list plus generated items until there are millionCount distinct ones, shuffled; make(random)
// returns one generated item.
template<typename Make>
QStringList fillToMillion(Make &&make)
{
    std::vector<QString> items(words().cbegin(), words().cend());
    std::sort(items.begin(), items.end());
    items.erase(std::unique(items.begin(), items.end()), items.end());
    std::mt19937 random(seed);
    while (qsizetype(items.size()) < millionCount) {
        const qsizetype need = millionCount - qsizetype(items.size());
        for (qsizetype i = 0; i < need; ++i)
            items.push_back(make(random));
        std::sort(items.begin(), items.end());
        items.erase(std::unique(items.begin(), items.end()), items.end());
    }
    std::shuffle(items.begin(), items.end(), std::mt19937(seed));
    return QStringList(items.cbegin(), items.cend());
}

// 1,000,000 items that typed words reach: the word list plus random two-word phrases, shuffled.
inline const QStringList &millionPhrases()
{
    static const QStringList list = fillToMillion([](std::mt19937 &random) -> QString {
        std::uniform_int_distribution<qsizetype> pickWord(0, words().size() - 1);
        const QString &first = words().at(pickWord(random));
        return first + QLatin1Char(' ') + words().at(pickWord(random));
    });
    return list;
}

// 1,000,000 items: the word list plus random paths made of a real directory below /usr, a word and a
// file-name extension found there, shuffled.
inline const QStringList &millionPaths()
{
    static const QStringList list = [] {
        QStringList extensions;
        for (const QString &path : usrPaths()) {
            const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
            const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
            if (dot > slash + 1 && path.size() - dot - 1 >= 1 && path.size() - dot - 1 <= 4)
                extensions.append(path.mid(dot + 1));
        }
        std::sort(extensions.begin(), extensions.end());
        extensions.erase(std::unique(extensions.begin(), extensions.end()), extensions.end());
        const QStringList &directories = usrDirectories();
        if (directories.isEmpty() || extensions.isEmpty())
            return QStringList();
        return fillToMillion([&](std::mt19937 &random) -> QString {
            std::uniform_int_distribution<qsizetype> pickDirectory(0, directories.size() - 1);
            std::uniform_int_distribution<qsizetype> pickWord(0, words().size() - 1);
            std::uniform_int_distribution<qsizetype> pickExtension(0, extensions.size() - 1);
            const QString &directory = directories.at(pickDirectory(random));
            const QString &word = words().at(pickWord(random));
            return directory + QLatin1Char('/') + word + QLatin1Char('.')
                + extensions.at(pickExtension(random));
        });
    }();
    return list;
}

// The million items the typing benchmark types into: ones the typed words reach.
inline const QStringList &millionItems()
{
    return millionPhrases();
}

// The items as Weighted order takes them, "text:weight", with weights from 1 to 1000 spread by a fixed
// hash of the position (a text with a colon would otherwise lose what follows its last one).
inline QStringList withWeights(const QStringList &items)
{
    QStringList result;
    result.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        const quint32 weight = 1 + ((quint32(i) * 2654435761u) >> 12) % 1000;
        result.append(items.at(i) + QLatin1Char(':') + QString::number(weight));
    }
    return result;
}

inline QStringList sortedCopy(QStringList list)
{
    std::sort(list.begin(), list.end());
    return list;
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

// What a user types in a file dialog: a sampled path's directory, its slash and the first length
// code units of its name (count paths whose names have at least minLength code units).
inline QStringList samplePathPrefixes(const QStringList &paths, int count, int minLength, int length)
{
    QStringList candidates;
    for (const QString &path : paths) {
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        if (slash >= 0 && path.size() - slash - 1 >= minLength)
            candidates.append(path);
    }
    std::mt19937 random(seed);
    std::uniform_int_distribution<qsizetype> pick(0, candidates.size() - 1);
    QStringList sample;
    for (int i = 0; i < count && !candidates.isEmpty(); ++i) {
        const QString &path = candidates.at(pick(random));
        sample.append(path.left(path.lastIndexOf(QLatin1Char('/')) + 1 + length));
    }
    return sample;
}

// Three-code-unit pieces from random positions of random items of from (the word list by default).
inline QStringList sampleSubstrings(int count, const QStringList &from = words())
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<qsizetype> pick(0, from.size() - 1);
    QStringList pieces;
    while (pieces.size() < count && !from.isEmpty()) {
        const QString &word = from.at(pick(random));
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
