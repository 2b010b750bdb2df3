// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#include <tuocompletion.h>
#include <tuohistorycombobox.h>
#include <tuolineedit.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QWheelEvent>

#include <functional>

#include "widgettesthelpers.h"

namespace {

using TestHelpers::completionTexts;
using TestHelpers::showAndFocus;
using TestHelpers::withContextMenu;

// Makes a history comparable with completionTexts(). The completion object holds a text once
// however often the history repeats it, so repeats go first and the rest is put in order: {b, a,
// b} becomes {a, b}.
QStringList sortedUnique(QStringList texts)
{
    texts.removeDuplicates();
    texts.sort();
    return texts;
}

// The range is half open: numbered("e", 0, 5) gives e0 to e4, and from >= to gives an empty list.
// The tables below count on this when they add up to exactly 50 texts.
QStringList numbered(const QString &prefix, int from, int to)
{
    QStringList texts;
    for (int i = from; i < to; ++i) {
        texts.append(prefix + QString::number(i));
    }
    return texts;
}

using TestHelpers::colouredIcon;

// Builds a turn at the widget's centre with a null pixel delta, so a receiver has just the angle
// delta to go by. Qt counts 120 units for one notch of an ordinary wheel; positive values turn
// away from the user. The event is constructed in the return statement and so needs no copy.
QWheelEvent wheelEvent(QWidget *widget, int angleDeltaY)
{
    const QPointF pos(widget->width() / 2.0, widget->height() / 2.0);
    return QWheelEvent(pos, widget->mapToGlobal(pos), QPoint(), QPoint(0, angleDeltaY), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
}

// Delivery is synchronous, so the event can live on the stack and the result can be checked right
// after the call. It passes through QApplication, whose popup handling may drop it;
// wheelWithPopupOpen() relies on that difference from calling event() directly.
void sendWheel(QWidget *widget, int angleDeltaY)
{
    QWheelEvent event = wheelEvent(widget, angleDeltaY);
    QApplication::sendEvent(widget, &event);
}

// Lets a test hand an event to the combo box past the application's event filtering.
class HistoryComboBox : public TuoHistoryComboBox
{
public:
    using TuoHistoryComboBox::event;
    using TuoHistoryComboBox::TuoHistoryComboBox;
};

// Stands in for a loaded translation file. It answers for one exact combination of context, source
// text and disambiguation, so the translated menu text appears only if the combo box looks it up
// with all three.
class CatalogStub : public QTranslator
{
public:
    // A QTranslator without loaded data counts as empty, and installTranslator() returns false for
    // an empty one. Without this override the check in clearHistoryEntryIsTranslated() would fail
    // before the menu is opened.
    bool isEmpty() const override { return false; }
    QString translate(
        const char *context, const char *sourceText, const char *disambiguation, int) const override
    {
        // qstrcmp() accepts null pointers, which matters because texts without a disambiguation
        // arrive here with a null one.
        if (qstrcmp(context, "TuoHistoryComboBox") == 0 && qstrcmp(sourceText, "Clear &History") == 0
            && qstrcmp(disambiguation, "@action:inmenu") == 0) {
            return QStringLiteral("Verlauf &leeren");
        }
        // A null string means "not found", so Qt goes on to the next translator and finally to the
        // source text. Other texts in the application stay as they are.
        return QString();
    }
};

} // namespace

// Qt Test runs initTestCase() once, then each slot, repeating a slot for every row of the function
// with the same name plus "_data". Each test builds its own combo box and shares nothing with the
// others but the icon theme. Most compare views that must stay in step: the history list (newest
// entry at index 0), the text in the line edit and the texts in the completion object. Walks
// through the history are driven by real key and wheel events, so those tests show and focus the
// widget first.
class TestTuoHistoryComboBox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void defaults();

    void addToHistory_data();
    void addToHistory();
    void fullHistoryDropsOldest_data();
    void fullHistoryDropsOldest();
    void zeroMaximumHoldsNothing();
    void loweringMaxCount_data();
    void loweringMaxCount();
    void setHistoryItems_data();
    void setHistoryItems();
    void insertItemsWithIconProvider();
    void removeFromHistory_data();
    void removeFromHistory();
    void clearHistory();
    void withoutCompletion();

    void rotationWalk_data();
    void rotationWalk();
    void returnEndsWalk();
    void activatingEntryEndsWalk();
    void wheelWithPopupOpen();
    void wheelSteps_data();
    void wheelSteps();

    void histControl_data();
    void histControl();

    void returnReportsTypedText_data();
    void returnReportsTypedText();

    void clearHistoryEntry();
    void clearHistoryEntryIsTranslated();

private:
    // A member rather than a local of initTestCase(), because the directory is deleted with this
    // object and the icon theme has to stay on disk while the later tests use it.
    QTemporaryDir iconTheme;
};

