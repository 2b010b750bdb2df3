// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
// Long lists in the popup: rows are created a batch at a time, while items(), the owner's keys and a
// refresh behave as if every text were a row.
#include "widgettesthelpers.h"

#include <TuoLineEdit>
#include <tuocompletionbox.h>

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

namespace {

// The largest list whose texts all become rows at once, and the rows a longer one starts with.
constexpr int wholeListLimit = 4096;
// Both numbers have to agree with the popup's own: the tests expect 4096 texts to give 4096 rows,
// but 4097 to give only 128.
constexpr int batch = 128;

QStringList numbered(int count, const QString &stem = QStringLiteral("item"))
{
    QStringList items;
    items.reserve(count);
    for (int i = 0; i < count; ++i) {
        // Padded with zeros to five digits, as in "item00042", so that alphabetical and numerical
        // order agree up to index 99999. The sorted case in everyOrderListsEveryMatch depends on
        // this.
        items.append(stem + QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')));
    }
    return items;
}

} // namespace

class TestTuoCompletionBoxLongLists : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs init and cleanup around each data row, so no row sees a popup or items left by
    // another.
    void init();
    void cleanup();

    void rowsCreated_data();
    void rowsCreated();
    void ownerKeysReachEveryMatch_data();
    void ownerKeysReachEveryMatch();
    void pagingAndScrollingCreateRows();
    void refreshKeepsCurrentRowByText();
    void insertItemsCountsInWholeList_data();
    void insertItemsCountsInWholeList();
    void clearDropsEverything();
    void everyOrderListsEveryMatch_data();
    void everyOrderListsEveryMatch();
    void itemsChangedWhileShown_data();
    void itemsChangedWhileShown();

private:
    // Gives the line edit its items, types into it and returns once the popup is visible.
    void showWithMatches(const QStringList &items, const QString &typed);

    std::unique_ptr<QWidget> window;
    // Owned by window through the parent relation, and valid only between init and cleanup.
    TuoLineEdit *edit = nullptr;
};

void TestTuoCompletionBoxLongLists::init()
{
    window = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(window.get());
    edit = new TuoLineEdit(window.get());
    layout->addWidget(edit);
    window->resize(300, 80);
    window->move(100, 100);
    edit->setCompletionMode(TuoCompletion::ModeDropdownList);
}

void TestTuoCompletionBoxLongLists::cleanup()
{
    window.reset();
    // Deleting the window has deleted the line edit too, so the pointer must not keep its old
    // value.
    edit = nullptr;
}

void TestTuoCompletionBoxLongLists::showWithMatches(const QStringList &items, const QString &typed)
{
    edit->completionObject()->setItems(items);
    TestHelpers::showAndFocus(window.get(), edit);
    // A failed check inside showAndFocus returns from that function only, so the failure has to be
    // looked up here before typing goes on.
    if (QTest::currentTestFailed()) {
        return;
    }
    QTest::keyClicks(edit, typed);
    QVERIFY(edit->completionBox(false));
    QTRY_VERIFY(edit->completionBox(false)->isVisible());
}

void TestTuoCompletionBoxLongLists::rowsCreated_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("rows");
    QTest::newRow("small") << 20 << 20;
    // The limit itself still counts as a whole list; one text more switches to batches.
    QTest::newRow("at the limit") << wholeListLimit << wholeListLimit;
    QTest::newRow("just above") << wholeListLimit + 1 << batch;
    QTest::newRow("long") << 100000 << batch;
}

void TestTuoCompletionBoxLongLists::rowsCreated()
{
    QFETCH(int, size);
    QFETCH(int, rows);
    const QStringList items = numbered(size);
    TuoCompletionBox box(nullptr);
    box.setItems(items);
    QCOMPARE(box.count(), rows);
    // count() covers the rows created so far, matchCount() every text, so they differ for the two
    // longer lists.
    QCOMPARE(box.matchCount(), size);
    QCOMPARE(box.canFetchMore(), rows < size);
    QCOMPARE(box.items(), items);
    // A sample is enough: with 128 rows it checks rows 0 and 97.
    for (int row = 0; row < rows; row += 97) {
        QCOMPARE(box.item(row)->text(), items.at(row));
    }
    // The height needs no layout of the rows: it is the same before and after one.
    const QRect before = box.calculateGeometry();
    box.doItemsLayout();
    QCOMPARE(box.calculateGeometry(), before);
    // The popup is at most 15 rows high and the smallest list here has 20, so each case reaches
    // that height. The frame counts twice, for top and bottom.
    QCOMPARE(before.height(), 15 * box.visualItemRect(box.item(0)).height() + 2 * box.frameWidth());

    // A short list after a long one is rows only.
    box.setItems(numbered(3, QStringLiteral("x")));
    // Texts still waiting from the long list must be dropped as well, or they would show up in
    // matchCount().
    QCOMPARE(box.count(), 3);
    QCOMPARE(box.matchCount(), 3);
    QVERIFY(!box.canFetchMore());
}

