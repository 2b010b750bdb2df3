// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
// TuoLineEdit: key handling, shortcut override, event hooks and the context menu, driven with real events.
#include <tuocompletion.h>
#include <tuocompletionbox.h>
#include <tuolineedit.h>

#include "tuolineedit_p.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

#include "../testwords.h"
#include "widgettesthelpers.h"

namespace {

// The line edit's parent: records the keys that travel on from the line edit.
class Parent : public QWidget
{
public:
    // Key codes in the order they reached this widget. Qt offers a key event to the parent once
    // the child has ignored it, so a key in this list is one the line edit did not keep. Tests
    // clear the list just before the key they examine, because typed characters may have travelled
    // here too.
    QList<int> keys;

protected:
    // Records first and then hands the event to QWidget, whose default handler ignores it, so
    // watching the key does not change how it travels.
    void keyPressEvent(QKeyEvent *e) override
    {
        keys.append(e->key());
        QWidget::keyPressEvent(e);
    }
};

using TestHelpers::looksLikeSuggestion;

// Compares the raw action text, mnemonic marks included: the clear entry must be asked for as
// "C&lear", not "Clear". The search stays in the menu's own entries and does not descend into
// submenus. The first match wins, and nullptr means there is none.
QAction *findAction(const QMenu *menu, const QString &text)
{
    const QList<QAction *> actions = menu->actions();
    for (QAction *action : actions) {
        if (action->text() == text) {
            return action;
        }
    }
    return nullptr;
}

// Null covers two cases, no entry with that text and an entry without a submenu, so a test can use
// the result directly to assert that the completion submenu is absent.
QMenu *completionSubMenu(const QMenu *menu)
{
    QAction *action = findAction(menu, QStringLiteral("Text Completion"));
    return action ? action->menu() : nullptr;
}

// Links the two halves of the Backspace configuration test. backspaceConfiguration() sets this
// variable in the child's environment to "on" or "off", and backspaceAndDelete() reads it to know
// which behaviour to expect. Its mere presence marks a process as a child.
const char childCaseVariable[] = "TUO_TEST_BACKSPACE_PERFORMS_COMPLETION";

} // namespace

class TestTuoLineEditKeys : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init() before and cleanup() after every test function and every data row, so
    // each row starts with a new window, line edit and completion object and inherits no mode,
    // text or key binding from the row before.
    void init();
    void cleanup();

    void typingCompletesInline();
    void suggestionCutByMaxLength_data();
    void suggestionCutByMaxLength();
    void backspaceAndDelete_data();
    void backspaceAndDelete();
    void backspaceConfiguration_data();
    void backspaceConfiguration();
    void suggestionBoundary_data();
    void suggestionBoundary();
    void escape_data();
    void escape();
    void returnKey_data();
    void returnKey();
    void manualCompletionKey();
    void rotation();
    void substringCompletion();
    void editingShortcutsComeFirst();

    void shortcutOverride_data();
    void shortcutOverride();
    void claimedKeyBeatsApplicationShortcut();
    void pasteSelectionKeyBeatsApplicationShortcut_data();
    void pasteSelectionKeyBeatsApplicationShortcut();
    void clearButtonSignal();
    void paletteChangeRefreshesColours();

    void menuEntries();
    void menuDefaultEntry();
    void menuChoosingMode_data();
    void menuChoosingMode();
    void menuDisabledMode();
    void menuWithoutSubmenu_data();
    void menuWithoutSubmenu();
    void menuClearEntry();
    void menuLeavingDropdownHidesPopup();
    void contextMenuEventAnnouncesMenu();
    void menusLeaveNothingBehind();
    void destroyedWhileMenuIsShown_data();
    void destroyedWhileMenuIsShown();

    void typingRealWordsIntoDropdown();

private:
    // Called first by the tests that press keys. The tests that merely build a menu or trigger an
    // action work on a line edit that was never shown.
    void showWindow();
    void typeAfresh(const QString &text);

    // Owns the whole fixture: le is a child of this widget and is deleted with it, which is why le
    // and comp are plain pointers that must not be deleted by a test.
    std::unique_ptr<Parent> window;
    TuoLineEdit *le = nullptr;
    TuoCompletion *comp = nullptr;
};

// Leaves the completion mode at its default, which several tests rely on: menuEntries() finds
// "Dropdown List" checked without setting a mode, and substringCompletion() types in that mode.
// comp is the object the line edit already has, so items given to comp are what the line edit
// completes from.
void TestTuoLineEditKeys::init()
{
    window = std::make_unique<Parent>();
    window->resize(400, 100);
    le = new TuoLineEdit(window.get());
    le->setGeometry(10, 10, 300, 30);
    comp = le->completionObject();
}

// Deleting the window deletes the line edit as its child, so both plain pointers would dangle from
// here on and are nulled until the next init().
void TestTuoLineEditKeys::cleanup()
{
    window.reset();
    le = nullptr;
    comp = nullptr;
}

void TestTuoLineEditKeys::showWindow()
{
    TestHelpers::showAndFocus(window.get(), le);
}

void TestTuoLineEditKeys::typeAfresh(const QString &text)
{
    le->clear();
    QTest::keyClicks(le, text);
}

// Follows one word through typing, typing over the suggestion and deleting. The displayed text and
// userText() differ while a suggestion is shown: the field reads "xyz", but the user has entered
// only "x".
void TestTuoLineEditKeys::typingCompletesInline()
{
    showWindow();
    comp->setItems({ QStringLiteral("xyz") });
    le->setCompletionMode(TuoCompletion::ModeAutomatic);
    QSignalSpy requests(le, &TuoLineEdit::completion);

    QTest::keyClick(le, Qt::Key_X);
    QCOMPARE(le->text(), QStringLiteral("xyz"));
    QCOMPARE(le->selectedText(), QStringLiteral("yz"));
    // The cursor stays behind the typed "x" at 1, in front of the selected "yz", instead of at the
    // end of the text. The next character therefore replaces the suggestion and lands where the
    // user expects it.
    QCOMPARE(le->cursorPosition(), 1);
    QVERIFY(looksLikeSuggestion(*le));
    QCOMPARE(le->userText(), QStringLiteral("x"));
    QCOMPARE(requests.count(), 1);
    // The request carries what was typed, "x", and not the "xyz" that the completion then puts
    // into the field.
    QCOMPARE(requests.at(0).at(0).toString(), QStringLiteral("x"));

    // Typing on over the suggestion keeps completing.
    QTest::keyClick(le, Qt::Key_Y);
    QCOMPARE(le->text(), QStringLiteral("xyz"));
    QCOMPARE(le->selectedText(), QStringLiteral("z"));

    // Backspace removes the suggestion and a typed character; the empty text completes to nothing.
    QTest::keyClick(le, Qt::Key_Backspace);
    // Before this key the field holds "xy" plus the suggested "z". Removing just the selection
    // would leave "xy"; the expected "x" shows that one key press takes both the suggestion and
    // the "y", and that nothing is suggested again afterwards.
    QCOMPARE(le->text(), QStringLiteral("x"));
    QTest::keyClick(le, Qt::Key_Backspace);
    QVERIFY(le->text().isEmpty());
}

// The cases below run in this process (nothing configured) and again in child processes with
// "Backspace performs completion" configured; see backspaceConfiguration().
void TestTuoLineEditKeys::suggestionCutByMaxLength_data()
{
    // Both rows type "a" with "apple" as the single item. With room for 3 characters the
    // suggestion is cut to "pp" and the field shows "app". With room for 1 the typed letter
    // already fills the field, so there is no selection at all.
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("selected");

    QTest::newRow("the part that fits") << 3 << QStringLiteral("app") << QStringLiteral("pp");
    QTest::newRow("no room for a suggestion") << 1 << QStringLiteral("a") << QString();
}