void TestTuoHistoryComboBox::initTestCase()
{
    // A one-icon theme, so that the theme icon of the context-menu entry can be recognised by name.
    QVERIFY(iconTheme.isValid());
    const QString dir = iconTheme.filePath(QStringLiteral("tuotest"));
    QVERIFY(QDir().mkpath(dir + QStringLiteral("/16x16/actions")));
    // The index must name the directory that holds the icon. The section name, the Directories
    // entry and the path created above all have to agree, or the theme lookup finds nothing.
    QFile index(dir + QStringLiteral("/index.theme"));
    QVERIFY(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=tuotest\nDirectories=16x16/actions\n\n"
                "[16x16/actions]\nSize=16\nType=Fixed\n");
    // Closing flushes the buffered text to disk before QIcon reads the index.
    index.close();
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::green);
    QVERIFY(pixmap.save(dir + QStringLiteral("/16x16/actions/edit-clear-history.png")));
    // The search path is the parent directory and the theme name is the subdirectory in it, so
    // "tuotest" here must match the name used to build dir.
    QIcon::setThemeSearchPaths({ iconTheme.path() });
    QIcon::setThemeName(QStringLiteral("tuotest"));
    // Checks the setup itself, so that a missing icon is reported here and not as a wrong menu
    // entry in clearHistoryEntry().
    QVERIFY(QIcon::hasThemeIcon(QStringLiteral("edit-clear-history")));
}

// Pins what a newly constructed combo box promises. Other tests build on these values without
// setting them, above all the maximum of 50 and the NoInsert policy.
void TestTuoHistoryComboBox::defaults()
{
    TuoHistoryComboBox combo;
    QVERIFY(combo.isEditable());
    auto *edit = qobject_cast<TuoLineEdit *>(combo.lineEdit());
    QVERIFY(edit);
    QCOMPARE(combo.maxCount(), 50);
    QCOMPARE(combo.insertPolicy(), QComboBox::NoInsert);
    QVERIFY(combo.useCompletion());
    QVERIFY(combo.historyItems().isEmpty());
    // The object created before the line edit existed was handed to it.
    TuoCompletion *completion = combo.compObj();
    QVERIFY(completion);
    // The pointers must be identical, not just equal in content: the line edit completes from the
    // same object that addToHistory() and the other history methods keep up to date.
    QCOMPARE(edit->compObj(), completion);
    QCOMPARE(completion->order(), TuoCompletion::Weighted);
    QCOMPARE(combo.property("historyItems").toStringList(), QStringList());

    // Passing false leaves the box editable but without a completion object, so compObj() returns
    // null. Many tests below use this form to keep completion popups out of the way.
    TuoHistoryComboBox plain(false);
    QVERIFY(!plain.useCompletion());
    QVERIFY(!plain.compObj());
    QVERIFY(plain.isEditable());
}

// The current index is followed as well as the list, because inserting at the front shifts it.
// With {a, b} and a current at 0, adding c gives {c, a, b} and a is then at 1. If the current
// entry is itself the older copy, as with c at 2, it ends up at 0 along with its text.
void TestTuoHistoryComboBox::addToHistory_data()
{
    QTest::addColumn<QStringList>("initial");
    QTest::addColumn<bool>("duplicates");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("expectedCurrent");

    const QString a = QStringLiteral("a");
    const QString b = QStringLiteral("b");
    const QString c = QStringLiteral("c");
    QTest::newRow("empty text") << QStringList { a, b } << false << 0 << QString() << QStringList { a, b }
                                << 0;
    QTest::newRow("already the newest")
        << QStringList { a, b } << false << 1 << a << QStringList { a, b } << 1;
    QTest::newRow("new text") << QStringList { a, b } << false << 0 << c << QStringList { c, a, b } << 1;
    QTest::newRow("older copy moves up")
        << QStringList { a, b, c } << false << 0 << c << QStringList { c, a, b } << 1;
    QTest::newRow("older copy was current")
        << QStringList { a, b, c } << false << 2 << c << QStringList { c, a, b } << 0;
    // Both copies of b, at 1 and 3, are replaced by a single one at the front, leaving three
    // entries out of four.
    QTest::newRow("every older copy goes")
        << QStringList { a, b, c, b } << false << 3 << b << QStringList { b, a, c } << 0;
    QTest::newRow("duplicates enabled")
        << QStringList { a, b, c } << true << 0 << c << QStringList { c, a, b, c } << 1;
    QTest::newRow("spaces are a text") << QStringList { a } << false << 0 << QStringLiteral("  ")
                                       << QStringList { QStringLiteral("  "), a } << 1;
    // An empty list has current index -1; the first entry added becomes current, as QComboBox does
    // for any item put into an empty box.
    QTest::newRow("first entry") << QStringList() << false << -1 << a << QStringList { a } << 0;
    // A text containing the null character is refused like the empty text: list, index and
    // completion object stay as they were.
    QTest::newRow("text with U+0000")
        << QStringList { a, b } << false << 0 << (a + QChar(0) + b) << QStringList { a, b } << 0;
}

void TestTuoHistoryComboBox::addToHistory()
{
    QFETCH(QStringList, initial);
    QFETCH(bool, duplicates);
    QFETCH(int, current);
    QFETCH(QString, item);
    QFETCH(QStringList, expected);
    QFETCH(int, expectedCurrent);

    TuoHistoryComboBox combo;
    // setHistoryItems() stores repeats as given, even while duplicates are off, which the row with
    // two copies of b needs. The index is set last because replacing the history also clears the
    // shown text.
    combo.setHistoryItems(initial, true);
    combo.setDuplicatesEnabled(duplicates);
    combo.setCurrentIndex(current);
    TuoCompletion *completion = combo.compObj();
    // In weighted order the items carry their weights, so this copy can reveal a change that
    // completionTexts() would not show.
    const QStringList weightedBefore = completion->items();

    combo.addToHistory(item);

    QCOMPARE(combo.historyItems(), expected);
    QCOMPARE(combo.currentIndex(), expectedCurrent);
    QCOMPARE(completionTexts(completion), sortedUnique(expected));
    // True for the rows "empty text", "already the newest" and "text with U+0000". Adding the
    // newest entry again must therefore not raise its weight.
    if (expected == initial) {
        QCOMPARE(completion->items(), weightedBefore); // not even a weight changed
    }
}