void TestTuoCompletionBoxLongLists::ownerKeysReachEveryMatch_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    // -1 means that no row is current; 9999 is the last match, which is not a row when the popup
    // opens.
    QTest::addColumn<int>("startRow");
    QTest::addColumn<int>("expectedRow");
    const int none = int(Qt::NoModifier);
    const int last = 9999;
    QTest::newRow("Ctrl+End") << int(Qt::Key_End) << int(Qt::ControlModifier) << -1 << last;
    QTest::newRow("Up from the first row wraps") << int(Qt::Key_Up) << none << 0 << last;
    // From row 127, the last one created, to row 128, which exists only once the next batch is
    // made.
    QTest::newRow("Down past the created rows") << int(Qt::Key_Down) << none << batch - 1 << batch;
    QTest::newRow("Ctrl+Home after Ctrl+End") << int(Qt::Key_Home) << int(Qt::ControlModifier) << last << 0;
}

void TestTuoCompletionBoxLongLists::ownerKeysReachEveryMatch()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, startRow);
    QFETCH(int, expectedRow);
    const QStringList items = numbered(10000);
    showWithMatches(items, QStringLiteral("i"));
    TuoCompletionBox *box = edit->completionBox(false);
    QCOMPARE(box->count(), batch);
    QCOMPARE(box->items(), edit->completionObject()->allMatches(QStringLiteral("i")));

    // Row 9999 does not exist yet, so setCurrentRow could not select it; Ctrl+End creates the rows
    // up to it first.
    if (startRow == 9999) {
        QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
    } else if (startRow >= 0) {
        box->setCurrentRow(startRow);
    }
    // With -1 this also checks that the popup opens without a current row.
    QCOMPARE(box->currentRow(), startRow);
    QTest::keyClick(edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(box->isVisible());
    QCOMPARE(box->currentRow(), expectedRow);
    QCOMPARE(box->currentItem()->text(), items.at(expectedRow));
    QCOMPARE(edit->text(), items.at(expectedRow));
    // Turning waiting texts into rows must neither lose, repeat nor reorder any of them.
    QCOMPARE(box->items(), items);
}

void TestTuoCompletionBoxLongLists::pagingAndScrollingCreateRows()
{
    showWithMatches(numbered(10000), QStringLiteral("i"));
    TuoCompletionBox *box = edit->completionBox(false);
    // Gives the paging a current row to start from.
    QTest::keyClick(edit, Qt::Key_Down);
    // Page Down never stops at the last created row: each press moves a full page.
    int previous = box->currentRow();
    int step = -1;
    // Runs past row 256, so paging crosses the end of the first batch at 128 and of the second at
    // 256.
    while (box->currentRow() < 2 * batch) {
        QTest::keyClick(edit, Qt::Key_PageDown);
        const int moved = box->currentRow() - previous;
        // Also ends the loop if a press moves nowhere, since a failed check returns from the test.
        QVERIFY2(moved > 1, qPrintable(QString::number(box->currentRow())));
        if (step < 0) {
            step = moved;
        }
        // The first press sets the page size. A press stopped by the end of the created rows would
        // move less and show up here.
        QCOMPARE(moved, step);
        // At least one row must already exist below the current one.
        QVERIFY(box->count() > box->currentRow() + 1);
        previous = box->currentRow();
    }

    // Scrolling to the end of the created rows creates the next batch.
    const int rows = box->count();
    QScrollBar *bar = box->verticalScrollBar();
    // The view updates the range of its scroll bar when it lays out its rows, which may come
    // later, so the check waits.
    QTRY_VERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    // Exactly one batch, not everything that is still waiting.
    QCOMPARE(box->count(), rows + batch);
    QCOMPARE(box->items(), numbered(10000));
}

