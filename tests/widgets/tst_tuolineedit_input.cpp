// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
// Input-method commits and undo with completion on, driven by real events.
#include <tuocombobox.h>
#include <tuocompletion.h>
#include <tuocompletionbox.h>
#include <tuolineedit.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "widgettesthelpers.h"

Q_DECLARE_METATYPE(TuoCompletion::CompletionMode)

namespace {

// The last is longer than a commit the field takes key by key.
const QStringList words
    = { QStringLiteral("apple"), QStringLiteral("apricot"), QStringLiteral("april"), QStringLiteral("banana"),
          QStringLiteral("\u00e9t\u00e9"), QString(300, QLatin1Char('b')) + QStringLiteral("ox") };

// A shown line edit, alone or inside an editable combo box, with its completion set up.
struct Field
{
    std::unique_ptr<QWidget> window;
    TuoLineEdit *edit = nullptr;
    std::unique_ptr<QSignalSpy> edited;
    std::unique_ptr<QSignalSpy> completions;

    Field(TuoCompletion::CompletionMode mode, bool inCombo)
    {
        window = std::make_unique<QWidget>();
        window->resize(400, 100);
        QWidget *focus = nullptr;
        if (inCombo) {
            auto *combo = new TuoComboBox(true, window.get());
            combo->setGeometry(10, 10, 300, 30);
            combo->setCompletionMode(mode);
            combo->completionObject()->setItems(words);
            edit = qobject_cast<TuoLineEdit *>(combo->lineEdit());
            focus = combo;
        } else {
            edit = new TuoLineEdit(window.get());
            edit->setGeometry(10, 10, 300, 30);
            edit->setCompletionMode(mode);
            edit->completionObject()->setItems(words);
            focus = edit;
        }
        edited = std::make_unique<QSignalSpy>(edit, &QLineEdit::textEdited);
        completions = std::make_unique<QSignalSpy>(edit, &TuoLineEdit::completion);
        TestHelpers::showAndFocus(window.get(), focus);
    }

    // Where the platform delivers keys and input-method events.
    static QObject *target() { return QGuiApplication::focusObject(); }

    void type(const QString &text)
    {
        auto *widget = qobject_cast<QWidget *>(target());
        for (const QChar c : text) {
            // The key of a keyboard layout that has the character; QTest spells ASCII keys only.
            const auto key = Qt::Key(c.toUpper().unicode());
            QTest::sendKeyEvent(QTest::Press, widget, key, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, widget, key, QString(c), Qt::NoModifier);
        }
    }

    void preedit(const QString &text)
    {
        QInputMethodEvent e(text, {});
        QCoreApplication::sendEvent(target(), &e);
    }

    void commit(const QString &text, int replaceFrom = 0, int replaceLength = 0)
    {
        QInputMethodEvent e;
        e.setCommitString(text, replaceFrom, replaceLength);
        QCoreApplication::sendEvent(target(), &e);
    }

    void clearSignals()
    {
        edited->clear();
        completions->clear();
    }

    bool popupShown() const { return edit->completionBox(false) && edit->completionBox(false)->isVisible(); }

    // Everything a user or a listener can tell about the state after an input.
    QStringList state() const
    {
        QStringList rows;
        if (popupShown()) {
            rows = edit->completionBox(false)->items();
        }
        QStringList editedTexts;
        for (const QList<QVariant> &args : std::as_const(*edited)) {
            editedTexts.append(args.at(0).toString());
        }
        QStringList completed;
        for (const QList<QVariant> &args : std::as_const(*completions)) {
            completed.append(args.at(0).toString());
        }
        return { edit->text(), edit->selectedText(), QString::number(edit->cursorPosition()),
            edit->userText(), rows.join(QLatin1Char('|')), editedTexts.join(QLatin1Char('|')),
            completed.join(QLatin1Char('|')) };
    }
};

} // namespace

