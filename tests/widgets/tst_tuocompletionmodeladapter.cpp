// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#include <tuocompletion.h>
#include <tuocompletionmodeladapter.h>

#include "tuocompletionmodeladapter_p.h"

#include <QPointer>
#include <QRandomGenerator>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QTest>

#include <memory>

#include "widgettesthelpers.h"

namespace {

// The tests compare this with sorted lists, so the expected values are written in alphabetical
// order.
QStringList itemsOf(const TuoCompletion &completion)
{
    return TestHelpers::completionTexts(&completion);
}

// What a completion object fed only by a model should hold: {"b", "", "a", "b"} becomes {"a",
// "b"}. Null and empty strings compare equal, so removeAll() drops both.
QStringList sortedUnique(QStringList texts)
{
    texts.removeAll(QString());
    texts.removeDuplicates();
    texts.sort();
    return texts;
}

// Reads the top-level rows straight from the model, independently of the adapter, to have
// something to compare its result with.
QStringList columnTexts(const QAbstractItemModel &model, int column = 0, int role = Qt::DisplayRole)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row) {
        texts.append(model.data(model.index(row, column), role).toString());
    }
    return texts;
}

// Weighted items are listed as "text:weight". Splitting at the last colon keeps colons in the
// text: "a:b:6" gives "a:b" and 6. A text that is not there gives 0, which no test expects as a
// weight.
uint weightOf(const TuoCompletion &completion, const QString &text)
{
    const QStringList items = completion.items();
    for (const QString &item : items) {
        const int colon = item.lastIndexOf(QLatin1Char(':'));
        if (item.left(colon) == text) {
            return item.mid(colon + 1).toUInt();
        }
    }
    return 0;
}

// Appends one row at a time, so an adapter already watching the model sees a separate insertion
// for each text. The model takes ownership of the items.
void fill(QStandardItemModel &model, const QStringList &texts)
{
    for (const QString &text : texts) {
        model.appendRow(new QStandardItem(text));
    }
}

// Counts the reads of the display role, to show what a change costs.
class CountingModel : public QStandardItemModel
{
public:
    using QStandardItemModel::QStandardItemModel;
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Only the display role is counted, as that is what the adapter reads by default;
        // QStandardItem::text() does not pass through here.
        if (role == Qt::DisplayRole) {
            ++reads;
        }
        return QStandardItemModel::data(index, role);
    }
    // Mutable because data() is const. The tests set it to 0 right before the step they measure.
    mutable int reads = 0;
};

class CountingListModel : public QStringListModel
{
public:
    using QStringListModel::QStringListModel;
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Counts every role, so a result of 0 means that the adapter did not read the model at
        // all.
        ++reads;
        return QStringListModel::data(index, role);
    }
    mutable int reads = 0;
};

} // namespace

// The adapter copies the texts of one model column into a completion object and keeps them in step
// through the model's signals. As rows may share a text, an item may go only when its last row
// does, and the adapter has to know which text each row held before a change. The tests make each
// kind of change and then often remove or edit a row, since a wrongly recorded position shows up
// only there. The last test checks TuoRowTextList, the list of row texts, by itself.
class tst_TuoCompletionModelAdapter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaults();
    void initialTextsAdded();
    void insertedRows_data();
    void insertedRows();
    void removedRowsKeepSharedTexts();
    void editedRows();
    void swappedTextsLeaveCompletionUntouched();
    void otherColumnsRolesAndChildrenIgnored();
    void customRoleAndColumn();
    void movedRows();
    void resetAndLayoutChange();
    void columnChangesReadAgain();
    void modelDestroyed();
    void completionDestroyed();
    void changeCostFollowsChangedRows();
    void randomEditsMatchModel();
    void rowTextListMatchesList();
};