void TestTuoLineEditKeys::suggestionCutByMaxLength()
{
    QFETCH(int, maxLength);
    QFETCH(QString, text);
    QFETCH(QString, selected);

    showWindow();
    comp->setItems({ QStringLiteral("apple") });
    le->setCompletionMode(TuoCompletion::ModeAutomatic);
    le->setMaxLength(maxLength);
    QTest::keyClick(le, Qt::Key_A);
    QCOMPARE(le->text(), text);
    QCOMPARE(le->selectedText(), selected);
    QCOMPARE(le->cursorPosition(), 1);
    // An empty selection must not leave the field in its suggestion state, so the expected flag is
    // derived from the selected column: true for "pp", false when nothing fitted.
    QCOMPARE(looksLikeSuggestion(*le), !selected.isEmpty());
    QCOMPARE(le->userText(), QStringLiteral("a"));

    // Typing on replaces the suggestion as usual.
    QTest::keyClick(le, Qt::Key_X);
    // With a limit of 3 the "x" replaces the selected "pp" and gives "ax", which no item starts
    // with, so nothing is suggested. With a limit of 1 the field is full, the "x" is refused and
    // "a" stays.
    QCOMPARE(le->text(), maxLength > 1 ? QStringLiteral("ax") : QStringLiteral("a"));
}

void TestTuoLineEditKeys::backspaceAndDelete_data()
{
    // The text column is what remains of the user's own input after the key. The selectedWhenOn
    // column is the suggestion expected behind it if Backspace completes again; it is empty for
    // Delete, which removes the suggestion in either configuration without asking for a new one.
    QTest::addColumn<TuoCompletion::CompletionMode>("mode");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("selectedWhenOn");

    // Typing "xy" shows "xyz" with "z" selected. Backspace leaves "x"; with the setting on, that
    // "x" is completed at once and "yz" is selected.
    QTest::newRow("automatic backspace")
        << TuoCompletion::ModeAutomatic << QStringLiteral("xy") << int(Qt::Key_Backspace)
        << QStringLiteral("x") << QStringLiteral("yz");
    // Delete takes the suggestion alone: "x" shows as "xyz", and after the key the typed "x" is
    // still there. A Backspace would have removed it as well.
    QTest::newRow("automatic delete") << TuoCompletion::ModeAutomatic << QStringLiteral("x")
                                      << int(Qt::Key_Delete) << QStringLiteral("x") << QString();
    QTest::newRow("short automatic backspace")
        << TuoCompletion::ModeShortAutomatic << QStringLiteral("xy") << int(Qt::Key_Backspace)
        << QStringLiteral("x") << QStringLiteral("yz");
    QTest::newRow("dropdown automatic backspace")
        << TuoCompletion::ModeDropdownListAutomatic << QStringLiteral("xy") << int(Qt::Key_Backspace)
        << QStringLiteral("x") << QStringLiteral("yz");
    QTest::newRow("dropdown automatic delete")
        << TuoCompletion::ModeDropdownListAutomatic << QStringLiteral("x") << int(Qt::Key_Delete)
        << QStringLiteral("x") << QString();
}

// The same body serves both configurations, so the rows need no copy for each. What differs is the
// expected selection, which depends on the environment variable that backspaceConfiguration()
// gives its child processes.
void TestTuoLineEditKeys::backspaceAndDelete()
{
    QFETCH(TuoCompletion::CompletionMode, mode);
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(QString, selectedWhenOn);

    // In an ordinary run the variable is not set, qgetenv() returns an empty array and the
    // expected state is off.
    const bool on = qgetenv(childCaseVariable) == "on";
    // Checked before any key is pressed, so that a configuration which did not arrive fails here
    // by name and not later as a puzzling difference in text.
    QCOMPARE(TuoLineEditPrivate::backspacePerformsCompletion, on);

    showWindow();
    comp->setItems({ QStringLiteral("xyz") });
    le->setCompletionMode(mode);
    QTest::keyClicks(le, typed);
    QVERIFY(le->hasSelectedText()); // a suggestion to remove

    QTest::keyClick(le, Qt::Key(key));
    // The suggestion is expected again only if the key is Backspace and the setting is on. For the
    // first row that gives "yz" and a full text of "x" + "yz" = "xyz"; in the other cases it is
    // empty and the text column stands alone.
    const QString selected = key == Qt::Key_Backspace && on ? selectedWhenOn : QString();
    QCOMPARE(le->text(), selected.isEmpty() ? text : text + selected);
    QCOMPARE(le->selectedText(), selected);
    // The cursor belongs behind the user's part whether or not a new suggestion follows it: at 1
    // for "x", even when the field shows "xyz".
    QCOMPARE(le->cursorPosition(), text.length());
    QCOMPARE(le->userText(), text);
    QCOMPARE(le->autoSuggest(), true); // back on after the one request
}

void TestTuoLineEditKeys::backspaceConfiguration_data()
{
    // The value column is written to the configuration file as it stands; the expected column is
    // passed to the child and must be exactly "on" or "off". The rows cover words for yes and no,
    // mixed case, and a word that is neither and falls back to off.
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("true") << QByteArray("true") << QByteArray("on");
    QTest::newRow("false") << QByteArray("false") << QByteArray("off");
    QTest::newRow("yes, any case") << QByteArray("YeS") << QByteArray("on");
    QTest::newRow("off") << QByteArray("off") << QByteArray("off");
    QTest::newRow("no") << QByteArray("no") << QByteArray("off");
    QTest::newRow("neither: the default") << QByteArray("disabled") << QByteArray("off");
}

// The setting sits in a static member shared by all line edits of a process, so each value is
// tried in a fresh process with a configuration directory of its own. The test writes the file,
// starts this same executable for one test function and judges it by exit status and output.
void TestTuoLineEditKeys::backspaceConfiguration()
{
    // A process that was itself started with the variable must not start further children.
    if (qEnvironmentVariableIsSet(childCaseVariable)) {
        QSKIP("runs in the parent process only");
    }
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, expected);

    // The directory is deleted when this object goes out of scope. It has to outlive the child,
    // which holds here because the function waits for the child before it returns.
    QTemporaryDir config;
    QVERIFY(config.isValid());
    QFile file(config.filePath(QStringLiteral("tuoglobals")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[General]\nBackspace performs completion=" + value + "\n");
    // Closing flushes the buffered text to disk. It must happen before the child starts, or the
    // child could find an empty file.
    file.close();

    QProcess child;
    // setProcessEnvironment() replaces the child's whole environment, so the current one is copied
    // first and then extended. The child thus keeps the display and platform settings it needs to
    // open a window.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Points the child's configuration lookup at the temporary directory, so the user's own
    // settings neither influence the result nor get touched.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    env.insert(QString::fromLatin1(childCaseVariable), QString::fromLatin1(expected));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // A function name as the argument makes Qt Test run that function with all its rows and
    // nothing else. It must match the slot's name.
    child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("backspaceAndDelete") });
    // Waits up to two minutes. The call also returns false if the child could not be started.
    QVERIFY(child.waitForFinished(120000));
    const QByteArray output = child.readAll();
    // A Qt Test program exits with the number of failed tests, so 0 means none failed. The exit
    // status is tested first because the exit code says nothing after a crash. The child's output
    // becomes the failure message.
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
    // Exit code 0 alone would also fit a run in which the rows were skipped. The searched line is
    // Qt Test's plain text output, three spaces included, and contains a row name from
    // backspaceAndDelete_data(), so renaming that row means changing this text too.
    QVERIFY2(output.contains("PASS   : TestTuoLineEditKeys::backspaceAndDelete(automatic backspace)"),
        output.constData());
}

