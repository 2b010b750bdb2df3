// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
// Completing one entry of a list, driven by real keys with the cursor inside the text.
#include "widgettesthelpers.h"

#include <tuocombobox.h>
#include <tuocompletion.h>
#include <tuocompletionbox.h>
#include <tuoemailvalidator.h>
#include <tuohistorycombobox.h>
#include <tuolineedit.h>

#include <QHash>
#include <QSignalSpy>
#include <QTest>

#include <vector>

using TestHelpers::showAndFocus;
using Mode = TuoCompletion::CompletionMode;
using Matching = TuoLineEdit::PopupMatching;

namespace {
// The order matters, since the tests expect popup rows and rotation in it. Typing "al" matches the
// first three, "bo" the last two. "ice" is only inside the first, and "net" is inside albert and
// bob, so neither finds a match as a prefix.
const QStringList addresses { QStringLiteral("alice@example.org"), QStringLiteral("alan@example.org"),
    QStringLiteral("albert@example.net"), QStringLiteral("bob@example.net"),
    QStringLiteral("bobby@example.com") };

using TestHelpers::shownRows;

// Shows text with the cursor where the '|' in it is.
void setTextAndCursor(TuoLineEdit *edit, const QString &marked)
{
    // The marker has to be present, because its index serves both to cut it out and to place the
    // cursor. "a, bo|b, c" gives the text "a, bob, c" with the cursor at 5.
    const qsizetype cursor = marked.indexOf(u'|');
    QString text = marked;
    text.remove(cursor, 1);
    edit->setText(text);
    // This comes after setText(), which leaves the cursor at the end of the text.
    edit->setCursorPosition(int(cursor));
}

// Plays typed text and keys in angle brackets: <Down>, <C-Down> with Control, <S-Delete> with Shift,
// <Click1> clicks row 1.
void play(TuoLineEdit *edit, const QString &script)
{
    // The names are looked up after a modifier prefix has been stripped, so "C-Down" and "Down"
    // share one entry. A new key name used in a script has to be added here first.
    static const QHash<QString, Qt::Key> keys {
        { QStringLiteral("Down"), Qt::Key_Down },
        { QStringLiteral("Up"), Qt::Key_Up },
        { QStringLiteral("Left"), Qt::Key_Left },
        { QStringLiteral("Right"), Qt::Key_Right },
        { QStringLiteral("Return"), Qt::Key_Return },
        { QStringLiteral("Escape"), Qt::Key_Escape },
        { QStringLiteral("Backspace"), Qt::Key_Backspace },
        { QStringLiteral("Delete"), Qt::Key_Delete },
        { QStringLiteral("Tab"), Qt::Key_Tab },
        { QStringLiteral("E"), Qt::Key_E },
        { QStringLiteral("T"), Qt::Key_T },
        { QStringLiteral("Z"), Qt::Key_Z },
    };
    for (qsizetype i = 0; i < script.size(); ++i) {
        if (script.at(i) != u'<') {
            // One character goes in at a time, so the field sees each as an edit of its own and
            // completes after each, as it does for a typing user.
            QTest::keyClicks(edit, script.mid(i, 1));
            continue;
        }
        // Each '<' needs its '>'. For "<C-Down>" the name is "C-Down", and i moves on to the '>'
        // so that the loop's increment continues with the character after it.
        const qsizetype close = script.indexOf(u'>', i);
        QString name = script.mid(i + 1, close - i - 1);
        i = close;
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
        if (name.startsWith(QLatin1String("C-"))) {
            modifiers = Qt::ControlModifier;
            name = name.mid(2);
        } else if (name.startsWith(QLatin1String("S-"))) {
            modifiers = Qt::ShiftModifier;
            name = name.mid(2);
        }
        // The digits after "Click" are a row index counted from 0, so "Click2" clicks the third
        // row.
        if (name.startsWith(QLatin1String("Click"))) {
            TuoCompletionBox *box = edit->completionBox(false);
            // A failing QVERIFY returns from play() only. The caller carries on, which is why the
            // test that uses run() asks currentTestFailed() afterwards.
            QVERIFY(box && box->isVisible());
            const QPoint centre = box->visualItemRect(box->item(name.mid(5).toInt())).center();
            // An item view takes its mouse events on the viewport, and visualItemRect() is in
            // viewport coordinates, so the centre can be used unchanged.
            QTest::mouseClick(box->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
            continue;
        }
        // A misspelt name fails here and is printed. Without the check, value() would return a
        // default key and the script would quietly test something else.
        QVERIFY2(keys.contains(name), qPrintable(name));
        QTest::keyClick(edit, keys.value(name), modifiers);
    }
}

// What a field shows and says after a script, the list's other entries cut away.
struct Outcome
{
    // Holds the entry alone, or a message with the full text when run() finds that the rest of the
    // list was changed.
    QString text;
    // Counted from the start of the entry, so that a field of its own and a list give the same
    // number.
    int cursor = 0;
    // Counted from the start of the entry too, and -1 when nothing is selected.
    int selectionStart = 0;
    QString selected;
    // What the field reports as userText(), with the surrounding entries cut off as for the text.
    QString userText;
    QStringList rows;
    QStringList completions;
    // The argument of each textEdited signal in order. The field reports its whole text, so the
    // surrounding entries are cut off.
    QStringList edits;
    QStringList returns;

    // Puts all the fields in one string, so that a single QCOMPARE covers them and a failure
    // prints both states in full.
    QString describe() const
    {
        const QChar bar = u'|';
        // All nine strings go to a single arg() call, which replaces the markers in one pass. A
        // percent sign followed by a digit inside a value is then not taken for another marker.
        return QStringLiteral("text %1, cursor %2, selected %3 at %4, typed %5, rows %6, asked %7, edits %8, "
                              "returns %9")
            .arg(text, QString::number(cursor), selected, QString::number(selectionStart), userText,
                rows.join(bar), completions.join(bar), edits.join(bar), returns.join(bar));
    }
};

QStringList arguments(const QSignalSpy &spy, qsizetype cut, qsizetype tail)
{
    QStringList texts;
    for (const QList<QVariant> &call : spy) {
        const QString text = call.at(0).toString();
        texts.append(cut < 0 ? text : text.mid(cut, text.size() - cut - tail));
    }
    return texts;
}

// Plays script in a new field in mode, typed between before and after (with list separators when
// either is not empty) with room for that many characters more (unlimited for 0), and returns what it
// did to the part in between.
Outcome run(Mode mode, Matching matching, int room, const QString &script, const QString &before,
    const QString &after)
{
    // The field is fully set up before it is shown, and the spies are attached only once the
    // starting text is in place, so the outcome records just what the script caused.
    Outcome outcome;
    TuoLineEdit edit;
    edit.setCompletionMode(mode);
    edit.setPopupMatching(matching);
    // Needed by the scripts with Shift+Delete, and set for the others as well so that both runs of
    // a comparison have the same settings.
    edit.setEntryRemovalEnabled(true);
    // The limit grows with the surrounding text, so the entry has equal room everywhere. For room
    // 6, a field of its own gets a limit of 6, and a list with 17 characters before and 18 after
    // gets 41.
    if (room > 0)
        edit.setMaxLength(int(before.size() + after.size()) + room);
    edit.setEmitSignals(true);
    edit.completionObject()->setItems(addresses);
    // With both parts empty no separators are set. That run is the plain field the list runs are
    // compared with.
    const bool list = !before.isEmpty() || !after.isEmpty();
    if (list)
        edit.setListSeparators({ QStringLiteral(","), QStringLiteral(";") });
    showAndFocus(&edit);
    setTextAndCursor(&edit, before + u'|' + after);
    // Created after setTextAndCursor(), so that signals from filling the field are not counted as
    // the script's.
    QSignalSpy completions(&edit, &TuoLineEdit::completion);
    QSignalSpy edits(&edit, &QLineEdit::textEdited);
    QSignalSpy returns(&edit, &TuoLineEdit::returnKeyPressed);
    play(&edit, script);

    const QString text = edit.text();
    // The size check catches a text in which both parts overlap. With "a," before and ", b" after,
    // "a, b" passes the first two checks although it has 4 characters instead of at least 5, and
    // the length computed below would be negative.
    if (!text.startsWith(before) || !text.endsWith(after) || text.size() < before.size() + after.size()) {
        // The message takes the place of the entry text and the other members keep their defaults,
        // so the comparison with the plain field fails and shows the whole text.
        outcome.text = QStringLiteral("other entries changed: ") + text;
        return outcome;
    }
    const qsizetype cut = before.size();
    const qsizetype tail = after.size();
    outcome.text = text.mid(cut, text.size() - cut - tail);
    outcome.cursor = edit.cursorPosition() - int(cut);
    // -1 marks that there is no selection, which keeps it apart from a selection starting at the
    // entry's first character, reported as 0.
    outcome.selectionStart = edit.hasSelectedText() ? edit.selectionStart() - int(cut) : -1;
    outcome.selected = edit.selectedText();
    const QString user = edit.userText();
    // The user text spans the whole list as well, so the same two lengths cut it down to the
    // entry.
    outcome.userText = user.mid(cut, user.size() - cut - tail);
    outcome.rows = shownRows(&edit);
    // The entry itself is what completion asks for: it is not cut.
    outcome.completions = arguments(completions, -1, 0);
    outcome.edits = arguments(edits, cut, tail);
    outcome.returns = arguments(returns, cut, tail);
    return outcome;
}
} // namespace

// Each slot creates its own fields and the shared data is constant, so the tests can run alone or
// in any order.
class tst_TuoLineEditList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaults();
    // Qt Test pairs a slot with the one of the same name ending in _data, runs that first, and
    // then calls the test once for each row it added.
    void entryAtCursor_data();
    void entryAtCursor();
    void manualKeyAtEntryEnd_data();
    void manualKeyAtEntryEnd();
    void everyModeAsInWholeField_data();
    void everyModeAsInWholeField();
    void rowsReplaceTheEntry();
    void rotationReplacesTheEntry();
    void itemWithSeparatorStaysOneEntry();
    void emptiedEntryListsAllItems();
    void withValidator();
    void arrivingItems();
    void comboBoxesForward();
};