// Both rows supply exactly 50 texts, the default maximum, so the next addition has to push one
// out. The second row adds up as 1 + 10 + 1 + 38.
void TestTuoHistoryComboBox::fullHistoryDropsOldest_data()
{
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<bool>("oldestStaysInCompletion");

    // Added oldest first, so the first text ends up as the oldest entry.
    QTest::newRow("unique texts") << numbered(QStringLiteral("e"), 0, 50) << false;
    QStringList held = { QStringLiteral("dup") };
    held += numbered(QStringLiteral("e"), 1, 11);
    // The second copy is added at position 11 and so ends at index 49 - 11 = 38, while the first
    // one is the oldest at index 49. Dropping index 49 then leaves a copy in the list, and the
    // completion object must keep the text.
    held += QStringLiteral("dup");
    held += numbered(QStringLiteral("e"), 11, 49);
    QTest::newRow("oldest text held by another entry") << held << true;
}

void TestTuoHistoryComboBox::fullHistoryDropsOldest()
{
    QFETCH(QStringList, added);
    QFETCH(bool, oldestStaysInCompletion);
    QCOMPARE(added.size(), 50);

    TuoHistoryComboBox combo;
    // Has to precede the additions. With duplicates off, the second "dup" would remove the first,
    // and the list would hold 49 entries instead of being full.
    combo.setDuplicatesEnabled(true);
    for (const QString &text : std::as_const(added)) {
        combo.addToHistory(text);
    }
    QCOMPARE(combo.count(), 50);
    const QString oldest = added.first();
    QCOMPARE(combo.itemText(49), oldest);

    combo.addToHistory(QStringLiteral("new"));

    QCOMPARE(combo.count(), 50);
    QCOMPARE(combo.itemText(0), QStringLiteral("new"));
    // The new text takes index 0 and the rest moves down by one, so the second text added goes
    // from index 48 to 49.
    QCOMPARE(combo.itemText(49), added.at(1));
    TuoCompletion *completion = combo.compObj();
    QCOMPARE(completionTexts(completion), sortedUnique(combo.historyItems()));
    QCOMPARE(completionTexts(completion).contains(oldest), oldestStaysInCompletion);
    completion->setCompletionMode(TuoCompletion::ModeAutomatic);
    // No other text in either row starts with "ne", so this completes to "new" only if the added
    // text really reached the completion object.
    QCOMPARE(completion->makeCompletion(QStringLiteral("ne")), QStringLiteral("new"));
}

// Covers both ways in, adding one text and replacing the whole history. With a maximum of 0
// neither may leave anything in the list or in the completion object.
void TestTuoHistoryComboBox::zeroMaximumHoldsNothing()
{
    TuoHistoryComboBox combo;
    combo.setMaxCount(0);
    combo.addToHistory(QStringLiteral("a"));
    QCOMPARE(combo.count(), 0);
    QVERIFY(combo.compObj()->isEmpty()); // the completion object never holds what the list refused
    combo.setHistoryItems({ QStringLiteral("a"), QStringLiteral("b") }, true);
    QCOMPARE(combo.count(), 0);
    QVERIFY(combo.compObj()->isEmpty());
}

// The limit can also be changed by code that knows the widget only as a QComboBox, and the
// completion object must follow in that case too. The rows check both routes, and a trim that
// drops one of two copies.
void TestTuoHistoryComboBox::loweringMaxCount_data()
{
    QTest::addColumn<bool>("throughBase");
    QTest::addColumn<bool>("duplicates");
    QTest::newRow("history combo box") << false << false;
    QTest::newRow("through QComboBox") << true << false;
    QTest::newRow("a dropped text still held") << false << true;
}

void TestTuoHistoryComboBox::loweringMaxCount()
{
    QFETCH(bool, throughBase);
    QFETCH(bool, duplicates);

    TuoHistoryComboBox combo;
    combo.setDuplicatesEnabled(duplicates);
    // Texts are added oldest first, so a, b, c, a becomes the history {a, c, b, a}. Cutting it to
    // two leaves {a, c}: b leaves the completion object, but a stays because index 0 still holds
    // it. The other rows go from e4..e0 to {e4, e3}.
    const QStringList added = duplicates
        ? QStringList { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("a") }
        : numbered(QStringLiteral("e"), 0, 5);
    for (const QString &text : added) {
        combo.addToHistory(text);
    }
    if (throughBase) {
        // QComboBox::setMaxCount() is not virtual, so calling it through the base reference
        // bypasses any function of the same name in the derived class. The completion object still
        // has to lose the trimmed texts.
        static_cast<QComboBox &>(combo).setMaxCount(2);
    } else {
        combo.setMaxCount(2);
    }
    QCOMPARE(combo.count(), 2);
    QCOMPARE(completionTexts(combo.compObj()), sortedUnique(combo.historyItems()));

    // Adding after the trim keeps both in step.
    combo.addToHistory(QStringLiteral("new"));
    QCOMPARE(combo.count(), 2);
    QCOMPARE(completionTexts(combo.compObj()), sortedUnique(combo.historyItems()));
}