void TestTuoLineEditKeys::suggestionBoundary_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<bool>("suggestion");
    QTest::addColumn<QString>("userText");

    // Each row starts from "x" with "yz" suggested and the cursor at 1. Left moves the start of
    // the suggestion to 0, so all of "xyz" is selected, yet it still counts as a suggestion and
    // the user text remains "x".
    QTest::newRow("left extends the suggestion") << int(Qt::Key_Left) << int(Qt::NoModifier) << 0
                                                 << QStringLiteral("xyz") << true << QStringLiteral("x");
    // Right moves the cursor over "y" to 2 and leaves "z" selected in the suggestion's look. The
    // user text is expected to be the whole "xyz" from then on, although a part is still selected.
    QTest::newRow("right takes a character") << int(Qt::Key_Right) << int(Qt::NoModifier) << 2
                                             << QStringLiteral("z") << true << QStringLiteral("xyz");
    // Compare with the first row: cursor and selection end up the same, but a selection made with
    // Shift is the user's own. It loses the suggestion's look and everything in the field counts
    // as user text.
    QTest::newRow("shift left is the base line edit's")
        << int(Qt::Key_Left) << int(Qt::ShiftModifier) << 0 << QStringLiteral("xyz") << false
        << QStringLiteral("xyz");
}

void TestTuoLineEditKeys::suggestionBoundary()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, cursor);
    QFETCH(QString, selected);
    QFETCH(bool, suggestion);
    QFETCH(QString, userText);

    showWindow();
    comp->setItems({ QStringLiteral("xyz") });
    le->setCompletionMode(TuoCompletion::ModeAutomatic);
    QTest::keyClick(le, Qt::Key_X);
    QCOMPARE(le->selectedText(), QStringLiteral("yz"));

    QTest::keyClick(le, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(le->text(), QStringLiteral("xyz"));
    QCOMPARE(le->cursorPosition(), cursor);
    QCOMPARE(le->selectedText(), selected);
    QCOMPARE(looksLikeSuggestion(*le), suggestion);
    QCOMPARE(le->userText(), userText);
}

void TestTuoLineEditKeys::escape_data()
{
    QTest::addColumn<TuoCompletion::CompletionMode>("mode");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");

    QTest::newRow("automatic") << TuoCompletion::ModeAutomatic << QStringLiteral("x") << QStringLiteral("x");
    QTest::newRow("short automatic") << TuoCompletion::ModeShortAutomatic << QStringLiteral("x")
                                     << QStringLiteral("x");
    QTest::newRow("dropdown automatic")
        << TuoCompletion::ModeDropdownListAutomatic << QStringLiteral("x") << QStringLiteral("x");
    // No item starts with "q", so Escape finds nothing to remove. The text must stay and the key
    // must still reach the parent.
    QTest::newRow("no suggestion") << TuoCompletion::ModeAutomatic << QStringLiteral("q")
                                   << QStringLiteral("q");
}

void TestTuoLineEditKeys::escape()
{
    QFETCH(TuoCompletion::CompletionMode, mode);
    QFETCH(QString, typed);
    QFETCH(QString, text);

    showWindow();
    comp->setItems({ QStringLiteral("xyz") });
    le->setCompletionMode(mode);
    QTest::keyClicks(le, typed);
    if (TuoCompletionBox *box = le->completionBox(false)) {
        box->hide(); // a shown popup takes Escape itself
    }
    // Drops whatever the typing sent to the parent, so that the comparison at the end can demand
    // Escape and nothing else.
    window->keys.clear();

    QTest::keyClick(le, Qt::Key_Escape);
    QCOMPARE(le->text(), text);
    QVERIFY(!le->hasSelectedText());
    QVERIFY(!looksLikeSuggestion(*le));
    // Escape travels on even when it has just removed a suggestion. The exact list also shows that
    // it arrives once, not twice.
    QCOMPARE(window->keys, QList<int>({ Qt::Key_Escape }));
}

void TestTuoLineEditKeys::returnKey_data()
{
    // The first four columns and the key describe the situation, the last two the outcome: how
    // often returnKeyPressed() is emitted, and whether the parent sees the key. returnPressed()
    // needs no column because it is expected exactly once in every row.
    QTest::addColumn<TuoCompletion::CompletionMode>("mode");
    QTest::addColumn<bool>("password");
    QTest::addColumn<bool>("trap");
    QTest::addColumn<bool>("popup");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("keyPressedSignals");
    QTest::addColumn<bool>("travelsOn");

    const auto dropdown = TuoCompletion::ModeDropdownList;
    const int ret = Qt::Key_Return;
    const int none = Qt::NoModifier;
    QTest::newRow("untrapped") << dropdown << false << false << false << ret << none << 1 << true;
    QTest::newRow("trapped") << dropdown << false << true << false << ret << none << 1 << false;
    // Enter on the keypad arrives with the keypad modifier set. It must be trapped like a plain
    // Return, whereas the next row shows that a Shift held down exempts the key from trapping.
    QTest::newRow("trapped keypad enter")
        << dropdown << false << true << false << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 1 << false;
    QTest::newRow("shift return not trapped")
        << dropdown << false << true << false << ret << int(Qt::ShiftModifier) << 1 << true;
    // Trapping is off here, yet the key must not reach the parent: with the popup open, Return
    // accepts the completion and is used up by that.
    QTest::newRow("popup shown") << TuoCompletion::ModeDropdownListAutomatic << false << false << true << ret
                                 << none << 1 << false;
    // Completion off changes nothing about Return.
    QTest::newRow("mode none untrapped")
        << TuoCompletion::ModeNone << false << false << false << ret << none << 1 << true;
    QTest::newRow("mode none trapped")
        << TuoCompletion::ModeNone << false << true << false << ret << none << 1 << false;
    QTest::newRow("mode none keypad enter") << TuoCompletion::ModeNone << false << false << false
                                            << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 1 << true;
    // In a password field the line edit leaves Return to the base class, so returnKeyPressed()
    // stays silent and the key travels on although trapping is requested.
    QTest::newRow("password") << dropdown << true << true << false << ret << none << 0 << true;
}

void TestTuoLineEditKeys::returnKey()
{
    QFETCH(TuoCompletion::CompletionMode, mode);
    QFETCH(bool, password);
    QFETCH(bool, trap);
    QFETCH(bool, popup);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, keyPressedSignals);
    QFETCH(bool, travelsOn);

    showWindow();
    comp->setItems({ QStringLiteral("abc"), QStringLiteral("abd") });
    le->setCompletionMode(mode);
    // Changing the echo mode is followed by a second attempt to set the completion mode, so that
    // the row covers a password field on which completion was asked for explicitly.
    // menuChoosingMode() checks that such a request leaves the mode at none.
    if (password) {
        le->setEchoMode(QLineEdit::Password);
        le->setCompletionMode(mode);
    }
    le->setTrapReturnKey(trap);
    QTest::keyClicks(le, QStringLiteral("ab"));
    TuoCompletionBox *box = le->completionBox(false);
    if (popup) {
        QVERIFY(box);
        QTRY_VERIFY(box->isVisible());
        QCOMPARE(le->selectedText(), QStringLiteral("c")); // the inline part of the first match
    } else if (box) {
        box->hide();
    }
    // Read before the key, because accepting a completion changes the selection. With the popup
    // shown the field reads "abc", the suggested "c" included, and the signal has to carry that
    // full text.
    const QString shown = le->displayText();

    QSignalSpy keyPressed(le, &TuoLineEdit::returnKeyPressed);
    QSignalSpy returnPressed(le, &QLineEdit::returnPressed);
    window->keys.clear();
    QTest::keyClick(le, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    QCOMPARE(keyPressed.count(), keyPressedSignals);
    if (keyPressedSignals) {
        QCOMPARE(keyPressed.at(0).at(0).toString(), shown);
    }
    QCOMPARE(returnPressed.count(), 1); // from the line edit or from the base line edit
    // Asks whether the examined key arrived at the parent at all. The list was cleared after
    // typing, so an earlier key cannot answer for it.
    QCOMPARE(window->keys.contains(key), travelsOn);
    if (popup) {
        // Accepting keeps the text but ends the suggestion: the popup closes, "c" is no longer
        // selected and the cursor moves behind "abc", ready for more typing.
        QVERIFY(!box->isVisible());
        QVERIFY(!le->hasSelectedText());
        QCOMPARE(le->cursorPosition(), le->text().length());
    }
}