class TestTuoLineEditInput : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Input methods
    void commitCompletesAsTyping_data();
    void commitCompletesAsTyping();
    void commitWithReplacement_data();
    void commitWithReplacement();
    void longCommitCompletesAsTyping_data();
    void longCommitCompletesAsTyping();
    void preeditCompletesNothing_data();
    void preeditCompletesNothing();
    void suggestionWaitsForComposition();
    void compositionLeftBehindEndsWithFocus();

    // Undo
    void undoWalksBackThroughTyping_data();
    void undoWalksBackThroughTyping();
    void acceptedRowIsOneUndoStep();
    void completionEditsSignalAsSetText_data();
    void completionEditsSignalAsSetText();
};

namespace {
const struct
{
    const char *name;
    TuoCompletion::CompletionMode mode;
} modes[] = {
    { "manual", TuoCompletion::ModeManual },
    { "automatic", TuoCompletion::ModeAutomatic },
    { "short automatic", TuoCompletion::ModeShortAutomatic },
    { "dropdown", TuoCompletion::ModeDropdownList },
    { "dropdown automatic", TuoCompletion::ModeDropdownListAutomatic },
};

// Every completion mode, in a line edit of its own and in a combo box.
void addModeRows()
{
    QTest::addColumn<TuoCompletion::CompletionMode>("mode");
    QTest::addColumn<bool>("combo");
    for (const auto &m : modes) {
        for (const bool combo : { false, true }) {
            QTest::addRow("%s%s", m.name, combo ? " in combo" : "") << m.mode << combo;
        }
    }
}
} // namespace

void TestTuoLineEditInput::commitCompletesAsTyping_data()
{
    QTest::addColumn<TuoCompletion::CompletionMode>("mode");
    QTest::addColumn<bool>("combo");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("preedit");
    QTest::addColumn<QString>("committed");

    const struct
    {
        const char *name;
        const char *before;
        const char *preedit;
        const char *committed;
    } inputs[] = {
        { ": one character", "", "", "a" },
        { ": several characters", "", "", "apr" },
        { ": over a suggestion", "a", "", "pr" },
        { ": replacing a preedit", "", "\u00b4", "\u00e9" },
        { ": replacing a preedit after typing", "ap", "r", "ri" },
    };
    for (const auto &m : modes) {
        for (const bool combo : { false, true }) {
            for (const auto &in : inputs) {
                QTest::addRow("%s%s%s", m.name, combo ? " in combo" : "", in.name)
                    << m.mode << combo << QString::fromUtf8(in.before) << QString::fromUtf8(in.preedit)
                    << QString::fromUtf8(in.committed);
            }
        }
    }
}

// Two fields get the same start; one then receives the commit, the other the same characters as keys.
// The state compared: text, selection, cursor, user text, popup rows and the signals of the commit.
void TestTuoLineEditInput::commitCompletesAsTyping()
{
    QFETCH(TuoCompletion::CompletionMode, mode);
    QFETCH(bool, combo);
    QFETCH(QString, before);
    QFETCH(QString, preedit);
    QFETCH(QString, committed);

    QStringList typed;
    {
        Field keys(mode, combo);
        if (QTest::currentTestFailed()) {
            return;
        }
        keys.type(before);
        keys.clearSignals();
        keys.type(committed);
        typed = keys.state();
    }

    Field input(mode, combo);
    if (QTest::currentTestFailed()) {
        return;
    }
    input.type(before);
    if (!preedit.isEmpty()) {
        input.preedit(preedit);
    }
    // Starting a composition over a suggestion takes the suggestion away, which reports an edit;
    // from the commit on, both fields must tell the same.
    input.clearSignals();
    input.commit(committed);
    QCOMPARE(input.state(), typed);
}

void TestTuoLineEditInput::commitWithReplacement_data()
{
    addModeRows();
}

