// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
// What assistive technology learns of the popup and the inline suggestion while real keys drive them.
// Runs under run-with-accessibility.sh: Qt reports events only while its accessibility is active.
#include <tuocompletion.h>
#include <tuocompletionbox.h>
#include <tuolineedit.h>

#include <QAccessible>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>

#include <memory>

#include "widgettesthelpers.h"

namespace {
// Plain copy of the event fields the tests compare, since the event itself belongs to Qt and may
// be gone once the handler returns. The object pointer serves as an identity to compare with and
// is not dereferenced here.
struct Recorded
{
    QAccessible::Event type;
    QObject *object;
    int child;
    int selectionStart;
    int selectionEnd;
};

// The update handler is a bare function pointer with no context argument, so the log it fills has
// to be reachable without a test object.
QList<Recorded> &recorded()
{
    static QList<Recorded> events;
    return events;
}

void record(QAccessibleEvent *event)
{
    // The selection bounds stay -1 for events that carry no selection.
    Recorded r { event->type(), event->object(), event->child(), -1, -1 };
    // Only this event type is cast, because the type is what tells which subclass of
    // QAccessibleEvent arrived.
    if (event->type() == QAccessible::TextSelectionChanged) {
        const auto *selection = static_cast<QAccessibleTextSelectionEvent *>(event);
        r.selectionStart = selection->selectionStart();
        r.selectionEnd = selection->selectionEnd();
    }
    recorded().append(r);
}

// Keeps the order of arrival, so callers can compare whole sequences and not just counts.
QList<Recorded> eventsOf(const QObject *object, QAccessible::Event type)
{
    QList<Recorded> found;
    for (const Recorded &r : std::as_const(recorded())) {
        if (r.object == object && r.type == type) {
            found.append(r);
        }
    }
    return found;
}

// The accessible child index of a popup row.
int childOfRow(TuoCompletionBox *box, int row)
{
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(box);
    if (!list || !list->tableInterface()) {
        // -2 is not a valid child index and also differs from the -1 that indexOfChild() gives for
        // an unknown child.
        return -2;
    }
    // The interface is asked for the index, so the tests do not assume that row and child numbers
    // are equal.
    return list->indexOfChild(list->tableInterface()->cellAt(row, 0));
}
} // namespace

class TestTuoCompletionBoxAccessibility : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void popupDescribesItself();
    void nameFollowsLanguage();
    void applicationsNameStays();
    void showAndHideReported();
    void currentRowReported_data();
    void currentRowReported();
    void inlineSuggestionReportedAsSelection();

private:
    // Owns the line edit through Qt parenthood; resetting it deletes both.
    std::unique_ptr<QWidget> window;
    TuoLineEdit *edit = nullptr;
    // Looked up afresh on each call. The result can be null, so tests that have only typed check
    // it before use.
    TuoCompletionBox *popup() const { return edit->completionBox(false); }
};

void TestTuoCompletionBoxAccessibility::initTestCase()
{
    // Active once Qt has reached the accessibility bus, which takes a round trip or two.
    QTRY_VERIFY2_WITH_TIMEOUT(
        QAccessible::isActive(), "accessibility is off: run under run-with-accessibility.sh", 10000);
    // Installed once for the whole run; the tests are kept apart by clearing the log in init() and
    // cleanup().
    QAccessible::installUpdateHandler(&record);
}

void TestTuoCompletionBoxAccessibility::init()
{
    window = std::make_unique<QWidget>();
    window->resize(400, 100);
    edit = new TuoLineEdit(window.get());
    edit->setGeometry(10, 10, 300, 30);
    edit->setCompletionMode(TuoCompletion::ModeDropdownList);
    // Typing "ap" matches apple, apricot and april as rows 0, 1 and 2, and leaves banana out. The
    // row numbers and the count of 3 in the tests rest on this list.
    edit->completionObject()->setItems({ QStringLiteral("apple"), QStringLiteral("apricot"),
        QStringLiteral("april"), QStringLiteral("banana") });
    TestHelpers::showAndFocus(window.get(), edit);
    // Cleared last, so events from showing and focusing the window do not count towards a test.
    recorded().clear();
}

