// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#include "tuoauthorized_p.h"
#include "tuoconfig_p.h"

#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

// The shared configuration and the authorisation read from it, against files in temporary
// XDG directories that each test function writes afresh.
class TestTuoConfig : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this slot before each test function and, where there is a _data function,
    // before each of its rows, so a row never meets files left by the one before.
    void init();

    void generalGroup_data();
    void generalGroup();
    void plainIni_data();
    void plainIni();
    void shortcutListReadsWhole();
    void readEntryValueOrDefault();
    void missingFileReadsDefaultsAndWritesNothing();
    void unreadableFileReadsDefaults_data();
    void unreadableFileReadsDefaults();
    void invalidUtf8ReadsDefaults_data();
    void invalidUtf8ReadsDefaults();
    void independentOfApplicationSettings_data();
    void independentOfApplicationSettings();
    void readBoolEntry_data();
    void readBoolEntry();
    void precedence();
    void changedFileSeenByNextHandle();

    void authorize_data();
    void authorize();
    void authorizeAskedAfresh();

private:
    void writeFile(const QString &path, const QByteArray &content);
    // Builds a path only and creates nothing. The default name is the file that openConfig() reads
    // in this directory when it is called without a name.
    QString userFile(const QString &name = QStringLiteral("tuoglobals")) const
    {
        return userDir->path() + QLatin1Char('/') + name;
    }
    // The counterpart in the system directory. Where both directories hold a key, the value in the
    // user directory wins, as precedence() checks.
    QString systemFile(const QString &name = QStringLiteral("tuoglobals")) const
    {
        return systemDir->path() + QLatin1Char('/') + name;
    }

    // Assigning a new directory in init() destroys the old QTemporaryDir, which removes it from
    // the disk together with the files in it.
    std::unique_ptr<QTemporaryDir> userDir;
    std::unique_ptr<QTemporaryDir> systemDir;
};

void TestTuoConfig::init()
{
    userDir = std::make_unique<QTemporaryDir>();
    systemDir = std::make_unique<QTemporaryDir>();
    QVERIFY(userDir->isValid() && systemDir->isValid());
    // QStandardPaths looks at these variables on Linux each time a location is asked for, so they
    // must be set before a test opens a configuration. They also keep the real settings of whoever
    // runs the tests out of the results.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(userDir->path()));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(systemDir->path()));
}

// Replaces the whole file. A failed check returns from this helper only: the test is marked as
// failed, but its function carries on. The QFile closes on return, so the content is flushed
// before the caller reads it.
void TestTuoConfig::writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), content.size());
}

void TestTuoConfig::generalGroup_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("expected");

    // A default-constructed QByteArray is null, which generalGroup() takes as "write no file".
    // That differs from an empty file.
    QTest::newRow("no file") << QByteArray() << false;
    QTest::newRow("[General] true") << QByteArray("[General]\nBackspace performs completion=true\n") << true;
    QTest::newRow("[General] false") << QByteArray("[General]\nBackspace performs completion=false\n")
                                     << false;
    QTest::newRow("[General] 1") << QByteArray("[General]\nBackspace performs completion=1\n") << true;
    QTest::newRow("[General] off") << QByteArray("[General]\nBackspace performs completion=off\n") << false;
    QTest::newRow("after other groups")
        << QByteArray("[Other]\nx=1\n\n[General]\nBackspace performs completion=true\n[Later]\ny=2\n")
        << true;
    // QSettings keeps its top-level keys under [General] and writes a group really called General
    // as [%General]. Both headers have to lead to the same group here.
    QTest::newRow("QSettings' own spelling")
        << QByteArray("[%General]\nBackspace performs completion=true\n") << true;
    QTest::newRow("other group only") << QByteArray("[Other]\nBackspace performs completion=true\n") << false;
    QTest::newRow("other key") << QByteArray("[General]\nBackspace performs=true\n") << false;
}