void TestTuoCompletionBoxLongLists::refreshKeepsCurrentRowByText()
{
    const QStringList items = numbered(10000);
    showWithMatches(items, QStringLiteral("i"));
    TuoCompletionBox *box = edit->completionBox(false);
    QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
    const QString current = box->currentItem()->text();
    QCOMPARE(current, items.last());

    // The current text lies far beyond the first batch of the new list.
    const QStringList refreshed = numbered(6000, QStringLiteral("a")) + items.mid(8000);
    // Created after Ctrl+End, so the change of row made by that key is not counted.
    QSignalSpy rowChanges(box, &QListWidget::currentRowChanged);
    edit->setCompletedItems(refreshed, false);
    // The new list has 6000 texts starting with "a" in rows 0 to 5999, then item08000 to
    // item09999. The current text item09999 therefore moves from row 9999 to row 7999.
    QCOMPARE(box->currentRow(), 7999);
    QCOMPARE(box->currentItem()->text(), current);
    // The row number changes while the current text does not, so the move is not announced and the
    // line edit keeps its text.
    QCOMPARE(rowChanges.count(), 0);
    QCOMPARE(box->items(), refreshed);
    QCOMPARE(edit->text(), current);
}

void TestTuoCompletionBoxLongLists::insertItemsCountsInWholeList_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("expectedAt");
    // Whether the new text becomes a row at once or joins the texts still waiting.
    QTest::addColumn<bool>("createdRow");
    QTest::newRow("negative: at the end") << -1 << 5000 << false;
    QTest::newRow("past the end") << 9000 << 5000 << false;
    QTest::newRow("among the created rows") << 3 << 3 << true;
    // The boundary case: index 128 directly follows the last created row, and the text becomes row
    // 128.
    QTest::newRow("right after them") << batch << batch << true;
    QTest::newRow("among the texts not rows yet") << 300 << 300 << false;
}

void TestTuoCompletionBoxLongLists::insertItemsCountsInWholeList()
{
    QFETCH(int, index);
    QFETCH(int, expectedAt);
    QFETCH(bool, createdRow);
    const QStringList items = numbered(5000);
    TuoCompletionBox box(nullptr);
    box.setItems(items);
    // A current row is set so that the check below can see that inserting clears it.
    box.setCurrentRow(2);
    box.insertItems({ QStringLiteral("new") }, index);
    QStringList expected = items;
    expected.insert(expectedAt, QStringLiteral("new"));
    QCOMPARE(box.items(), expected);
    // Either 129 or 128 rows: inserting adds at most the new row and does not create a batch.
    QCOMPARE(box.count(), createdRow ? batch + 1 : batch);
    QCOMPARE(box.currentRow(), -1);
    box.end();
    // Going to the end creates every waiting row, so the text inserted among those waiting is
    // counted here too.
    QCOMPARE(box.count(), 5001);
    QCOMPARE(box.currentItem()->text(), expected.last());
}

void TestTuoCompletionBoxLongLists::clearDropsEverything()
{
    TuoCompletionBox box(nullptr);
    box.setItems(numbered(5000));
    box.clear();
    QCOMPARE(box.matchCount(), 0);
    QVERIFY(box.items().isEmpty());
    QVERIFY(!box.canFetchMore());
    // Nothing may be left waiting after clear(), so asking for more rows must add none.
    box.fetchMore();
    QCOMPARE(box.count(), 0);
}

void TestTuoCompletionBoxLongLists::everyOrderListsEveryMatch_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<bool>("ignoreCase");
    QTest::newRow("insertion") << int(TuoCompletion::Insertion) << false;
    QTest::newRow("sorted") << int(TuoCompletion::Sorted) << false;
    QTest::newRow("weighted") << int(TuoCompletion::Weighted) << false;
    QTest::newRow("weighted, ignoring case") << int(TuoCompletion::Weighted) << true;
}

