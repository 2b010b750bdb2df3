// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
// Popup matching and the popup settings, driven by real keys.
#include "widgettesthelpers.h"

#include <tuocombobox.h>
#include <tuocompletion.h>
#include <tuocompletionbox.h>
#include <tuohistorycombobox.h>
#include <tuolineedit.h>

#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

using TestHelpers::showAndFocus;
using Matching = TuoLineEdit::PopupMatching;

namespace {
// In tree order: foo_bar, fabulous, bar, barfoo, xfxb.
const QStringList items { QStringLiteral("foo_bar"), QStringLiteral("fabulous"), QStringLiteral("bar"),
    QStringLiteral("barfoo"), QStringLiteral("xfxb") };

// Types one key per character, also those no key code stands for.
void typeCharacters(QWidget *widget, const QString &text)
{
    // Counts UTF-16 code units, not characters, so i has to skip the second half of a surrogate
    // pair. A text of two emoji has size 4 but sends two press and release pairs.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text.at(i).isHighSurrogate() ? 2 : 1;
        const QString character = text.mid(i, length);
        // The key code says nothing here; the line edit inserts the text carried by the event.
        // Sending both halves of a pair in one event keeps the character whole.
        QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, character, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, character, Qt::NoModifier);
        // Adds only the extra unit of a pair, as the loop adds the other one. For two emoji i goes
        // 0, 2, 4.
        i += length - 1;
    }
}

// Lists only the matches that end in an even digit.
class EvenCompletion : public TuoCompletion
{
protected:
    // Filters the list in place. A match that ends in something other than a digit goes too:
    // digitValue() is then -1, and -1 % 2 is -1, not 0. back() needs a non-empty string, so the
    // items must not be empty.
    void postProcessMatches(QStringList *matches) const override
    {
        matches->removeIf([](const QString &match) { return match.back().digitValue() % 2 != 0; });
    }
};

// Records what reaches setCompletedItems().
class RecordingLineEdit : public TuoLineEdit
{
public:
    // Notes the list before passing it on. The base call is still needed, or the popup would not
    // be filled and shownRows() would have nothing to compare.
    void setCompletedItems(const QStringList &list, bool autoSuggest) override
    {
        lists.append(list);
        TuoLineEdit::setCompletedItems(list, autoSuggest);
    }
    // One entry per call, oldest first, so its size also tells how often the line edit delivered
    // matches.
    QList<QStringList> lists;
};
} // namespace

using TestHelpers::shownRows;

// Qt Test runs each private slot as a test. A slot with a matching _data() slot runs once per row
// of that table, with a fresh line edit each time, so no setting leaks from one row to the next.
class tst_TuoLineEditPopup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaults();
    void popupMatching_data();
    void popupMatching();
    void inlineCompletionStaysPrefix_data();
    void inlineCompletionStaysPrefix();
    void rankedListIsBounded();
    void maxVisibleItems();
    void wrapAround_data();
    void wrapAround();
    void minimumCompletionLength();
    void showAllItemsOnFocus();
    void widenPopupToContents();
    void comboBoxesForward();
    void subclassesSeeTheMatchList();
};

// The line edit, the box and the combo box each report these defaults through their own getters.
// Changing a default in one of them means changing it in the others as well.
void tst_TuoLineEditPopup::defaults()
{
    TuoLineEdit edit;
    QCOMPARE(edit.popupMatching(), TuoLineEdit::Prefix);
    QCOMPARE(edit.maxVisibleItems(), 15);
    QVERIFY(edit.wrapAround());
    QCOMPARE(edit.minimumCompletionLength(), 0);
    QVERIFY(!edit.showAllItemsOnFocus());
    QVERIFY(!edit.widenPopupToContents());
    TuoCompletionBox box(nullptr);
    QCOMPARE(box.maxVisibleItems(), 15);
    QVERIFY(box.wrapAround());
    QVERIFY(!box.widenToContents());
    TuoComboBox combo(true);
    QCOMPARE(combo.popupMatching(), TuoLineEdit::Prefix);
    // The combo box has the prefix "completion" here because QComboBox already has a
    // maxVisibleItems() for its own list.
    QCOMPARE(combo.completionMaxVisibleItems(), 15);
    QVERIFY(combo.completionWrapAround());
    QCOMPARE(combo.minimumCompletionLength(), 0);
    QVERIFY(!combo.showAllItemsOnFocus());
    QVERIFY(!combo.widenPopupToContents());
}

