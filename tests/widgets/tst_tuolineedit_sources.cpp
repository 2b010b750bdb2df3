// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
// Completion sources that answer late: items added while the popup is shown or after a request that
// found nothing, from timers, worker threads and the path completion's listing.
#include <tuocombobox.h>
#include <tuocompletion.h>
#include <tuocompletionbox.h>
#include <tuohistorycombobox.h>
#include <tuolineedit.h>
#include <tuopathcompletion.h>

#include "widgettesthelpers.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

using TestHelpers::showAndFocus;

// Turns a braced list of literals into a QStringList, read as UTF-8 and kept in the order written.
// That order matters, because most checks compare a whole list with the popup's rows.
static QStringList strings(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *text : texts)
        list.append(QString::fromUtf8(text));
    return list;
}

// Counts the list queries that reach the completion object: one per popup refresh.
class CountingCompletion : public TuoCompletion
{
public:
    // Mutable because the hook that raises it is const.
    mutable int listQueries = 0;

protected:
    // Leaves the matches untouched, so the popup shows the same rows as with a plain completion
    // object.
    void postProcessMatches(QStringList *) const override { ++listQueries; }
};

// Source of items for the worker thread test. It holds no reference to the completion object: its
// signal is the only link, so the connection decides in which thread the item is added.
class Adder : public QObject
{
    Q_OBJECT
public:
    // Emits apex0, apex1 and so on up to count - 1. The texts are distinct and begin with "ap", so
    // each one adds a row to a popup opened for that prefix.
    void run(int count)
    {
        for (int i = 0; i < count; ++i)
            Q_EMIT item(QStringLiteral("apex%1").arg(i));
    }
Q_SIGNALS:
    void item(const QString &text);
};

// Qt Test runs the private slots as test functions. A slot ending in _data fills the table for the
// slot of the same name, which then runs once per row.
class tst_TuoLineEditSources : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shownPopupRefreshesForArrivedItems_data();
    void shownPopupRefreshesForArrivedItems();
    void burstCostsOneRefresh();
    void itemsFromAWorkerThread();
    void unansweredRequestIsAnsweredLater();
    void nothingHappensWithoutPopupOrRequest();
    void substringPopupStaysASubstringList();
    void rankedPopupRefreshes_data();
    void rankedPopupRefreshes();
    void pathCompletionInALineEdit();
    void pathCompletionInAComboBox();

    void shiftDeleteRemovesTheCurrentRow_data();
    void shiftDeleteRemovesTheCurrentRow();
    void shiftDeleteCutsOtherwise_data();
    void shiftDeleteCutsOtherwise();
    void shiftDeleteInAHistoryComboBox();
};

void tst_TuoLineEditSources::shownPopupRefreshesForArrivedItems_data()
{
    // The mode travels as an int and is cast back in the test, which spares the enum a metatype
    // registration for QFETCH.
    QTest::addColumn<int>("mode");
    QTest::newRow("dropdown list") << int(TuoCompletion::ModeDropdownList);
    QTest::newRow("dropdown list and automatic") << int(TuoCompletion::ModeDropdownListAutomatic);
}