void TestTuoHistoryComboBox::setHistoryItems_data()
{
    QTest::addColumn<bool>("setCompletionList");
    QTest::newRow("history only") << false;
    QTest::newRow("with the completion list") << true;
}

// Replaces a history with more texts than fit and checks what is cut, what is skipped, and whether
// the completion object is touched. The shown text is cleared in both rows.
void TestTuoHistoryComboBox::setHistoryItems()
{
    QFETCH(bool, setCompletionList);

    TuoHistoryComboBox combo;
    TuoCompletion *completion = combo.compObj();
    // Tells the two rows apart: without the completion list this item must survive, and with it
    // the item must be gone.
    completion->addItem(QStringLiteral("earlier"));
    combo.lineEdit()->setText(QStringLiteral("typed"));

    QStringList sixty = numbered(QStringLiteral("t"), 0, 60);
    sixty[5] = QString(); // dropped with the front anyway
    sixty[40] = QString(); // among the last 50: skipped
    combo.setHistoryItems(sixty, setCompletionList);

    // The list is cut to its last 50 entries, t10 to t59, before empty texts are skipped, which
    // leaves 49. Skipping first would let t9 in to fill the gap.
    QStringList expected = numbered(QStringLiteral("t"), 10, 60);
    expected.removeAll(QStringLiteral("t40"));
    QCOMPARE(combo.historyItems(), expected);
    QCOMPARE(combo.currentText(), QString());
    QCOMPARE(completion->order(), TuoCompletion::Weighted);
    if (setCompletionList) {
        QCOMPARE(completionTexts(completion), sortedUnique(expected));
    } else {
        QCOMPARE(completionTexts(completion), QStringList { QStringLiteral("earlier") });
    }

    // Texts with colons are texts, not weighted forms, and the property write is the one-argument form.
    combo.setProperty("historyItems", QStringList { QStringLiteral("a:5"), QStringLiteral("b") });
    QCOMPARE(combo.historyItems(), (QStringList { QStringLiteral("a:5"), QStringLiteral("b") }));
    combo.setHistoryItems({ QStringLiteral("a:5") }, true);
    QCOMPARE(completionTexts(completion), QStringList { QStringLiteral("a:5") });
}

// insertItems() appends at the end, skips empty texts and keeps repeats, so the second "first"
// stays. Icons are asked for when an item is inserted, not when it is shown.
void TestTuoHistoryComboBox::insertItemsWithIconProvider()
{
    TuoHistoryComboBox combo;
    const QIcon red = colouredIcon(Qt::red);
    combo.addToHistory(QStringLiteral("first"));
    combo.setIconProvider(
        [red](const QString &text) { return text.startsWith(QLatin1Char('r')) ? red : QIcon(); });

    combo.insertItems({ QStringLiteral("rose"), QString(), QStringLiteral("first"), QStringLiteral("  ") });
    QCOMPARE(combo.historyItems(),
        (QStringList { QStringLiteral("first"), QStringLiteral("rose"), QStringLiteral("first"),
            QStringLiteral("  ") }));
    QVERIFY(combo.itemIcon(0).isNull());
    // Copies of a QIcon share their cache key, so equal keys mean the provider's own icon was
    // stored, with no need to compare pixels.
    QCOMPARE(combo.itemIcon(1).cacheKey(), red.cacheKey());
    // The provider was asked for this one and returned a null icon, whereas the "first" at index 0
    // was added before there was a provider.
    QVERIFY(combo.itemIcon(2).isNull());

    combo.addToHistory(QStringLiteral("ruby"));
    QCOMPARE(combo.itemIcon(0).cacheKey(), red.cacheKey());

    // A new provider (or none) affects only later items.
    combo.setIconProvider(nullptr);
    combo.addToHistory(QStringLiteral("rye"));
    QVERIFY(combo.itemIcon(0).isNull());
    // "ruby" has moved to index 1 and keeps the icon it was given on insertion.
    QCOMPARE(combo.itemIcon(1).cacheKey(), red.cacheKey());
}