// Input methods that correct a word (Android's among them) replace text before the cursor with the commit.
void TestTuoLineEditInput::commitWithReplacement()
{
    QFETCH(TuoCompletion::CompletionMode, mode);
    QFETCH(bool, combo);
    QStringList typed;
    {
        Field keys(mode, combo);
        if (QTest::currentTestFailed()) {
            return;
        }
        keys.type(QStringLiteral("apr"));
        typed = keys.state().mid(0, 5);
    }
    Field input(mode, combo);
    if (QTest::currentTestFailed()) {
        return;
    }
    input.type(QStringLiteral("bx"));
    QCOMPARE(input.edit->text().left(2), QStringLiteral("bx"));
    input.edit->setCursorPosition(2);
    input.commit(QStringLiteral("apr"), -2, 2);
    QCOMPARE(input.state().mid(0, 5), typed);
}

void TestTuoLineEditInput::longCommitCompletesAsTyping_data()
{
    addModeRows();
}

// A commit too long to arrive key by key goes in at once; the field ends as if it had been typed. (The
// signals of each key are not compared: the leading part goes in as one edit.)
void TestTuoLineEditInput::longCommitCompletesAsTyping()
{
    QFETCH(TuoCompletion::CompletionMode, mode);
    QFETCH(bool, combo);
    const QString committed = QString(300, QLatin1Char('b')) + QLatin1Char('o');

    QStringList typed;
    {
        Field keys(mode, combo);
        if (QTest::currentTestFailed()) {
            return;
        }
        keys.type(committed);
        typed = keys.state().mid(0, 5);
    }
    Field input(mode, combo);
    if (QTest::currentTestFailed()) {
        return;
    }
    input.commit(committed);
    QCOMPARE(input.state().mid(0, 5), typed);

    // Before, each of 50,000 characters laid out and completed the whole text: half a minute, minutes under
    // the sanitizers.
    QElapsedTimer timer;
    timer.start();
    input.commit(QString(50000, QLatin1Char('a')));
    QCOMPARE(input.edit->text().size(), qMin(301 + 50000, input.edit->maxLength()));
    QVERIFY2(timer.elapsed() < 10000, qPrintable(QStringLiteral("%1 ms").arg(timer.elapsed())));
}

void TestTuoLineEditInput::preeditCompletesNothing_data()
{
    addModeRows();
}

void TestTuoLineEditInput::preeditCompletesNothing()
{
    QFETCH(TuoCompletion::CompletionMode, mode);
    QFETCH(bool, combo);
    Field field(mode, combo);
    if (QTest::currentTestFailed()) {
        return;
    }
    field.preedit(QStringLiteral("ap"));
    QCOMPARE(field.edit->text(), QString());
    QVERIFY(!field.popupShown());
    QCOMPARE(field.completions->count(), 0);
    QCOMPARE(field.edited->count(), 0);
    // The composition ends without a commit: still nothing to complete.
    field.preedit(QString());
    QCOMPARE(field.edit->text(), QString());
    QCOMPARE(field.completions->count(), 0);
}

void TestTuoLineEditInput::suggestionWaitsForComposition()
{
    Field field(TuoCompletion::ModeAutomatic, false);
    if (QTest::currentTestFailed()) {
        return;
    }
    field.type(QStringLiteral("a"));
    QCOMPARE(field.edit->text(), QStringLiteral("apple"));
    // Composing replaces the suggestion, as a typed key would.
    field.preedit(QStringLiteral("p"));
    QCOMPARE(field.edit->text(), QStringLiteral("a"));
    // Matches arriving meanwhile (a completion object answering late) leave the composition alone.
    field.edit->completionObject()->setItems(words);
    Q_EMIT field.edit->completionObject()->matches({ QStringLiteral("apricot") });
    QCOMPARE(field.edit->text(), QStringLiteral("a"));
    field.commit(QStringLiteral("p"));
    QCOMPARE(field.edit->text(), QStringLiteral("apple"));
    QCOMPARE(field.edit->selectedText(), QStringLiteral("ple"));

    // A commit that starts the next composition in the same event: completed, then composing again.
    QInputMethodEvent both(QStringLiteral("i"), {});
    both.setCommitString(QStringLiteral("r"));
    QCoreApplication::sendEvent(Field::target(), &both);
    QCOMPARE(field.edit->text(), QStringLiteral("apr"));
    Q_EMIT field.edit->completionObject()->matches({ QStringLiteral("april") });
    QCOMPARE(field.edit->text(), QStringLiteral("apr"));
    field.commit(QStringLiteral("i"));
    QCOMPARE(field.edit->text(), QStringLiteral("apricot"));
    QCOMPARE(field.edit->selectedText(), QStringLiteral("cot"));
}