void tst_TuoLineEditList::defaults()
{
    TuoLineEdit edit;
    QVERIFY(edit.listSeparators().isEmpty());
    // Empty strings and repeats are dropped and the order of the rest is kept. "; " stays with its
    // space, since a separator is not trimmed.
    edit.setListSeparators({ QStringLiteral(","), QString(), QStringLiteral(","), QStringLiteral("; ") });
    QCOMPARE(edit.listSeparators(), (QStringList { QStringLiteral(","), QStringLiteral("; ") }));
    // setProperty() returns true only for a declared property that takes the value, so this also
    // checks that the separators can be set by property name. An empty list switches the feature
    // off.
    QVERIFY(edit.setProperty("listSeparators", QStringList()));
    QVERIFY(edit.listSeparators().isEmpty());

    TuoComboBox combo(true);
    QVERIFY(combo.listSeparators().isEmpty());
    TuoHistoryComboBox history;
    QVERIFY(history.listSeparators().isEmpty());
}

void tst_TuoLineEditList::entryAtCursor_data()
{
    QTest::addColumn<QStringList>("separators");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("typed");
    // The texts completion is asked for, one after the other, separated by "/".
    QTest::addColumn<QString>("asked");

    const QStringList comma { QStringLiteral(",") };
    // The spaces after the separator are not part of the entry, so the request is "b" and not "
    // b".
    QTest::newRow("after a comma, space skipped")
        << comma << QStringLiteral("ann@example.org,   |") << QStringLiteral("b") << QStringLiteral("b");
    QTest::newRow("separator with its space")
        << QStringList { QStringLiteral(", ") } << QStringLiteral("ann, |") << QStringLiteral("b")
        << QStringLiteral("b");
    // Two characters are typed, which makes two requests, "x" and then "xy". The entry starts
    // after the semicolon, the separator closest before the cursor.
    QTest::newRow("the nearest of several separators")
        << QStringList { QStringLiteral(","), QStringLiteral(";") } << QStringLiteral("a, b; |, c")
        << QStringLiteral("xy") << QStringLiteral("x/xy");
    // The x lands between "bo" and "b". Only the entry up to the cursor is asked for, "box", and
    // the "b" behind the cursor is ignored.
    QTest::newRow("middle entry, text after the cursor left out")
        << comma << QStringLiteral("a, bo|b, c") << QStringLiteral("x") << QStringLiteral("box");
    QTest::newRow("first entry, leading space skipped")
        << comma << QStringLiteral("  |, c") << QStringLiteral("x") << QStringLiteral("x");
    // The text has the comma but not the space of the separator ", ", so nothing is separated and
    // the whole "ann,b" is one entry.
    QTest::newRow("separator not typed whole")
        << QStringList { QStringLiteral(", ") } << QStringLiteral("ann,|") << QStringLiteral("b")
        << QStringLiteral("ann,b");
    // Three characters are typed but only one request is expected. After the comma and after the
    // space the new entry is still empty.
    QTest::newRow("a typed separator asks nothing")
        << comma << QStringLiteral("ann|") << QStringLiteral(", b") << QStringLiteral("b");
    QTest::newRow("separators longer than one character")
        << QStringList { QStringLiteral(" and ") } << QStringLiteral("ann and |") << QStringLiteral("b")
        << QStringLiteral("b");
}