// The return value tells whether anything was removed. A missing or empty text returns false and
// changes nothing, while a match removes all its copies.
void TestTuoHistoryComboBox::removeFromHistory_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("removed");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("missing") << "x" << false
                             << QStringList { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a") };
    QTest::newRow("empty") << "" << false
                           << QStringList { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a") };
    QTest::newRow("every copy") << "a" << true << QStringList { QStringLiteral("b") };
}

void TestTuoHistoryComboBox::removeFromHistory()
{
    QFETCH(QString, item);
    QFETCH(bool, removed);
    QFETCH(QStringList, expected);

    TuoHistoryComboBox combo;
    combo.setHistoryItems({ QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a") }, true);
    combo.setCurrentIndex(0);
    // Must come after setCurrentIndex(), which writes the entry's text into the line edit. In the
    // row "every copy" the current entry is then removed under a typed text that differs from it,
    // and the typed text has to survive.
    combo.lineEdit()->setText(QStringLiteral("typed"));

    QCOMPARE(combo.removeFromHistory(item), removed);
    QCOMPARE(combo.historyItems(), expected);
    QCOMPARE(combo.currentText(), QStringLiteral("typed"));
    QCOMPARE(completionTexts(combo.compObj()), sortedUnique(expected));
}

// Clearing from code empties the list and the completion object but keeps what the user typed. It
// does not emit cleared(); clearHistoryEntry() shows that choosing the menu entry does.
void TestTuoHistoryComboBox::clearHistory()
{
    TuoHistoryComboBox combo;
    combo.setHistoryItems({ QStringLiteral("a"), QStringLiteral("b") }, true);
    combo.lineEdit()->setText(QStringLiteral("typed"));
    QSignalSpy cleared(&combo, &TuoHistoryComboBox::cleared);

    combo.clearHistory();
    QCOMPARE(combo.count(), 0);
    QVERIFY(combo.compObj()->isEmpty());
    QCOMPARE(combo.currentText(), QStringLiteral("typed"));
    QCOMPARE(cleared.count(), 0);
}

// Runs the history methods with a null completion object. Asking setHistoryItems() for the
// completion list must not create one either.
void TestTuoHistoryComboBox::withoutCompletion()
{
    TuoHistoryComboBox combo(false);
    combo.setHistoryItems({ QStringLiteral("a"), QStringLiteral("b") }, true);
    combo.addToHistory(QStringLiteral("c"));
    QVERIFY(combo.removeFromHistory(QStringLiteral("a")));
    combo.clearHistory();
    QVERIFY(!combo.compObj());
}

// Each row pairs steps with the text expected after each of them. Up goes to older entries and
// past the oldest returns to the typed text; Down goes back the other way. Wheel notches act like
// the keys.
void TestTuoHistoryComboBox::rotationWalk_data()
{
    QTest::addColumn<QStringList>("history");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("shown");

    const QString foo = QStringLiteral("foo");
    const QString bar = QStringLiteral("bar");
    const QString fo = QStringLiteral("fo");
    const QString up = QStringLiteral("up");
    const QString down = QStringLiteral("down");
    const QString wheelUp = QStringLiteral("wheel up");
    const QString wheelDown = QStringLiteral("wheel down");
    const QString wheelNone = QStringLiteral("wheel 0");

    QTest::newRow("foo bar, up first")
        << QStringList { foo, bar } << fo << QStringList { up, up, up, down, down, down }
        << QStringList { foo, bar, fo, bar, foo, fo };
    // Down does nothing at first, because wrapping to the oldest entry is possible only after Up
    // has run off the end. Here the third Up does that, so the next Down shows bar. Walking down
    // to the typed text ends this, and the last Down stays on fo.
    QTest::newRow("foo bar, down first")
        << QStringList { foo, bar } << fo << QStringList { down, up, up, up, down, down, down, down }
        << QStringList { fo, foo, bar, fo, bar, foo, fo, fo };
    QTest::newRow("foo bar, wheel") << QStringList { foo,
        bar } << fo << QStringList { wheelUp, wheelUp, wheelUp, wheelDown, wheelNone, wheelDown }
                                    << QStringList { foo, bar, fo, bar, bar, foo };
    // Item 0 equals the typed text: the walk past the end stands on item 0 and wraps only after.
    QTest::newRow("typed text is the newest entry")
        << QStringList { fo, foo, bar } << fo << QStringList { up, up, up, down, down, down, down, down }
        << QStringList { foo, bar, fo, fo, bar, foo, fo, fo };
    // Going up, index 1 is passed over, but index 3 is shown as an empty field because it is the
    // oldest. Down from x visits the same entries in reverse.
    QTest::newRow("empty entries skipped, but not the oldest")
        << QStringList { foo, QString(), bar, QString() } << QStringLiteral("x")
        << QStringList { up, up, up, up, down, down, down, down }
        << QStringList { foo, bar, QString(), QStringLiteral("x"), QString(), bar, foo, QStringLiteral("x") };
    QTest::newRow("empty history keeps the typed text")
        << QStringList() << QStringLiteral("typed") << QStringList { up, down, down, up, wheelDown }
        << QStringList { QStringLiteral("typed"), QStringLiteral("typed"), QStringLiteral("typed"),
               QStringLiteral("typed"), QStringLiteral("typed") };
    QTest::newRow("nothing typed") << QStringList { foo } << QString() << QStringList { up, up, down, down }
                                   << QStringList { foo, QString(), foo, QString() };
}

void TestTuoHistoryComboBox::rotationWalk()
{
    QFETCH(QStringList, history);
    QFETCH(QString, typed);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, shown);

    // Without a completion object typing shows no popup, which would take the arrow keys.
    TuoHistoryComboBox combo(false);
    combo.addItems(history); // the base class's insertion, which keeps empty texts
    showAndFocus(&combo);
    // Adding items to an empty combo box makes the first one current and puts its text into the
    // line edit, so that has to go before typing.
    combo.lineEdit()->clear();
    QTest::keyClicks(&combo, typed);
    QCOMPARE(combo.currentText(), typed);

    for (int i = 0; i < steps.size(); ++i) {
        const QString &step = steps.at(i);
        if (step == QLatin1String("up")) {
            QTest::keyClick(&combo, Qt::Key_Up);
        } else if (step == QLatin1String("down")) {
            QTest::keyClick(&combo, Qt::Key_Down);
        } else if (step == QLatin1String("wheel up")) {
            sendWheel(&combo, 120);
        } else if (step == QLatin1String("wheel down")) {
            sendWheel(&combo, -120);
        } else {
            sendWheel(&combo, 0);
        }
        // Uses QVERIFY2 so that a failure names the step; a plain comparison in this loop would
        // not say which one went wrong.
        QVERIFY2(combo.currentText() == shown.at(i),
            qPrintable(QStringLiteral("step %1 (%2): shown \"%3\", expected \"%4\"")
                           .arg(i)
                           .arg(step, combo.currentText(), shown.at(i))));
    }
    // Walking only changes the shown text; the list must be the same afterwards, including its
    // empty entries.
    QCOMPARE(combo.historyItems(), history);
}

void TestTuoHistoryComboBox::returnEndsWalk()
{
    TuoHistoryComboBox combo(false);
    combo.setHistoryItems({ QStringLiteral("foo"), QStringLiteral("bar") });
    showAndFocus(&combo);
    QTest::keyClicks(&combo, QStringLiteral("fo"));

    QTest::keyClick(&combo, Qt::Key_Up);
    QCOMPARE(combo.currentText(), QStringLiteral("foo"));
    QTest::keyClick(&combo, Qt::Key_Return);

    // A new walk starts from the text shown at Return: running off the end brings back foo, which is
    // the newest entry, so the walk stands on it.
    QTest::keyClick(&combo, Qt::Key_Up);
    QCOMPARE(combo.currentText(), QStringLiteral("bar"));
    QTest::keyClick(&combo, Qt::Key_Up);
    // This is where the two cases differ: a walk continued across Return would bring back the
    // originally typed fo here.
    QCOMPARE(combo.currentText(), QStringLiteral("foo"));
    QTest::keyClick(&combo, Qt::Key_Down); // back to idle
    QCOMPARE(combo.currentText(), QStringLiteral("foo"));
    QTest::keyClick(&combo, Qt::Key_Down); // wraps to the oldest entry
    QCOMPARE(combo.currentText(), QStringLiteral("bar"));

    // reset() ends the walk: starting idle with the flag cleared, Down changes nothing.
    combo.reset();
    QTest::keyClick(&combo, Qt::Key_Down);
    QCOMPARE(combo.currentText(), QStringLiteral("bar"));
}

void TestTuoHistoryComboBox::activatingEntryEndsWalk()
{
    TuoHistoryComboBox combo(false);
    combo.setHistoryItems({ QStringLiteral("foo"), QStringLiteral("bar"), QStringLiteral("baz") });
    showAndFocus(&combo);
    QTest::keyClicks(&combo, QStringLiteral("x"));
    QTest::keyClick(&combo, Qt::Key_Up);
    QTest::keyClick(&combo, Qt::Key_Up);
    QCOMPARE(combo.currentText(), QStringLiteral("bar"));

    // Choose foo from the list.
    QSignalSpy activated(&combo, &QComboBox::activated);
    combo.showPopup();
    QAbstractItemView *view = combo.view();
    QTRY_VERIFY(view->isVisible());
    // Setting the view's current index only highlights the row. The Return sent to the view is
    // what chooses it, closes the popup and emits activated().
    view->setCurrentIndex(combo.model()->index(0, 0));
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(activated.count(), 1);
    QTRY_VERIFY(!view->isVisible());
    QCOMPARE(combo.currentText(), QStringLiteral("foo"));

    // The next walk starts from foo: it skips it and shows bar (a continued walk would show baz).
    QTest::keyClick(&combo, Qt::Key_Up);
    QCOMPARE(combo.currentText(), QStringLiteral("bar"));
}

void TestTuoHistoryComboBox::wheelWithPopupOpen()
{
    HistoryComboBox combo(false);
    // Forty entries are more than the popup shows at once, so its scroll bar has a range to move
    // in. The check on maximum and minimum below confirms this.
    combo.setHistoryItems(numbered(QStringLiteral("entry "), 0, 40));
    showAndFocus(&combo);
    combo.lineEdit()->setText(QStringLiteral("typed"));

    combo.showPopup();
    QAbstractItemView *view = combo.view();
    QTRY_VERIFY(view->isVisible());
    QScrollBar *scrollBar = view->verticalScrollBar();
    // Starting at the top gives the downward turn below room to move the scroll bar, whatever
    // position the popup opened at.
    scrollBar->setValue(scrollBar->minimum());
    QVERIFY(scrollBar->maximum() > scrollBar->minimum());

    // While a popup is open the application drops wheel events for other windows before they reach
    // the combo box; the history is not walked.
    sendWheel(&combo, 120);
    QCOMPARE(combo.lineEdit()->text(), QStringLiteral("typed"));

    // Should one get through, the popup scrolls instead of the history being walked.
    QWheelEvent turn = wheelEvent(&combo, -120);
    combo.event(&turn);
    QVERIFY(scrollBar->value() > scrollBar->minimum());
    QCOMPARE(combo.lineEdit()->text(), QStringLiteral("typed"));

    combo.hidePopup();
    QTRY_VERIFY(!view->isVisible());
    combo.lineEdit()->setText(QStringLiteral("typed"));
    // The same upward notch that had no effect while the popup was open now walks to the newest
    // entry.
    sendWheel(&combo, 120);
    QCOMPARE(combo.currentText(), QStringLiteral("entry 0"));
}

// One step needs 120 units, and smaller turns add up across events: 7 x 15 = 105 is not enough, 8
// x 15 = 120 is. One event of 240 makes two steps and shows e1. Zero and horizontal deltas make no
// step.
void TestTuoHistoryComboBox::wheelSteps_data()
{
    // Each turn is an angle delta (x, y); after all of them the field shows `shown`.
    QTest::addColumn<QList<QPoint>>("turns");
    QTest::addColumn<QString>("shown");

    const QPoint notchUp(0, 120);
    const QPoint notchDown(0, -120);
    QTest::newRow("a notch") << QList<QPoint> { notchUp } << QStringLiteral("e0");
    QTest::newRow("a double notch is two steps") << QList<QPoint> { QPoint(0, 240) } << QStringLiteral("e1");
    QTest::newRow("seven eighths of a notch") << QList<QPoint>(7, QPoint(0, 15)) << QStringLiteral("typed");
    QTest::newRow("eight eighths of a notch") << QList<QPoint>(8, QPoint(0, 15)) << QStringLiteral("e0");
    QTest::newRow("zero deltas") << QList<QPoint> { QPoint(), QPoint(), notchUp, QPoint(), QPoint() }
                                 << QStringLiteral("e0");
    QTest::newRow("sideways") << QList<QPoint>(5, QPoint(120, 0)) << QStringLiteral("typed");
    QTest::newRow("two notches up, one down")
        << QList<QPoint> { notchUp, notchUp, notchDown } << QStringLiteral("e0");
    // The turns cover 300 units altogether, but never 120 in one direction, so no step is taken.
    QTest::newRow("a part turned back is dropped")
        << QList<QPoint> { QPoint(0, 100), QPoint(0, -100), QPoint(0, 100) } << QStringLiteral("typed");
}

void TestTuoHistoryComboBox::wheelSteps()
{
    QFETCH(QList<QPoint>, turns);
    QFETCH(QString, shown);

    TuoHistoryComboBox combo(false);
    combo.setHistoryItems(numbered(QStringLiteral("e"), 0, 5));
    showAndFocus(&combo);
    QTest::keyClicks(&combo, QStringLiteral("typed"));
    for (const QPoint &turn : std::as_const(turns)) {
        const QPointF pos(combo.width() / 2.0, combo.height() / 2.0);
        // Built here rather than with wheelEvent(), which takes a vertical delta only, while the
        // "sideways" row needs a horizontal one.
        QWheelEvent event(pos, combo.mapToGlobal(pos), QPoint(), turn, Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        QApplication::sendEvent(&combo, &event);
    }
    QCOMPARE(combo.currentText(), shown);
}

// The variable counts only if its whole value is exactly ignoredups or ignoreboth. Different case,
// a leading space or a colon-separated list containing one of the words has no effect.
void TestTuoHistoryComboBox::histControl_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("disablesDuplicates");

    QTest::newRow("unset") << QByteArray() << false;
    QTest::newRow("ignoredups") << QByteArray("ignoredups") << true;
    QTest::newRow("ignoreboth") << QByteArray("ignoreboth") << true;
    QTest::newRow("capitals") << QByteArray("IGNOREDUPS") << false;
    QTest::newRow("colon-separated list") << QByteArray("ignorespace:ignoredups") << false;
    QTest::newRow("list starting with the word") << QByteArray("ignoreboth:erasedups") << false;
    QTest::newRow("leading space") << QByteArray(" ignoredups") << false;
    QTest::newRow("other word") << QByteArray("erasedups") << false;
}

void TestTuoHistoryComboBox::histControl()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, disablesDuplicates);

    // Read at construction, so the variable is set just before it.
    const QByteArray saved = qgetenv("HISTCONTROL");
    // Kept separately so that a variable that was set but empty is restored as such and not
    // removed.
    const bool wasSet = qEnvironmentVariableIsSet("HISTCONTROL");
    // The "unset" row passes a null byte array, which stands for removing the variable rather than
    // setting it to nothing.
    if (value.isNull()) {
        qunsetenv("HISTCONTROL");
    } else {
        qputenv("HISTCONTROL", value);
    }
    TuoHistoryComboBox combo;
    // Restored before any check, because a failing QCOMPARE returns from the function at once and
    // would leave the changed variable to the following tests.
    if (wasSet) {
        qputenv("HISTCONTROL", saved);
    } else {
        qunsetenv("HISTCONTROL");
    }

    // Qt 6's own default is already "no duplicates"; the rows that do not match must keep it,
    // not switch duplicates on.
    const bool expected = disablesDuplicates ? false : QComboBox().duplicatesEnabled();
    QCOMPARE(combo.duplicatesEnabled(), expected);

    combo.addToHistory(QStringLiteral("a"));
    combo.addToHistory(QStringLiteral("b"));
    combo.addToHistory(QStringLiteral("a"));
    // Adding a, b, a gives {a, b, a} with duplicates, and {a, b} without, as the second a replaces
    // the first.
    QCOMPARE(combo.count(), expected ? 3 : 2);
}