// Without an input method that commits on focus changes (as here), a composition is left behind.
void TestTuoLineEditInput::compositionLeftBehindEndsWithFocus()
{
    Field field(TuoCompletion::ModeAutomatic, false);
    if (QTest::currentTestFailed()) {
        return;
    }
    auto *other = new QLineEdit(field.window.get());
    other->setGeometry(10, 50, 100, 30);
    other->show();
    field.preedit(QStringLiteral("x"));
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    field.edit->setFocus();
    QTRY_VERIFY(field.edit->hasFocus());
    field.edit->clear();
    field.type(QStringLiteral("a"));
    QCOMPARE(field.edit->text(), QStringLiteral("apple"));
}

void TestTuoLineEditInput::undoWalksBackThroughTyping_data()
{
    addModeRows();
}

void TestTuoLineEditInput::undoWalksBackThroughTyping()
{
    QFETCH(TuoCompletion::CompletionMode, mode);
    QFETCH(bool, combo);
    Field field(mode, combo);
    if (QTest::currentTestFailed()) {
        return;
    }
    QWidget *target = qobject_cast<QWidget *>(Field::target());
    QSet<QString> shown = { QString() };
    for (const QChar c : QStringLiteral("apr")) {
        QTest::keyClick(target, c.toLatin1());
        shown.insert(field.edit->text());
        shown.insert(field.edit->userText());
    }
    const QString last = field.edit->text();
    QVERIFY(field.edit->isUndoAvailable());

    QStringList back = { last };
    for (int i = 0; i < 10 && field.edit->isUndoAvailable(); ++i) {
        QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier);
        back.append(field.edit->text());
    }
    QVERIFY2(!field.edit->isUndoAvailable(), qPrintable(back.join(QLatin1Char('|'))));
    QCOMPARE(back.last(), QString());
    for (const QString &text : std::as_const(back)) {
        QVERIFY2(shown.contains(text), qPrintable(text));
    }
    QVERIFY(!field.popupShown());

    QStringList forward = { back.last() };
    for (int i = 0; i < 10 && field.edit->isRedoAvailable(); ++i) {
        QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        forward.prepend(field.edit->text());
    }
    QCOMPARE(forward, back);
}

void TestTuoLineEditInput::completionEditsSignalAsSetText_data()
{
    // Typed first, then the keys whose edit is watched; what a listener hears of that edit.
    QTest::addColumn<TuoCompletion::CompletionMode>("mode");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cursorMoves");
    QTest::addColumn<int>("selectionChanges");

    QTest::newRow("row shown") << TuoCompletion::ModeDropdownList << QStringLiteral("ap")
                               << QKeySequence(Qt::Key_Down) << QStringLiteral("apple")
                               << QStringLiteral("2>5") << 0;
    QTest::newRow("typed text back") << TuoCompletion::ModeDropdownList << QStringLiteral("ap")
                                     << QKeySequence(Qt::Key_Down, Qt::Key_Escape) << QStringLiteral("ap")
                                     << QStringLiteral("2>5 5>2") << 0;
    // The replaced suggestion's selection ends, then the new one's is made.
    QTest::newRow("next match over a suggestion")
        << TuoCompletion::ModeAutomatic << QStringLiteral("ap")
        << QKeySequence(QKeyCombination(Qt::ControlModifier, Qt::Key_Down),
               QKeyCombination(Qt::ControlModifier, Qt::Key_Down))
        << QStringLiteral("apricot") << QStringLiteral("2>7 7>5") << 2;
}