void tst_TuoLineEditPopup::popupMatching_data()
{
    QTest::addColumn<Matching>("matching");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("prefix") << TuoLineEdit::Prefix << QStringLiteral("ba")
                            << QStringList { QStringLiteral("bar"), QStringLiteral("barfoo") };
    QTest::newRow("prefix, no match") << TuoLineEdit::Prefix << QStringLiteral("fb") << QStringList {};
    // foo_bar comes first in the items but last here: bar and barfoo start with the typed text,
    // while foo_bar has it only after the underscore.
    QTest::newRow("substring: start, then word start")
        << TuoLineEdit::Substring << QStringLiteral("bar")
        << QStringList { QStringLiteral("bar"), QStringLiteral("barfoo"), QStringLiteral("foo_bar") };
    QTest::newRow("substring, no match") << TuoLineEdit::Substring << QStringLiteral("fb") << QStringList {};
    // The letters must appear in order but may have gaps: f then b is found in foo_bar, fabulous
    // and xfxb. barfoo has its b before the f and drops out.
    QTest::newRow("fuzzy") << TuoLineEdit::Fuzzy << QStringLiteral("fb")
                           << QStringList { QStringLiteral("foo_bar"), QStringLiteral("fabulous"),
                                  QStringLiteral("xfxb") };
    // One capital in the typed text makes case count. No item holds a capital B, so the three rows
    // of the previous case vanish.
    QTest::newRow("fuzzy, smart case") << TuoLineEdit::Fuzzy << QStringLiteral("fB") << QStringList {};
}

void tst_TuoLineEditPopup::popupMatching()
{
    QFETCH(Matching, matching);
    QFETCH(QString, typed);
    QFETCH(QStringList, rows);

    TuoLineEdit edit;
    edit.completionObject()->setItems(items);
    edit.setPopupMatching(matching);
    showAndFocus(&edit);
    QTest::keyClicks(&edit, typed);
    QTRY_COMPARE(shownRows(&edit), rows);
    // The popup alone must not touch the text; only moving to a row does, as checked next.
    QCOMPARE(edit.text(), typed);

    // Backspace asks again with the shorter text; Escape gives back what was typed.
    if (!rows.isEmpty()) {
        // The first Down goes to the first row and copies it into the field. The guard above is
        // needed because rows.first() must not be called on an empty list.
        QTest::keyClick(&edit, Qt::Key_Down);
        QCOMPARE(edit.text(), rows.first());
        QTest::keyClick(&edit, Qt::Key_Escape);
        QCOMPARE(edit.text(), typed);
    }
}

void tst_TuoLineEditPopup::inlineCompletionStaysPrefix_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("firstRow");

    // foo_bar starts with "fo", so the field completes to foo_bar with the cursor still at 2.
    QTest::newRow("best match starts with the text")
        << QStringLiteral("fo") << QStringLiteral("foo_bar") << QStringLiteral("foo_bar");
    // Fuzzy matching ranks foo_bar first for "fb" too, but it does not start with "fb". Completing
    // inline would have to replace typed letters, so the field keeps "fb" and only the popup shows
    // the row.
    QTest::newRow("best match does not")
        << QStringLiteral("fb") << QStringLiteral("fb") << QStringLiteral("foo_bar");
}

void tst_TuoLineEditPopup::inlineCompletionStaysPrefix()
{
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(QString, firstRow);

    TuoLineEdit edit;
    // This mode combines the popup with inline completion, so both results can be checked after
    // the same keys.
    edit.setCompletionMode(TuoCompletion::ModeDropdownListAutomatic);
    edit.completionObject()->setItems(items);
    edit.setPopupMatching(TuoLineEdit::Fuzzy);
    showAndFocus(&edit);
    QTest::keyClicks(&edit, typed);
    QTRY_VERIFY(!shownRows(&edit).isEmpty());
    QCOMPARE(shownRows(&edit).first(), firstRow);
    QCOMPARE(edit.text(), text);
    // The cursor stays behind the typed part, and userText() leaves out the completed rest. Both
    // hold whether or not anything was completed.
    QCOMPARE(edit.cursorPosition(), typed.size());
    QCOMPARE(edit.userText(), typed);
}