void tst_TuoCompletionModelAdapter::defaults()
{
    QStandardItemModel model;
    TuoCompletion completion;
    TuoCompletionModelAdapter adapter(&model, &completion);
    QCOMPARE(adapter.model(), &model);
    QCOMPARE(adapter.completion(), &completion);
    QCOMPARE(adapter.column(), 0);
    QCOMPARE(adapter.role(), int(Qt::DisplayRole));
    QVERIFY(adapter.isActive());

    // Either pointer may be null; the adapter then exists but does nothing.
    TuoCompletionModelAdapter withoutModel(nullptr, &completion);
    QVERIFY(!withoutModel.isActive());
    TuoCompletionModelAdapter withoutCompletion(&model, nullptr);
    QVERIFY(!withoutCompletion.isActive());
    // Three adapters exist by now and two of them watch this model. Only the complete one may pass
    // the text on, and the inactive ones must not get in its way.
    fill(model, { QStringLiteral("alpha") });
    QCOMPARE(itemsOf(completion), QStringList { QStringLiteral("alpha") });
}

void tst_TuoCompletionModelAdapter::initialTextsAdded()
{
    QStandardItemModel model;
    fill(model, { QStringLiteral("beta"), QString(), QStringLiteral("alpha"), QStringLiteral("beta") });
    TuoCompletion completion;
    completion.addItem(QStringLiteral("own"));
    // The rows are there before the adapter, so no signal announces them; the constructor has to
    // read them itself.
    TuoCompletionModelAdapter adapter(&model, &completion);
    // Items of the application stay; empty rows add nothing; a shared text is one item.
    QCOMPARE(itemsOf(completion),
        (QStringList { QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("own") }));
}

void tst_TuoCompletionModelAdapter::insertedRows_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("front") << 0 << QStringList { QStringLiteral("new") };
    QTest::newRow("middle, several") << 2
                                     << QStringList { QStringLiteral("x1"), QStringLiteral("x2"),
                                            QStringLiteral("x3") };
    // The model has four rows, so row 4 is the position after the last one.
    QTest::newRow("end") << 4 << QStringList { QStringLiteral("last") };
    // "b" is in the model already. Inserting it adds no item, and removing the inserted row must
    // leave the item of the original row.
    QTest::newRow("existing text") << 1 << QStringList { QStringLiteral("b") };
}