void TestTuoCompletionBoxAccessibility::cleanup()
{
    window.reset();
    edit = nullptr;
    // Comes after the window is destroyed, which can itself raise events. It also drops pointers
    // to deleted objects, which a later widget at the same address could otherwise match.
    recorded().clear();
}

void TestTuoCompletionBoxAccessibility::popupDescribesItself()
{
    QTest::keyClicks(edit, QStringLiteral("ap"));
    QVERIFY(popup() && popup()->isVisible());
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(popup());
    QVERIFY(list);
    QCOMPARE(list->text(QAccessible::Name), QStringLiteral("Completions"));
    QVERIFY(!list->text(QAccessible::Description).isEmpty());
    QCOMPARE(list->role(), QAccessible::List);
    QCOMPARE(list->childCount(), 3);
    for (int row = 0; row < 3; ++row) {
        QAccessibleInterface *item = list->child(childOfRow(popup(), row));
        QVERIFY(item);
        QCOMPARE(item->role(), QAccessible::ListItem);
        QCOMPARE(item->text(QAccessible::Name), popup()->item(row)->text());
    }
}

void TestTuoCompletionBoxAccessibility::nameFollowsLanguage()
{
    QTranslator german;
    QVERIFY(german.load(QStringLiteral(TUO_GERMAN_CATALOG)));
    // Installed before the popup first opens, so its first texts are already looked up in German.
    QVERIFY(QCoreApplication::installTranslator(&german));
    QTest::keyClicks(edit, QStringLiteral("ap"));
    QVERIFY(popup() && popup()->isVisible());
    QCOMPARE(popup()->accessibleName(), QStringLiteral("Vervollst\u00e4ndigungen"));
    const QString germanDescription = popup()->accessibleDescription();
    QVERIFY(germanDescription.startsWith(QStringLiteral("Treffer")));

    QCoreApplication::removeTranslator(&german);
    // Escape closes the popup, and the "r" then makes the text "apr", which still matches apricot
    // and april. The popup therefore opens a second time, now without the translator, and must
    // have fresh texts.
    QTest::keyClick(edit, Qt::Key_Escape);
    QTest::keyClicks(edit, QStringLiteral("r"));
    QVERIFY(popup()->isVisible());
    QCOMPARE(popup()->accessibleName(), QStringLiteral("Completions"));
    QVERIFY(popup()->accessibleDescription() != germanDescription);
}

void TestTuoCompletionBoxAccessibility::applicationsNameStays()
{
    // Fetched before any typing, so the application's name is in place when the popup first opens.
    TuoCompletionBox *box = edit->completionBox();
    box->setAccessibleName(QStringLiteral("Cities"));
    QTest::keyClicks(edit, QStringLiteral("ap"));
    QVERIFY(box->isVisible());
    QCOMPARE(QAccessible::queryAccessibleInterface(box)->text(QAccessible::Name), QStringLiteral("Cities"));
    // Only the name was set by the application; the description must still be filled in.
    QVERIFY(!box->accessibleDescription().isEmpty());
}

void TestTuoCompletionBoxAccessibility::showAndHideReported()
{
    QTest::keyClicks(edit, QStringLiteral("ap"));
    QVERIFY(popup() && popup()->isVisible());
    // Exactly one event is required, so a doubled report fails as well as a missing one.
    QCOMPARE(eventsOf(popup(), QAccessible::ObjectShow).size(), 1);
    QVERIFY(eventsOf(popup(), QAccessible::ObjectHide).isEmpty());
    QTest::keyClick(edit, Qt::Key_Escape);
    QVERIFY(!popup()->isVisible());
    QCOMPARE(eventsOf(popup(), QAccessible::ObjectHide).size(), 1);
}