void tst_TuoLineEditList::entryAtCursor()
{
    QFETCH(QStringList, separators);
    QFETCH(QString, text);
    QFETCH(QString, typed);
    QFETCH(QString, asked);
    // Without a slash split() returns the text as a single request.
    const QStringList requests = asked.split(u'/');

    // One mode that completes in the field and one that opens a popup, because the entry has to be
    // found alike for both. No items are set, so the typed characters alone decide the requests.
    for (Mode mode : { TuoCompletion::ModeAutomatic, TuoCompletion::ModeDropdownList }) {
        TuoLineEdit edit;
        edit.setCompletionMode(mode);
        edit.setEmitSignals(true);
        edit.setListSeparators(separators);
        edit.completionObject();
        showAndFocus(&edit);
        setTextAndCursor(&edit, text);
        QSignalSpy completions(&edit, &TuoLineEdit::completion);
        QTest::keyClicks(&edit, typed);
        QCOMPARE(arguments(completions, -1, 0), requests);

        // The substring key asks for the same entry.
        QSignalSpy substring(&edit, &TuoLineEdit::substringCompletion);
        QTest::keyClick(&edit, Qt::Key_T, Qt::ControlModifier);
        // Only one request is expected, for the entry as it stood after the last typed character.
        QCOMPARE(arguments(substring, -1, 0), QStringList { requests.last() });
    }
}