void tst_TuoLineEditSources::shownPopupRefreshesForArrivedItems()
{
    QFETCH(int, mode);
    TuoLineEdit edit;
    edit.setCompletionMode(TuoCompletion::CompletionMode(mode));
    edit.completionObject()->setItems(strings({ "apple", "apricot", "banana" }));
    showAndFocus(&edit);
    QTest::keyClicks(&edit, QStringLiteral("ap"));
    TuoCompletionBox *box = edit.completionBox(false);
    QVERIFY(box);
    QTRY_VERIFY(box->isVisible());
    // Remembered instead of written out as "ap", since the automatic mode may have put a selected
    // suggestion behind the typed letters and both rows share this body.
    const QString shownText = edit.text();
    const QString selected = edit.selectedText();

    // Arrivals before the user walks the rows: neither the text nor an inline suggestion changes.
    QTimer::singleShot(
        0, edit.completionObject(), [&edit] { edit.completionObject()->addItem(QStringLiteral("apex")); });
    // Polls, because the timer and the refresh both need the event loop to turn. In insertion
    // order "apex" lands at the end, although it would sort first.
    QTRY_COMPARE(box->items(), strings({ "apple", "apricot", "apex" }));
    QCOMPARE(edit.text(), shownText);
    QCOMPARE(edit.selectedText(), selected);

    // On a row: the row stays current, the line edit keeps the row's text.
    QTest::keyClick(&edit, Qt::Key_Down);
    // The first Down moves from the typed text to the first row.
    QCOMPARE(box->currentItem()->text(), QStringLiteral("apple"));
    QTimer::singleShot(
        0, edit.completionObject(), [&edit] { edit.completionObject()->addItem(QStringLiteral("apse")); });
    QTRY_COMPARE(box->items(), strings({ "apple", "apricot", "apex", "apse" }));
    QVERIFY(box->isVisible());
    QCOMPARE(box->currentItem()->text(), QStringLiteral("apple"));
    QCOMPARE(edit.text(), QStringLiteral("apple"));
    // The popup still belongs to the typed "ap", not to the "apple" now in the line edit. A
    // refresh that searched for the displayed text would lose "apricot", "apex" and "apse".
    QCOMPARE(box->cancelledText(), QStringLiteral("ap"));

    // Items that go away leave the popup too; nothing left hides it.
    edit.completionObject()->removeItem(QStringLiteral("apple"));
    // The removed item was also the current row, so this covers a refresh whose current row has
    // vanished.
    QTRY_COMPARE(box->items(), strings({ "apricot", "apex", "apse" }));
    // Replaces the whole list with one item that does not begin with "ap", which leaves the
    // refresh without a match.
    edit.completionObject()->setItems(strings({ "banana" }));
    QTRY_VERIFY(!box->isVisible());
}

void tst_TuoLineEditSources::burstCostsOneRefresh()
{
    TuoLineEdit edit;
    auto *comp = new CountingCompletion;
    edit.setCompletionObject(comp);
    // The completion object was created without a parent; this makes the line edit responsible for
    // deleting it.
    edit.setAutoDeleteCompletionObject(true);
    comp->setItems(strings({ "apple", "apricot" }));
    showAndFocus(&edit);
    QTest::keyClicks(&edit, QStringLiteral("ap"));
    TuoCompletionBox *box = edit.completionBox(false);
    QTRY_VERIFY(box && box->isVisible());

    // Typing has already caused queries of its own. Resetting here, once the popup is up, leaves
    // only those caused by the burst.
    comp->listQueries = 0;
    // All 3000 additions happen inside one timer callback, so control does not return to the event
    // loop between them and a deferred refresh can cover them together.
    QTimer::singleShot(0, comp, [comp] {
        for (int i = 0; i < 3000; ++i)
            comp->addItem(QStringLiteral("apex%1").arg(i));
    });
    // The two initial items plus 3000 arrivals, all beginning with "ap".
    QTRY_COMPARE(box->items().size(), 3002);
    // The comparison above returns as soon as the rows are complete. The extra wait gives a
    // superfluous second refresh time to show up in the counter.
    QTest::qWait(50);
    QCOMPARE(comp->listQueries, 1);
}

void tst_TuoLineEditSources::itemsFromAWorkerThread()
{
    TuoLineEdit edit;
    edit.completionObject()->setItems(strings({ "apple", "apricot" }));
    showAndFocus(&edit);
    QTest::keyClicks(&edit, QStringLiteral("ap"));
    TuoCompletionBox *box = edit.completionBox(false);
    QTRY_VERIFY(box && box->isVisible());

    QThread thread;
    Adder adder;
    // From here on, calls queued to the adder run in the worker thread once it has started. The
    // adder has no parent, which moveToThread() requires.
    adder.moveToThread(&thread);
    // Queued, so that addItem() runs in the thread of the completion object and not in the worker
    // that emits. The overload has to be named because addItem() has more than one.
    connect(&adder, &Adder::item, edit.completionObject(),
        qOverload<const QString &>(&TuoCompletion::addItem), Qt::QueuedConnection);
    thread.start();
    // Declared after the thread and the adder, so it runs before either is destroyed, also when a
    // failing check returns early. Destroying a QThread that is still running would abort the
    // program.
    const auto stop = qScopeGuard([&thread] {
        thread.quit();
        thread.wait();
    });
    // Posts the call to the adder's event loop; calling run() directly would emit from the test's
    // own thread.
    QMetaObject::invokeMethod(
        &adder, [&adder] { adder.run(100); }, Qt::QueuedConnection);
    // Two initial items plus apex0 to apex99.
    QTRY_COMPARE(box->items().size(), 102);
    QCOMPARE(edit.text(), QStringLiteral("ap"));
}