void tst_TuoCompletionModelAdapter::insertedRows()
{
    QFETCH(int, row);
    QFETCH(QStringList, texts);
    QStandardItemModel model;
    fill(model, { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d") });
    TuoCompletion completion;
    TuoCompletionModelAdapter adapter(&model, &completion);

    QList<QStandardItem *> items;
    for (const QString &text : texts) {
        items.append(new QStandardItem(text));
    }
    // The rows arrive empty and get their texts one by one, so the adapter first sees an insertion
    // without texts and then a data change for each row.
    model.insertRows(row, texts.size());
    for (int i = 0; i < texts.size(); ++i) {
        model.setItem(row + i, items.at(i));
    }
    QCOMPARE(itemsOf(completion), sortedUnique(columnTexts(model)));

    // Removing the inserted rows again must take exactly those texts away: the rows' positions are right.
    model.removeRows(row, texts.size());
    QCOMPARE(itemsOf(completion),
        (QStringList { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d") }));

    // Rows inserted with their data in place (one rowsInserted, no dataChanged).
    model.insertRow(row, new QStandardItem(QStringLiteral("whole")));
    // The row comes with its text and no data change follows, so the adapter has to read new rows
    // when they are inserted.
    QVERIFY(itemsOf(completion).contains(QStringLiteral("whole")));
    QCOMPARE(model.item(row)->text(), QStringLiteral("whole"));
}

void tst_TuoCompletionModelAdapter::removedRowsKeepSharedTexts()
{
    QStandardItemModel model;
    fill(model,
        { QStringLiteral("dup"), QStringLiteral("one"), QStringLiteral("dup"), QStringLiteral("two") });
    TuoCompletion completion;
    TuoCompletionModelAdapter adapter(&model, &completion);

    // Row 2 still holds "dup", so the item must stay. The rows are then one, dup, two, which puts
    // the second "dup" at row 1.
    model.removeRow(0);
    QCOMPARE(itemsOf(completion),
        (QStringList { QStringLiteral("dup"), QStringLiteral("one"), QStringLiteral("two") }));
    model.removeRow(1); // the second "dup"
    QCOMPARE(itemsOf(completion), (QStringList { QStringLiteral("one"), QStringLiteral("two") }));
    model.removeRows(0, 2);
    QVERIFY(completion.isEmpty());
}

void tst_TuoCompletionModelAdapter::editedRows()
{
    QStandardItemModel model;
    fill(model, { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a") });
    TuoCompletion completion;
    TuoCompletionModelAdapter adapter(&model, &completion);

    // The rows go from a, b, a to c, b, a: a new text comes in, while "a" stays because of row 2.
    model.item(0)->setText(QStringLiteral("c"));
    QCOMPARE(
        itemsOf(completion), (QStringList { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") }));
    // Now c, b, b: the last "a" is gone, and "b" is held by two rows.
    model.item(2)->setText(QStringLiteral("b"));
    QCOMPARE(itemsOf(completion), (QStringList { QStringLiteral("b"), QStringLiteral("c") }));
    // An emptied row gives up its text without adding an empty item. "b" survives through row 2
    // until that row is emptied as well.
    model.item(1)->setText(QString());
    QCOMPARE(itemsOf(completion), (QStringList { QStringLiteral("b"), QStringLiteral("c") }));
    model.item(2)->setText(QString());
    QCOMPARE(itemsOf(completion), QStringList { QStringLiteral("c") });
    // setData through the edit role changes the display text as well.
    model.setData(model.index(1, 0), QStringLiteral("edited"), Qt::EditRole);
    QCOMPARE(itemsOf(completion), (QStringList { QStringLiteral("c"), QStringLiteral("edited") }));
}

void tst_TuoCompletionModelAdapter::swappedTextsLeaveCompletionUntouched()
{
    // A model whose rows trade texts in one dataChanged: removing one before adding the other would
    // drop the item and start its weight afresh.
    QStringListModel model({ QStringLiteral("first"), QStringLiteral("second") });
    TuoCompletion completion;
    completion.setOrder(TuoCompletion::Weighted);
    completion.addItem(QStringLiteral("first"), 5);
    TuoCompletionModelAdapter adapter(&model, &completion);
    // 5 from the application and 1 from the adapter, which adds the text once more for its row.
    QCOMPARE(weightOf(completion, QStringLiteral("first")), 6u);

    // QStringListModel::sort reorders through a layout change; a reset (setStringList) would be a
    // different path. Build the swap by hand: two rows changed, one signal.
    QSignalBlocker blocker(&model);
    // The blocker hides both edits from the adapter, and unblocking does not deliver them later.
    // Until the hand-made signal below, the adapter still has the old texts on record.
    model.setData(model.index(0), QStringLiteral("second"));
    model.setData(model.index(1), QStringLiteral("first"));
    blocker.unblock();
    // One signal covers both rows, so the adapter has to weigh all new texts against all old ones
    // before it removes anything.
    Q_EMIT model.dataChanged(model.index(0), model.index(1), { Qt::DisplayRole });

    QCOMPARE(itemsOf(completion), (QStringList { QStringLiteral("first"), QStringLiteral("second") }));
    QCOMPARE(weightOf(completion, QStringLiteral("first")), 6u);
    // And the positions follow: row 0 now holds "second".
    model.removeRows(0, 1);
    QCOMPARE(itemsOf(completion), QStringList { QStringLiteral("first") });
}

void tst_TuoCompletionModelAdapter::otherColumnsRolesAndChildrenIgnored()
{
    QStandardItemModel model(0, 2);
    model.appendRow(
        { new QStandardItem(QStringLiteral("name")), new QStandardItem(QStringLiteral("other")) });
    TuoCompletion completion;
    TuoCompletionModelAdapter adapter(&model, &completion);
    QCOMPARE(itemsOf(completion), QStringList { QStringLiteral("name") });

    // A change in column 1, which the adapter does not read.
    model.item(0, 1)->setText(QStringLiteral("changed"));
    model.item(0)->setToolTip(QStringLiteral("tip"));
    // Children report row numbers under their own parent. This one is row 0 as well, so an adapter
    // that ignored the parent would confuse it with the row "name".
    model.item(0)->appendRow(new QStandardItem(QStringLiteral("child")));
    model.item(0)->child(0)->setText(QStringLiteral("child edited"));
    model.item(0)->removeRow(0);
    QCOMPARE(itemsOf(completion), QStringList { QStringLiteral("name") });
}

void tst_TuoCompletionModelAdapter::customRoleAndColumn()
{
    const int role = Qt::UserRole + 1;
    QStandardItemModel model(0, 2);
    // The display text and the text under the custom role differ, so a mix-up of roles shows in
    // the result.
    auto *key = new QStandardItem(QStringLiteral("shown"));
    key->setData(QStringLiteral("hidden"), role);
    model.appendRow({ new QStandardItem(QStringLiteral("col0")), key });
    TuoCompletion completion;
    TuoCompletionModelAdapter adapter(&model, &completion, 1, role);
    QCOMPARE(itemsOf(completion), QStringList { QStringLiteral("hidden") });

    // Changes only the display text, so the item must stay as it is.
    key->setText(QStringLiteral("shown again"));
    QCOMPARE(itemsOf(completion), QStringList { QStringLiteral("hidden") });
    key->setData(QStringLiteral("secret"), role);
    QCOMPARE(itemsOf(completion), QStringList { QStringLiteral("secret") });
    // Non-string data is read as text.
    key->setData(42, role);
    QCOMPARE(itemsOf(completion), QStringList { QStringLiteral("42") });
}

void tst_TuoCompletionModelAdapter::movedRows()
{
    // QStandardItemModel cannot move rows; QStringListModel reports real rowsMoved signals.
    QStringListModel model({ QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
        QStringLiteral("d"), QStringLiteral("e") });
    TuoCompletion completion;
    TuoCompletionModelAdapter adapter(&model, &completion);

    // The last argument is the row the block goes in front of, counted before the move: 5 in a
    // list of five rows means the end.
    QVERIFY(model.moveRows(QModelIndex(), 0, 2, QModelIndex(), 5)); // a b to the end: c d e a b
    QVERIFY(model.moveRows(QModelIndex(), 0, 1, QModelIndex(), 3)); // c forwards, before a: d e c a b
    QVERIFY(model.moveRows(QModelIndex(), 3, 1, QModelIndex(), 1)); // a backwards, after d: d a e c b
    QCOMPARE(model.stringList(),
        (QStringList { QStringLiteral("d"), QStringLiteral("a"), QStringLiteral("e"), QStringLiteral("c"),
            QStringLiteral("b") }));
    QCOMPARE(itemsOf(completion), sortedUnique(model.stringList()));

    // After the moves each row's old text must be the one the model had there.
    model.setData(model.index(1), QStringLiteral("A"));
    // Row 4 is "b". If the adapter had not followed the moves, it would take out another text
    // here, or would have replaced the wrong one in the edit above.
    model.removeRows(4, 1);
    QCOMPARE(itemsOf(completion),
        (QStringList { QStringLiteral("A"), QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("e") }));
}

void tst_TuoCompletionModelAdapter::resetAndLayoutChange()
{
    QStandardItemModel model;
    fill(model, { QStringLiteral("kept"), QStringLiteral("zeta"), QStringLiteral("alpha") });
    TuoCompletion completion;
    completion.setOrder(TuoCompletion::Weighted);
    TuoCompletionModelAdapter adapter(&model, &completion);
    // The adapter has already added "kept" once when it was created, so the weight is now 1 + 3 =
    // 4.
    completion.addItem(QStringLiteral("kept"), 3);

    // Sorting is a layout change: the rows' positions change, the texts do not.
    model.sort(0);
    QCOMPARE(columnTexts(model),
        (QStringList { QStringLiteral("alpha"), QStringLiteral("kept"), QStringLiteral("zeta") }));
    // Row 0 was "kept" before sorting and is "alpha" now. An adapter with the old positions would
    // drop the wrong item.
    model.removeRow(0);
    QCOMPARE(itemsOf(completion), (QStringList { QStringLiteral("kept"), QStringLiteral("zeta") }));
    // Texts present before and after a reset keep their weight.
    QCOMPARE(weightOf(completion, QStringLiteral("kept")), 4u);

    QStringListModel list({ QStringLiteral("kept"), QStringLiteral("x") });
    TuoCompletion other;
    other.setOrder(TuoCompletion::Weighted);
    TuoCompletionModelAdapter listAdapter(&list, &other);
    other.addItem(QStringLiteral("kept"), 3);
    // setStringList() resets the model: "kept" is in both lists, "x" goes, and "y" comes in with
    // two rows. Removing one of those rows below must therefore leave the item.
    list.setStringList({ QStringLiteral("kept"), QStringLiteral("y"), QStringLiteral("y") });
    QCOMPARE(itemsOf(other), (QStringList { QStringLiteral("kept"), QStringLiteral("y") }));
    QCOMPARE(weightOf(other, QStringLiteral("kept")), 4u);
    list.removeRows(1, 1);
    QCOMPARE(itemsOf(other), (QStringList { QStringLiteral("kept"), QStringLiteral("y") }));

    // The application added "kept" too, yet it goes with the model's last row of that text: an
    // item that the model shares follows the model.
    model.clear();
    QVERIFY(completion.isEmpty());
    // The adapter must go on listening after a reset that left the model empty.
    fill(model, { QStringLiteral("after") });
    QCOMPARE(itemsOf(completion), QStringList { QStringLiteral("after") });
}

void tst_TuoCompletionModelAdapter::columnChangesReadAgain()
{
    QStandardItemModel model(0, 2);
    model.appendRow(
        { new QStandardItem(QStringLiteral("left")), new QStandardItem(QStringLiteral("right")) });
    TuoCompletion completion;
    TuoCompletionModelAdapter adapter(&model, &completion, 1);
    QCOMPARE(itemsOf(completion), QStringList { QStringLiteral("right") });

    // The adapter follows column number 1, whatever it holds.
    model.insertColumn(0, { new QStandardItem(QStringLiteral("new")) });
    // The columns are now new, left, right, so number 1 has changed from "right" to "left".
    QCOMPARE(itemsOf(completion), QStringList { QStringLiteral("left") });
    model.removeColumn(2);
    QCOMPARE(itemsOf(completion), QStringList { QStringLiteral("left") });
    // Only "new" remains, in column 0. Column 1 no longer exists, so the rows have no text to
    // offer.
    model.removeColumn(1);
    QVERIFY(completion.isEmpty());
}

void tst_TuoCompletionModelAdapter::modelDestroyed()
{
    auto model = std::make_unique<QStandardItemModel>();
    fill(*model, { QStringLiteral("one") });
    TuoCompletion completion;
    TuoCompletionModelAdapter adapter(model.get(), &completion);
    // The model goes first, while the adapter lives on. Its pointer must turn null, and the texts
    // read so far stay with the completion object as ordinary items.
    model.reset();
    QVERIFY(!adapter.model());
    QVERIFY(!adapter.isActive());
    QCOMPARE(itemsOf(completion), QStringList { QStringLiteral("one") });
    completion.addItem(QStringLiteral("two"));
    QCOMPARE(itemsOf(completion), (QStringList { QStringLiteral("one"), QStringLiteral("two") }));
}

void tst_TuoCompletionModelAdapter::completionDestroyed()
{
    QStandardItemModel model;
    fill(model, { QStringLiteral("one") });
    auto completion = std::make_unique<TuoCompletion>();
    TuoCompletionModelAdapter adapter(&model, completion.get());
    // Here the target goes first, and the model keeps sending signals to the adapter.
    completion.reset();
    QVERIFY(!adapter.completion());
    QVERIFY(!adapter.isActive());
    // Every kind of change, none of which may reach the destroyed object.
    fill(model, { QStringLiteral("two") });
    model.item(0)->setText(QStringLiteral("edited"));
    model.removeRow(0);
    model.sort(0);
    model.clear();
    // No result is left to compare, so the test is about getting here; the row count only confirms
    // that the model did its own work.
    QCOMPARE(model.rowCount(), 0);
}

void tst_TuoCompletionModelAdapter::changeCostFollowsChangedRows()
{
    CountingModel model;
    QStringList texts;
    for (int i = 0; i < 5000; ++i) {
        // 5000 rows with 1000 different texts, so each text is shared by five rows.
        texts.append(QStringLiteral("row%1").arg(i % 1000));
    }
    fill(model, texts);
    TuoCompletion completion;
    model.reads = 0;
    TuoCompletionModelAdapter adapter(&model, &completion);
    QCOMPARE(model.reads, 5000); // the first reading takes the whole column
    QCOMPARE(itemsOf(completion).size(), 1000);

    model.reads = 0;
    // One new row costs one reading, however many rows move down behind it.
    model.insertRow(2500, new QStandardItem(QStringLiteral("inserted")));
    QCOMPARE(model.reads, 1);
    model.reads = 0;
    model.item(4000)->setText(QStringLiteral("edited"));
    QCOMPARE(model.reads, 1);
    model.reads = 0;
    // A removal has to work from the adapter's own record of the texts, without asking the model.
    model.removeRows(100, 3);
    QCOMPARE(model.reads, 0);
    QVERIFY(itemsOf(completion).contains(QStringLiteral("inserted")));
    QVERIFY(itemsOf(completion).contains(QStringLiteral("edited")));

    CountingListModel list(texts);
    TuoCompletion other;
    TuoCompletionModelAdapter listAdapter(&list, &other);
    list.reads = 0;
    // Twenty rows pass over almost 4000 others. The texts stay the same, so the adapter only has
    // to reorder its record.
    QVERIFY(list.moveRows(QModelIndex(), 10, 20, QModelIndex(), 4000));
    QCOMPARE(list.reads, 0);
}

void tst_TuoCompletionModelAdapter::randomEditsMatchModel()
{
    // Inserts, removals, moves and edits in random blocks; after each step the completion object must
    // hold exactly the model's texts. Few distinct texts, so that rows share them often.
    QStringListModel model;
    TuoCompletion completion;
    TuoCompletionModelAdapter adapter(&model, &completion);
    // A fixed seed, so that a failure comes back at the same step.
    QRandomGenerator random(20260101);
    const auto text = [&random] {
        // 0 to 11, where 0 stands for an empty row.
        const int n = random.bounded(12);
        return n == 0 ? QString() : QStringLiteral("t%1").arg(n);
    };

    for (int step = 0; step < 1500; ++step) {
        const int rows = model.rowCount();
        const int kind = random.bounded(4);
        // Fewer than two rows leave too little to move, so the step inserts instead. This also
        // gets the empty model started.
        if (kind == 0 || rows < 2) {
            // bounded() excludes its upper limit, so rows + 1 allows the position after the last
            // row.
            const int at = random.bounded(rows + 1);
            const int count = 1 + random.bounded(4);
            model.insertRows(at, count);
            for (int i = 0; i < count; ++i) {
                model.setData(model.index(at + i), text());
            }
        } else if (kind == 1) {
            const int at = random.bounded(rows);
            // The block never runs past the end: with 5 rows and at = 4, qMin(3, 1) leaves a count
            // of 1.
            model.removeRows(at, 1 + random.bounded(qMin(3, rows - at)));
        } else if (kind == 2) {
            const int from = random.bounded(rows);
            const int count = 1 + random.bounded(qMin(3, rows - from));
            const int to = random.bounded(rows + 1);
            // A block cannot go in front of one of its own rows or of the row right after it. With
            // from = 2 and count = 2, the targets 2, 3 and 4 are left out.
            if (to >= from && to <= from + count) {
                continue; // not a move
            }
            QVERIFY2(model.moveRows(QModelIndex(), from, count, QModelIndex(), to),
                qPrintable(QString::number(step)));
        } else {
            model.setData(model.index(random.bounded(rows)), text());
        }
        // Compared after every step, so a wrong position is reported near the step that caused it.
        QCOMPARE(itemsOf(completion), sortedUnique(model.stringList()));
    }
}

// Applies the same random operations to TuoRowTextList and to a plain QList, which is slower to
// rearrange but easy to trust as the expected result.
void tst_TuoCompletionModelAdapter::rowTextListMatchesList()
{
    TuoRowTextList rows;
    QList<QString> expected;
    QRandomGenerator random(7);
    // Counts through the whole test, so each inserted text is different and a row in the wrong
    // place cannot go unnoticed.
    int next = 0;
    const auto block = [&next](int count) {
        std::vector<QString> texts;
        for (int i = 0; i < count; ++i) {
            texts.push_back(QString::number(next++));
        }
        return texts;
    };

    for (int step = 0; step < 3000; ++step) {
        const int size = expected.size();
        const int kind = random.bounded(5);
        // Two of five kinds insert and one removes, both in blocks of up to 20. The list therefore
        // grows by about two rows a step and ends with several thousand.
        if (kind <= 1 || size == 0) {
            const int at = random.bounded(size + 1);
            std::vector<QString> texts = block(1 + random.bounded(20));
            // Makes room with blank rows and then copies the texts in. This has to come before
            // rows.insert(), which is given the vector itself with std::move.
            expected.insert(at, texts.size(), QString());
            for (size_t i = 0; i < texts.size(); ++i) {
                expected[at + int(i)] = texts[i];
            }
            rows.insert(at, std::move(texts));
        } else if (kind == 2) {
            const int at = random.bounded(size);
            const int count = 1 + random.bounded(qMin(20, size - at));
            QList<QString> removed;
            // The callback receives the removed texts in row order, which is how the adapter can
            // learn what left without reading the model.
            rows.remove(at, count, [&removed](QString &&text) { removed.append(text); });
            QCOMPARE(removed, expected.mid(at, count));
            expected.remove(at, count);
        } else if (kind == 3) {
            const int at = random.bounded(size);
            const int count = 1 + random.bounded(qMin(20, size - at));
            // Counted in the list without the block, unlike the target of
            // QAbstractItemModel::moveRows(). With 10 rows and a block of 3 it runs from 0 to 7,
            // where 7 is the end.
            const int target = random.bounded(size - count + 1);
            const QList<QString> moved = expected.mid(at, count);
            expected.remove(at, count);
            for (int i = 0; i < count; ++i) {
                expected.insert(target + i, moved.at(i));
            }
            rows.move(at, count, target);
        } else {
            const int at = random.bounded(size);
            const int count = 1 + random.bounded(qMin(20, size - at));
            int i = at;
            // The callback gets each text by reference and changes it in place. i follows along,
            // so the check after it shows that each row of the block was visited exactly once.
            rows.update(at, count, [&](QString &text) {
                QCOMPARE(text, expected.at(i));
                text = QStringLiteral("u") + text;
                expected[i++] = text;
            });
            QCOMPARE(i, at + count);
        }
        QCOMPARE(rows.size(), expected.size());
        // The size is compared at every step, the whole content only at every fiftieth, as texts()
        // covers thousands of rows by the end.
        if (step % 50 == 0) {
            QCOMPARE(rows.texts(), expected);
        }
    }
    QCOMPARE(rows.texts(), expected);
    // assign() replaces everything. block(3) moves the counter on by three, so with next at 100
    // the texts are 100, 101 and 102, which is next - 3 to next - 1 afterwards.
    rows.assign(block(3));
    QCOMPARE(rows.texts(),
        (QList<QString> { QString::number(next - 3), QString::number(next - 2), QString::number(next - 1) }));
}

QTEST_MAIN(tst_TuoCompletionModelAdapter)
#include "tst_tuocompletionmodeladapter.moc"
