// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
// Completes prefixes from a word list with a bare completion object.
// Usage: wordcomplete [--words FILE] [--ignore-case] PREFIX...
#include <tuocompletion.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

// Loads the word list into one completion object, then prints for each prefix its completion, the
// number of matches and up to eight of them. An unreadable list ends the program with 1, while a
// prefix without matches still leaves the result 0.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Completes each PREFIX from a word list."));
    parser.addHelpOption();
    QCommandLineOption wordsOption(QStringLiteral("words"), QStringLiteral("Word list, one per line."),
        QStringLiteral("file"), QStringLiteral("/usr/share/dict/words"));
    QCommandLineOption caseOption(QStringLiteral("ignore-case"), QStringLiteral("Match caselessly."));
    parser.addOption(wordsOption);
    parser.addOption(caseOption);
    parser.addPositionalArgument(
        QStringLiteral("prefix"), QStringLiteral("Text to complete."), QStringLiteral("PREFIX..."));
    // Prints a message and exits by itself on --help or an unknown option, so the code below sees
    // valid options only.
    parser.process(app);

    QTextStream out(stdout);
    QFile file(parser.value(wordsOption));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        out << "cannot read " << file.fileName() << Qt::endl;
        return 1;
    }
    QStringList words;
    // Trimming drops the line end, which would otherwise become part of each word.
    while (!file.atEnd())
        words << QString::fromUtf8(file.readLine()).trimmed();

    TuoCompletion completion;
    completion.setOrder(TuoCompletion::Sorted);
    completion.setIgnoreCase(parser.isSet(caseOption));
    completion.setItems(words);
    out << completion.items().size() << " words from " << file.fileName() << Qt::endl;

    QStringList prefixes = parser.positionalArguments();
    // Without arguments three sample prefixes are used.
    if (prefixes.isEmpty())
        prefixes = { QStringLiteral("comp"), QStringLiteral("qu"), QStringLiteral("zyg") };
    for (const QString &prefix : std::as_const(prefixes)) {
        // In this mode the completion stops where the matches part: with apple and apricot, "a"
        // gives "ap".
        completion.setCompletionMode(TuoCompletion::ModeShortAutomatic);
        const QString common = completion.makeCompletion(prefix);
        const QStringList matches = completion.allMatches(prefix);
        out << prefix << ": completes to \"" << common << "\", " << matches.size() << " matches";
        // Eight matches are printed in full; with nine, eight and the dots appear.
        if (!matches.isEmpty())
            out << ": " << matches.mid(0, 8).join(QStringLiteral(", "))
                << (matches.size() > 8 ? ", ..." : "");
        out << Qt::endl;
    }
    return 0;
}