void tst_TuoLineEditSources::unansweredRequestIsAnsweredLater()
{
    TuoLineEdit edit;
    edit.setCompletionMode(TuoCompletion::ModeDropdownListAutomatic);
    edit.completionObject()->setItems(strings({ "banana" }));
    showAndFocus(&edit);
    // No item begins with "xy", so the request stays open without a popup.
    QTest::keyClicks(&edit, QStringLiteral("xy"));
    QVERIFY(!edit.completionBox(false) || !edit.completionBox(false)->isVisible());

    QTimer::singleShot(0, edit.completionObject(), [&edit] {
        // Both items arrive in one call and both begin with "xy".
        edit.completionObject()->insertItems(strings({ "xylophone", "xyst" }));
    });
    QTRY_VERIFY(edit.completionBox(false) && edit.completionBox(false)->isVisible());
    QCOMPARE(edit.completionBox(false)->items(), strings({ "xylophone", "xyst" }));
    // Answered late, so not inline: the user may have typed on meanwhile.
    QCOMPARE(edit.text(), QStringLiteral("xy"));
    // A selection here would mean that a suggestion had been placed inline after all.
    QVERIFY(!edit.hasSelectedText());
    QTest::keyClick(&edit, Qt::Key_Down);
    QCOMPARE(edit.text(), QStringLiteral("xylophone"));
}

void tst_TuoLineEditSources::nothingHappensWithoutPopupOrRequest()
{
    TuoLineEdit edit;
    edit.completionObject()->setItems(strings({ "banana" }));
    showAndFocus(&edit);
    QTest::keyClicks(&edit, QStringLiteral("xy"));
    // The user typed on: the unanswered request is no longer the text.
    QTest::keyClick(&edit, Qt::Key_Z);
    // Matches the old request "xy" but not the present text "xyz", so a popup here could only come
    // from answering the outdated request.
    edit.completionObject()->addItem(QStringLiteral("xylophone"));
    // That nothing happens cannot be polled for, so the test gives a refresh a fixed time to
    // appear.
    QTest::qWait(50);
    QVERIFY(!edit.completionBox(false) || !edit.completionBox(false)->isVisible());

    // An inline mode never shows a popup for arrivals.
    TuoLineEdit inlineEdit;
    inlineEdit.setCompletionMode(TuoCompletion::ModeAutomatic);
    showAndFocus(&inlineEdit);
    QTest::keyClicks(&inlineEdit, QStringLiteral("ba"));
    inlineEdit.completionObject()->addItem(QStringLiteral("banana"));
    QTest::qWait(50);
    // Stricter than the check above: the box must not even have been created.
    QVERIFY(!inlineEdit.completionBox(false));
    QCOMPARE(inlineEdit.text(), QStringLiteral("ba"));
}