// atOnce is the number of reports made by the time the Return key press has been handled, and
// reported lists the texts after the event loop has run. A fresh text under NoInsert therefore
// goes from 0 to 1, while a text the base class reports stays at 1 and must not be repeated.
void TestTuoHistoryComboBox::returnReportsTypedText_data()
{
    QTest::addColumn<int>("policy");
    QTest::addColumn<int>("maxCount");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("atOnce");
    QTest::addColumn<QStringList>("reported");

    const QString fresh = QStringLiteral("new");
    QTest::newRow("new text") << int(QComboBox::NoInsert) << 50 << fresh << 0 << QStringList { fresh };
    // The base class activates a listed text itself, at once; nothing is added from the event loop.
    QTest::newRow("listed text") << int(QComboBox::NoInsert) << 50 << QStringLiteral("bar") << 1
                                 << QStringList { QStringLiteral("bar") };
    // The base class refuses to insert into a full list and reports nothing; we do.
    QTest::newRow("full list that would insert")
        << int(QComboBox::InsertAtBottom) << 2 << fresh << 0 << QStringList { fresh };
    QTest::newRow("list with room that inserts")
        << int(QComboBox::InsertAtBottom) << 50 << fresh << 1 << QStringList { fresh };
}

void TestTuoHistoryComboBox::returnReportsTypedText()
{
    QFETCH(int, policy);
    QFETCH(int, maxCount);
    QFETCH(QString, typed);
    QFETCH(int, atOnce);
    QFETCH(QStringList, reported);

    TuoHistoryComboBox combo(false);
    combo.setHistoryItems({ QStringLiteral("foo"), QStringLiteral("bar") });
    combo.setMaxCount(maxCount);
    combo.setInsertPolicy(QComboBox::InsertPolicy(policy));
    showAndFocus(&combo);
    QSignalSpy activated(&combo, &QComboBox::textActivated);

    QTest::keyClicks(&combo, typed);
    QTest::keyClick(&combo, Qt::Key_Return);
    QCOMPARE(activated.count(), atOnce);

    // Waits for a report still to come from the event loop. In rows where it was made at once the
    // counts already match, which is why the extra round of events follows.
    QTRY_COMPARE(activated.count(), reported.size());
    QCoreApplication::processEvents(); // a second report would have been delivered by now
    QStringList texts;
    for (const QList<QVariant> &arguments : std::as_const(activated)) {
        texts.append(arguments.at(0).toString());
    }
    QCOMPARE(texts, reported);
}