void TestTuoLineEditKeys::manualCompletionKey()
{
    showWindow();
    comp->setItems({ QStringLiteral("xyz"), QStringLiteral("xyw") });
    le->setCompletionMode(TuoCompletion::ModeManual);
    QSignalSpy requests(le, &TuoLineEdit::completion);

    QTest::keyClick(le, Qt::Key_X);
    QCOMPARE(le->text(), QStringLiteral("x")); // typing does not complete in this mode
    QCOMPARE(requests.count(), 0);

    // Two items fit "x", so the first request leaves the text alone and opens nothing that the
    // test looks for. The request itself is still announced, which the signal count proves.
    QTest::keyClick(le, Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(requests.count(), 1);
    QCOMPARE(le->text(), QStringLiteral("x"));
    QTest::keyClick(le, Qt::Key_E, Qt::ControlModifier); // asked again: the matches are listed
    QCOMPARE(requests.count(), 2);
    TuoCompletionBox *box = le->completionBox(false);
    QVERIFY(box);
    QTRY_VERIFY(box->isVisible());
    QCOMPARE(box->items(), QStringList({ QStringLiteral("xyz"), QStringLiteral("xyw") }));

    // Any other key hides the popup (and is typed as usual).
    QTest::keyClick(le, Qt::Key_Y);
    QVERIFY(!box->isVisible());
    QCOMPARE(le->text(), QStringLiteral("xy"));

    // Only at the end of the text; elsewhere the key goes on to the base line edit.
    QTest::keyClick(le, Qt::Key_Home);
    QTest::keyClick(le, Qt::Key_E, Qt::ControlModifier);
    // The count still stands at 2 from the presses at the end of the text. With the cursor at 0
    // the key made no new request and did not bring the popup back.
    QCOMPARE(requests.count(), 2);
    QVERIFY(!box->isVisible());
    QCOMPARE(le->text(), QStringLiteral("xy"));
}

void TestTuoLineEditKeys::rotation()
{
    showWindow();
    // All three items match "x", which makes the stepping visible: "xa" is shown first, down leads
    // over "xb" to "xc", and up returns to "xb".
    comp->setItems({ QStringLiteral("xa"), QStringLiteral("xb"), QStringLiteral("xc") });
    le->setCompletionMode(TuoCompletion::ModeAutomatic);
    QSignalSpy rotations(le, &TuoLineEdit::textRotation);
    QTest::keyClick(le, Qt::Key_X);
    QCOMPARE(le->text(), QStringLiteral("xa"));

    QTest::keyClick(le, Qt::Key_Down, Qt::ControlModifier); // the first match is the one shown
    QCOMPARE(le->text(), QStringLiteral("xa"));
    QTest::keyClick(le, Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(le->text(), QStringLiteral("xb"));
    QTest::keyClick(le, Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(le->text(), QStringLiteral("xc"));
    QTest::keyClick(le, Qt::Key_Up, Qt::ControlModifier);
    QCOMPARE(le->text(), QStringLiteral("xb"));

    // Three steps down and one up make four signals, the first press included even though it left
    // the text at "xa". The count is taken before the rebinding below adds another rotation.
    QCOMPARE(rotations.count(), 4);
    QCOMPARE(
        rotations.at(0).at(0).value<TuoCompletionBase::KeyBindingType>(), TuoCompletionBase::NextMatchKey);
    QCOMPARE(rotations.at(3).at(0).value<TuoCompletionBase::KeyBindingType>(),
        TuoCompletionBase::PreviousMatchKey);

    // A binding of its own replaces the standard shortcut.
    QVERIFY(le->setKeyBinding(TuoCompletionBase::NextMatchKey, { QKeySequence(Qt::ALT | Qt::Key_N) }));
    QTest::keyClick(le, Qt::Key_Down, Qt::ControlModifier);
    // Ctrl+Down no longer steps once next match has its own binding, so the text stays at "xb"
    // until Alt+N moves it to "xc".
    QCOMPARE(le->text(), QStringLiteral("xb"));
    QTest::keyClick(le, Qt::Key_N, Qt::AltModifier);
    QCOMPARE(le->text(), QStringLiteral("xc"));
}

void TestTuoLineEditKeys::substringCompletion()
{
    showWindow();
    comp->setItems({ QStringLiteral("hello"), QStringLiteral("yellow"), QStringLiteral("world") });
    QSignalSpy requests(le, &TuoLineEdit::substringCompletion);
    QTest::keyClicks(le, QStringLiteral("ll"));
    // No item begins with "ll", so typing alone opens no popup. What appears after the next key
    // therefore comes from the substring search. The box may not exist yet, hence the null test.
    QVERIFY(!le->completionBox(false) || !le->completionBox(false)->isVisible());

    QTest::keyClick(le, Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(requests.count(), 1);
    QCOMPARE(requests.at(0).at(0).toString(), QStringLiteral("ll"));
    TuoCompletionBox *box = le->completionBox(false);
    QVERIFY(box);
    QTRY_VERIFY(box->isVisible());
    // "hello" and "yellow" contain "ll" and are listed; "world" does not. The typed text is left
    // as it is, because a substring match cannot be appended to it.
    QCOMPARE(box->items(), QStringList({ QStringLiteral("hello"), QStringLiteral("yellow") }));
    QCOMPARE(le->text(), QStringLiteral("ll"));

    // Without a completion object the key is the base line edit's.
    box->hide();
    // box is used again below, so this also relies on the popup surviving the removal of the
    // completion object.
    le->setCompletionObject(nullptr, true);
    QTest::keyClick(le, Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(requests.count(), 1);
    QVERIFY(!box->isVisible());
    QCOMPARE(le->text(), QStringLiteral("ll"));
}

// Completion is switched off so that the results come from the editing shortcuts alone.
void TestTuoLineEditKeys::editingShortcutsComeFirst()
{
    showWindow();
    le->setCompletionMode(TuoCompletion::ModeNone);
    le->setText(QStringLiteral("hello world"));
    QTest::keyClick(le, Qt::Key_Backspace, Qt::ControlModifier);
    QCOMPARE(le->text(), QStringLiteral("hello "));

    le->setReadOnly(true);
    QTest::keyClick(le, Qt::Key_Backspace, Qt::ControlModifier);
    QCOMPARE(le->text(), QStringLiteral("hello "));
    QVERIFY(le->hasSelectedText()); // moved over the word, deleted nothing
    le->setReadOnly(false);

    // A selection clipboard, filled by selecting and pasted separately from the ordinary one,
    // exists on some platforms such as X11. Elsewhere this last part is left out.
    if (QApplication::clipboard()->supportsSelection()) {
        // Puts the cursor at the end and drops the selection left by the read-only step. Otherwise
        // the pasted "there" would replace "hello " instead of following it.
        le->end(false);
        QApplication::clipboard()->setText(QStringLiteral("there"), QClipboard::Selection);
        QTest::keyClick(le, Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(le->text(), QStringLiteral("hello there"));
        QVERIFY(!le->hasSelectedText());
    }
}

void TestTuoLineEditKeys::shortcutOverride_data()
{
    // Each row is one key press and the answer to a single question: does the line edit keep this
    // key from the application's shortcuts? popup and rebound change the line edit beforehand,
    // because both can alter the answer.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("popup");
    QTest::addColumn<bool>("rebound"); // completion moved to Ctrl+Shift+K, next match to Alt+N
    QTest::addColumn<bool>("xcbOnly");
    QTest::addColumn<bool>("claimed");

    const int ctrl = Qt::ControlModifier;
    const int none = Qt::NoModifier;
    QTest::newRow("completion") << int(Qt::Key_E) << ctrl << false << false << false << true;
    QTest::newRow("next match") << int(Qt::Key_Down) << ctrl << false << false << false << true;
    QTest::newRow("previous match") << int(Qt::Key_Up) << ctrl << false << false << false << true;
    QTest::newRow("rebound completion")
        << int(Qt::Key_K) << int(Qt::ControlModifier | Qt::ShiftModifier) << false << true << false << true;
    QTest::newRow("rebound next match")
        << int(Qt::Key_N) << int(Qt::AltModifier) << false << true << false << true;
    // The counterpart of the two rows before it: after the rebinding, the standard key is released
    // and an application may use it again.
    QTest::newRow("former next match") << int(Qt::Key_Down) << ctrl << false << true << false << false;
    QTest::newRow("copy") << int(Qt::Key_C) << ctrl << false << false << false << true;
    QTest::newRow("copy insert") << int(Qt::Key_Insert) << ctrl << false << false << false << true;
    QTest::newRow("paste") << int(Qt::Key_V) << ctrl << false << false << false << true;
    QTest::newRow("cut") << int(Qt::Key_Delete) << int(Qt::ShiftModifier) << false << false << false << true;
    QTest::newRow("undo") << int(Qt::Key_Z) << ctrl << false << false << false << true;
    QTest::newRow("redo") << int(Qt::Key_Z) << int(Qt::ControlModifier | Qt::ShiftModifier) << false << false
                          << false << true;
    QTest::newRow("delete word back") << int(Qt::Key_Backspace) << ctrl << false << false << false << true;
    QTest::newRow("delete word forward") << int(Qt::Key_Delete) << ctrl << false << false << false << true;
    QTest::newRow("forward word") << int(Qt::Key_Right) << ctrl << false << false << false << true;
    QTest::newRow("backward word") << int(Qt::Key_Left) << ctrl << false << false << false << true;
    QTest::newRow("beginning of line") << int(Qt::Key_Home) << none << false << false << false << true;
    QTest::newRow("end of line") << int(Qt::Key_End) << none << false << false << false << true;
    QTest::newRow("select all") << int(Qt::Key_A) << ctrl << false << false << false << true;
    // The one completion key that is not claimed, so an application may put its own shortcut on
    // it. claimedKeyBeatsApplicationShortcut() confirms that such a shortcut really fires.
    QTest::newRow("substring completion") << int(Qt::Key_T) << ctrl << false << false << false << false;
    QTest::newRow("paste selection") << int(Qt::Key_Insert) << int(Qt::ControlModifier | Qt::ShiftModifier)
                                     << false << false << false << true;
    QTest::newRow("letter") << int(Qt::Key_Q) << none << false << false << false << false;
    // Tab matters to the line edit only while the popup is open. Without a popup it stays
    // unclaimed, and Ctrl+Tab is left alone even with one.
    QTest::newRow("tab without popup") << int(Qt::Key_Tab) << none << false << false << false << false;
    QTest::newRow("tab with popup") << int(Qt::Key_Tab) << none << true << false << false << true;
    QTest::newRow("backtab with popup")
        << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << true << false << false << true;
    QTest::newRow("control tab with popup") << int(Qt::Key_Tab) << ctrl << true << false << false << false;
    // These rows move completion to another key first. Otherwise Ctrl+E would be claimed as the
    // completion key, as in the first row, and the row would prove nothing about the platform's
    // own editing keys.
    QTest::newRow("xcb control e") << int(Qt::Key_E) << ctrl << false << true << true << true;
    QTest::newRow("xcb control u") << int(Qt::Key_U) << ctrl << false << true << true << true;
    QTest::newRow("xcb control shift u")
        << int(Qt::Key_U) << int(Qt::ControlModifier | Qt::ShiftModifier) << false << true << true << false;
    QTest::newRow("xcb control alt e")
        << int(Qt::Key_E) << int(Qt::ControlModifier | Qt::AltModifier) << false << true << true << false;
    QTest::newRow("xcb control d") << int(Qt::Key_D) << ctrl << false << true << true << false;
}

void TestTuoLineEditKeys::shortcutOverride()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, popup);
    QFETCH(bool, rebound);
    QFETCH(bool, xcbOnly);
    QFETCH(bool, claimed);

    const bool xcb = QGuiApplication::platformName() == QLatin1String("xcb");
    if (xcbOnly && !xcb) {
        QSKIP("a rule of the xcb platform");
    }
    showWindow();
    if (rebound) {
        QVERIFY(le->setKeyBinding(
            TuoCompletionBase::CompletionKey, { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K) }));
        QVERIFY(le->setKeyBinding(TuoCompletionBase::NextMatchKey, { QKeySequence(Qt::ALT | Qt::Key_N) }));
    }
    // Opens the popup by handing over the items directly, without typing. The later checks need it
    // visible, and showing it may take a turn of the event loop, so the test waits.
    if (popup) {
        le->setText(QStringLiteral("a"));
        le->setCompletedItems({ QStringLiteral("ab"), QStringLiteral("ac") }, false);
        QTRY_VERIFY(le->completionBox(false)->isVisible());
    }

    // Qt sends this event type before it looks for a matching shortcut. A widget that accepts it
    // receives the key as an ordinary key press, and the shortcut does not fire.
    QKeyEvent override(QEvent::ShortcutOverride, key, Qt::KeyboardModifiers(modifiers));
    // Asking the private function gives a clear yes or no for both kinds of row. The delivered
    // event further down can only confirm the claimed ones.
    QCOMPARE(TuoLineEditPrivate::get(le)->claimsShortcut(&override), claimed);

    // Delivered for real, a claimed key is accepted (the base line edit may accept others too).
    override.ignore();
    // A new event counts as accepted until someone ignores it, so it is ignored beforehand;
    // without that the check below would pass even if no handler had run.
    QApplication::sendEvent(le, &override);
    if (claimed) {
        QVERIFY(override.isAccepted());
    }
}

void TestTuoLineEditKeys::claimedKeyBeatsApplicationShortcut()
{
    showWindow();
    comp->setItems({ QStringLiteral("xa"), QStringLiteral("xb") });
    le->setCompletionMode(TuoCompletion::ModeShortAutomatic);
    // The actions are added to the window, which makes their shortcuts active whenever that window
    // is. They then compete with the line edit inside it for the same keys.
    auto *next = new QAction(window.get());
    next->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Down));
    auto *transpose = new QAction(window.get());
    transpose->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    window->addAction(next);
    window->addAction(transpose);
    QSignalSpy nextTriggered(next, &QAction::triggered);
    QSignalSpy transposeTriggered(transpose, &QAction::triggered);

    QTest::keyClick(le, Qt::Key_X);
    QTest::keyClick(le, Qt::Key_Down, Qt::ControlModifier);
    // Both halves matter: the application's action stayed silent, and the key did its work in the
    // line edit by rotating to the first match, "xa".
    QCOMPARE(nextTriggered.count(), 0);
    QCOMPARE(le->text(), QStringLiteral("xa"));

    // The substring key is left to the application.
    QTest::keyClick(le, Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(transposeTriggered.count(), 1);
    QVERIFY(!le->completionBox(false) || !le->completionBox(false)->isVisible());
}

// The key handler takes the paste-selection keys in every field (a read-only one pastes nothing), so an
// application shortcut on them must not fire instead.
void TestTuoLineEditKeys::pasteSelectionKeyBeatsApplicationShortcut_data()
{
    // Both rows expect the application's shortcut to stay silent. They differ in the text: an
    // editable field appends "there" to "hello ", a read-only one keeps "hello ".
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("expected");
    QTest::newRow("editable") << false << QStringLiteral("hello there");
    QTest::newRow("read-only") << true << QStringLiteral("hello ");
}

void TestTuoLineEditKeys::pasteSelectionKeyBeatsApplicationShortcut()
{
    QFETCH(bool, readOnly);
    QFETCH(QString, expected);
    if (!QApplication::clipboard()->supportsSelection()) {
        QSKIP("the platform has no selection clipboard");
    }
    showWindow();
    auto *action = new QAction(window.get());
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Insert));
    window->addAction(action);
    QSignalSpy triggered(action, &QAction::triggered);
    // setText() leaves the cursor at the end, so an accepted paste is appended. A read-only field
    // still takes text set from code.
    le->setText(QStringLiteral("hello "));
    le->setReadOnly(readOnly);
    QApplication::clipboard()->setText(QStringLiteral("there"), QClipboard::Selection);

    QTest::keyClick(le, Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(triggered.count(), 0);
    QCOMPARE(le->text(), expected);
}

void TestTuoLineEditKeys::clearButtonSignal()
{
    // Through the button the user clicks, not Qt's internal name for its action, so that a Qt
    // release that renames the action fails here.
    const auto clearButtonAction = [this]() -> QAction * {
        // The window is never shown in this test, so isVisible() would be false for every button.
        // isVisibleTo() tells whether the button would appear once the line edit does, and a
        // button without a default action is passed over.
        for (auto *button : le->findChildren<QToolButton *>()) {
            if (button->isVisibleTo(le) && button->defaultAction()) {
                return button->defaultAction();
            }
        }
        return nullptr;
    };
    QSignalSpy clicked(le, &TuoLineEdit::clearButtonClicked);
    le->setClearButtonEnabled(true);
    // The clear button is hidden while the field is empty, so the lookup needs some text to find
    // it.
    le->setText(QStringLiteral("something"));
    QAction *action = clearButtonAction();
    QVERIFY(action);
    action->trigger();
    QCOMPARE(clicked.count(), 1);

    // Switching the button off and on again does not double the signal.
    le->setClearButtonEnabled(false);
    le->setClearButtonEnabled(true);
    // The first click emptied the field. Without new text the button would be hidden and the
    // lookup would return null.
    le->setText(QStringLiteral("something"));
    // Looked up again, because the action found earlier need not survive switching the button off.
    action = clearButtonAction();
    QVERIFY(action);
    // Discards the first click so that the count is for this one. A second connection made when
    // the button came back would show as 2.
    clicked.clear();
    action->trigger();
    QCOMPARE(clicked.count(), 1);
}

void TestTuoLineEditKeys::paletteChangeRefreshesColours()
{
    // The palette belongs to the whole application and would carry over into later tests, so it is
    // kept here and put back further down.
    const QPalette original = QApplication::palette();
    QPalette changed = original;
    changed.setColor(QPalette::Highlight, QColor(200, 10, 10));
    changed.setColor(QPalette::HighlightedText, QColor(10, 200, 10));
    QApplication::setPalette(changed);
    // The new palette reaches the widget through events, so the test waits for it. Checking one
    // role in the active group and the other in the inactive group shows that more than the
    // current state's colours follow.
    QTRY_COMPARE(le->palette().color(QPalette::Active, QPalette::Highlight), QColor(200, 10, 10));
    QCOMPARE(le->palette().color(QPalette::Inactive, QPalette::HighlightedText), QColor(10, 200, 10));

    // A suggestion keeps its own colouring.
    comp->setItems({ QStringLiteral("xyz") });
    le->setCompletionMode(TuoCompletion::ModeAutomatic);
    // Setting the text from code is not typing, so the completion is requested by hand in the next
    // line to get a suggestion on a field that was never shown.
    le->setText(QStringLiteral("x"));
    le->doCompletion(QStringLiteral("x"));
    QVERIFY(looksLikeSuggestion(*le));
    QApplication::setPalette(original);
    // A suggestion is highlighted in the field's own base colour, so it has no visible selection
    // background. The arriving application palette must not overwrite that while the suggestion is
    // shown.
    QTRY_COMPARE(le->palette().color(QPalette::Active, QPalette::Highlight),
        le->palette().color(QPalette::Active, QPalette::Base));
    le->setSelection(0, 1); // the user's selection takes the application's colours again
    QCOMPARE(le->palette().color(QPalette::Active, QPalette::Highlight),
        original.color(QPalette::Active, QPalette::Highlight));
}

void TestTuoLineEditKeys::menuEntries()
{
    le->setText(QStringLiteral("abc"));
    // The qualified call bypasses TuoLineEdit and yields Qt's own menu for the same text.
    // Comparing against it, entry by entry, avoids assumptions about the full list of entries Qt
    // provides.
    std::unique_ptr<QMenu> base(le->QLineEdit::createStandardContextMenu());
    std::unique_ptr<QMenu> menu(le->createStandardContextMenu());
    const QList<QAction *> baseActions = base->actions();
    const QList<QAction *> actions = menu->actions();
    // The positions 7 and 8 are read below without further checks, so this must hold first.
    QVERIFY(baseActions.size() >= 8);

    // The clear entry is inserted in front of what is entry 7 in the base menu, which therefore
    // turns up at 8. The two comparisons further down confirm that shift.
    QAction *clear = actions.at(7);
    QCOMPARE(clear->text(), QStringLiteral("C&lear"));
    QVERIFY(clear->isEnabled());
    QCOMPARE(clear->shortcuts(), QKeySequence::keyBindings(QKeySequence::DeleteCompleteLine));
    // The menu is the parent, so the entry is deleted along with it and does not pile up on the
    // line edit.
    QCOMPARE(clear->parent(), menu.get());
    QCOMPARE(actions.at(8)->isSeparator(), baseActions.at(7)->isSeparator());
    QCOMPARE(actions.at(8)->text(), baseActions.at(7)->text());

    // After the base entries: the submenu, then a separator.
    QCOMPARE(actions.size(), baseActions.size() + 3);
    QMenu *sub = completionSubMenu(menu.get());
    QVERIFY(sub);
    QCOMPARE(actions.at(actions.size() - 2)->menu(), sub);
    QVERIFY(actions.last()->isSeparator());

    QStringList labels;
    QStringList checked;
    const QList<QAction *> entries = sub->actions();
    for (QAction *entry : entries) {
        labels.append(entry->text());
        QVERIFY(entry->isCheckable());
        QVERIFY(entry->isEnabled());
        if (entry->isChecked()) {
            checked.append(entry->text());
        }
    }
    // The order is part of the check. The doubled ampersand is how Qt writes a literal one in a
    // menu text; a single one would mark a mnemonic.
    QCOMPARE(labels,
        QStringList({ QStringLiteral("None"), QStringLiteral("Manual"), QStringLiteral("Automatic"),
            QStringLiteral("Dropdown List"), QStringLiteral("Short Automatic"),
            QStringLiteral("Dropdown List && Automatic") }));
    QCOMPARE(checked, QStringList({ QStringLiteral("Dropdown List") }));
}

void TestTuoLineEditKeys::menuDefaultEntry()
{
    le->setCompletionMode(TuoCompletion::ModeAutomatic);
    std::unique_ptr<QMenu> menu(le->createStandardContextMenu());
    QMenu *sub = completionSubMenu(menu.get());
    QVERIFY(sub);
    const QList<QAction *> entries = sub->actions();
    // Six modes, a separator at 6 and "Default" at 7. The last two are present because the current
    // mode, automatic, is not the default one.
    QCOMPARE(entries.size(), 8);
    QVERIFY(entries.at(6)->isSeparator());
    QAction *defaultEntry = entries.at(7);
    QCOMPARE(defaultEntry->text(), QStringLiteral("Default"));
    QVERIFY(!defaultEntry->isCheckable());
    QVERIFY(findAction(sub, QStringLiteral("Automatic"))->isChecked());

    QSignalSpy changed(le, &TuoLineEdit::completionModeChanged);
    // Triggering an action works without showing its menu. Choosing "Default" sets the default
    // mode and announces it once; the entry is a command, not a state, and so carries no check
    // mark.
    defaultEntry->trigger();
    QCOMPARE(le->completionMode(), TuoCompletion::ModeDropdownList);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).value<TuoCompletion::CompletionMode>(), TuoCompletion::ModeDropdownList);

    // In the default mode there is no "Default".
    std::unique_ptr<QMenu> again(le->createStandardContextMenu());
    QVERIFY(!findAction(completionSubMenu(again.get()), QStringLiteral("Default")));
}