void tst_TuoLineEditSources::substringPopupStaysASubstringList()
{
    TuoLineEdit edit;
    edit.setCompletionMode(TuoCompletion::ModeDropdownList);
    // "pp" occurs inside "pineapple" and "apple" but begins neither, and "grape" lacks it. Only a
    // substring search gives the two rows expected below.
    edit.completionObject()->setItems(strings({ "pineapple", "apple", "grape" }));
    showAndFocus(&edit);
    QTest::keyClicks(&edit, QStringLiteral("pp"));
    // Ctrl+T asks for the substring list; typing alone finds no item beginning with "pp".
    QTest::keyClick(&edit, Qt::Key_T, Qt::ControlModifier);
    TuoCompletionBox *box = edit.completionBox(false);
    QTRY_VERIFY(box && box->isVisible());
    QCOMPARE(box->items().size(), 2);
    // "hippo" has "pp" in the middle, so a refresh that fell back to prefix matching would not
    // list it.
    edit.completionObject()->addItem(QStringLiteral("hippo"));
    QTRY_COMPARE(box->items().size(), 3);
    QVERIFY(box->items().contains(QStringLiteral("hippo")));
    // The highlighting must stay in step with the kind of list across the refresh.
    QCOMPARE(box->highlightMode(), TuoCompletionBox::HighlightSubstring);
}

void tst_TuoLineEditSources::rankedPopupRefreshes_data()
{
    QTest::addColumn<int>("matching");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("arrives");
    // "fb" is not a substring of "foo_bar" or "fab", but both contain f and later b, so only the
    // fuzzy matching lists them.
    QTest::newRow("fuzzy") << int(TuoLineEdit::Fuzzy) << QStringLiteral("fb") << strings({ "foo_bar" })
                           << QStringLiteral("fab");
    // "ar" ends "foo_bar" and begins "arc", which covers a match at either end of an item.
    QTest::newRow("substring") << int(TuoLineEdit::Substring) << QStringLiteral("ar")
                               << strings({ "foo_bar" }) << QStringLiteral("arc");
}

void tst_TuoLineEditSources::rankedPopupRefreshes()
{
    QFETCH(int, matching);
    QFETCH(QString, typed);
    QFETCH(QStringList, before);
    QFETCH(QString, arrives);
    TuoLineEdit edit;
    edit.setPopupMatching(TuoLineEdit::PopupMatching(matching));
    edit.completionObject()->setItems(before);
    showAndFocus(&edit);
    QTest::keyClicks(&edit, typed);
    TuoCompletionBox *box = edit.completionBox(false);
    QTRY_VERIFY(box && box->isVisible());
    QCOMPARE(box->items(), before);
    edit.completionObject()->addItem(arrives);
    // Only the size and the presence of the new row are checked, which leaves its rank among the
    // rows open.
    QTRY_COMPARE(box->items().size(), before.size() + 1);
    QVERIFY(box->items().contains(arrives));
    QCOMPARE(edit.text(), typed);

    // A request in that matching which found nothing is answered when a match arrives.
    TuoLineEdit late;
    late.setPopupMatching(TuoLineEdit::PopupMatching(matching));
    // Shares no letter with "fb" or "ar", so the request finds nothing in either matching.
    late.completionObject()->addItem(QStringLiteral("zzz"));
    showAndFocus(&late);
    QTest::keyClicks(&late, typed);
    QVERIFY(!late.completionBox(false) || !late.completionBox(false)->isVisible());
    late.completionObject()->insertItems(before);
    QTRY_VERIFY(late.completionBox(false) && late.completionBox(false)->isVisible());
    QCOMPARE(late.completionBox(false)->items(), before);
    QCOMPARE(late.text(), typed);
}