void TestTuoCompletionBoxAccessibility::currentRowReported_data()
{
    QTest::addColumn<QList<int>>("keys");
    // One expected row per entry in keys, in the same order.
    QTest::addColumn<QList<int>>("rows");
    QTest::newRow("down") << QList<int> { Qt::Key_Down } << QList<int> { 0 };
    QTest::newRow("down, down, up") << QList<int> { Qt::Key_Down, Qt::Key_Down, Qt::Key_Up }
                                    << QList<int> { 0, 1, 0 };
    // Control+End jumps to row 2, the last of three matches, and Down then wraps round to row 0.
    // Key and modifier are packed into one int to fit the column.
    QTest::newRow("end and wrap") << QList<int> { (Qt::ControlModifier | Qt::Key_End).toCombined(),
        Qt::Key_Down } << QList<int> { 2, 0 };
    // -2 is not a key but a marker that makes the test call setCurrentRow(2) directly.
    QTest::newRow("programmatic") << QList<int> { -2 } << QList<int> { 2 };
}

void TestTuoCompletionBoxAccessibility::currentRowReported()
{
    QFETCH(QList<int>, keys);
    QFETCH(QList<int>, rows);
    QTest::keyClicks(edit, QStringLiteral("ap"));
    QVERIFY(popup() && popup()->isVisible());
    // Drops whatever opening the popup reported, leaving only events caused by the steps below.
    recorded().clear();
    for (const int key : std::as_const(keys)) {
        if (key == -2) {
            popup()->setCurrentRow(2);
        } else {
            const QKeyCombination combination = QKeyCombination::fromCombined(key);
            QTest::keyClick(edit, combination.key(), combination.keyboardModifiers());
        }
    }
    // The popup reports focus on its rows while keyboard focus stays in the line edit.
    QVERIFY(edit->hasFocus());
    QList<int> focused;
    for (const Recorded &r : eventsOf(popup(), QAccessible::Focus)) {
        focused.append(r.child);
    }
    QList<int> selected;
    for (const Recorded &r : eventsOf(popup(), QAccessible::Selection)) {
        selected.append(r.child);
    }
    QList<int> expected;
    for (const int row : std::as_const(rows)) {
        expected.append(childOfRow(popup(), row));
    }
    // Compares count and order: for rows 2, 0 there must be exactly two focus events, for those
    // children in turn. The selection events must match the same list.
    QCOMPARE(focused, expected);
    QCOMPARE(selected, expected);
}

void TestTuoCompletionBoxAccessibility::inlineSuggestionReportedAsSelection()
{
    // Replaces the dropdown mode set by init(), since this test needs the suggestion inside the
    // edit.
    edit->setCompletionMode(TuoCompletion::ModeAutomatic);
    QTest::keyClick(edit, Qt::Key_A);
    QCOMPARE(edit->text(), QStringLiteral("apple"));
    const QList<Recorded> selections = eventsOf(edit, QAccessible::TextSelectionChanged);
    QVERIFY(!selections.isEmpty());
    // One typed character leaves "pple" as the suggestion, so the selection runs from 1 to 5, the
    // end being exclusive. Only the last event is checked because earlier ones may describe
    // intermediate states.
    QCOMPARE(selections.last().selectionStart, 1);
    QCOMPARE(selections.last().selectionEnd, 5);
    // And what a reader asks for afterwards: the text and its selected part.
    QAccessibleTextInterface *text = QAccessible::queryAccessibleInterface(edit)->textInterface();
    QVERIFY(text);
    QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("apple"));
    QCOMPARE(text->selectionCount(), 1);
    // Starts outside the valid range, so a call that leaves the outputs untouched fails the
    // comparison.
    int start = -1;
    int end = -1;
    text->selection(0, &start, &end);
    QCOMPARE(start, 1);
    QCOMPARE(end, 5);
}

QTEST_MAIN(TestTuoCompletionBoxAccessibility)
#include "tst_tuocompletionbox_accessibility.moc"
