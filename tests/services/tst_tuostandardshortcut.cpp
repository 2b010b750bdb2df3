// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#include "tuostandardshortcut_p.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace TuoStandardShortcut;

// Feeds the shortcut table from a temporary tuoglobals file and checks what the lookups return.
// The XDG variables and the file have to be in place before the first lookup, because the tests
// share one table for the whole process. They reach it by identifier, by accessor and by plain
// number, and the last test rewrites the file to show that the lists stay as built. The metatype
// declaration lets identifiers travel through a QTest data column.
Q_DECLARE_METATYPE(TuoStandardShortcut::StandardShortcut)

// The table is built once per process, so the user's overrides are written in initTestCase,
// before anything asks for a shortcut; actions without an override show the defaults.
class TestTuoStandardShortcut : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void lists_data();
    void lists();
    void accessorsShareTheTable();
    void completionIdentifiers();
    void unknownIdentifier();
    void builtOncePerProcess();

private:
    QTemporaryDir configHome;
};

void TestTuoStandardShortcut::initTestCase()
{
    QVERIFY(configHome.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome.path()));
    // This directory is not created, so a system-wide configuration on the test machine cannot
    // alter the expected lists.
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(configHome.path() + QStringLiteral("/none")));
    QFile file(configHome.filePath(QStringLiteral("tuoglobals")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The text reaches the disk when file is destroyed at the end of this function, before a test
    // slot makes the first lookup.
    file.write("[Shortcuts]\n"
               "copy=Ctrl+Shift+C; Ctrl+Insert\n"
               "pasteSelection=\"Ctrl+Shift+Insert; Shift+F2\"\n"
               "textCompletion=Ctrl+Space\n"
               "substringCompletion=Ctrl+,\n"
               "nextCompletionMatch=Ctrl+X, Ctrl+N\n"
               "cut=Ctrl+Foo\n"
               "paste=\n"
               "redo=\"Ctrl+Y; nonsense\"\n"
               "Undo=Ctrl+U\n");
}

void TestTuoStandardShortcut::lists_data()
{
    QTest::addColumn<StandardShortcut>("id");
    QTest::addColumn<QString>("expected");

    QTest::newRow("copy: unquoted list") << Copy << QStringLiteral("Ctrl+Shift+C; Ctrl+Ins");
    QTest::newRow("pasteSelection: quoted list")
        << PasteSelection << QStringLiteral("Ctrl+Shift+Ins; Shift+F2");
    QTest::newRow("textCompletion: override") << TextCompletion << QStringLiteral("Ctrl+Space");
    QTest::newRow("substringCompletion: comma key") << SubstringCompletion << QStringLiteral("Ctrl+,");
    // A comma followed by a space joins strokes, while a semicolon separates alternatives: this is
    // one sequence of two strokes, not two shortcuts.
    QTest::newRow("nextCompletionMatch: chord") << NextCompletionMatch << QStringLiteral("Ctrl+X, Ctrl+N");
    // Foo names no key, so the entry is dropped and both default sequences come back.
    QTest::newRow("cut: unknown key") << Cut << QStringLiteral("Ctrl+X; Shift+Del");
    QTest::newRow("paste: empty") << Paste << QStringLiteral("Ctrl+V; Shift+Ins");
    // One bad part voids the whole entry: Ctrl+Y is valid by itself but is not kept.
    QTest::newRow("redo: one bad part") << Redo << QStringLiteral("Ctrl+Shift+Z");
    QTest::newRow("undo: name is case-sensitive") << Undo << QStringLiteral("Ctrl+Z");
    QTest::newRow("deleteWordBack") << DeleteWordBack << QStringLiteral("Ctrl+Backspace");
    QTest::newRow("deleteWordForward") << DeleteWordForward << QStringLiteral("Ctrl+Del");
    QTest::newRow("backwardWord") << BackwardWord << QStringLiteral("Ctrl+Left");
    QTest::newRow("forwardWord") << ForwardWord << QStringLiteral("Ctrl+Right");
    QTest::newRow("beginningOfLine") << BeginningOfLine << QStringLiteral("Home");
    QTest::newRow("endOfLine") << EndOfLine << QStringLiteral("End");
    QTest::newRow("rotateUp") << RotateUp << QStringLiteral("Up");
    QTest::newRow("rotateDown") << RotateDown << QStringLiteral("Down");
    QTest::newRow("previousCompletionMatch") << PreviousCompletionMatch << QStringLiteral("Ctrl+Up");
}

void TestTuoStandardShortcut::lists()
{
    QFETCH(StandardShortcut, id);
    QFETCH(QString, expected);
    // Lists compare element by element, so the order of the alternatives counts too. Portable text
    // keeps the parsing independent of translated key names.
    QCOMPARE(shortcut(id), QKeySequence::listFromString(expected, QKeySequence::PortableText));
}

void TestTuoStandardShortcut::accessorsShareTheTable()
{
    const struct
    {
        const QList<QKeySequence> &(*accessor)();
        StandardShortcut id;
    } accessors[] = {
        { copy, Copy },
        { cut, Cut },
        { paste, Paste },
        { pasteSelection, PasteSelection },
        { undo, Undo },
        { redo, Redo },
        { deleteWordBack, DeleteWordBack },
        { deleteWordForward, DeleteWordForward },
        { backwardWord, BackwardWord },
        { forwardWord, ForwardWord },
        { beginningOfLine, BeginningOfLine },
        { endOfLine, EndOfLine },
        { rotateUp, RotateUp },
        { rotateDown, RotateDown },
    };
    for (const auto &entry : accessors) {
        // Addresses are compared, not contents: an accessor that returned a separate list with
        // equal sequences would fail here.
        QCOMPARE(&entry.accessor(), &shortcut(entry.id));
        QCOMPARE(&entry.accessor(), &entry.accessor());
    }
}

void TestTuoStandardShortcut::completionIdentifiers()
{
    // Callers build a one-key sequence from the key and the modifiers and look it up.
    QCOMPARE(int(TextCompletion), 44);
    QVERIFY(shortcut(StandardShortcut(44)).contains(QKeySequence(Qt::CTRL | Qt::Key_Space)));
    QVERIFY(shortcut(StandardShortcut(45)).contains(QKeySequence(Qt::ControlModifier | Qt::Key_Up)));
    QVERIFY(
        shortcut(StandardShortcut(46)).contains(QKeySequence::fromString(QStringLiteral("Ctrl+X, Ctrl+N"))));
    QVERIFY(shortcut(StandardShortcut(47)).contains(QKeySequence(Qt::CTRL | Qt::Key_Comma)));
    QCOMPARE(name(StandardShortcut(45)), QStringLiteral("previousCompletionMatch"));
}

void TestTuoStandardShortcut::unknownIdentifier()
{
    QVERIFY(shortcut(NoShortcut).isEmpty());
    QVERIFY(shortcut(StandardShortcut(20)).isEmpty());
    // 48 lies just past the last completion identifier and -1 below zero, so both ends are covered
    // as well as the gap at 20.
    QVERIFY(shortcut(StandardShortcut(48)).isEmpty());
    QVERIFY(shortcut(StandardShortcut(-1)).isEmpty());
    QVERIFY(name(StandardShortcut(20)).isEmpty());
}

void TestTuoStandardShortcut::builtOncePerProcess()
{
    // When this test runs alone, this lookup is what builds the table, so the rewrite below still
    // comes after it.
    const QList<QKeySequence> *before = &shortcut(TextCompletion);
    QFile file(configHome.filePath(QStringLiteral("tuoglobals")));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[Shortcuts]\ntextCompletion=Ctrl+K\nrotateUp=Alt+Up\n");
    // Closing flushes the new text, so the checks below cannot pass merely because it was still
    // buffered.
    file.close();

    QCOMPARE(&shortcut(TextCompletion), before);
    QCOMPARE(shortcut(TextCompletion), QList<QKeySequence> { QKeySequence(Qt::CTRL | Qt::Key_Space) });
    // rotateUp had no override in the first file, so this shows that defaults are fixed at the
    // same moment as overrides.
    QCOMPARE(rotateUp(), QList<QKeySequence> { QKeySequence(Qt::Key_Up) });
}

QTEST_GUILESS_MAIN(TestTuoStandardShortcut)
#include "tst_tuostandardshortcut.moc"