void TestTuoConfig::generalGroup()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, expected);
    // Must be isNull(), not isEmpty(): only the "no file" row is null.
    if (!content.isNull()) {
        writeFile(userFile(), content);
    }

    // The same calls, in the same order, as the line edit's first set-up.
    auto config = TuoSharedConfig::openConfig(
        QString(), TuoConfig::OpenFlags(3), QStandardPaths::GenericConfigLocation);
    const TuoConfigGroup group(config, QStringLiteral("General"));
    // The group has to remain usable after the caller gives up its own handle, so the value is
    // read only after this reset.
    config.reset();
    // The default is false, so the rows expecting false cover a stored false and an absent key
    // alike. The rows expecting true show that the value really came from the file.
    QCOMPARE(group.readBoolEntry("Backspace performs completion", false), expected);
}

void TestTuoConfig::plainIni_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("expected");

    // A null expected value: the key is absent.
    const auto row = [](const char *name, const QByteArray &content, const char *group, const char *key,
                         const char *expected) {
        // fromUtf8() turns a null pointer into a null QString, which compares equal to an empty
        // one. The separate "present" column is what tells an absent key from "k=" with nothing
        // after it.
        QTest::newRow(name) << content << QString::fromUtf8(group) << QString::fromUtf8(key)
                            << (expected != nullptr) << QString::fromUtf8(expected);
    };

    // A semicolon starts a comment only as the first non-blank character of a line. Inside a value
    // it is ordinary text, and so is '#'.
    row("unquoted ';' list", "[Shortcuts]\ncopy=Ctrl+C; Ctrl+Insert\n", "Shortcuts", "copy",
        "Ctrl+C; Ctrl+Insert");
    // QSettings would split an unquoted value at its commas into a string list. Here the value
    // stays one string, so a shortcut on the comma key survives.
    row("comma key", "[Shortcuts]\nsubstringCompletion=Ctrl+,\n", "Shortcuts", "substringCompletion",
        "Ctrl+,");
    row("commas are no list", "[G]\nk=a, b,c\n", "G", "k", "a, b,c");
    row("no comment after a value", "[G]\nkey=value ; not a comment\n", "G", "key", "value ; not a comment");
    row("no '#' comment after a value", "[G]\nkey=value # still value\n", "G", "key", "value # still value");
    row("key with spaces under [General]", "[General]\nBackspace performs completion = true\n", "General",
        "Backspace performs completion", "true");
    // Blanks and tabs go from both ends of the key and of the value, while the single space inside
    // "some value" stays.
    row("key and value trimmed", "[G]\n  \t key \t = \t some value \t \n", "G", "key", "some value");
    // The line is split at its first '=' only: the key is "k" and the value "a=b".
    row("'=' in the value", "[G]\nk=a=b\n", "G", "k", "a=b");
    // The doubled backslashes belong to the C++ literal. The file holds C:\dir\n\t, and those
    // characters come back unchanged, with no newline or tab made from them.
    row("backslashes literal", "[G]\nk=C:\\dir\\n\\t\n", "G", "k", "C:\\dir\\n\\t");
    row("quoted", "[G]\nk=\"Ctrl+C; Ctrl+Insert\"\n", "G", "k", "Ctrl+C; Ctrl+Insert");
    // Trimming happens outside the quotes and before they are removed, so quoting is the way to
    // keep blanks at the ends of a value.
    row("quoted keeps inner spaces", "[G]\nk=\"  padded \"\n", "G", "k", "  padded ");
    row("quoted empty", "[G]\nk=\"\"\n", "G", "k", "");
    // One character is both the first and the last here. Removing a pair of quotes needs at least
    // two characters, so the lone quote stays as the value.
    row("lone quote", "[G]\nk=\"\n", "G", "k", "\"");
    row("half quoted", "[G]\nk=\"a; b\n", "G", "k", "\"a; b");
    // The value starts and ends with a quote, but those two are not a pair. Stripping them would
    // leave a" and "b, so the text is kept whole.
    row("two quoted parts", "[G]\nk=\"a\" and \"b\"\n", "G", "k", "\"a\" and \"b\"");
    row("empty value", "[G]\nk=\n", "G", "k", "");
    row("';' comment line", "[G]\n;k=1\n", "G", "k", nullptr);
    row("'#' comment line", "[G]\n#k=1\n", "G", "k", nullptr);
    row("indented comment line", "[G]\n   ; k=1\n", "G", "k", nullptr);
    // Looks up ";k" itself, to show that the comment line is dropped and not stored under a key
    // with the semicolon in its name.
    row("commented key is not ';k'", "[G]\n;k=1\n", "G", ";k", nullptr);
    row("line without '=' skipped", "[G]\nno equals sign\nk=1\n", "G", "k", "1");
    row("line without key skipped", "[G]\n = orphan\nk=1\n", "G", "k", "1");
    row("header trimmed", "  [ G ]  \nk=1\n", "G", "k", "1");
    row("group name with spaces", "[Action Restrictions]\nk=1\n", "Action Restrictions", "k", "1");
    // A broken header still ends the section before it. Otherwise k=2 would be filed under G, a
    // group its line was not written for. Reading resumes at the next valid header, as the rows
    // below show.
    row("unclosed header skips its section", "[G]\na=1\n[Broken\nk=2\n", "G", "k", nullptr);
    row("unclosed header: earlier keys kept", "[G]\nk=1\n[Broken\nb=2\n", "G", "k", "1");
    row("unclosed header: next section read", "[Broken\nx=0\n[G]\nk=1\n", "G", "k", "1");
    row("empty header skips its section", "[G]\n[]\nk=1\n", "G", "k", nullptr);
    // After trimming, a header line has to end with ']', so text behind the bracket makes it
    // invalid, even if it looks like a comment.
    row("header with trailing text skips its section", "[G] ; comment\nk=1\n", "G", "k", nullptr);
    // 257 bytes is one more than the longest group name accepted. The next row has 256 and is
    // read, so the two rows pin the limit from both sides.
    row("overlong header skips its section", "[G]\n[" + QByteArray(257, 'x') + "]\nk=1\n", "G", "k", nullptr);
    row("longest header", "[" + QByteArray(256, 'x') + "]\nk=1\n", QByteArray(256, 'x').constData(), "k",
        "1");
    row("keys before any header are General", "k=1\n[G]\nj=2\n", "General", "k", "1");
    row("empty group name is General", "[General]\nk=1\n", "", "k", "1");
    row("later duplicate wins", "[G]\nk=1\nk=2\n", "G", "k", "2");
    // The second [G] adds to the first and does not replace it, and the k=2 in between stays in H,
    // so G still has k=1.
    row("reopened section", "[G]\nk=1\n[H]\nk=2\n[G]\nj=3\n", "G", "k", "1");
    row("key case-sensitive", "[G]\nKey=1\n", "G", "key", nullptr);
    row("group case-sensitive", "[g]\nk=1\n", "G", "k", nullptr);
    // The carriage return must not end up in the value: "v" is expected, not "v" followed by \r. A
    // lone \r ends a line as well, as the next row shows.
    row("CRLF", "[G]\r\nk=v\r\nj=w\r\n", "G", "k", "v");
    row("CR only", "[G]\rk=v\rj=w\r", "G", "j", "w");
    row("no final newline", "[G]\nk=v", "G", "k", "v");
    // Without skipping these three bytes the first line would not start with '[', and k would land
    // outside G.
    row("UTF-8 byte order mark", "\xEF\xBB\xBF[G]\nk=v\n", "G", "k", "v");
    row("UTF-8 text", "[Grüße]\nSchlüssel=€ 5\n", "Grüße", "Schlüssel", "€ 5");
    // Names are decoded from the escapes QSettings writes: %20 is a space, and %U takes exactly
    // four hex digits. In %U00FCber the digits 00FC give ü, while the b and e after them, hex
    // digits too, remain text.
    row("QSettings' escapes in names", "[Action%20Restrictions]\nBackspace%20performs%20%U00FCber=1\n",
        "Action Restrictions", "Backspace performs über", "1");
    // A '%' that no valid escape follows stands for itself, in the group name as well as in the
    // key.
    row("'%' starting no escape", "[G%]\n100%=a%zz%2\n", "G%", "100%", "a%zz%2");
    // Only group names and keys are decoded. In a value, %20 remains three characters.
    row("values keep escapes", "[G]\nk=a%20b\n", "G", "k", "a%20b");
}