void TestTuoLineEditKeys::menuChoosingMode_data()
{
    QTest::addColumn<bool>("password");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<TuoCompletion::CompletionMode>("mode");
    // Tells whether choosing the entry changes anything. Picking the current mode and picking a
    // mode that a password field refuses both leave the mode as it was, and neither may be
    // announced.
    QTest::addColumn<bool>("signalled");

    QTest::newRow("none") << false << QStringLiteral("None") << TuoCompletion::ModeNone << true;
    QTest::newRow("manual") << false << QStringLiteral("Manual") << TuoCompletion::ModeManual << true;
    QTest::newRow("short automatic") << false << QStringLiteral("Short Automatic")
                                     << TuoCompletion::ModeShortAutomatic << true;
    QTest::newRow("dropdown automatic") << false << QStringLiteral("Dropdown List && Automatic")
                                        << TuoCompletion::ModeDropdownListAutomatic << true;
    QTest::newRow("the current mode")
        << false << QStringLiteral("Dropdown List") << TuoCompletion::ModeDropdownList << false;
    QTest::newRow("refused in a password field")
        << true << QStringLiteral("Automatic") << TuoCompletion::ModeNone << false;
}

void TestTuoLineEditKeys::menuChoosingMode()
{
    QFETCH(bool, password);
    QFETCH(QString, entry);
    QFETCH(TuoCompletion::CompletionMode, mode);
    QFETCH(bool, signalled);

    // Establishes the starting point of the password row: the field already refuses a mode set
    // from code, so the menu entry is expected to fare no better.
    if (password) {
        le->setEchoMode(QLineEdit::Password);
        le->setCompletionMode(TuoCompletion::ModeDropdownList);
        QCOMPARE(le->completionMode(), TuoCompletion::ModeNone);
    }
    std::unique_ptr<QMenu> menu(le->createStandardContextMenu());
    QMenu *sub = completionSubMenu(menu.get());
    QVERIFY(sub);
    QAction *action = findAction(sub, entry);
    QVERIFY(action);

    // Created after the setup above, so mode changes made there are not counted.
    QSignalSpy changed(le, &TuoLineEdit::completionModeChanged);
    action->trigger();
    QCOMPARE(le->completionMode(), mode);
    QCOMPARE(changed.count(), signalled ? 1 : 0);
    if (signalled) {
        QCOMPARE(changed.at(0).at(0).value<TuoCompletion::CompletionMode>(), mode);
    }
}

