// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#include <tuocompletion.h>
#include <tuohistorycombobox.h>

#include <QFile>
#include <QPoint>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "widgettesthelpers.h"

namespace {

using TestHelpers::completionTexts;

// Keeps repeats, so expected lists passed through it must hold each text once to match the
// completion object. Sorting is by text: "entry 10" comes before "entry 2".
QStringList sorted(QStringList texts)
{
    texts.sort();
    return texts;
}

// Gives "entry 0" up to count - 1. Read as a history, "entry 0" is the newest, so numbered(3) is
// also what remains when a longer list is cut to its three newest entries.
QStringList numbered(int count)
{
    QStringList texts;
    for (int i = 0; i < count; ++i) {
        texts.append(QStringLiteral("entry %1").arg(i));
    }
    return texts;
}

} // namespace

// Saves and restores histories through INI files in a temporary directory. The tests that store
// data first do so with a settings object or file that is closed before a second, const QSettings
// reads it back. restoreHistory() is checked for its return value, which tells whether the key was
// found and not whether its value was usable, and for leaving the list and the completion object
// in step.
class tst_TuoHistoryComboBoxPersistence : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void roundTrip_data();
    void roundTrip();
    void missingKeyKeepsHistory();
    void emptyKey();
    void badData_data();
    void badData();
    void handWrittenFile_data();
    void handWrittenFile();
    void duplicatesRule();
    void smallerMaximumKeepsNewest();

private:
    // Valid only after init() has created the directory. The file does not exist until a test
    // writes it.
    QString iniPath() const { return dir->filePath(QStringLiteral("history.ini")); }
    // Held by pointer so that init() can replace it; the old directory is deleted from disk when
    // that happens.
    std::unique_ptr<QTemporaryDir> dir;
};

// Qt Test calls this before every test function and every data row, so no row can see a file
// written by another.
void tst_TuoHistoryComboBoxPersistence::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
}

// Each row targets something the INI format treats specially. An empty string list is written as
// the invalid marker, and a list of one text reads back as a plain string. The awkward texts
// contain separators, outer spaces, quotes, a backslash, a line break and the marker itself as
// ordinary text.
void tst_TuoHistoryComboBoxPersistence::roundTrip_data()
{
    QTest::addColumn<QStringList>("history");
    QTest::newRow("empty") << QStringList();
    QTest::newRow("one entry") << QStringList { QStringLiteral("only") };
    QTest::newRow("awkward texts") << QStringList { QStringLiteral("a, b"), QStringLiteral(" spaced "),
        QStringLiteral("@Invalid()"), QStringLiteral("x=y;z"), QStringLiteral("\"quoted\" \\ back"),
        QStringLiteral("http://example.org:8080/"), QStringLiteral("Grüße 日本"),
        QStringLiteral("line\nbreak") };
    QTest::newRow("full") << numbered(50);
}

void tst_TuoHistoryComboBoxPersistence::roundTrip()
{
    QFETCH(QStringList, history);
    {
        // The inner scope destroys the QSettings, whose destructor writes pending changes, before
        // the file is opened again below.
        TuoHistoryComboBox box;
        box.setHistoryItems(history, true);
        // Makes sure the row is accepted unchanged, so that a difference after restoring can only
        // come from saving or restoring.
        QCOMPARE(box.historyItems(), history);
        QSettings settings(iniPath(), QSettings::IniFormat);
        box.saveHistory(settings, QStringLiteral("search/history"));
    }

    // A fresh settings object reads the file, not a cache.
    const QSettings settings(iniPath(), QSettings::IniFormat);
    TuoHistoryComboBox restored;
    // Gives the box an entry and a typed text beforehand: restoring has to replace the list rather
    // than add to it, and clears the typed text.
    restored.addToHistory(QStringLiteral("replaced"));
    restored.setEditText(QStringLiteral("typed"));
    QVERIFY(restored.restoreHistory(settings, QStringLiteral("search/history")));
    QCOMPARE(restored.historyItems(), history);
    QCOMPARE(completionTexts(restored.completionObject()), sorted(history));
    QCOMPARE(restored.completionObject()->order(), TuoCompletion::Weighted);
    QCOMPARE(restored.currentText(), QString());
}

// An absent key returns false and changes nothing, not even the typed text. Compare badData(),
// where the key exists and the old history is replaced.
void tst_TuoHistoryComboBoxPersistence::missingKeyKeepsHistory()
{
    const QSettings settings(iniPath(), QSettings::IniFormat);
    TuoHistoryComboBox box;
    box.addToHistory(QStringLiteral("kept"));
    box.setEditText(QStringLiteral("typed"));
    QVERIFY(!box.restoreHistory(settings, QStringLiteral("absent")));
    QCOMPARE(box.historyItems(), QStringList { QStringLiteral("kept") });
    QCOMPARE(completionTexts(box.completionObject()), QStringList { QStringLiteral("kept") });
    QCOMPARE(box.currentText(), QStringLiteral("typed"));
}

// An empty key is refused in both directions: saving writes no key at all, and restoring reports
// false and keeps the history.
void tst_TuoHistoryComboBoxPersistence::emptyKey()
{
    QSettings settings(iniPath(), QSettings::IniFormat);
    TuoHistoryComboBox box;
    box.addToHistory(QStringLiteral("kept"));
    box.saveHistory(settings, QString());
    QVERIFY(settings.allKeys().isEmpty());
    QVERIFY(!box.restoreHistory(settings, QString()));
    QCOMPARE(box.historyItems(), QStringList { QStringLiteral("kept") });
}