void tst_TuoLineEditList::manualKeyAtEntryEnd_data()
{
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("asked");

    const QString comma = QStringLiteral(",");
    QTest::newRow("before a separator") << comma << QStringLiteral("a, al|, c") << QStringLiteral("al");
    // Spaces between the cursor and the separator do not count as entry text, so the cursor is
    // still at the end of the entry.
    QTest::newRow("before space and separator")
        << comma << QStringLiteral("a, al|  , c") << QStringLiteral("al");
    QTest::newRow("at the end") << comma << QStringLiteral("a, al|") << QStringLiteral("al");
    // The null string stands for no request. The letters "ice" follow the cursor within the same
    // entry.
    QTest::newRow("inside an entry") << comma << QStringLiteral("a, al|ice, c") << QString();
    // Here the space after the cursor belongs to the separator. Skipping spaces before looking for
    // the separator would miss " and " and take the cursor to be inside an entry.
    QTest::newRow("separator beginning with a space")
        << QStringLiteral(" and ") << QStringLiteral("a and al| and c") << QStringLiteral("al");
}

// The completion key of ModeManual completes only at the end of the entry, as at the end of a field.
void tst_TuoLineEditList::manualKeyAtEntryEnd()
{
    QFETCH(QString, separator);
    QFETCH(QString, text);
    QFETCH(QString, asked);

    TuoLineEdit edit;
    edit.setCompletionMode(TuoCompletion::ModeManual);
    edit.setEmitSignals(true);
    edit.setListSeparators({ separator });
    showAndFocus(&edit);
    setTextAndCursor(&edit, text);
    QSignalSpy completions(&edit, &TuoLineEdit::completion);
    QTest::keyClick(&edit, Qt::Key_E, Qt::ControlModifier);
    // isNull() tells the row that expects no signal from one that would expect a request with an
    // empty text.
    QCOMPARE(arguments(completions, -1, 0), asked.isNull() ? QStringList() : QStringList { asked });
}