void tst_TuoLineEditPopup::rankedListIsBounded()
{
    QStringList many;
    // Every item starts with x, so 500 more match than the limit allows and the cut must take
    // effect.
    for (int i = 0; i < TuoLineEdit::rankedPopupLimit + 500; ++i)
        many.append(QStringLiteral("x%1").arg(i));
    TuoLineEdit edit;
    edit.completionObject()->setItems(many);
    edit.setPopupMatching(TuoLineEdit::Substring);
    showAndFocus(&edit);
    QTest::keyClick(&edit, Qt::Key_X);
    QTRY_COMPARE(shownRows(&edit).size(), TuoLineEdit::rankedPopupLimit);
    // All items match equally well at their start, so the first one in the list is expected to
    // stay on top after the cut.
    QCOMPARE(shownRows(&edit).first(), QStringLiteral("x0"));
}

void tst_TuoLineEditPopup::maxVisibleItems()
{
    TuoLineEdit edit;
    QStringList ten;
    for (int i = 0; i < 10; ++i)
        ten.append(QStringLiteral("item%1").arg(i));
    edit.completionObject()->setItems(ten);
    edit.setMaxVisibleItems(3);
    showAndFocus(&edit);
    QTest::keyClick(&edit, Qt::Key_I);
    TuoCompletionBox *box = edit.completionBox(false);
    QVERIFY(box);
    QTRY_VERIFY(box->isVisible());
    QCOMPARE(box->maxVisibleItems(), 3);
    // One row stands for all, as the items differ only in their last digit. The height is measured
    // rather than fixed because it depends on font and style.
    const int row = box->visualItemRect(box->item(0)).height();
    // The frame counts twice, for top and bottom. With rows of 20 pixels and a frame of 1 this
    // gives 62, and 102 for five rows.
    QCOMPARE(box->height(), 3 * row + 2 * box->frameWidth());

    // Changed while shown: the popup adapts at once.
    edit.setMaxVisibleItems(5);
    // Compared without waiting, so the setter has to resize the box before it returns.
    QCOMPARE(box->height(), 5 * row + 2 * box->frameWidth());
    QCOMPARE(edit.maxVisibleItems(), 5);
}

void tst_TuoLineEditPopup::wrapAround_data()
{
    QTest::addColumn<bool>("wrap");
    QTest::newRow("wrapping") << true;
    QTest::newRow("not wrapping") << false;
}

void tst_TuoLineEditPopup::wrapAround()
{
    QFETCH(bool, wrap);
    TuoLineEdit edit;
    edit.completionObject()->setItems({ QStringLiteral("ab"), QStringLiteral("ac"), QStringLiteral("ad") });
    // The wrapping case sets nothing and so relies on the default being on.
    if (!wrap)
        edit.setWrapAround(false);
    showAndFocus(&edit);
    QTest::keyClick(&edit, Qt::Key_A);
    TuoCompletionBox *box = edit.completionBox(false);
    QVERIFY(box);
    QTRY_VERIFY(box->isVisible());
    // No row is current at first, so three presses go to rows 0, 1 and 2.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(&edit, Qt::Key_Down);
    QCOMPARE(box->currentRow(), 2);
    // The fourth press is one past the end: it returns to row 0 and "ab", or stays on row 2 and
    // "ad".
    QTest::keyClick(&edit, Qt::Key_Down);
    QCOMPARE(box->currentRow(), wrap ? 0 : 2);
    QCOMPARE(edit.text(), wrap ? QStringLiteral("ab") : QStringLiteral("ad"));
    // While the box is shown, Tab moves down like Down and follows the same wrap setting: 0 to 1
    // when wrapping, otherwise 2 stays 2.
    QTest::keyClick(&edit, Qt::Key_Tab);
    QCOMPARE(box->currentRow(), wrap ? 1 : 2);

    // Starts both cases from the top row, so that Up tests the other end.
    box->setCurrentRow(0);
    QTest::keyClick(&edit, Qt::Key_Up);
    QCOMPARE(box->currentRow(), wrap ? 2 : 0);
}