void tst_TuoHistoryComboBoxPersistence::badData_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QStringList>("expected");
    const QString a = QStringLiteral("a");
    const QString c = QStringLiteral("c");
    QTest::newRow("byte array") << QVariant(QByteArray("a,b")) << QStringList();
    QTest::newRow("point") << QVariant(QPoint(1, 2)) << QStringList();
    QTest::newRow("map") << QVariant(QVariantMap { { a, c } }) << QStringList();
    // In a list with mixed types only the non-empty strings survive. The byte array is not
    // converted to a text, and the remaining entries keep their order.
    QTest::newRow("mixed list") << QVariant(QVariantList { a, QByteArray("b"), QPoint(3, 4), QString(), c })
                                << QStringList { a, c };
    QTest::newRow("empty strings") << QVariant(QStringList { QString(), a, QString(), QString() })
                                   << QStringList { a };
    QTest::newRow("character 0") << QVariant(
        QStringList { QStringLiteral("x") + QChar(0) + QStringLiteral("y"), c })
                                 << QStringList { c };
    // The first 50 are kept because a stored history has its newest entry first. This differs from
    // setHistoryItems(), which keeps the last 50 of a list that is too long.
    QTest::newRow("huge list") << QVariant(numbered(100000)) << numbered(50);
}

void tst_TuoHistoryComboBoxPersistence::badData()
{
    QFETCH(QVariant, stored);
    QFETCH(QStringList, expected);
    {
        QSettings settings(iniPath(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("history"), stored);
    }
    const QSettings settings(iniPath(), QSettings::IniFormat);
    TuoHistoryComboBox box;
    box.addToHistory(QStringLiteral("old"));
    // Returns true even for a value that yields no texts. The key was present, so "old" is
    // replaced, if need be by an empty history.
    QVERIFY(box.restoreHistory(settings, QStringLiteral("history")));
    QCOMPARE(box.historyItems(), expected);
    QCOMPARE(completionTexts(box.completionObject()), sorted(expected));
}

// Keys in the [General] section are read without a group prefix, hence the plain "history" key in
// the test. An empty or broken value still counts as present and gives an empty history.
void tst_TuoHistoryComboBoxPersistence::handWrittenFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("plain list") << QByteArray("[General]\nhistory=foo, bar\n")
                                << QStringList { QStringLiteral("foo"), QStringLiteral("bar") };
    QTest::newRow("invalid marker") << QByteArray("[General]\nhistory=@Invalid()\n") << QStringList();
    // The doubled backslashes put the escape sequences into the file as text, so QSettings decodes
    // them and not the C++ compiler.
    QTest::newRow("broken variant") << QByteArray("[General]\nhistory=@Variant(\\0\\0\\0\\x7f)\n")
                                    << QStringList();
    QTest::newRow("empty value") << QByteArray("[General]\nhistory=\n") << QStringList();
}

void tst_TuoHistoryComboBoxPersistence::handWrittenFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, expected);
    QFile file(iniPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    // Flushes the content to disk before QSettings opens the same path.
    file.close();

    const QSettings settings(iniPath(), QSettings::IniFormat);
    TuoHistoryComboBox box;
    QVERIFY(box.restoreHistory(settings, QStringLiteral("history")));
    QCOMPARE(box.historyItems(), expected);
    QCOMPARE(completionTexts(box.completionObject()), sorted(expected));
}

// The same stored list {a, b, a, c} is restored under both settings. With duplicates off the copy
// at index 0 stays and the one at index 2 goes, giving {a, b, c}.
void tst_TuoHistoryComboBoxPersistence::duplicatesRule()
{
    const QStringList stored { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a"),
        QStringLiteral("c") };
    {
        QSettings settings(iniPath(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("history"), stored);
    }
    const QSettings settings(iniPath(), QSettings::IniFormat);

    TuoHistoryComboBox unique;
    unique.setDuplicatesEnabled(false);
    QVERIFY(unique.restoreHistory(settings, QStringLiteral("history")));
    // The newest copy stays, as addToHistory() keeps it.
    QCOMPARE(unique.historyItems(),
        (QStringList { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") }));

    TuoHistoryComboBox duplicates;
    // Set before restoring, because the rule is applied while the list is read; the other box does
    // the same with false.
    duplicates.setDuplicatesEnabled(true);
    QVERIFY(duplicates.restoreHistory(settings, QStringLiteral("history")));
    QCOMPARE(duplicates.historyItems(), stored);
    // Removing the text takes both copies, and the item with them.
    QVERIFY(duplicates.removeFromHistory(QStringLiteral("a")));
    QCOMPARE(completionTexts(duplicates.completionObject()),
        (QStringList { QStringLiteral("b"), QStringLiteral("c") }));
}

// The limit of the restoring box applies, not that of the box or program that wrote the list. Five
// stored entries and a maximum of 3 leave entries 0 to 2.
void tst_TuoHistoryComboBoxPersistence::smallerMaximumKeepsNewest()
{
    {
        QSettings settings(iniPath(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("history"), numbered(5));
    }
    const QSettings settings(iniPath(), QSettings::IniFormat);
    TuoHistoryComboBox box;
    box.setMaxCount(3);
    QVERIFY(box.restoreHistory(settings, QStringLiteral("history")));
    QCOMPARE(box.historyItems(), numbered(3));
    QCOMPARE(completionTexts(box.completionObject()), numbered(3));

    TuoHistoryComboBox none;
    none.setMaxCount(0);
    // Still true, since the key exists, although a maximum of 0 leaves nothing to keep.
    QVERIFY(none.restoreHistory(settings, QStringLiteral("history")));
    QVERIFY(none.historyItems().isEmpty());
    QVERIFY(none.completionObject()->isEmpty());
}

QTEST_MAIN(tst_TuoHistoryComboBoxPersistence)
#include "tst_tuohistorycombobox_persistence.moc"