// Opens the context menu twice, first with a history and then without. Unlike clearHistory(),
// choosing the entry emits cleared(), exactly once.
void TestTuoHistoryComboBox::clearHistoryEntry()
{
    TuoHistoryComboBox combo;
    combo.setHistoryItems({ QStringLiteral("one"), QStringLiteral("two") }, true);
    showAndFocus(&combo);
    combo.lineEdit()->setText(QStringLiteral("typed"));
    QSignalSpy cleared(&combo, &TuoHistoryComboBox::cleared);

    // A failed check inside the lambda leaves only the lambda. The flag is set after the checks,
    // so the QVERIFY that follows stops the test in that case, and also if the callback never ran.
    bool found = false;
    withContextMenu(&combo, [&](QMenu *menu) {
        const QList<QAction *> actions = menu->actions();
        QVERIFY(actions.size() >= 2);
        QAction *entry = actions.last();
        QVERIFY(actions.at(actions.size() - 2)->isSeparator());
        QCOMPARE(entry->text(), QStringLiteral("Clear &History"));
        // The name can be read because initTestCase() installed a theme that contains this icon.
        QCOMPARE(entry->icon().name(), QStringLiteral("edit-clear-history"));
        QVERIFY(entry->isEnabled());
        found = true;
        entry->trigger();
    });
    QVERIFY(found);
    QCOMPARE(cleared.count(), 1);
    QCOMPARE(combo.count(), 0);
    QVERIFY(combo.compObj()->isEmpty());
    QCOMPARE(combo.currentText(), QStringLiteral("typed"));

    // On an empty history the entry is there but disabled.
    bool disabled = false;
    withContextMenu(&combo, [&](QMenu *menu) {
        QAction *entry = menu->actions().last();
        QCOMPARE(entry->text(), QStringLiteral("Clear &History"));
        disabled = !entry->isEnabled();
    });
    QVERIFY(disabled);
    // Still 1 from the first menu: opening the menu on an empty history emits nothing.
    QCOMPARE(cleared.count(), 1);
}

void TestTuoHistoryComboBox::clearHistoryEntryIsTranslated()
{
    CatalogStub catalog;
    // Installed before the combo box exists, so the translation is available whether the text is
    // looked up at construction or when the menu opens.
    QVERIFY(QCoreApplication::installTranslator(&catalog));
    TuoHistoryComboBox combo;
    combo.addToHistory(QStringLiteral("one"));
    showAndFocus(&combo);

    QString text;
    // Only the text is copied out here, so the catalog can be removed again before the result is
    // compared.
    withContextMenu(&combo, [&](QMenu *menu) { text = menu->actions().last()->text(); });
    QCoreApplication::removeTranslator(&catalog);
    QCOMPARE(text, QStringLiteral("Verlauf &leeren"));
}

QTEST_MAIN(TestTuoHistoryComboBox)
#include "tst_tuohistorycombobox.moc"
