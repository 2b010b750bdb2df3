// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
// Refreshing a shown popup looks the current row's text up among the new rows; without a current
// row the line edit answers from the new list instead of scanning every row. These tests refresh a
// shown popup again and again with random lists and random current rows and require the outcome of
// the full lookup (the first row whose text matches exactly, else no current row), an unchanged
// line edit text and no extra row signal.
#include <tuocompletionbox.h>
#include <tuolineedit.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <iterator>
#include <random>

class tst_TuoLineEditDifferential : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void refreshKeepsRowAsFullLookup_data();
    void refreshKeepsRowAsFullLookup();
};

void tst_TuoLineEditDifferential::refreshKeepsRowAsFullLookup_data()
{
    QTest::addColumn<unsigned>("seed");
    for (const unsigned seed : { 1u, 2u, 3u }) {
        QTest::addRow("seed %u", seed) << seed;
    }
}

void tst_TuoLineEditDifferential::refreshKeepsRowAsFullLookup()
{
    QFETCH(unsigned, seed);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *edit = new TuoLineEdit;
    layout->addWidget(edit);
    layout->addStretch();
    window.resize(300, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    edit->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setText(QStringLiteral("typed"));

    // Few texts, among them an empty one and one that a number displays as.
    static const char *const texts[] = { "a", "b", "ab", "", "42", "typed" };
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> length(2, 30);
    std::uniform_int_distribution<int> pick(0, int(std::size(texts)) - 1);
    std::uniform_int_distribution<int> action(0, 5);
    const auto randomList = [&] {
        QStringList list;
        const int n = length(random);
        for (int i = 0; i < n; ++i) {
            list.append(QString::fromLatin1(texts[pick(random)]));
        }
        return list;
    };

    edit->setCompletedItems({ QStringLiteral("a"), QStringLiteral("b") }, false);
    TuoCompletionBox *box = edit->completionBox(false);
    QVERIFY(box);
    QTRY_VERIFY(box->isVisible());
    QSignalSpy rowSpy(box, &QListWidget::currentRowChanged);

    int withoutRow = 0;
    for (int step = 0; step < 300; ++step) {
        // Between refreshes: a row chosen (which writes its text into the line edit, as when the
        // user moves through the rows), a row whose display data is a number, or nothing.
        const int what = action(random);
        if (what == 0 && box->count() > 0) {
            std::uniform_int_distribution<int> row(0, box->count() - 1);
            box->setCurrentRow(row(random));
        } else if (what == 1 && box->count() > 0) {
            std::uniform_int_distribution<int> row(0, box->count() - 1);
            box->item(row(random))->setData(Qt::DisplayRole, 42);
        }
        QVERIFY(box->isVisible());
        const QString cur = box->currentItem() ? box->currentItem()->text() : QString();
        withoutRow += cur.isNull() ? 1 : 0;
        const QString textBefore = edit->text();
        const qsizetype rowSignalsBefore = rowSpy.count();
        const int rowBefore = box->currentRow();

        const QStringList items = randomList();
        edit->setCompletedItems(items, false);
        if (!box->isVisible()) {
            // A single entry equal to the text hides the popup; show it again for the next step.
            edit->setCompletedItems({ QStringLiteral("a"), QStringLiteral("b") }, false);
            QTRY_VERIFY(box->isVisible());
            continue;
        }

        const QList<QListWidgetItem *> found = box->findItems(cur, Qt::MatchExactly);
        const int expected = found.isEmpty() ? -1 : box->row(found.first());
        QCOMPARE(box->currentRow(), expected);
        QCOMPARE(edit->text(), textBefore);
        // A kept row is made current with the popup's signals blocked; only clearing a current row
        // signals, once.
        const qsizetype expectedSignals = expected == -1 && rowBefore != -1 ? 1 : 0;
        QCOMPARE(rowSpy.count() - rowSignalsBefore, expectedSignals);
    }
    QVERIFY(withoutRow > 0);
}

QTEST_MAIN(tst_TuoLineEditDifferential)
#include "tst_tuolineedit_differential.moc"