void TestTuoLineEditKeys::menuDisabledMode()
{
    le->setCompletionMode(TuoCompletion::ModeAutomatic);
    // Dropdown list is the default mode, and disabling it removes two things: its own entry is
    // greyed out, and "Default" would lead to a mode that cannot be chosen. Manual is disabled and
    // enabled again to show that the second call undoes the first.
    le->setCompletionModeDisabled(TuoCompletion::ModeDropdownList, true);
    le->setCompletionModeDisabled(TuoCompletion::ModeManual, true);
    le->setCompletionModeDisabled(TuoCompletion::ModeManual, false);
    std::unique_ptr<QMenu> menu(le->createStandardContextMenu());
    QMenu *sub = completionSubMenu(menu.get());
    QVERIFY(sub);
    // The mode is automatic, for which menuDefaultEntry() counts 8 entries. The separator and
    // "Default" are gone, so 6 remain.
    QCOMPARE(sub->actions().size(), 6); // no "Default" for a disabled default mode
    const QList<QAction *> entries = sub->actions();
    for (QAction *entry : entries) {
        QCOMPARE(entry->isEnabled(), entry->text() != QStringLiteral("Dropdown List"));
    }

    // The mode stays settable in code.
    le->setCompletionMode(TuoCompletion::ModeDropdownList);
    QCOMPARE(le->completionMode(), TuoCompletion::ModeDropdownList);
}