void TestTuoConfig::plainIni()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, group);
    QFETCH(QString, key);
    QFETCH(bool, present);
    QFETCH(QString, expected);
    writeFile(userFile(), content);

    const TuoConfigGroup configGroup(TuoSharedConfig::openConfig(), group);
    // The invalid QVariant as default makes an absent key visible: it comes back invalid, while a
    // key with an empty value gives a valid, empty string.
    const QVariant value = configGroup.readEntry(key, QVariant());
    QCOMPARE(configGroup.hasKey(key), present);
    if (!present) {
        QVERIFY2(!value.isValid(), qPrintable(value.toString()));
    } else {
        // Checked before the text, because toString() would also turn a number or a one-item
        // string list into a matching string.
        QCOMPARE(value.typeId(), QMetaType::QString);
        QCOMPARE(value.toString(), expected);
    }

    // Reading leaves the file as it was.
    QFile file(userFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), content);
}

void TestTuoConfig::shortcutListReadsWhole()
{
    writeFile(userFile(), "[Shortcuts]\ncopy=Ctrl+C; Ctrl+Insert\nsubstringCompletion=Ctrl+,\n");
    const TuoConfigGroup group(TuoSharedConfig::openConfig(), QStringLiteral("Shortcuts"));

    const QList<QKeySequence> expected { QKeySequence(Qt::CTRL | Qt::Key_C),
        QKeySequence(Qt::CTRL | Qt::Key_Insert) };
    // listFromString() splits at the semicolon itself, so it needs the raw value whole. Had the
    // reader cut it there, only Ctrl+C would be left of the two shortcuts.
    QCOMPARE(QKeySequence::listFromString(
                 group.readEntry("copy", QString()).toString(), QKeySequence::PortableText),
        expected);
    QCOMPARE(QKeySequence::fromString(
                 group.readEntry("substringCompletion", QString()).toString(), QKeySequence::PortableText),
        QKeySequence(Qt::CTRL | Qt::Key_Comma));
}