void tst_TuoLineEditList::everyModeAsInWholeField_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<Matching>("matching");
    QTest::addColumn<int>("room");
    QTest::addColumn<QString>("script");

    const struct
    {
        Mode mode;
        const char *name;
        // The scripts in the notation of play(). They cover typing, moving in the popup, rotating,
        // accepting, cancelling, deleting and undoing, as far as the mode has them.
        std::vector<const char *> scripts;
    } modes[] = {
        { TuoCompletion::ModeAutomatic, "automatic",
            { "al", "ali", "al<Backspace>", "ali<Right><Right>", "ali<Left>", "al<Escape>", "al<C-Down>",
                "al<C-Down><C-Down><C-Up>", "al<C-T><Down><Return>", "bob<C-Z>" } },
        { TuoCompletion::ModeShortAutomatic, "short automatic", { "bo", "bo<C-Down>" } },
        { TuoCompletion::ModeManual, "manual",
            { "al<C-E>", "al<C-E><C-E>", "al<C-E><C-E><Down><Down>", "al<C-E><C-E><Down><Return>" } },
        { TuoCompletion::ModeDropdownList, "dropdown",
            { "al", "al<Down>", "al<Down><Down><Up>", "al<Down><Down><Return>", "al<Down><Escape>",
                "al<Tab><Tab>", "alb<Tab><Return>", "al<Escape>", "al<Click2>", "al<Down>x",
                "al<Down><Down><C-Z>", "ali<Backspace>", "ice<C-T><Down><Return>", "al<C-T><Escape>" } },
        { TuoCompletion::ModeDropdownListAutomatic, "dropdown automatic",
            { "al", "al<Down>", "al<Down><Down><Return>", "al<Escape>", "al<Down><Escape>", "ali<Right>",
                "al<C-Down>", "al<Backspace>", "al<Return>", "al<Click1>", "al<C-Z>" } },
    };
    for (const auto &entry : modes) {
        for (const char *script : entry.scripts) {
            // The mode is part of the row name because a script such as "al" occurs under several
            // modes, and equal names could not be told apart or picked on the command line.
            QTest::addRow("%s: %s", entry.name, script)
                << entry.mode << TuoLineEdit::Prefix << 0 << QString::fromLatin1(script);
        }
    }
    // No address begins with "ice", so prefix matching would leave the popup without rows.
    QTest::newRow("dropdown, substring rows: ice<Down>")
        << TuoCompletion::ModeDropdownList << TuoLineEdit::Substring << 0 << QStringLiteral("ice<Down>");
    // No address contains "aln" in one piece, so neither prefix nor substring matching would find
    // a row for it.
    QTest::newRow("dropdown automatic, fuzzy rows: aln<Down><Return>")
        << TuoCompletion::ModeDropdownListAutomatic << TuoLineEdit::Fuzzy << 0
        << QStringLiteral("aln<Down><Return>");
    // Room for few characters: only what the field keeps is suggested, nothing when it is full.
    QTest::newRow("automatic, room for 2: al")
        << TuoCompletion::ModeAutomatic << TuoLineEdit::Prefix << 2 << QStringLiteral("al");
    // "alice@" is exactly six characters and fills the field, while "al" leaves room for four
    // more.
    for (const char *script : { "al", "al<Down>", "alice@<C-Down>" }) {
        QTest::addRow("automatic, room for 6: %s", script)
            << TuoCompletion::ModeAutomatic << TuoLineEdit::Prefix << 6 << QString::fromLatin1(script);
        QTest::addRow("dropdown automatic, room for 6: %s", script)
            << TuoCompletion::ModeDropdownListAutomatic << TuoLineEdit::Prefix << 6
            << QString::fromLatin1(script);
    }
    // Shift+Delete removes the row the entry shows, and the typed entry comes back.
    for (const char *script : { "al<Down><S-Delete>", "al<Down><Down><S-Delete><Down><Return>" }) {
        // The second script goes on with Down and Return after the removal, which checks that the
        // popup and the entry still work together once a row is gone.
        QTest::addRow("dropdown, removal: %s", script)
            << TuoCompletion::ModeDropdownList << TuoLineEdit::Prefix << 0 << QString::fromLatin1(script);
        QTest::addRow("dropdown automatic, removal: %s", script)
            << TuoCompletion::ModeDropdownListAutomatic << TuoLineEdit::Prefix << 0
            << QString::fromLatin1(script);
    }
}

// Whatever a script does in a field of its own, it does to the entry at the cursor in a list: the
// same entry text, cursor, suggestion, popup rows, requests and signals, the rest of the list intact.
void tst_TuoLineEditList::everyModeAsInWholeField()
{
    QFETCH(Mode, mode);
    QFETCH(Matching, matching);
    QFETCH(int, room);
    QFETCH(QString, script);

    // The plain field is the reference. No result is written down for a script, so a new script
    // needs just a row in the table.
    const Outcome whole = run(mode, matching, room, script, QString(), QString());
    // A failure inside play() has ended only that function. Stopping here avoids comparing
    // outcomes of a script that did not run to its end.
    QVERIFY(!QTest::currentTestFailed());
    // Something happened to compare: the script completes.
    QVERIFY2(whole.text != script.left(script.indexOf(u'<')) || !whole.rows.isEmpty()
            || !whole.selected.isEmpty() || whole.completions.size() > 0,
        qPrintable(whole.text));

    // Each place has text on at least one side, as run() sets separators only then. They also vary
    // the separator: comma with a space, semicolon without one, and semicolon with one.
    const struct
    {
        const char *name;
        QString before;
        QString after;
    } places[] = {
        { "middle", QStringLiteral("zed@example.org, "), QStringLiteral(", carl@example.com") },
        { "last", QStringLiteral("zed@example.org;"), QString() },
        { "first", QString(), QStringLiteral("; carl@example.com") },
    };
    for (const auto &place : places) {
        const Outcome list = run(mode, matching, room, script, place.before, place.after);
        QVERIFY(!QTest::currentTestFailed());
        // The place in front, so that a failure says where.
        const QString where = QString::fromLatin1(place.name) + QStringLiteral(": ");
        // The place is put in front of both strings, so it shows up in the message without
        // affecting the comparison.
        QCOMPARE(where + list.describe(), where + whole.describe());
    }
}