// The popup reads a long list of matches straight from the completion object, in its order.
void TestTuoCompletionBoxLongLists::everyOrderListsEveryMatch()
{
    QFETCH(int, order);
    QFETCH(bool, ignoreCase);
    const QStringList texts = numbered(10000);
    QStringList items = texts;
    QStringList expected = texts;
    if (order == TuoCompletion::Sorted) {
        // A fixed seed gives the same shuffle on each run. The expected list stays in ascending
        // order, which the zero padding makes alphabetical.
        std::shuffle(items.begin(), items.end(), std::mt19937(7));
    } else if (order == TuoCompletion::Weighted) {
        // Distinct weights, so that the order is theirs alone.
        const auto weight = [](int i) { return 2 + i * 7919 % 10007; };
        // The weight follows the text after a colon: "item00000:2", "item00001:7921",
        // "item00002:5833". 10007 is prime and larger than any index here, so no two weights are
        // equal.
        for (int i = 0; i < items.size(); ++i) {
            items[i] += QLatin1Char(':') + QString::number(weight(i));
        }
        std::vector<int> byWeight(texts.size());
        std::iota(byWeight.begin(), byWeight.end(), 0);
        // Sorts indexes instead of texts, heaviest first. std::sort leaves the order of equal
        // elements open, which is another reason why the weights must differ.
        std::sort(byWeight.begin(), byWeight.end(), [&](int a, int b) { return weight(a) > weight(b); });
        for (std::size_t i = 0; i < byWeight.size(); ++i) {
            // The popup is expected to list the bare text, without the colon and the weight.
            expected[qsizetype(i)] = texts.at(byWeight[i]);
        }
    }
    TuoCompletion *comp = edit->completionObject();
    // Order and case handling are set while the object is still empty, before showWithMatches adds
    // the items.
    comp->setOrder(TuoCompletion::CompOrder(order));
    comp->setIgnoreCase(ignoreCase);
    // Several keys with every item matching: the object indexes its items after the first walks.
    showWithMatches(items, QStringLiteral("item0"));
    TuoCompletionBox *box = edit->completionBox(false);
    QCOMPARE(box->count(), batch);
    QCOMPARE(box->matchCount(), expected.size());
    QCOMPARE(box->items(), expected);
    // The last row of the first batch, where an error of one in the handover to the waiting texts
    // would show.
    QCOMPARE(box->item(batch - 1)->text(), expected.at(batch - 1));
    QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(box->count(), expected.size());
    QCOMPARE(box->currentItem()->text(), expected.last());
}

void TestTuoCompletionBoxLongLists::itemsChangedWhileShown_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("an item added") << QStringLiteral("add");
    QTest::newRow("a row's item removed") << QStringLiteral("remove row");
    QTest::newRow("an item not a row yet removed") << QStringLiteral("remove pending");
    QTest::newRow("cleared") << QStringLiteral("clear");
    QTest::newRow("other items") << QStringLiteral("set");
    QTest::newRow("another order") << QStringLiteral("order");
}

// The shown list stays what it was while the completion object changes, however the object then
// rearranges its items, until the next refresh lists the new matches.
void TestTuoCompletionBoxLongLists::itemsChangedWhileShown()
{
    QFETCH(QString, change);
    const QStringList items = numbered(10000);
    showWithMatches(items, QStringLiteral("item0"));
    TuoCompletionBox *box = edit->completionBox(false);
    QCOMPARE(box->items(), items);

    TuoCompletion *comp = edit->completionObject();
    if (change == QLatin1String("add")) {
        // Begins with the typed "item0", so it would appear in the popup if the shown list
        // followed the object.
        comp->addItem(QStringLiteral("item0new"));
    } else if (change == QLatin1String("remove row")) {
        comp->removeItem(items.at(3));
    } else if (change == QLatin1String("remove pending")) {
        // Index 5000 lies beyond the 128 created rows, so the popup has yet to create a row for a
        // text the object no longer has.
        comp->removeItem(items.at(5000));
    } else if (change == QLatin1String("clear")) {
        comp->clear();
    } else if (change == QLatin1String("set")) {
        // These texts also begin with "item0", so the new items could be mistaken for matches of
        // the shown list.
        comp->setItems(numbered(5000, QStringLiteral("item0x")));
    } else {
        comp->setOrder(TuoCompletion::Weighted);
    }
    // Listing everything a few times makes the object index its items again.
    for (int i = 0; i < 3; ++i) {
        comp->allMatches(QStringLiteral("i"));
    }
    QCOMPARE(box->matchCount(), items.size());
    QCOMPARE(box->items(), items);
    {
        // Not announced, so that the typed text stays.
        const QSignalBlocker blocker(box);
        // Creates the remaining rows after the change, and they must still carry the old texts.
        box->end();
    }
    QCOMPARE(box->count(), items.size());
    QCOMPARE(box->item(5000)->text(), items.at(5000));
    QCOMPARE(box->currentItem()->text(), items.last());

    // Shortens the typed text from "item0" to "item", which asks for matches again and so
    // refreshes the popup.
    QTest::keyClick(edit, Qt::Key_Backspace);
    const QStringList now = comp->allMatches(QStringLiteral("item"));
    // Reached when the object was cleared: without matches the popup has to close. The other
    // changes leave thousands, such as 10001 after adding and 9999 after removing.
    if (now.size() < 2) {
        QTRY_VERIFY(!box->isVisible());
        return;
    }
    QVERIFY(box->isVisible());
    QCOMPARE(box->matchCount(), now.size());
    QCOMPARE(box->items(), now);
}

QTEST_MAIN(TestTuoCompletionBoxLongLists)
#include "tst_tuocompletionbox_longlists.moc"