void tst_TuoLineEditSources::pathCompletionInALineEdit()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    // Creates docs as well as drafts. This has to come before the files, since opening a file for
    // writing does not create its directory.
    QVERIFY(QDir(tmp.path()).mkpath(QStringLiteral("docs/drafts")));
    // The dot file and the file outside docs are there to be left out of the rows expected for
    // "docs/".
    for (const char *name : { "docs/notes.txt", "docs/.secret", "readme.txt" }) {
        QFile f(tmp.filePath(QString::fromUtf8(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    TuoLineEdit edit;
    auto *comp = new TuoPathCompletion;
    // Makes the typed "docs/" relative to the temporary directory, independent of where the test
    // is started.
    comp->setBaseDirectory(tmp.path());
    edit.setCompletionObject(comp);
    edit.setAutoDeleteCompletionObject(true);
    showAndFocus(&edit);
    QTest::keyClicks(&edit, QStringLiteral("docs/"));
    QTRY_VERIFY(edit.completionBox(false) && edit.completionBox(false)->isVisible());
    // Polled separately from the visibility, as the listing may still be arriving when the popup
    // opens. Directories end in a slash, files do not.
    QTRY_COMPARE(edit.completionBox(false)->items(), strings({ "docs/drafts/", "docs/notes.txt" }));
    QTest::keyClick(&edit, Qt::Key_D);
    // The text is now "docs/d", which drops notes.txt.
    QTRY_COMPARE(edit.completionBox(false)->items(), strings({ "docs/drafts/" }));
    QTest::keyClick(&edit, Qt::Key_Down);
    QCOMPARE(edit.text(), QStringLiteral("docs/drafts/"));
}

void tst_TuoLineEditSources::pathCompletionInAComboBox()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    QVERIFY(QDir(tmp.path()).mkpath(QStringLiteral("music")));
    QVERIFY(QDir(tmp.path()).mkpath(QStringLiteral("movies")));
    TuoComboBox combo(true);
    auto *comp = new TuoPathCompletion;
    comp->setBaseDirectory(tmp.path());
    comp->setFilter(TuoPathCompletion::DirectoriesOnly);
    combo.setCompletionObject(comp);
    combo.setAutoDeleteCompletionObject(true);
    // The keys are typed into the inner line edit, so that is the widget which needs the focus,
    // while the combo box is the window being shown.
    showAndFocus(&combo, combo.lineEdit());
    QTest::keyClicks(combo.lineEdit(), QStringLiteral("m"));
    auto *edit = qobject_cast<TuoLineEdit *>(combo.lineEdit());
    QVERIFY(edit);
    QTRY_VERIFY(edit->completionBox(false) && edit->completionBox(false)->isVisible());
    // The rows come out by name, although music was created first.
    QTRY_COMPARE(edit->completionBox(false)->items(), strings({ "movies/", "music/" }));
}

void tst_TuoLineEditSources::shiftDeleteRemovesTheCurrentRow_data()
{
    QTest::addColumn<int>("order");
    QTest::newRow("insertion") << int(TuoCompletion::Insertion);
    QTest::newRow("sorted") << int(TuoCompletion::Sorted);
}

void tst_TuoLineEditSources::shiftDeleteRemovesTheCurrentRow()
{
    QFETCH(int, order);
    TuoLineEdit edit;
    edit.setEntryRemovalEnabled(true);
    edit.completionObject()->setOrder(TuoCompletion::CompOrder(order));
    // The two orders differ in their first row: "apple" by insertion, "apex" when sorted. The test
    // therefore reads the removed text from the box instead of naming it.
    edit.completionObject()->setItems(strings({ "apple", "apricot", "apex" }));
    showAndFocus(&edit);
    QTest::keyClicks(&edit, QStringLiteral("ap"));
    TuoCompletionBox *box = edit.completionBox(false);
    QTRY_VERIFY(box && box->isVisible());
    QTest::keyClick(&edit, Qt::Key_Down);
    const QString removed = box->currentItem()->text();
    QCOMPARE(edit.text(), removed);
    QSignalSpy spy(&edit, &TuoLineEdit::entryRemoved);

    QTest::keyClick(&edit, Qt::Key_Delete, Qt::ShiftModifier);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().toString(), removed);
    QVERIFY(!edit.completionObject()->items().contains(removed));
    QCOMPARE(edit.completionObject()->items().size(), 2);
    // Down had put the row's text into the line edit; removing the row brings back what was typed.
    QCOMPARE(edit.text(), QStringLiteral("ap"));
    QVERIFY(box->isVisible());
    QCOMPARE(box->items().size(), 2);
    QVERIFY(!box->items().contains(removed));
    // Without a current row, the next Down enters the list again from the top, which the steps
    // below rely on.
    QVERIFY(!box->currentItem());

    // The next row goes the same way; the last one leaves nothing to show.
    QTest::keyClick(&edit, Qt::Key_Down);
    QTest::keyClick(&edit, Qt::Key_Delete, Qt::ShiftModifier);
    QTest::keyClick(&edit, Qt::Key_Down);
    QTest::keyClick(&edit, Qt::Key_Delete, Qt::ShiftModifier);
    // One signal for each of the three removals, counting the first one above.
    QCOMPARE(spy.count(), 3);
    QVERIFY(edit.completionObject()->isEmpty());
    QVERIFY(!box->isVisible());
    QCOMPARE(edit.text(), QStringLiteral("ap"));
}

void tst_TuoLineEditSources::shiftDeleteCutsOtherwise_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("onARow");
    QTest::newRow("option off, on a row") << false << true;
    QTest::newRow("option on, no current row") << true << false;
    QTest::newRow("option off, no current row") << false << false;
}