void tst_TuoLineEditList::rowsReplaceTheEntry()
{
    TuoLineEdit edit;
    edit.completionObject()->setItems(addresses);
    edit.setListSeparators({ QStringLiteral(",") });
    showAndFocus(&edit);
    setTextAndCursor(&edit, QStringLiteral("zed@example.org, |, carl@example.com"));
    QSignalSpy activated(&edit, &TuoLineEdit::completionBoxActivated);
    QSignalSpy edited(&edit, &QLineEdit::textEdited);

    QTest::keyClicks(&edit, QStringLiteral("al"));
    // The check is repeated while events are processed, so the popup does not have to be filled at
    // the moment the key is handled.
    QTRY_COMPARE(shownRows(&edit),
        (QStringList { QStringLiteral("alice@example.org"), QStringLiteral("alan@example.org"),
            QStringLiteral("albert@example.net") }));
    QTest::keyClick(&edit, Qt::Key_Down);
    QTest::keyClick(&edit, Qt::Key_Down);
    QCOMPARE(edit.text(), QStringLiteral("zed@example.org, alan@example.org, carl@example.com"));
    QCOMPARE(edit.cursorPosition(), 33);
    QTest::keyClick(&edit, Qt::Key_Escape);
    // Escape brings back the typed "al" in place of the row, with the cursor behind it at 17 + 2 =
    // 19.
    QCOMPARE(edit.text(), QStringLiteral("zed@example.org, al, carl@example.com"));
    QCOMPARE(edit.cursorPosition(), 19);

    // A click takes the row; the edit reported is the whole list.
    QTest::keyClick(&edit, Qt::Key_B);
    // The entry is now "alb". Typing opens the popup again after Escape, and deleting the letter
    // below widens it to three rows.
    QTRY_COMPARE(shownRows(&edit), QStringList { QStringLiteral("albert@example.net") });
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTRY_COMPARE(shownRows(&edit).size(), 3);
    // The earlier keys reported edits too. After clearing, the last one recorded must come from
    // the click.
    edited.clear();
    TuoCompletionBox *box = edit.completionBox(false);
    QTest::mouseClick(
        box->viewport(), Qt::LeftButton, Qt::NoModifier, box->visualItemRect(box->item(2)).center());
    QCOMPARE(edit.text(), QStringLiteral("zed@example.org, albert@example.net, carl@example.com"));
    QCOMPARE(edit.cursorPosition(), 35);
    QCOMPARE(activated.count(), 1);
    // The activation signal carries the row alone, while textEdited carries the whole list.
    QCOMPARE(activated.first().first().toString(), QStringLiteral("albert@example.net"));
    QCOMPARE(edited.last().first().toString(), edit.text());

    // The separator typed after it starts the next entry.
    QTest::keyClicks(&edit, QStringLiteral(", bo"));
    QTRY_COMPARE(shownRows(&edit),
        (QStringList { QStringLiteral("bob@example.net"), QStringLiteral("bobby@example.com") }));
    // With no row chosen yet, Up goes to the last one, bobby.
    QTest::keyClick(&edit, Qt::Key_Up);
    QTest::keyClick(&edit, Qt::Key_Return);
    QCOMPARE(edit.text(),
        QStringLiteral("zed@example.org, albert@example.net, bobby@example.com, carl@example.com"));
    QCOMPARE(edit.cursorPosition(), 54);
}