void TestTuoConfig::readEntryValueOrDefault()
{
    writeFile(userFile(), "[Group]\nname=some value\nempty=\n");
    const TuoConfigGroup group(TuoSharedConfig::openConfig(), QStringLiteral("Group"));

    QCOMPARE(group.name(), QStringLiteral("Group"));
    // The default does not set the type of the result: a stored value comes back as a string even
    // where the default is an int.
    QCOMPARE(group.readEntry("name", 42), QVariant(QStringLiteral("some value")));
    QCOMPARE(group.readEntry(QStringLiteral("name"), 42), QVariant(QStringLiteral("some value")));
    // An empty value counts as present, so it is returned in place of the 42. hasKey() below
    // agrees.
    QCOMPARE(group.readEntry("empty", 42), QVariant(QString()));
    QCOMPARE(group.readEntry("absent", 42), QVariant(42));
    QVERIFY(group.hasKey("empty"));
    QVERIFY(!group.hasKey("absent"));

    const TuoConfigGroup otherGroup(TuoSharedConfig::openConfig(), QStringLiteral("Other"));
    QCOMPARE(otherGroup.readEntry("name", 42), QVariant(42));

    // A group built on a null handle must still answer, and it gives the default for what it is
    // asked.
    const TuoConfigGroup nullGroup(TuoSharedConfig::Ptr(), QStringLiteral("Group"));
    QCOMPARE(nullGroup.readEntry("name", 42), QVariant(42));
}