void tst_TuoLineEditPopup::minimumCompletionLength()
{
    TuoLineEdit edit;
    edit.completionObject()->setItems(items);
    edit.setMinimumCompletionLength(2);
    showAndFocus(&edit);
    QTest::keyClick(&edit, Qt::Key_B);
    QCOMPARE(shownRows(&edit), QStringList {});
    QTest::keyClick(&edit, Qt::Key_A);
    QTRY_COMPARE(shownRows(&edit), (QStringList { QStringLiteral("bar"), QStringLiteral("barfoo") }));
    // Going back to one character falls below the minimum again and must close the popup at once.
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QCOMPARE(shownRows(&edit), QStringList {});

    // Inline completion waits too; characters are code points, a surrogate pair is one.
    TuoLineEdit automatic;
    automatic.setCompletionMode(TuoCompletion::ModeAutomatic);
    // Two emoji are two code points but four UTF-16 units. Counting units would pass the minimum
    // of 3 and complete the trailing x.
    automatic.completionObject()->setItems(
        { QStringLiteral("\U0001F600\U0001F600x"), QStringLiteral("foobar") });
    automatic.setMinimumCompletionLength(3);
    showAndFocus(&automatic);
    QTest::keyClicks(&automatic, QStringLiteral("fo"));
    QCOMPARE(automatic.text(), QStringLiteral("fo"));
    QTest::keyClicks(&automatic, QStringLiteral("o"));
    QCOMPARE(automatic.text(), QStringLiteral("foobar"));
    automatic.clear();
    // Needs typeCharacters() so that each emoji arrives as one character.
    typeCharacters(&automatic, QStringLiteral("\U0001F600\U0001F600"));
    QCOMPARE(automatic.text(), QStringLiteral("\U0001F600\U0001F600"));
}

void tst_TuoLineEditPopup::showAllItemsOnFocus()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    // A plain field that takes the focus first, so that Tab and Backtab can move it into and out
    // of the tested one.
    auto *before = new QLineEdit(&window);
    auto *edit = new TuoLineEdit(&window);
    layout->addWidget(before);
    layout->addWidget(edit);
    edit->completionObject()->setItems(items);
    showAndFocus(&window, before);

    // Off: focusing shows nothing.
    QTest::keyClick(before, Qt::Key_Tab);
    QTRY_VERIFY(edit->hasFocus());
    // Gives a popup that opens late the time to show up before its absence is checked.
    QTest::qWait(20);
    QCOMPARE(shownRows(edit), QStringList {});

    edit->setShowAllItemsOnFocus(true);
    // The field already has the focus when the setting changes, so it has to lose and regain it to
    // trigger the list.
    QTest::keyClick(edit, Qt::Key_Backtab);
    QTRY_VERIFY(before->hasFocus());
    QTest::keyClick(before, Qt::Key_Tab);
    QTRY_COMPARE(shownRows(edit), items);

    // Typing narrows as usual; emptying the field lists everything again.
    QTest::keyClick(edit, Qt::Key_B);
    QTRY_COMPARE(shownRows(edit), (QStringList { QStringLiteral("bar"), QStringLiteral("barfoo") }));
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTRY_COMPARE(shownRows(edit), items);
    QCOMPARE(edit->text(), QString());

    // Not in a mode without popup.
    edit->completionBox()->hide();
    // The box is hidden first because a shown one uses Tab to move between rows, and the focus has
    // to move here.
    edit->setCompletionMode(TuoCompletion::ModeAutomatic);
    QTest::keyClick(edit, Qt::Key_Backtab);
    QTRY_VERIFY(before->hasFocus());
    QTest::keyClick(before, Qt::Key_Tab);
    QTRY_VERIFY(edit->hasFocus());
    QTest::qWait(20);
    QCOMPARE(shownRows(edit), QStringList {});
}

void tst_TuoLineEditPopup::widenPopupToContents()
{
    const QString wide = QStringLiteral("a very long row that cannot fit into the narrow field at all");
    TuoLineEdit edit;
    // A fixed width makes the width of the unwidened popup predictable.
    edit.setFixedWidth(80);
    edit.completionObject()->setItems({ wide, QStringLiteral("a") });
    showAndFocus(&edit);
    QTest::keyClick(&edit, Qt::Key_A);
    TuoCompletionBox *box = edit.completionBox(false);
    QVERIFY(box);
    QTRY_VERIFY(box->isVisible());
    QCOMPARE(box->width(), 80);

    // Closes the popup so that the next keys open it anew with the setting on.
    QTest::keyClick(&edit, Qt::Key_Escape);
    edit.setWidenPopupToContents(true);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClick(&edit, Qt::Key_A);
    QTRY_VERIFY(box->isVisible());
    const int needed = box->fontMetrics().horizontalAdvance(wide);
    // Strictly wider than the text, as the frame needs room too. The message prints the actual
    // width on failure.
    QVERIFY2(box->width() > needed, qPrintable(QString::number(box->width())));
    const QRect available = edit.screen()->availableGeometry();
    QVERIFY(box->width() <= available.width());
    QVERIFY(box->geometry().right() <= available.right() + 1);

    // Never wider than the screen.
    edit.completionObject()->addItem(QStringLiteral("a") + QString(2000, u'w'));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClick(&edit, Qt::Key_A);
    // Waits for the third row, since the box may still show the earlier two with their smaller
    // width.
    QTRY_COMPARE(box->count(), 3);
    QCOMPARE(box->width(), available.width());
    // At full screen width the box fits only if it starts at the left edge of the screen, whatever
    // the position of the field.
    QVERIFY(box->geometry().left() >= available.left());
}