void tst_TuoLineEditList::rotationReplacesTheEntry()
{
    TuoLineEdit edit;
    edit.setCompletionMode(TuoCompletion::ModeAutomatic);
    edit.completionObject()->setItems(addresses);
    edit.setListSeparators({ QStringLiteral(";") });
    showAndFocus(&edit);
    setTextAndCursor(&edit, QStringLiteral("zed@example.org; |; carl@example.com"));
    QTest::keyClicks(&edit, QStringLiteral("al"));
    QCOMPARE(edit.text(), QStringLiteral("zed@example.org; alice@example.org; carl@example.com"));
    // Only the suggested rest is selected. The cursor stays behind the typed "al" at 19, so
    // further typing replaces the suggestion and leaves the next entry alone.
    QCOMPARE(edit.selectedText(), QStringLiteral("ice@example.org"));
    QCOMPARE(edit.cursorPosition(), 19);

    // The first match is the one shown already.
    QTest::keyClick(&edit, Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(edit.text(), QStringLiteral("zed@example.org; alan@example.org; carl@example.com"));
    QTest::keyClick(&edit, Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(edit.text(), QStringLiteral("zed@example.org; albert@example.net; carl@example.com"));
    QTest::keyClick(&edit, Qt::Key_Up, Qt::ControlModifier);
    QCOMPARE(edit.text(), QStringLiteral("zed@example.org; alan@example.org; carl@example.com"));

    // Substring completion lists the entry's matches anywhere, and a row replaces just it.
    QTest::keyClick(&edit, Qt::Key_End);
    QTest::keyClicks(&edit, QStringLiteral("; net"));
    QTest::keyClick(&edit, Qt::Key_T, Qt::ControlModifier);
    QTRY_COMPARE(shownRows(&edit),
        (QStringList { QStringLiteral("albert@example.net"), QStringLiteral("bob@example.net") }));
    QTest::keyClick(&edit, Qt::Key_Down);
    // The second Down reaches bob, the second of the two rows.
    QTest::keyClick(&edit, Qt::Key_Down);
    QTest::keyClick(&edit, Qt::Key_Return);
    QCOMPARE(
        edit.text(), QStringLiteral("zed@example.org; alan@example.org; carl@example.com; bob@example.net"));
}

// Once an item containing a separator has been put in, the field has to remember where the entry
// starts. Searching for the nearest comma again would find the one inside "Doe, Jane", and the
// next row would replace only "Jane".
void tst_TuoLineEditList::itemWithSeparatorStaysOneEntry()
{
    TuoLineEdit edit;
    edit.setCompletionMode(TuoCompletion::ModeDropdownListAutomatic);
    edit.completionObject()->setItems({ QStringLiteral("Doe, Jane"), QStringLiteral("Doe, John") });
    edit.setListSeparators({ QStringLiteral(",") });
    showAndFocus(&edit);
    setTextAndCursor(&edit, QStringLiteral("ann, |, carl"));
    QTest::keyClicks(&edit, QStringLiteral("Do"));
    QTRY_COMPARE(shownRows(&edit).size(), 2);
    QCOMPARE(edit.text(), QStringLiteral("ann, Doe, Jane, carl"));
    QTest::keyClick(&edit, Qt::Key_Down);
    // The first Down chooses Jane, which is already shown as the suggestion, and the second goes
    // on to John.
    QTest::keyClick(&edit, Qt::Key_Down);
    QCOMPARE(edit.text(), QStringLiteral("ann, Doe, John, carl"));
    QTest::keyClick(&edit, Qt::Key_Up);
    QCOMPARE(edit.text(), QStringLiteral("ann, Doe, Jane, carl"));
    // Rotating with Control has to respect the same entry bounds as moving through the rows.
    QTest::keyClick(&edit, Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(edit.text(), QStringLiteral("ann, Doe, John, carl"));
    QTest::keyClick(&edit, Qt::Key_Return);

    // Typed on, the separator inside the item still separates nothing; the typed one does.
    QSignalSpy completions(&edit, &TuoLineEdit::completion);
    edit.setEmitSignals(true);
    // Four characters give two requests. The n extends the accepted item to "Doe, Johnn", the
    // comma and the space leave an empty entry, and the x starts a new one.
    QTest::keyClicks(&edit, QStringLiteral("n, x"));
    QCOMPARE(
        arguments(completions, -1, 0), (QStringList { QStringLiteral("Doe, Johnn"), QStringLiteral("x") }));
}

void tst_TuoLineEditList::emptiedEntryListsAllItems()
{
    TuoLineEdit edit;
    edit.completionObject()->setItems(addresses);
    edit.setListSeparators({ QStringLiteral(",") });
    // With this set, an empty entry lists all items. It has to work for the entry although the
    // field as a whole is not empty.
    edit.setShowAllItemsOnFocus(true);
    showAndFocus(&edit);
    setTextAndCursor(&edit, QStringLiteral("zed@example.org, |, carl@example.com"));
    QTest::keyClick(&edit, Qt::Key_B);
    QTRY_COMPARE(shownRows(&edit).size(), 2);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTRY_COMPARE(shownRows(&edit), addresses);
    // Up without a chosen row goes to the last of the five, bobby.
    QTest::keyClick(&edit, Qt::Key_Up);
    QCOMPARE(edit.text(), QStringLiteral("zed@example.org, bobby@example.com, carl@example.com"));
}

void tst_TuoLineEditList::withValidator()
{
    // With a validator completion replaces the text as setText() does: the entry still ends where it did.
    TuoLineEdit edit;
    edit.setCompletionMode(TuoCompletion::ModeDropdownListAutomatic);
    // The field is the parent and deletes the validator with itself.
    auto *validator = new TuoEmailValidator(&edit);
    // The field holds several addresses separated by commas, and the last check expects that whole
    // text to be acceptable.
    validator->setListMode(true);
    edit.setValidator(validator);
    edit.completionObject()->setItems(addresses);
    edit.setListSeparators({ QStringLiteral(",") });
    showAndFocus(&edit);
    setTextAndCursor(&edit, QStringLiteral("zed@example.org, |, carl@example.com"));
    QTest::keyClicks(&edit, QStringLiteral("bo"));
    QCOMPARE(edit.text(), QStringLiteral("zed@example.org, bob@example.net, carl@example.com"));
    QCOMPARE(edit.selectedText(), QStringLiteral("b@example.net"));
    QTest::keyClick(&edit, Qt::Key_Down);
    QTest::keyClick(&edit, Qt::Key_Down);
    QCOMPARE(edit.text(), QStringLiteral("zed@example.org, bobby@example.com, carl@example.com"));
    QTest::keyClick(&edit, Qt::Key_Return);
    QCOMPARE(edit.cursorPosition(), 34);
    QVERIFY(edit.hasAcceptableInput());
}

void tst_TuoLineEditList::arrivingItems()
{
    // A request for the entry that found nothing is answered when its items arrive.
    TuoLineEdit edit;
    edit.setListSeparators({ QStringLiteral(",") });
    TuoCompletion *completion = edit.completionObject();
    showAndFocus(&edit);
    setTextAndCursor(&edit, QStringLiteral("zed@example.org, |, carl@example.com"));
    QTest::keyClicks(&edit, QStringLiteral("bo"));
    // There are no items yet, so the request for "bo" finds nothing and no rows are shown.
    QCOMPARE(shownRows(&edit), QStringList());
    completion->setItems(addresses);
    QTRY_COMPARE(shownRows(&edit),
        (QStringList { QStringLiteral("bob@example.net"), QStringLiteral("bobby@example.com") }));
    // The late rows only open the popup. The entry stays as typed until a row is chosen.
    QCOMPARE(edit.text(), QStringLiteral("zed@example.org, bo, carl@example.com"));
    QTest::keyClick(&edit, Qt::Key_Down);
    QCOMPARE(edit.text(), QStringLiteral("zed@example.org, bob@example.net, carl@example.com"));
}

void tst_TuoLineEditList::comboBoxesForward()
{
    const QStringList separators { QStringLiteral(",") };
    TuoComboBox combo;
    // Set while the box is not editable and has no line edit, so the box must keep the separators
    // and hand them over when setEditable() creates one.
    combo.setListSeparators(separators);
    combo.setEditable(true);
    // The cast gives null if the box made a line edit of another class, and the check below then
    // ends the test before the pointer is used.
    auto *edit = qobject_cast<TuoLineEdit *>(combo.lineEdit());
    QVERIFY(edit);
    QCOMPARE(edit->listSeparators(), separators);
    QCOMPARE(combo.listSeparators(), separators);
    combo.completionObject()->setItems(addresses);
    showAndFocus(&combo, edit);
    setTextAndCursor(edit, QStringLiteral("zed@example.org, |, carl@example.com"));
    QTest::keyClicks(edit, QStringLiteral("alb"));
    QTRY_COMPARE(shownRows(edit), QStringList { QStringLiteral("albert@example.net") });
    QTest::keyClick(edit, Qt::Key_Down);
    QTest::keyClick(edit, Qt::Key_Return);
    // Accepting a row must leave the whole list as the box's current text, not just the chosen
    // item.
    QCOMPARE(combo.currentText(), QStringLiteral("zed@example.org, albert@example.net, carl@example.com"));

    // Set after the line edit exists, and switched off again.
    TuoHistoryComboBox history;
    auto *historyEdit = qobject_cast<TuoLineEdit *>(history.lineEdit());
    QVERIFY(historyEdit);
    // The empty string is dropped here as it is by the line edit, and the box and its line edit
    // report the same list.
    history.setListSeparators({ QStringLiteral(";"), QString() });
    QCOMPARE(historyEdit->listSeparators(), QStringList { QStringLiteral(";") });
    QCOMPARE(history.listSeparators(), QStringList { QStringLiteral(";") });
    history.setListSeparators({});
    QVERIFY(historyEdit->listSeparators().isEmpty());
}

// Widgets need a QApplication, which this main function creates before it runs the slots. The
// class is declared in a source file, so its moc output is included below.
QTEST_MAIN(tst_TuoLineEditList)
#include "tst_tuolineedit_list.moc"