void TestTuoConfig::missingFileReadsDefaultsAndWritesNothing()
{
    {
        // The inner block destroys the groups and their handles before the directories are
        // examined, so a write made on destruction would be noticed too.
        const TuoConfigGroup group(TuoSharedConfig::openConfig(), QStringLiteral("General"));
        QCOMPARE(group.readEntry("Backspace performs completion", false), QVariant(false));
        const TuoConfigGroup named(
            TuoSharedConfig::openConfig(QStringLiteral("someapprc")), QStringLiteral("Group"));
        QCOMPARE(named.readEntry("key", QStringLiteral("default")), QVariant(QStringLiteral("default")));
    }
    // Hidden entries are counted as well, so a stray dot file would also fail the check.
    QVERIFY(QDir(userDir->path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    QVERIFY(QDir(systemDir->path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

void TestTuoConfig::unreadableFileReadsDefaults_data()
{
    QTest::addColumn<QString>("kind");
    // A directory where the file should be cannot be read by anyone, root included.
    QTest::newRow("directory") << QStringLiteral("directory");
#ifdef Q_OS_UNIX
    // Opening a FIFO would wait for a writer; a device would be read without end.
    QTest::newRow("FIFO") << QStringLiteral("fifo");
    QTest::newRow("link to /dev/zero") << QStringLiteral("device");
#endif
}

void TestTuoConfig::unreadableFileReadsDefaults()
{
    QFETCH(QString, kind);
    if (kind == QLatin1String("directory")) {
        QVERIFY(QDir(userDir->path()).mkdir(QStringLiteral("tuoglobals")));
    } else if (kind == QLatin1String("fifo")) {
#ifdef Q_OS_UNIX
        // The mode lets the owner read and write, so it is the kind of file, not a lack of
        // permission, that has to keep the reader away.
        QCOMPARE(::mkfifo(QFile::encodeName(userFile()).constData(), 0600), 0);
#endif
    } else {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), userFile()));
    }
    // The system file is valid and has the key, which shows that a user file that cannot be read
    // is passed over and the search goes on.
    writeFile(systemFile(), "[General]\nkey=system\n");

    // For the FIFO and device rows this call must return at all: opening the one or reading the
    // other to its end would hang the test here.
    const TuoConfigGroup group(TuoSharedConfig::openConfig(), QStringLiteral("General"));
    QCOMPARE(group.readEntry("key", QStringLiteral("default")), QVariant(QStringLiteral("system")));
    QCOMPARE(group.readEntry("absent", QStringLiteral("default")), QVariant(QStringLiteral("default")));
}

void TestTuoConfig::invalidUtf8ReadsDefaults_data()
{
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("stray byte") << QByteArray("\xFF");
    // The literal is in two parts because a hex escape swallows every hex digit after it: written
    // together, \xDFe would be read as a single escape.
    QTest::newRow("Latin-1 text") << QByteArray("Gr\xFC\xDF"
                                                "e");
    // These two bytes are a longer spelling of '/', U+002F, which UTF-8 allows only in its
    // one-byte form. The next row encodes U+D800, a surrogate, which is not allowed in UTF-8
    // either.
    QTest::newRow("overlong form") << QByteArray("\xC0\xAF");
    QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80");
    // The first two bytes of the three that make up €. The test puts the bytes last and adds no
    // newline, so here the end of the file cuts the character short.
    QTest::newRow("cut off at the end") << QByteArray("\xE2\x82");
}

void TestTuoConfig::invalidUtf8ReadsDefaults()
{
    QFETCH(QByteArray, bytes);
    // Anywhere in the file, not only in the value read: the whole file is refused.
    writeFile(userFile(), "[General]\nkey=user\n[Other]\nname=" + bytes);
    writeFile(systemFile(), "[General]\nsystem=system\n");

    const TuoConfigGroup group(TuoSharedConfig::openConfig(), QStringLiteral("General"));
    QCOMPARE(group.readEntry("key", QStringLiteral("default")), QVariant(QStringLiteral("default")));
    // Shows that the key is really absent, although its own line is valid and stands before the
    // bad bytes.
    QVERIFY(!group.hasKey("key"));
    // The refused file hides nothing that a later one holds.
    QCOMPARE(group.readEntry("system", QString()), QVariant(QStringLiteral("system")));
}

void TestTuoConfig::independentOfApplicationSettings_data()
{
    QTest::addColumn<bool>("applicationFirst");
    QTest::newRow("application reads first") << true;
    QTest::newRow("library reads first") << false;
}

// QSettings keeps one parsed copy per file for the whole process; the application's QSettings
// on the same file, read and written in either order, and ours must not see each other's view.
void TestTuoConfig::independentOfApplicationSettings()
{
    QFETCH(bool, applicationFirst);
    // The semicolon makes the two parsers disagree: the library reads "Ctrl+J; Ctrl+K", QSettings
    // only "Ctrl+J". If one saw the other's parsed copy, its comparison would fail.
    const QByteArray content = "[General]\nBackspace performs completion=true\n"
                               "[Shortcuts]\ncopy=Ctrl+J; Ctrl+K\n";
    writeFile(userFile(), content);

    const auto libraryReads = [] {
        const auto config = TuoSharedConfig::openConfig();
        QCOMPARE(TuoConfigGroup(config, QStringLiteral("General"))
                     .readBoolEntry("Backspace performs completion", false),
            true);
        QCOMPARE(TuoConfigGroup(config, QStringLiteral("Shortcuts")).readEntry("copy", QString()),
            QVariant(QStringLiteral("Ctrl+J; Ctrl+K")));
    };
    // QSettings' own reading: [General] is its top level, an unquoted ';' ends a value.
    const auto applicationReads = [this] {
        const QSettings settings(userFile(), QSettings::IniFormat);
        QCOMPARE(settings.value(QStringLiteral("Backspace performs completion")),
            QVariant(QStringLiteral("true")));
        QCOMPARE(settings.value(QStringLiteral("Shortcuts/copy")), QVariant(QStringLiteral("Ctrl+J")));
    };

    if (applicationFirst) {
        applicationReads();
        libraryReads();
    } else {
        libraryReads();
        applicationReads();
    }
    // A failed QCOMPARE inside the lambdas returns from the lambda only. This check stops the test
    // before it goes on to rewrite the file.
    if (QTest::currentTestFailed()) {
        return;
    }

    // Reading wrote nothing.
    {
        QFile file(userFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), content);
    }

    // The application now writes the file in its own format: it keeps the user's setting where it
    // reads it, and the library still reads it too.
    {
        QSettings settings(userFile(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Application/size"), 3);
        // Writes the file at once, so that status() can report a failed write and the checks below
        // read the new content.
        settings.sync();
        QCOMPARE(settings.status(), QSettings::NoError);
    }
    QFile file(userFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // [%General] would mean that QSettings had taken the keys for a group called General and no
    // longer for its own top level, where the application looks for them.
    QVERIFY2(!file.readAll().contains("%General"), "the user's [General] became another group");
    const QSettings reread(userFile(), QSettings::IniFormat);
    QCOMPARE(reread.value(QStringLiteral("Backspace performs completion")), QVariant(QStringLiteral("true")));
    QCOMPARE(reread.value(QStringLiteral("Application/size")).toInt(), 3);
    QCOMPARE(TuoConfigGroup(TuoSharedConfig::openConfig(), QStringLiteral("General"))
                 .readBoolEntry("Backspace performs completion", false),
        true);
    // The application stored the int 3, but the library hands out the text of the file, so the
    // string "3" is expected despite the int default.
    QCOMPARE(
        TuoConfigGroup(TuoSharedConfig::openConfig(), QStringLiteral("Application")).readEntry("size", 0),
        QVariant(QStringLiteral("3")));
}

void TestTuoConfig::readBoolEntry_data()
{
    QTest::addColumn<QByteArray>("line");
    // 1 true, 0 false, -1 the default.
    QTest::addColumn<int>("expected");

    QTest::newRow("absent") << QByteArray() << -1;
    QTest::newRow("empty") << QByteArray("k=") << -1;
    // The quotes protect the two spaces from the file reader, yet a value of nothing but blanks
    // still counts as no answer and gives the default.
    QTest::newRow("blank quoted") << QByteArray("k=\"  \"") << -1;
    QTest::newRow("true") << QByteArray("k=true") << 1;
    QTest::newRow("yes") << QByteArray("k=yes") << 1;
    QTest::newRow("on") << QByteArray("k=on") << 1;
    QTest::newRow("1") << QByteArray("k=1") << 1;
    QTest::newRow("TRUE") << QByteArray("k=TRUE") << 1;
    QTest::newRow("Yes") << QByteArray("k=Yes") << 1;
    QTest::newRow("false") << QByteArray("k=false") << 0;
    QTest::newRow("no") << QByteArray("k=no") << 0;
    QTest::newRow("off") << QByteArray("k=off") << 0;
    QTest::newRow("0") << QByteArray("k=0") << 0;
    QTest::newRow("No with a space") << QByteArray("k=No ") << 0;
    QTest::newRow("OFF") << QByteArray("k=OFF") << 0;
    // With quotes the padding reaches readBoolEntry(), which has to trim the space and the tab
    // itself. In the unquoted "No " above, the file reader already removes the space.
    QTest::newRow("quoted, padded") << QByteArray("k=\" off\t\"") << 0;
    QTest::newRow("disabled") << QByteArray("k=disabled") << -1;
    QTest::newRow("enabled") << QByteArray("k=enabled") << -1;
    QTest::newRow("2") << QByteArray("k=2") << -1;
    // The value is compared as text and not converted to a number, so neither "00" nor "2" is
    // recognised.
    QTest::newRow("00") << QByteArray("k=00") << -1;
    QTest::newRow("t") << QByteArray("k=t") << -1;
    QTest::newRow("inner space") << QByteArray("k=o n") << -1;
    // The bytes are U+017F, which Unicode case folding turns into a plain s. Upper and lower case
    // may differ only within ASCII, or this would pass for "yes". The fullwidth 1 below is
    // likewise not the digit '1'.
    QTest::newRow("long s folds to s") << QByteArray("k=ye\xC5\xBF") << -1;
    QTest::newRow("fullwidth digit") << QByteArray("k=\xEF\xBC\x91") << -1;
}

void TestTuoConfig::readBoolEntry()
{
    QFETCH(QByteArray, line);
    QFETCH(int, expected);
    writeFile(userFile(), "[G]\n" + line + "\n");

    const TuoConfigGroup group(TuoSharedConfig::openConfig(), QStringLiteral("G"));
    if (expected < 0) {
        // An unrecognised value has to return whichever default is passed. Trying both true and
        // false rules out a fixed answer, and the two calls also cover both key types.
        QCOMPARE(group.readBoolEntry("k", true), true);
        QCOMPARE(group.readBoolEntry(QStringLiteral("k"), false), false);
    } else {
        // One of the two defaults is the opposite of the expected value, so at least one call
        // passes only if the file's value was used.
        QCOMPARE(group.readBoolEntry("k", false), bool(expected));
        QCOMPARE(group.readBoolEntry(QStringLiteral("k"), true), bool(expected));
    }
}

void TestTuoConfig::precedence()
{
    // Each key shows one step of the order: "own" is in the application's file and the user's
    // globals, "global" in the user's and the system's globals, and "system" in the system's
    // alone. The value names the file it came from.
    writeFile(userFile(QStringLiteral("apprc")), "[G]\nown=app\n");
    writeFile(userFile(), "[G]\nown=globals\nglobal=globals\n");
    writeFile(systemFile(), "[G]\nglobal=system\nsystem=system\n");

    const auto read = [](TuoConfig::OpenFlags flags, const char *key) {
        const TuoConfigGroup group(
            TuoSharedConfig::openConfig(QStringLiteral("apprc"), flags), QStringLiteral("G"));
        return group.readEntry(key, QStringLiteral("none")).toString();
    };

    QCOMPARE(read(TuoConfig::ReadFileOnly, "own"), QStringLiteral("app"));
    // "none" is the default from the lambda, so here it means that the globals were not consulted.
    QCOMPARE(read(TuoConfig::ReadFileOnly, "global"), QStringLiteral("none"));
    // ReadGlobals adds the user's globals but not the system directory, so "system" remains
    // unknown on the next line. Only ReadAll finds all three.
    QCOMPARE(read(TuoConfig::ReadGlobals, "global"), QStringLiteral("globals"));
    QCOMPARE(read(TuoConfig::ReadGlobals, "system"), QStringLiteral("none"));
    QCOMPARE(read(TuoConfig::ReadAll, "own"), QStringLiteral("app"));
    QCOMPARE(read(TuoConfig::ReadAll, "global"), QStringLiteral("globals"));
    QCOMPARE(read(TuoConfig::ReadAll, "system"), QStringLiteral("system"));

    // An absolute name is that file alone, wherever it is.
    const QString elsewhere = systemDir->filePath(QStringLiteral("elsewhere.ini"));
    writeFile(elsewhere, "[G]\nown=elsewhere\n");
    // The file lies in the system directory beside a tuoglobals with the same group. Even with
    // ReadSystemFiles, files() must list this one path and nothing merged in.
    const auto absolute = TuoSharedConfig::openConfig(elsewhere, TuoConfig::ReadSystemFiles);
    QCOMPARE(absolute->files(), QStringList { elsewhere });
    QCOMPARE(TuoConfigGroup(absolute, QStringLiteral("G")).readEntry("own", QString()),
        QVariant(QStringLiteral("elsewhere")));
}

void TestTuoConfig::changedFileSeenByNextHandle()
{
    writeFile(userFile(), "[General]\nkey=first\n");
    QCOMPARE(
        TuoConfigGroup(TuoSharedConfig::openConfig(), QStringLiteral("General")).readEntry("key", QString()),
        QVariant(QStringLiteral("first")));
    // The file changes on disk without the library being told. The next openConfig() must give the
    // new value and not one kept from the first handle.
    writeFile(userFile(), "[General]\nkey=second value\n");
    QCOMPARE(
        TuoConfigGroup(TuoSharedConfig::openConfig(), QStringLiteral("General")).readEntry("key", QString()),
        QVariant(QStringLiteral("second value")));
}

void TestTuoConfig::authorize_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("expected");

    // Permission is the default: with no file, or with nothing said about the action, authorize()
    // returns true.
    QTest::newRow("no file") << QByteArray() << true;
    QTest::newRow("refused") << QByteArray("[Action Restrictions]\nlineedit_text_completion=false\n")
                             << false;
    QTest::newRow("refused by 0") << QByteArray("[Action Restrictions]\nlineedit_text_completion=0\n")
                                  << false;
    QTest::newRow("refused by no") << QByteArray("[Action Restrictions]\nlineedit_text_completion=no\n")
                                   << false;
    QTest::newRow("refused by Off ") << QByteArray("[Action Restrictions]\nlineedit_text_completion=Off \n")
                                     << false;
    // Only a recognised false value refuses. "disabled" is not one of them, so the action stays
    // allowed, as it does with the empty value below.
    QTest::newRow("neither allows") << QByteArray(
        "[Action Restrictions]\nlineedit_text_completion=disabled\n")
                                    << true;
    QTest::newRow("empty allows") << QByteArray("[Action Restrictions]\nlineedit_text_completion=\n") << true;
    QTest::newRow("allowed") << QByteArray("[Action Restrictions]\nlineedit_text_completion=true\n") << true;
    QTest::newRow("other action refused")
        << QByteArray("[Action Restrictions]\nshell_access=false\n") << true;
    // The key counts only in [Action Restrictions]; the same line under [General] has no effect.
    QTest::newRow("other group") << QByteArray("[General]\nlineedit_text_completion=false\n") << true;
}

void TestTuoConfig::authorize()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, expected);
    if (!content.isNull()) {
        writeFile(userFile(), content);
    }
    // No handle is passed: authorize() finds the configuration itself, through the directories
    // that init() put in the environment.
    QCOMPARE(TuoAuthorized::authorize(QStringLiteral("lineedit_text_completion")), expected);
}

void TestTuoConfig::authorizeAskedAfresh()
{
    const QString action = QStringLiteral("lineedit_text_completion");
    // Neither file exists yet, so the action is allowed. Each later step changes one file and asks
    // again within the same process.
    QVERIFY(TuoAuthorized::authorize(action));
    writeFile(systemFile(), "[Action Restrictions]\nlineedit_text_completion=false\n");
    QVERIFY(!TuoAuthorized::authorize(action));
    // The user's file outranks the system's, so its true lifts the refusal.
    writeFile(userFile(), "[Action Restrictions]\nlineedit_text_completion=true\n");
    QVERIFY(TuoAuthorized::authorize(action));
    QVERIFY(QFile::remove(userFile()));
    // With the user's file gone the system's refusal applies again, so the earlier answer was not
    // remembered.
    QVERIFY(!TuoAuthorized::authorize(action));
}

// The guiless main creates a QCoreApplication, so the test runs without a display. The
// QKeySequence conversions above use the portable text form.
QTEST_GUILESS_MAIN(TestTuoConfig)
#include "tst_tuoconfig.moc"