void TestTuoLineEditKeys::menuWithoutSubmenu_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("clearEntry");

    // A read-only field gets Qt's menu with nothing added. A field without a completion object
    // lacks the submenu but can still be cleared, so its menu has one entry more than the base.
    QTest::newRow("read-only") << true << false;
    QTest::newRow("no completion object") << false << true;
}

void TestTuoLineEditKeys::menuWithoutSubmenu()
{
    QFETCH(bool, readOnly);
    QFETCH(bool, clearEntry);

    le->setText(QStringLiteral("abc"));
    if (readOnly) {
        le->setReadOnly(true);
    } else {
        le->setCompletionObject(nullptr, true);
    }
    std::unique_ptr<QMenu> base(le->QLineEdit::createStandardContextMenu());
    std::unique_ptr<QMenu> menu(le->createStandardContextMenu());
    QVERIFY(!completionSubMenu(menu.get()));
    QCOMPARE(bool(findAction(menu.get(), QStringLiteral("C&lear"))), clearEntry);
    QCOMPARE(menu->actions().size(), base->actions().size() + (clearEntry ? 1 : 0));
}

void TestTuoLineEditKeys::menuClearEntry()
{
    // The field is empty at this point, so there is nothing to clear: the entry is present but
    // disabled. A second menu is built once there is text.
    std::unique_ptr<QMenu> empty(le->createStandardContextMenu());
    QAction *clear = findAction(empty.get(), QStringLiteral("C&lear"));
    QVERIFY(clear);
    QVERIFY(!clear->isEnabled());

    le->setText(QStringLiteral("some text"));
    std::unique_ptr<QMenu> menu(le->createStandardContextMenu());
    clear = findAction(menu.get(), QStringLiteral("C&lear"));
    QVERIFY(clear->isEnabled());
    clear->trigger();
    QVERIFY(le->text().isEmpty());
}