void tst_TuoLineEditSources::shiftDeleteCutsOtherwise()
{
    QFETCH(bool, enabled);
    QFETCH(bool, onARow);
    TuoLineEdit edit;
    edit.setEntryRemovalEnabled(enabled);
    // With the inline suggestion the line edit can hold more than the typed "ap", which gives the
    // selection below its two characters even without a current row.
    edit.setCompletionMode(TuoCompletion::ModeDropdownListAutomatic);
    edit.completionObject()->setItems(strings({ "apple", "apricot" }));
    showAndFocus(&edit);
    QTest::keyClicks(&edit, QStringLiteral("ap"));
    TuoCompletionBox *box = edit.completionBox(false);
    QTRY_VERIFY(box && box->isVisible());
    if (onARow) {
        QTest::keyClick(&edit, Qt::Key_Down);
        QVERIFY(box->currentItem());
    }
    // On the row "apple" this selects "pp", so the cut leaves "ale" and puts "pp" on the
    // clipboard.
    edit.setSelection(1, 2);
    const QString selected = edit.selectedText();
    const QString before = edit.text();
    QSignalSpy spy(&edit, &TuoLineEdit::entryRemoved);
    QTest::keyClick(&edit, Qt::Key_Delete, Qt::ShiftModifier);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(edit.completionObject()->items().size(), 2);
    // Works on a copy, because remove() changes the string it is called on.
    QCOMPARE(edit.text(), QString(before).remove(1, 2));
    QCOMPARE(QGuiApplication::clipboard()->text(), selected);
}

void tst_TuoLineEditSources::shiftDeleteInAHistoryComboBox()
{
    TuoHistoryComboBox combo;
    combo.setEntryRemovalEnabled(true);
    combo.setHistoryItems(strings({ "alpha", "alps", "beta" }), true);
    showAndFocus(&combo, combo.lineEdit());
    QTest::keyClicks(combo.lineEdit(), QStringLiteral("al"));
    auto *edit = qobject_cast<TuoLineEdit *>(combo.lineEdit());
    QVERIFY(edit);
    QTRY_VERIFY(edit->completionBox(false) && edit->completionBox(false)->isVisible());
    QTest::keyClick(edit, Qt::Key_Down);
    const QString removed = edit->completionBox(false)->currentItem()->text();
    // Listens to the combo box, not to its line edit, so the removal has to be passed on by the
    // outer widget.
    QSignalSpy spy(&combo, &TuoComboBox::entryRemoved);
    QTest::keyClick(edit, Qt::Key_Delete, Qt::ShiftModifier);
    QCOMPARE(spy.count(), 1);
    QVERIFY(!combo.historyItems().contains(removed));
    QCOMPARE(combo.historyItems().size(), 2);
    // The completion object must hold just the entries left in the history. The helper returns its
    // texts sorted and without weights, so the history is copied and sorted before comparing.
    QCOMPARE(TestHelpers::completionTexts(combo.completionObject()), [&] {
        QStringList left = combo.historyItems();
        left.sort();
        return left;
    }());
    // "alpha" and "alps" matched "al"; one of them is gone and "beta" never matched.
    QCOMPARE(edit->completionBox(false)->items().size(), 1);
}

// Supplies main() with an application object. The moc include after it is needed because classes
// with Q_OBJECT are defined in a source file, not in a header.
QTEST_MAIN(tst_TuoLineEditSources)
#include "tst_tuolineedit_sources.moc"
