// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
// setItems adds and removes rows in ranges. These tests run it beside the row-by-row form
// (set each differing text, append row by row, take the surplus rows from the end one by one) on
// twin popups and require the same rows, the same row objects, the same other data, the same
// current row and selection, and the same signals from the popup.
#include <tuocompletionbox.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <random>

namespace {

void rowByRowSetItems(TuoCompletionBox *box, const QStringList &items)
{
    const QSignalBlocker blocker(box);
    int row = 0;
    if (box->count() == 0) {
        box->QListWidget::insertItems(0, items);
    } else {
        for (const QString &text : items) {
            if (row < box->count()) {
                QListWidgetItem *existing = box->item(row);
                if (existing->text() != text) {
                    existing->setText(text);
                }
            } else {
                box->addItem(text);
            }
            ++row;
        }
        for (int last = box->count() - 1; last >= row; --last) {
            delete box->takeItem(last);
        }
    }
}

struct Snapshot
{
    QStringList texts;
    QList<QVariant> userData;
    QList<int> selectedRows;
    int currentRow = -1;

    bool operator==(const Snapshot &other) const
    {
        return texts == other.texts && userData == other.userData && selectedRows == other.selectedRows
            && currentRow == other.currentRow;
    }
};

Snapshot snapshot(const TuoCompletionBox *box)
{
    Snapshot s;
    for (int row = 0; row < box->count(); ++row) {
        s.texts.append(box->item(row)->text());
        s.userData.append(box->item(row)->data(Qt::UserRole));
        if (box->item(row)->isSelected()) {
            s.selectedRows.append(row);
        }
    }
    s.currentRow = box->currentRow();
    return s;
}

// Every signal the popup itself emits, so that both forms can be shown to emit the same ones.
struct PopupSignals
{
    explicit PopupSignals(TuoCompletionBox *box)
        : currentRow(box, &QListWidget::currentRowChanged)
        , currentText(box, &QListWidget::currentTextChanged)
        , currentItem(box, &QListWidget::currentItemChanged)
        , itemChanged(box, &QListWidget::itemChanged)
        , selection(box, &QListWidget::itemSelectionChanged)
        , activated(box, &TuoCompletionBox::textActivated)
    { }
    QList<qsizetype> counts() const
    {
        return { currentRow.count(), currentText.count(), currentItem.count(), itemChanged.count(),
            selection.count(), activated.count() };
    }
    QSignalSpy currentRow;
    QSignalSpy currentText;
    QSignalSpy currentItem;
    QSignalSpy itemChanged;
    QSignalSpy selection;
    QSignalSpy activated;
};

QStringList randomList(std::mt19937 &random)
{
    // Few distinct texts, so that rows often keep their text and lists hold duplicates.
    static const char *const texts[] = { "a", "ab", "abc", "b", "ba", "c", "", "x" };
    // Now and then a long list, so that surplus rows go in more than one range.
    std::uniform_int_distribution<int> length(0, 40);
    std::uniform_int_distribution<int> longLength(100, 700);
    std::uniform_int_distribution<int> longOne(0, 9);
    std::uniform_int_distribution<int> pick(0, int(std::size(texts)) - 1);
    QStringList list;
    const int n = longOne(random) == 0 ? longLength(random) : length(random);
    for (int i = 0; i < n; ++i) {
        list.append(QString::fromLatin1(texts[pick(random)]));
    }
    return list;
}

} // namespace

class TestTuoCompletionBoxDifferential : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sameAsRowByRow_data();
    void sameAsRowByRow();
};

void TestTuoCompletionBoxDifferential::sameAsRowByRow_data()
{
    QTest::addColumn<bool>("sorting");
    QTest::addColumn<unsigned>("seed");
    for (const unsigned seed : { 1u, 2u, 3u, 4u }) {
        QTest::addRow("unsorted, seed %u", seed) << false << seed;
        QTest::addRow("sorting enabled, seed %u", seed) << true << seed;
    }
}

void TestTuoCompletionBoxDifferential::sameAsRowByRow()
{
    QFETCH(bool, sorting);
    QFETCH(unsigned, seed);
    TuoCompletionBox ranged(nullptr);
    TuoCompletionBox rowByRow(nullptr);
    ranged.setSortingEnabled(sorting);
    rowByRow.setSortingEnabled(sorting);
    ranged.setSelectionMode(QAbstractItemView::ExtendedSelection);
    rowByRow.setSelectionMode(QAbstractItemView::ExtendedSelection);
    PopupSignals rangedSignals(&ranged);
    PopupSignals rowByRowSignals(&rowByRow);

    std::mt19937 random(seed);
    for (int step = 0; step < 300; ++step) {
        const QStringList items = randomList(random);
        const int reused = qMin(int(items.size()), ranged.count());
        QList<QListWidgetItem *> rangedRows;
        QList<QListWidgetItem *> rowByRowRows;
        for (int row = 0; row < reused; ++row) {
            rangedRows.append(ranged.item(row));
            rowByRowRows.append(rowByRow.item(row));
        }

        ranged.setItems(items);
        rowByRowSetItems(&rowByRow, items);

        QVERIFY2(snapshot(&ranged) == snapshot(&rowByRow), qPrintable(QStringLiteral("step %1").arg(step)));
        QCOMPARE(rangedSignals.counts(), rowByRowSignals.counts());
        QCOMPARE(
            ranged.selectionModel()->currentIndex().row(), rowByRow.selectionModel()->currentIndex().row());
        if (!sorting) {
            // The reused rows are the same row objects in both forms.
            for (int row = 0; row < reused; ++row) {
                QCOMPARE(ranged.item(row), rangedRows.at(row));
                QCOMPARE(rowByRow.item(row), rowByRowRows.at(row));
            }
        }

        // What a user and an application do between two refreshes: move the current row, select,
        // attach data to a row, change the rows themselves.
        std::uniform_int_distribution<int> action(0, 6);
        const int rows = ranged.count();
        if (rows > 0) {
            std::uniform_int_distribution<int> anyRow(0, rows - 1);
            const int row = anyRow(random);
            switch (action(random)) {
            case 0:
                ranged.setCurrentRow(row);
                rowByRow.setCurrentRow(row);
                break;
            case 1:
                ranged.item(row)->setSelected(true);
                rowByRow.item(row)->setSelected(true);
                break;
            case 2:
                ranged.item(row)->setData(Qt::UserRole, step);
                rowByRow.item(row)->setData(Qt::UserRole, step);
                break;
            case 3:
                ranged.item(row)->setText(QStringLiteral("changed"));
                rowByRow.item(row)->setText(QStringLiteral("changed"));
                break;
            case 4:
                ranged.insertItem(row, QStringLiteral("inserted"));
                rowByRow.insertItem(row, QStringLiteral("inserted"));
                break;
            case 5:
                delete ranged.takeItem(row);
                delete rowByRow.takeItem(row);
                break;
            default:
                break;
            }
        }
    }
}

QTEST_MAIN(TestTuoCompletionBoxDifferential)
#include "tst_tuocompletionbox_differential.moc"