void TestTuoLineEditKeys::menuLeavingDropdownHidesPopup()
{
    showWindow();
    comp->setItems({ QStringLiteral("abc"), QStringLiteral("abd") });
    le->setCompletionMode(TuoCompletion::ModeDropdownListAutomatic);
    QTest::keyClicks(le, QStringLiteral("ab"));
    TuoCompletionBox *box = le->completionBox(false);
    // The popup has to be open before the menu is used; otherwise finding it hidden afterwards
    // would prove nothing.
    QTRY_VERIFY(box->isVisible());

    std::unique_ptr<QMenu> menu(le->createStandardContextMenu());
    QSignalSpy changed(le, &TuoLineEdit::completionModeChanged);
    findAction(completionSubMenu(menu.get()), QStringLiteral("Automatic"))->trigger();
    QVERIFY(!box->isVisible());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(le->completionMode(), TuoCompletion::ModeAutomatic);
}

void TestTuoLineEditKeys::contextMenuEventAnnouncesMenu()
{
    showWindow();
    // The starting values are the opposite of what the final checks demand, so a handler or timer
    // that never runs makes the test fail.
    QMenu *announced = nullptr;
    bool visibleWhenAnnounced = true;
    bool shownWithExtra = false;
    connect(le, &TuoLineEdit::aboutToShowContextMenu, this, [&](QMenu *menu) {
        announced = menu;
        visibleWhenAnnounced = menu->isVisible();
        QAction *extra = menu->addAction(QStringLiteral("Extra"));
        // The timer fires once the event loop runs again, by which time the menu is open. It
        // records the state and closes the menu, without which the open menu would hold up the
        // test. With the menu as context, the timer is dropped if the menu goes first.
        QTimer::singleShot(0, menu, [menu, extra, &shownWithExtra] {
            shownWithExtra = menu->isVisible() && menu->actions().contains(extra);
            menu->close();
        });
    });

    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), le->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(le, &event);
    // Compared with null and nothing more, since the menu may be deleted by the time the event has
    // been handled.
    QVERIFY(announced);
    QVERIFY(!visibleWhenAnnounced);
    QVERIFY(shownWithExtra);
}

void TestTuoLineEditKeys::menusLeaveNothingBehind()
{
    showWindow();
    le->setText(QStringLiteral("abc"));
    // The baseline, taken after the window is shown and the text is set, so objects created by
    // those steps are not mistaken for leftovers. Three rounds follow, in which something left by
    // each menu would add up.
    const qsizetype children = le->findChildren<QObject *>().size();
    for (int i = 0; i < 3; ++i) {
        bool complete = false;
        TestHelpers::withContextMenu(le, [&complete](QMenu *menu) {
            complete = findAction(menu, QStringLiteral("C&lear")) && completionSubMenu(menu);
        });
        // Proves that the callback ran and saw both added entries. An unchanged child count would
        // mean little if the menu had never been filled.
        QVERIFY(complete);
    }
    QCOMPARE(le->findChildren<QObject *>().size(), children);

    // Choosing from a shown menu still works with the entries owned by the menu.
    TestHelpers::withContextMenu(le, [](QMenu *menu) {
        QMenu *sub = completionSubMenu(menu);
        QAction *automatic = findAction(sub, QStringLiteral("Automatic"));
        QVERIFY(automatic);
        automatic->trigger();
    });
    QCOMPARE(le->completionMode(), TuoCompletion::ModeAutomatic);
    QCOMPARE(le->findChildren<QObject *>().size(), children);
}

void TestTuoLineEditKeys::destroyedWhileMenuIsShown_data()
{
    // Names the way in which the line edit is destroyed. The texts are handed on to the helper as
    // they are, so both sides have to agree on them.
    QTest::addColumn<QString>("how");
    QTest::newRow("deleted from a timer") << QStringLiteral("delete");
    QTest::newRow("deleteLater from a timer") << QStringLiteral("deleteLater");
    QTest::newRow("deleted by a menu entry") << QStringLiteral("entry");
}

void TestTuoLineEditKeys::destroyedWhileMenuIsShown()
{
    QFETCH(QString, how);
    // A field of its own without a parent, because the fixture's line edit belongs to the window.
    // The helper destroys it, so the pointer must not be used after that call and is not deleted
    // here.
    auto *edit = new TuoLineEdit;
    edit->setText(QStringLiteral("abc"));
    TestHelpers::showAndFocus(edit);
    TestHelpers::destroyWhileMenuIsShown(edit, how);
}

void TestTuoLineEditKeys::typingRealWordsIntoDropdown()
{
    const QStringList words = repositoryWords();
    // Guards the premise of the test, a long list. It also keeps a missing word source from
    // passing unnoticed.
    QVERIFY(words.size() > 1000);

    showWindow();
    comp->setOrder(TuoCompletion::Sorted);
    comp->setItems(words);
    le->setCompletionMode(TuoCompletion::ModeDropdownList);
    QSignalSpy keyPressed(le, &TuoLineEdit::returnKeyPressed);

    // A few plain lower-case words spread over the list; the same ones on every run.
    static const QRegularExpression plain(QStringLiteral("^[a-z]{6,}$"));
    QStringList targets;
    // A fixed seed gives the same sequence each time, so a failure can be repeated with the same
    // words as long as the list is the same.
    QRandomGenerator pick(20260101);
    // Ends when three different words are found, so the list must contain at least three that fit.
    // Words of six or more plain lower-case letters can be typed as single keys without modifiers
    // and leave several prefixes to check.
    while (targets.size() < 3) {
        const QString &word = words.at(pick.bounded(words.size()));
        if (plain.match(word).hasMatch() && !targets.contains(word)) {
            targets.append(word);
        }
    }

    for (const QString &word : std::as_const(targets)) {
        le->clear();
        TuoCompletionBox *box = le->completionBox(false);
        int typed = 0;
        // Type until the popup is short or the word is complete; the popup follows every character.
        do {
            QTest::keyClick(le, word.at(typed).toLatin1());
            ++typed;
            const QString prefix = word.left(typed);
            QCOMPARE(le->text(), prefix);
            // Fetched anew after every key, since the popup may not exist until the first
            // completion needs it.
            box = le->completionBox(false);
            QVERIFY(box);
            QTRY_VERIFY(box->isVisible());
            // The popup must agree with the completion object for the current prefix, which
            // catches a list left over from the previous character. The text to return to on
            // cancelling has to follow the typing in the same way.
            QCOMPARE(box->items(), comp->allMatches(prefix));
            QCOMPARE(box->cancelledText(), prefix);
        } while (typed < word.length() && box->count() > 12);

        // Starts one before the first row, because nothing is selected while typing. The first
        // Down leads to row 0, and each further press is expected to move one row and put that
        // row's text into the field.
        int row = -1;
        while (box->currentItem() == nullptr || box->currentItem()->text() != word) {
            QTest::keyClick(le, Qt::Key_Down);
            ++row;
            QCOMPARE(box->currentRow(), row);
            QCOMPARE(le->text(), box->currentItem()->text());
            // A failed check leaves the function, so together with the row comparison this keeps
            // the loop from running on if the word is not in the popup.
            QVERIFY2(row < box->count(), qPrintable(word));
        }
        // Removes the signal from the previous word, so that the count of 1 below belongs to this
        // Return.
        keyPressed.clear();
        QTest::keyClick(le, Qt::Key_Return);
        QVERIFY(!box->isVisible());
        QCOMPARE(le->text(), word);
        QCOMPARE(keyPressed.count(), 1);
        QCOMPARE(keyPressed.at(0).at(0).toString(), word);
        // The popup takes part in the typing without keeping the keyboard: the next word goes
        // straight into the line edit.
        QVERIFY(le->hasFocus());
    }
}

// Creates the application object and runs the slots named on the command line, or all of them.
// backspaceConfiguration() relies on this when it starts the executable again with one function
// name.
QTEST_MAIN(TestTuoLineEditKeys)
#include "tst_tuolineedit_keys.moc"