void TestTuoLineEditInput::completionEditsSignalAsSetText()
{
    QFETCH(TuoCompletion::CompletionMode, mode);
    QFETCH(QString, typed);
    QFETCH(QKeySequence, keys);
    QFETCH(QString, text);
    QFETCH(QString, cursorMoves);
    QFETCH(int, selectionChanges);
    Field field(mode, false);
    if (QTest::currentTestFailed()) {
        return;
    }
    field.type(typed);
    QSignalSpy changed(field.edit, &QLineEdit::textChanged);
    QSignalSpy moved(field.edit, &QLineEdit::cursorPositionChanged);
    QSignalSpy selection(field.edit, &QLineEdit::selectionChanged);
    for (int i = 0; i < keys.count(); ++i) {
        QTest::keyClick(field.edit, keys[i].key(), keys[i].keyboardModifiers());
    }
    QCOMPARE(field.edit->text(), text);
    QStringList texts;
    for (const QList<QVariant> &args : std::as_const(changed)) {
        texts.append(args.at(0).toString());
    }
    QCOMPARE(texts.last(), text);
    QStringList moves;
    for (const QList<QVariant> &args : std::as_const(moved)) {
        moves.append(
            QString::number(args.at(0).toInt()) + QLatin1Char('>') + QString::number(args.at(1).toInt()));
    }
    QCOMPARE(moves.join(QLatin1Char(' ')), cursorMoves);
    QCOMPARE(selection.size(), selectionChanges);
    QCOMPARE(field.edited->size(), typed.size()); // only the typed keys are edits
}

void TestTuoLineEditInput::acceptedRowIsOneUndoStep()
{
    Field field(TuoCompletion::ModeDropdownList, false);
    if (QTest::currentTestFailed()) {
        return;
    }
    field.type(QStringLiteral("ap"));
    QVERIFY(field.popupShown());
    QTest::keyClick(field.edit, Qt::Key_Down);
    QTest::keyClick(field.edit, Qt::Key_Down);
    QTest::keyClick(field.edit, Qt::Key_Down);
    QCOMPARE(field.edit->text(), QStringLiteral("april"));
    QTest::keyClick(field.edit, Qt::Key_Return);
    QVERIFY(!field.popupShown());

    QTest::keyClick(field.edit, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(field.edit->text(), QStringLiteral("ap"));
    QTest::keyClick(field.edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(field.edit->text(), QStringLiteral("april"));

    // A clicked row, too.
    QTest::keyClick(field.edit, Qt::Key_Z, Qt::ControlModifier);
    field.type(QStringLiteral("r"));
    TuoCompletionBox *box = field.edit->completionBox(false);
    QVERIFY(field.popupShown());
    const QRect row = box->visualItemRect(box->item(1));
    QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, row.center());
    QCOMPARE(field.edit->text(), box->item(1)->text());
    QTest::keyClick(field.edit, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(field.edit->text(), QStringLiteral("apr"));

    // A row that is the typed text adds no step, so the next row does not take back the typing.
    field.edit->completionObject()->addItem(QStringLiteral("applesauce"));
    field.edit->clear();
    field.type(QStringLiteral("apple"));
    QVERIFY(field.popupShown());
    QCOMPARE(field.edit->completionBox(false)->item(0)->text(), QStringLiteral("apple"));
    QTest::keyClick(field.edit, Qt::Key_Down);
    QTest::keyClick(field.edit, Qt::Key_Down);
    QCOMPARE(field.edit->text(), QStringLiteral("applesauce"));
    QTest::keyClick(field.edit, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(field.edit->text(), QStringLiteral("apple"));
}

QTEST_MAIN(TestTuoLineEditInput)
#include "tst_tuolineedit_input.moc"