void tst_TuoLineEditPopup::comboBoxesForward()
{
    // Set before the line edit exists, and after.
    TuoComboBox combo;
    // There is no line edit yet, so the combo box has to keep these three values and hand them
    // over once setEditable() creates one.
    combo.setPopupMatching(TuoLineEdit::Fuzzy);
    combo.setCompletionMaxVisibleItems(4);
    combo.setMinimumCompletionLength(2);
    combo.setEditable(true);
    auto *edit = qobject_cast<TuoLineEdit *>(combo.lineEdit());
    QVERIFY(edit);
    // From here on the line edit exists, and the setters must reach it directly.
    combo.setCompletionWrapAround(false);
    combo.setShowAllItemsOnFocus(true);
    combo.setWidenPopupToContents(true);
    QCOMPARE(edit->popupMatching(), TuoLineEdit::Fuzzy);
    QCOMPARE(edit->maxVisibleItems(), 4);
    QCOMPARE(edit->minimumCompletionLength(), 2);
    QVERIFY(!edit->wrapAround());
    QVERIFY(edit->showAllItemsOnFocus());
    QVERIFY(edit->widenPopupToContents());
    QCOMPARE(combo.maxVisibleItems(), 10); // the combo box's own list is left alone

    combo.completionObject()->setItems(items);
    showAndFocus(&combo, edit);
    // One character is below the minimum of 2, which shows that the forwarded value is used and
    // not just stored.
    QTest::keyClick(edit, Qt::Key_F);
    QCOMPARE(shownRows(edit), QStringList {});
    QTest::keyClick(edit, Qt::Key_B);
    QTRY_COMPARE(shownRows(edit),
        (QStringList { QStringLiteral("foo_bar"), QStringLiteral("fabulous"), QStringLiteral("xfxb") }));
    QCOMPARE(edit->completionBox()->maxVisibleItems(), 4);

    // This combo box has a line edit without a call to setEditable().
    TuoHistoryComboBox history;
    history.setPopupMatching(TuoLineEdit::Substring);
    auto *historyEdit = qobject_cast<TuoLineEdit *>(history.lineEdit());
    QVERIFY(historyEdit);
    QCOMPARE(historyEdit->popupMatching(), TuoLineEdit::Substring);
}

// Typing reaches the overrides of setCompletedItems() and postProcessMatches() with every match.
void tst_TuoLineEditPopup::subclassesSeeTheMatchList()
{
    QStringList numbered;
    for (int i = 0; i < 10; ++i)
        numbered.append(QStringLiteral("n%1").arg(i));
    QStringList even;
    for (int i = 0; i < 10; i += 2)
        even.append(QStringLiteral("n%1").arg(i));

    // Declared before the line edit that uses it, so it is destroyed after it.
    EvenCompletion completion;
    completion.setItems(numbered);
    RecordingLineEdit edit;
    edit.setCompletionObject(&completion);
    showAndFocus(&edit);
    // Three times: the completion object indexes its items after the first walks.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(&edit, Qt::Key_N);
        QTRY_COMPARE(shownRows(&edit), even);
        // Exactly one call per typed n: neither the Backspace that empties the field nor a
        // repeated query may add another.
        QCOMPARE(edit.lists.size(), i + 1);
        QCOMPARE(edit.lists.last(), even);
        QTest::keyClick(&edit, Qt::Key_Backspace);
    }
}

// Supplies main() with an application object. The .moc include below is needed because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(tst_TuoLineEditPopup)
#include "tst_tuolineedit_popup.moc"
