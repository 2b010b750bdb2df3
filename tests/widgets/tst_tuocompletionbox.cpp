// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#include <tuocompletionbox.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDataStream>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>

#include "widgettesthelpers.h"

namespace {

// An owner that records the keys that reach it.
class RecordingLineEdit : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;
    // The keys that got past the popup, in order. An empty list after a key click means that the
    // popup consumed the key.
    QList<int> keys;

protected:
    // Not keyPressEvent: Tab and Backtab are taken by QWidget::event for focus changes.
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // QTest presses the modifier keys themselves too; the popup has no business with those.
            if (key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt && key != Qt::Key_Meta) {
                keys.append(key);
            }
        }
        // The event still goes to the line edit after being recorded, so the cursor, text and
        // focus behave as in a real owner.
        return QLineEdit::event(event);
    }
};

// A widget that counts the presses that reach it.
template<typename Base>
class PressCounter : public Base
{
public:
    using Base::Base;
    // Zero after a click means that the press was swallowed before it reached the widget.
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // Counted before the base class acts, so the count does not depend on what the widget
        // makes of the press.
        ++presses;
        Base::mousePressEvent(event);
    }
};

// Numbering starts at 0, so a text names its row: with a count of 3 the rows are item0 to item2. A
// count of 0 gives an empty list.
QStringList numberedItems(int count)
{
    QStringList items;
    for (int i = 0; i < count; ++i) {
        items.append(QStringLiteral("item%1").arg(i));
    }
    return items;
}

using Change = std::function<void(QListWidgetItem *)>;

} // namespace

// Lets Qt Test store the functions in a data column. The macro has to stand at global scope,
// outside the unnamed namespace, and before the first use of the type as a column.
Q_DECLARE_METATYPE(Change)

class TestTuoCompletionBox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs init() before and cleanup() after each test and each of its data rows, so no
    // row sees a popup left over from another.
    void init();
    void cleanup();

    void defaults();

    void navigation_data();
    void navigation();
    void paging();

    void height_data();
    void height();
    void width();

    void placedBelowOwner();
    void placedAboveNearScreenBottom();
    void keptInsideRightScreenEdge();
    void followsOwnerResize();

    void setItemsReusesRows();
    void rowsActAsListWidgetItems_data();
    void rowsActAsListWidgetItems();
    void rowClones();
    void insertItemsClearsCurrentRow();
    void popupOnEmptyListHides();
    void popupClearsCurrentRowSilently();

    void keysConsumed_data();
    void keysConsumed();
    void keysReachOwner_data();
    void keysReachOwner();
    void keysBeatApplicationShortcuts_data();
    void keysBeatApplicationShortcuts();
    void tabWithSingleRowHidesForPlainOwner();
    void upWhenShownAbove();

    void escape_data();
    void escape();
    void hidingResetsCancelledText();

    void hides_data();
    void hides();

    void clickOutsideIsSwallowed_data();
    void clickOutsideIsSwallowed();
    void singleClickOnRow();
    void doubleClickOnRow();

    void withoutOwner();

private:
    // These helpers are not slots, so Qt Test does not run them as tests.
    void showWindow();
    void showPopup(int rows);

    // Owns the whole widget tree. The pointers below are plain views of its descendants, set by
    // init() and no longer valid once cleanup() has run.
    std::unique_ptr<QWidget> window;
    RecordingLineEdit *owner = nullptr;
    QLineEdit *other = nullptr;
    PressCounter<QPushButton> *button = nullptr;
    PressCounter<QScrollBar> *scrollBar = nullptr;
    TuoCompletionBox *box = nullptr;
};

// Builds the window without showing it. Tests that just need the list's contents or computed size
// can do without a visible window; the others call showWindow() or showPopup().
void TestTuoCompletionBox::init()
{
    window = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(window.get());
    owner = new RecordingLineEdit(window.get());
    other = new QLineEdit(window.get());
    button = new PressCounter<QPushButton>(QStringLiteral("button"), window.get());
    // A press on a widget that takes the focus moves it first, and the owner's focus loss hides the
    // popup before the press arrives; the swallowing concerns widgets the press does not focus.
    button->setFocusPolicy(Qt::NoFocus);
    scrollBar = new PressCounter<QScrollBar>(Qt::Horizontal, window.get());
    layout->addWidget(owner);
    layout->addWidget(other);
    layout->addWidget(button);
    layout->addWidget(scrollBar);
    // The owner is also the popup's parent, so the popup is deleted along with the window.
    box = new TuoCompletionBox(owner);
    window->resize(300, 160);
    window->move(100, 100);
}

void TestTuoCompletionBox::cleanup()
{
    window.reset();
}

void TestTuoCompletionBox::showWindow()
{
    TestHelpers::showAndFocus(window.get(), owner);
}

// The items have to be set before popup(), because a popup without rows hides at once. A check
// that fails in here records the failure but returns from this helper only, not from the test that
// called it.
void TestTuoCompletionBox::showPopup(int rows)
{
    showWindow();
    box->setItems(numberedItems(rows));
    box->popup();
    QVERIFY(QTest::qWaitForWindowExposed(box));
    QVERIFY(box->isVisible());
    // The focus has to stay with the owner: the tests send their keys there and expect the popup
    // to pick them up.
    QVERIFY(owner->hasFocus());
}

void TestTuoCompletionBox::defaults()
{
    QVERIFY(!box->isVisible());
    QVERIFY(box->isTabHandling());
    QVERIFY(box->cancelledText().isNull());
    QVERIFY(box->activateOnSelect());
    QVERIFY(box->objectName().isEmpty());
    QCOMPARE(box->parentWidget(), owner);
    QVERIFY(box->isWindow());
    QVERIFY(box->testAttribute(Qt::WA_ShowWithoutActivating));
    QCOMPARE(box->property("_q_xcb_wm_window_type").toInt(), 4096);
    QCOMPARE(int(box->windowFlags()), 0xc01);
    QVERIFY(box->uniformItemSizes());
    QCOMPARE(box->frameWidth(), 1);
    QCOMPARE(box->frameStyle(), int(QFrame::Box | QFrame::Plain));
    QCOMPARE(box->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    QCOMPARE(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // Reads the properties by name through the meta-object, so this also fails if a property is
    // renamed or no longer declared.
    QCOMPARE(box->property("isTabHandling").toBool(), true);
    QCOMPARE(box->property("activateOnSelect").toBool(), true);
}

// Row -1 means that no row is current. From there "down" enters at the first row and "up" at the
// last, and both wrap at the ends: with 5 rows, "up" from 0 gives 4 and "down" from 4 gives 0. An
// empty list stays at -1.
void TestTuoCompletionBox::navigation_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("startRow");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("expectedRow");

    QTest::newRow("empty down") << 0 << -1 << "down" << -1;
    QTest::newRow("empty up") << 0 << -1 << "up" << -1;
    QTest::newRow("empty end") << 0 << -1 << "end" << -1;
    QTest::newRow("one row, none current, up") << 1 << -1 << "up" << 0;
    QTest::newRow("one row, none current, down") << 1 << -1 << "down" << 0;
    // Wrapping in a list of one row leads back to the same row.
    QTest::newRow("one row, current, down stays") << 1 << 0 << "down" << 0;
    QTest::newRow("none current, down") << 5 << -1 << "down" << 0;
    QTest::newRow("none current, up goes last") << 5 << -1 << "up" << 4;
    QTest::newRow("first row, up wraps") << 5 << 0 << "up" << 4;
    QTest::newRow("last row, down wraps") << 5 << 4 << "down" << 0;
    QTest::newRow("middle down") << 5 << 2 << "down" << 3;
    QTest::newRow("middle up") << 5 << 2 << "up" << 1;
    QTest::newRow("two rows, first, up") << 2 << 0 << "up" << 1;
    QTest::newRow("home") << 5 << 3 << "home" << 0;
    QTest::newRow("end") << 5 << 1 << "end" << 4;
}

void TestTuoCompletionBox::navigation()
{
    QFETCH(int, rows);
    QFETCH(int, startRow);
    QFETCH(QString, operation);
    QFETCH(int, expectedRow);

    box->setItems(numberedItems(rows));
    // The popup is never shown here, so navigation must work on the list alone, without any
    // visible geometry.
    box->setCurrentRow(startRow);
    QCOMPARE(box->currentRow(), startRow);
    // The operation is a slot name looked up at run time. invokeMethod() returns false for an
    // unknown name, so a misspelled row in the table fails here and is not skipped.
    QVERIFY(QMetaObject::invokeMethod(box, operation.toLatin1().constData()));
    QCOMPARE(box->currentRow(), expectedRow);
}

void TestTuoCompletionBox::paging()
{
    showPopup(40);
    box->setCurrentRow(0);
    box->pageDown();
    const int pageRow = box->currentRow();
    // How many rows make a page depends on the font and style, so a range is checked and not a
    // number. Forty rows are more than the popup shows at once, which keeps one page from covering
    // the list.
    QVERIFY2(pageRow > 1 && pageRow < 40, qPrintable(QString::number(pageRow)));
    QVERIFY(box->currentItem()->isSelected());
    box->pageUp();
    QCOMPARE(box->currentRow(), 0);
}

// The height is 20 pixels for each row plus a frame of 1 pixel at the top and bottom: 3 rows give
// 3 * 20 + 2 = 62. It stops growing at 15 rows, 15 * 20 + 2 = 302, and further rows have to be
// scrolled to. Without rows it is 0, with no frame added.
void TestTuoCompletionBox::height_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("expectedHeight");

    QTest::newRow("no rows") << 0 << 0;
    QTest::newRow("1 row") << 1 << 22;
    QTest::newRow("3 rows") << 3 << 62;
    QTest::newRow("15 rows") << 15 << 302;
    QTest::newRow("16 rows") << 16 << 302;
    QTest::newRow("20 rows") << 20 << 302;
}

void TestTuoCompletionBox::height()
{
    QFETCH(int, rows);
    QFETCH(int, expectedHeight);

    box->setItems(numberedItems(rows));
    for (int i = 0; i < box->count(); ++i) {
        // A fixed size hint makes the expected heights independent of font and style. It belongs
        // to the rows, so it can only be set once setItems() has created them.
        box->item(i)->setSizeHint(QSize(50, 20));
    }
    QCOMPARE(box->calculateGeometry().height(), expectedHeight);
    QCOMPARE(box->sizeHint().height(), expectedHeight);
    if (rows == 0) {
        QVERIFY(box->calculateGeometry().isEmpty());
    }
}

// The popup is as wide as its owner but never narrower than its own minimum size hint. An owner
// 150 pixels wider than the hint sets the width; one that is a pixel narrower does not.
void TestTuoCompletionBox::width()
{
    box->setItems(numberedItems(3));
    const int minimumWidth = box->minimumSizeHint().width();
    QVERIFY(minimumWidth > 1);

    owner->setFixedWidth(minimumWidth + 150);
    QCOMPARE(box->calculateGeometry().width(), minimumWidth + 150);

    owner->setFixedWidth(minimumWidth - 1);
    QCOMPARE(box->calculateGeometry().width(), minimumWidth);
}

void TestTuoCompletionBox::placedBelowOwner()
{
    showPopup(3);
    // Both sides are global coordinates, since the popup is a window of its own: its top left
    // corner sits on the owner's bottom left corner.
    QCOMPARE(box->pos(), owner->mapToGlobal(QPoint(0, owner->height())));
    QCOMPARE(box->width(), owner->width());
    QCOMPARE(box->height(), box->sizeHint().height());
}

void TestTuoCompletionBox::placedAboveNearScreenBottom()
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // QRect::bottom() is the last row of pixels inside the rectangle, hence the + 1. On a screen
    // 800 pixels high bottom() is 799, and a window of 160 goes to y = 640 and ends at 799.
    window->move(100, screen.bottom() - window->height() + 1);
    showWindow();
    const int ownerTop = owner->mapToGlobal(QPoint(0, 0)).y();
    // Checks the setup and not the popup: with this little room left, ten rows do not fit below
    // the owner, so the popup has to go above it.
    QVERIFY(screen.bottom() - ownerTop < 200);

    box->setItems(numberedItems(10));
    box->popup();
    QVERIFY(QTest::qWaitForWindowExposed(box));
    // The popup's bottom edge touches the owner's top edge: its y plus its height is the first
    // pixel row of the owner.
    QCOMPARE(box->y() + box->height(), ownerTop);
    QVERIFY(box->y() < ownerTop);

    // Refilled with fewer rows while shown: the bottom edge stays against the owner.
    const int tallHeight = box->height();
    // Fewer rows make the popup shorter. If it merely shrank from below, a gap would open between
    // it and the owner, so it has to move down by the height it lost.
    box->setItems(numberedItems(2));
    QVERIFY(box->height() < tallHeight);
    QCOMPARE(box->y() + box->height(), ownerTop);

    // Shown again, it is placed afresh: two rows fit below.
    box->hide();
    box->popup();
    QCOMPARE(box->pos(), owner->mapToGlobal(QPoint(0, owner->height())));
}

void TestTuoCompletionBox::keptInsideRightScreenEdge()
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    window->move(screen.right() - 150, 100);
    showWindow();
    const QPoint ownerBottomLeft = owner->mapToGlobal(QPoint(0, owner->height()));
    // Checks the setup: the window starts 150 pixels from the right edge, so its owner reaches
    // past the screen and a popup aligned with it would too.
    QVERIFY(ownerBottomLeft.x() + owner->width() > screen.right());

    box->setItems(numberedItems(3));
    box->popup();
    // With right() at 1279 and a popup 280 wide, x is 999 and the last column is 1278, one pixel
    // short of the edge. The vertical position is not affected by the shift.
    QCOMPARE(box->x(), screen.right() - box->width());
    QCOMPARE(box->y(), ownerBottomLeft.y());
}

void TestTuoCompletionBox::followsOwnerResize()
{
    showPopup(3);
    const QPoint position = box->pos();
    window->resize(window->width() + 100, window->height());
    // The owner gets its new width from the layout, and the popup follows through events, so the
    // check waits for them. Being resized must neither move nor hide the popup.
    QTRY_COMPARE(box->width(), owner->width());
    QCOMPARE(box->pos(), position);
    QVERIFY(box->isVisible());
}

void TestTuoCompletionBox::setItemsReusesRows()
{
    box->setItems({ QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") });
    QListWidgetItem *first = box->item(0);
    // Marks the row object. setItems() knows only texts, so this value survives only if the row is
    // kept and given its text again.
    first->setData(Qt::UserRole, 42);
    box->setCurrentRow(1);

    QSignalSpy rowSpy(box, &QListWidget::currentRowChanged);
    QSignalSpy textSpy(box, &QListWidget::currentTextChanged);
    // Row 0 keeps its text, row 1 changes from "b" to "x" in place and row 2 is removed. Row 1
    // stays current, and although its text is new, neither current-row nor current-text signals
    // may come from a refresh.
    box->setItems({ QStringLiteral("a"), QStringLiteral("x") });
    QCOMPARE(box->items(), QStringList({ QStringLiteral("a"), QStringLiteral("x") }));
    QCOMPARE(box->item(0), first);
    QCOMPARE(box->item(0)->data(Qt::UserRole).toInt(), 42);
    QCOMPARE(box->currentRow(), 1);
    QCOMPARE(rowSpy.count(), 0);
    QCOMPARE(textSpy.count(), 0);

    // Growing keeps the first rows, too: two are reused and two are appended.
    box->setItems({ QStringLiteral("a"), QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z") });
    QCOMPARE(box->count(), 4);
    QCOMPARE(box->item(0), first);
    QCOMPARE(box->item(3)->text(), QStringLiteral("z"));

    box->setItems({});
    QCOMPARE(box->count(), 0);
    QVERIFY(!box->signalsBlocked());

    // setItems() must leave signal blocking as it found it. Above it was off and has to be off
    // afterwards; a caller that had switched it on must not find it off.
    box->blockSignals(true);
    box->setItems({ QStringLiteral("a") });
    QVERIFY(box->signalsBlocked());
}

// Whatever is done to a popup row, before and after refreshes re-text it, it must answer and announce
// as a row of a plain QListWidget, through the item and through the model.
void TestTuoCompletionBox::rowsActAsListWidgetItems_data()
{
    // The change is run on row 1, text "b", of both a plain QListWidget and the popup. The second
    // column switches sorting on in both lists, to cover rows that move when their text changes.
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("sorted");

    const Change setText = [](QListWidgetItem *row) { row->setText(QStringLiteral("q")); };
    QTest::newRow("setText") << setText << false;
    // The new text "q" sorts after "c", so the row moves from position 1 to 2 while it is being
    // changed.
    QTest::newRow("setText, sorted") << setText << true;
    // Setting the text a row already has must be announced, or not, just as the plain list does
    // it.
    QTest::newRow("same text") << Change([](QListWidgetItem *row) { row->setText(QStringLiteral("b")); })
                               << false;
    QTest::newRow("edit role") << Change([](QListWidgetItem *row) {
        row->setData(Qt::EditRole, QStringLiteral("q"));
    }) << false;
    // The display role can hold more than strings. The number has to come back as a number and not
    // as its text.
    QTest::newRow("not a string") << Change([](QListWidgetItem *row) { row->setData(Qt::DisplayRole, 7); })
                                  << false;
    // Goes from a number back to a string, so a value left over from the first step would show in
    // the comparison.
    QTest::newRow("not a string, then text") << Change([](QListWidgetItem *row) {
        row->setData(Qt::DisplayRole, 7);
        row->setText(QStringLiteral("q"));
    }) << true;
    QTest::newRow("no text") << Change([](QListWidgetItem *row) {
        row->setData(Qt::DisplayRole, QVariant());
    }) << false;
    QTest::newRow("other role") << Change([](QListWidgetItem *row) {
        row->setToolTip(QStringLiteral("tip"));
        row->setCheckState(Qt::Checked);
    }) << false;
    // Assignment copies the data of the source, here a text and a user value, into the row without
    // calling its setters for single roles. It replaces the 42 stored before by 7.
    QTest::newRow("assigned") << Change([](QListWidgetItem *row) {
        QListWidgetItem source(QStringLiteral("source"));
        source.setData(Qt::UserRole, 7);
        *row = source;
    }) << false;
    // Clears the row through the model, not through the item, so the text has to disappear from
    // both views of it.
    QTest::newRow("cleared") << Change([](QListWidgetItem *row) {
        QAbstractItemModel *model = row->listWidget()->model();
        model->clearItemData(model->index(row->listWidget()->row(row), 0));
    }) << false;
    QTest::newRow("streamed") << Change([](QListWidgetItem *row) {
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        QDataStream stream(&buffer);
        QListWidgetItem source(QStringLiteral("streamed"));
        source.setToolTip(QStringLiteral("tip"));
        source.write(stream);
        // Writing has moved the buffer to its end, so it is rewound before the row reads the same
        // bytes back.
        buffer.seek(0);
        row->read(stream);
    }) << false;
}

void TestTuoCompletionBox::rowsActAsListWidgetItems()
{
    QFETCH(const Change, change);
    QFETCH(bool, sorted);
    const QStringList texts = { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") };
    QListWidget plain;
    plain.setSortingEnabled(sorted);
    plain.insertItems(0, texts);
    box->setSortingEnabled(sorted);
    box->setItems(texts);
    showPopup(3);
    // Filled a second time, so the popup's rows have already been through a refresh when the
    // change is applied to them.
    box->setItems(texts);

    // The plain list comes first and serves as the reference: its announcements are at index 0,
    // those of the popup at index 1.
    QList<QListWidget *> lists = { &plain, box };
    // Each announcement as its first and last row and its roles.
    QList<QList<QVariantList>> announced;
    for (QListWidget *list : std::as_const(lists)) {
        QListWidgetItem *row = list->item(1);
        // Set before the spy exists, so this change is not among the announcements compared. It
        // also gives each row other data that the change must keep or replace alike.
        row->setData(Qt::UserRole, 42);
        QSignalSpy spy(list->model(), &QAbstractItemModel::dataChanged);
        change(row);
        QList<QVariantList> rows;
        for (const QVariantList &arguments : std::as_const(spy)) {
            // Indexes of two different models never compare equal, so the announcements are
            // reduced to row numbers and roles before they are compared.
            rows.append({ arguments.at(0).toModelIndex().row(), arguments.at(1).toModelIndex().row(),
                arguments.at(2) });
        }
        announced.append(rows);
    }
    QCOMPARE(announced.at(1), announced.at(0));

    // Compares the lists row by row, both through the model and through the item, since the two
    // could give different answers for a row. A failed check returns from this lambda only and is
    // recorded as a failure.
    const auto compareRows = [&] {
        QCOMPARE(box->count(), plain.count());
        for (int i = 0; i < plain.count(); ++i) {
            for (int role : { int(Qt::DisplayRole), int(Qt::EditRole), int(Qt::ToolTipRole),
                     int(Qt::CheckStateRole), int(Qt::UserRole) }) {
                const QModelIndex index = box->model()->index(i, 0);
                QCOMPARE(
                    box->model()->data(index, role), plain.model()->data(plain.model()->index(i, 0), role));
                QCOMPARE(box->item(i)->data(role), plain.item(i)->data(role));
            }
            QCOMPARE(box->item(i)->text(), plain.item(i)->text());
            // What proxy models and dragged rows carry.
            QCOMPARE(box->model()->itemData(box->model()->index(i, 0)),
                plain.model()->itemData(plain.model()->index(i, 0)));
        }
    };
    compareRows();

    if (sorted) {
        // A sorting list moves a row as its text changes, so a refresh by position says nothing more.
        return;
    }
    // A refresh gives the rows new texts and keeps their other data,
    const QStringList later = { QStringLiteral("a"), QStringLiteral("x"), QStringLiteral("y") };
    box->setItems(later);
    // The plain list has no setItems(), so the same refresh is done on it by hand: a, b, c become
    // a, x, y while the other roles stay.
    for (int i = 0; i < later.size(); ++i) {
        plain.item(i)->setText(later.at(i));
    }
    compareRows();
    QCOMPARE(box->items(), later);

    // and the texts the user gives them show after that.
    QSignalSpy spy(box->model(), &QAbstractItemModel::dataChanged);
    box->item(1)->setText(QStringLiteral("u"));
    // One change of text must give one announcement, for the row that changed.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toModelIndex().row(), 1);
    QCOMPARE(box->model()->data(box->model()->index(1, 0)).toString(), QStringLiteral("u"));
}

void TestTuoCompletionBox::rowClones()
{
    box->setItems({ QStringLiteral("a"), QStringLiteral("b") });
    QListWidgetItem *row = box->item(1);
    row->setData(Qt::UserRole, 42);
    QCOMPARE(row->type(), int(QListWidgetItem::Type));

    // clone() hands the new item to the caller, and the unique_ptr keeps it until a list takes it.
    // Its type must be the ordinary one, so that code checking types treats a popup row like a row
    // of any list.
    std::unique_ptr<QListWidgetItem> copy(row->clone());
    QCOMPARE(copy->type(), int(QListWidgetItem::Type));
    QCOMPARE(copy->text(), QStringLiteral("b"));
    QCOMPARE(copy->data(Qt::UserRole).toInt(), 42);
    // The copy is on its own: a new text of either leaves the other's.
    copy->setText(QStringLiteral("c"));
    QCOMPARE(row->text(), QStringLiteral("b"));
    // Refreshing the popup changes the text of the original row from "b" to "d". A copy that
    // shared its text with the row would change with it.
    box->setItems({ QStringLiteral("a"), QStringLiteral("d") });
    QCOMPARE(copy->text(), QStringLiteral("c"));

    QListWidget elsewhere;
    // addItem() takes over ownership, hence release(): the unique_ptr must not delete an item that
    // the other list will delete itself.
    elsewhere.addItem(copy.release());
    QCOMPARE(elsewhere.model()->data(elsewhere.model()->index(0, 0)).toString(), QStringLiteral("c"));
    QCOMPARE(elsewhere.item(0)->data(Qt::UserRole).toInt(), 42);
}

void TestTuoCompletionBox::insertItemsClearsCurrentRow()
{
    box->setItems({ QStringLiteral("a"), QStringLiteral("b") });
    box->setCurrentRow(1);
    // "c" goes in before row 1. The row that was current moves to position 2, but it is not
    // followed: afterwards no row is current.
    box->insertItems({ QStringLiteral("c") }, 1);
    QCOMPARE(box->items(), QStringList({ QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("b") }));
    QCOMPARE(box->currentRow(), -1);
    // Without a position the new rows go to the top.
    box->insertItems({ QStringLiteral("d") });
    QCOMPARE(box->item(0)->text(), QStringLiteral("d"));
}

void TestTuoCompletionBox::popupOnEmptyListHides()
{
    showPopup(3);
    box->clear();
    // The first call finds the popup shown and has to hide it, the second finds it hidden and must
    // not show it.
    box->popup();
    QVERIFY(!box->isVisible());
    box->popup();
    QVERIFY(!box->isVisible());
}

void TestTuoCompletionBox::popupClearsCurrentRowSilently()
{
    showPopup(3);
    box->setCurrentRow(2);
    // Created after setCurrentRow(), so its signal is not counted. Calling popup() on a shown
    // popup drops the current row and the selection without announcing either.
    QSignalSpy rowSpy(box, &QListWidget::currentRowChanged);
    box->popup();
    QCOMPARE(box->currentRow(), -1);
    QVERIFY(box->selectedItems().isEmpty());
    QCOMPARE(rowSpy.count(), 0);
    QVERIFY(box->isVisible());
}

// Start row and expected row are current rows, with -1 for none. With 5 rows, Down from 4 wraps to
// 0 and Up from -1 goes to 4. In each case the popup uses the key up, so the owner must not see
// it.
void TestTuoCompletionBox::keysConsumed_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("startRow");
    QTest::addColumn<int>("expectedRow");
    QTest::addColumn<bool>("visibleAfter");

    const int none = Qt::NoModifier;
    QTest::newRow("Down") << 5 << int(Qt::Key_Down) << none << -1 << 0 << true;
    QTest::newRow("Down wraps") << 5 << int(Qt::Key_Down) << none << 4 << 0 << true;
    QTest::newRow("Up with a selection") << 5 << int(Qt::Key_Up) << none << 2 << 1 << true;
    QTest::newRow("Up in one row, none selected") << 1 << int(Qt::Key_Up) << none << -1 << 0 << true;
    QTest::newRow("Up below the owner, none selected") << 5 << int(Qt::Key_Up) << none << -1 << 4 << true;
    QTest::newRow("Tab") << 5 << int(Qt::Key_Tab) << none << 1 << 2 << true;
    QTest::newRow("Backtab") << 5 << int(Qt::Key_Backtab) << none << 1 << 0 << true;
    QTest::newRow("Shift+Backtab") << 5 << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << 1 << 0 << true;
    QTest::newRow("Ctrl+Home") << 5 << int(Qt::Key_Home) << int(Qt::ControlModifier) << 3 << 0 << true;
    QTest::newRow("Ctrl+End") << 5 << int(Qt::Key_End) << int(Qt::ControlModifier) << 1 << 4 << true;
    // Five rows fit on one page, so a single Page Down goes from the first row to the last.
    QTest::newRow("Page Down") << 5 << int(Qt::Key_PageDown) << none << 0 << 4 << true;
    // Shift with Return or Enter closes the popup and leaves the current row where it was. Unlike
    // the plain keys, these do not reach the owner.
    QTest::newRow("Shift+Return hides")
        << 5 << int(Qt::Key_Return) << int(Qt::ShiftModifier) << 1 << 1 << false;
    QTest::newRow("Shift+Enter hides")
        << 5 << int(Qt::Key_Enter) << int(Qt::ShiftModifier) << 1 << 1 << false;
}

void TestTuoCompletionBox::keysConsumed()
{
    QFETCH(int, rows);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, startRow);
    QFETCH(int, expectedRow);
    QFETCH(bool, visibleAfter);

    showPopup(rows);
    box->setCurrentRow(startRow);
    // Up depends on the selection as well as on the current row, so the rows named "none selected"
    // have to start with neither.
    if (startRow < 0) {
        box->clearSelection();
    }
    // The key is sent to the owner, which holds the focus. The popup has to act on it from there.
    QTest::keyClick(owner, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(box->currentRow(), expectedRow);
    QCOMPARE(box->isVisible(), visibleAfter);
    QVERIFY2(owner->keys.isEmpty(), "the key reached the owner");
}

// These keys stay with the owner while the popup is shown. Tab and Backtab do so once tab handling
// is off, and Ctrl+Tab even while it is on. Plain Home and End are the line edit's own cursor
// keys; the list takes them together with Ctrl.
void TestTuoCompletionBox::keysReachOwner_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("tabHandling");

    const int none = Qt::NoModifier;
    QTest::newRow("Tab without tab handling") << int(Qt::Key_Tab) << none << false;
    QTest::newRow("Ctrl+Tab") << int(Qt::Key_Tab) << int(Qt::ControlModifier) << true;
    QTest::newRow("Backtab without tab handling") << int(Qt::Key_Backtab) << none << false;
    QTest::newRow("Return") << int(Qt::Key_Return) << none << true;
    QTest::newRow("Enter") << int(Qt::Key_Enter) << none << true;
    QTest::newRow("Left") << int(Qt::Key_Left) << none << true;
    QTest::newRow("Right") << int(Qt::Key_Right) << none << true;
    QTest::newRow("Home") << int(Qt::Key_Home) << none << true;
    QTest::newRow("End") << int(Qt::Key_End) << none << true;
    QTest::newRow("letter") << int(Qt::Key_A) << none << true;
}

void TestTuoCompletionBox::keysReachOwner()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, tabHandling);

    showPopup(5);
    // Switched while the popup is already shown, so the new setting must take effect at once.
    box->setTabHandling(tabHandling);
    box->setCurrentRow(1);
    // Tab may move the focus on; keep watching the owner by sending to it directly.
    QTest::keyClick(owner, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // The key has to arrive exactly once, and the popup must not act on it as well: the current
    // row stays at 1.
    QCOMPARE(owner->keys, QList<int>({ key }));
    QCOMPARE(box->currentRow(), 1);
}

// While the popup is shown its keys reach it as key presses, not as an application's shortcuts;
// Return is taken from the shortcuts too, but left to the owner.
void TestTuoCompletionBox::keysBeatApplicationShortcuts_data()
{
    // The last column says whether the popup keeps the key from triggering a shortcut. It does so
    // while it is shown, but not for Ctrl+Tab, which it has no use for.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("claimed");

    const int none = Qt::NoModifier;
    const int ctrl = Qt::ControlModifier;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << none << true << true;
    QTest::newRow("Down") << int(Qt::Key_Down) << none << true << true;
    QTest::newRow("Ctrl+Page Up") << int(Qt::Key_PageUp) << ctrl << true << true;
    QTest::newRow("Return") << int(Qt::Key_Return) << none << true << true;
    QTest::newRow("Tab") << int(Qt::Key_Tab) << none << true << true;
    QTest::newRow("Shift+Backtab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << true << true;
    QTest::newRow("Ctrl+Tab") << int(Qt::Key_Tab) << ctrl << true << false;
    QTest::newRow("Down, popup hidden") << int(Qt::Key_Down) << none << false << false;
}

void TestTuoCompletionBox::keysBeatApplicationShortcuts()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, shown);
    QFETCH(bool, claimed);

    auto *action = new QAction(window.get());
    // The action listens to exactly the key that is pressed later, so it triggers unless the popup
    // claims the key first.
    action->setShortcut(QKeySequence(QKeyCombination(Qt::KeyboardModifiers(modifiers), Qt::Key(key))));
    window->addAction(action);
    QSignalSpy triggered(action, &QAction::triggered);
    showPopup(5);
    if (!shown) {
        // The popup is shown and then hidden, and not just left closed, so this also proves that
        // hiding ends its claim on the keys.
        box->hide();
    }
    QTest::keyClick(owner, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(triggered.count(), claimed ? 0 : 1);
}

void TestTuoCompletionBox::tabWithSingleRowHidesForPlainOwner()
{
    showPopup(1);
    QSignalSpy activated(box, &TuoCompletionBox::textActivated);
    // With one row there is nothing to move on to, so Tab makes it current and closes the popup.
    // The key is used up, but the row is not reported as activated.
    QTest::keyClick(owner, Qt::Key_Tab);
    QCOMPARE(box->currentRow(), 0);
    QVERIFY(!box->isVisible());
    QVERIFY(owner->keys.isEmpty());
    QCOMPARE(activated.count(), 0);
}

void TestTuoCompletionBox::upWhenShownAbove()
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    window->move(100, screen.bottom() - window->height() + 1);
    // Ten rows do not fit below a window at the bottom of the screen, so the popup opens above.
    // The check that follows makes sure of it, since Up would enter at the last row otherwise.
    showPopup(10);
    QVERIFY(box->y() < owner->mapToGlobal(QPoint(0, 0)).y());
    // Above the owner Up points into the list: it enters at the first row, as Down does below.
    QTest::keyClick(owner, Qt::Key_Up);
    QCOMPARE(box->currentRow(), 0);
    // Only the way into the list differs above the owner. From the first row Up wraps to the last
    // one, row 9, as usual.
    QTest::keyClick(owner, Qt::Key_Up);
    QCOMPARE(box->currentRow(), 9);
}

// Whether Escape is reported depends on the cancelled text being null, not on its length.
void TestTuoCompletionBox::escape_data()
{
    QTest::addColumn<QString>("cancelledText");
    QTest::addColumn<int>("expectedSignals");

    QTest::newRow("null text: only hides") << QString() << 0;
    QTest::newRow("empty text is reported") << QString(QLatin1String("")) << 1;
    QTest::newRow("text is reported") << QStringLiteral("typed") << 1;
}

void TestTuoCompletionBox::escape()
{
    QFETCH(QString, cancelledText);
    QFETCH(int, expectedSignals);

    showPopup(3);
    // Set while the popup is shown, because hiding it discards the text.
    box->setCancelledText(cancelledText);
    QCOMPARE(box->cancelledText().isNull(), cancelledText.isNull());
    QSignalSpy cancelled(box, &TuoCompletionBox::userCancelled);
    QTest::keyClick(owner, Qt::Key_Escape);
    QCOMPARE(cancelled.count(), expectedSignals);
    if (expectedSignals) {
        const QString reported = cancelled.at(0).at(0).toString();
        QCOMPARE(reported, cancelledText);
        // QCOMPARE treats a null and an empty string as equal, so this needs a check of its own.
        QVERIFY(!reported.isNull());
    }
    QVERIFY(!box->isVisible());
    // Hiding clears the text, but the signal above still carried it. It therefore has to be taken
    // before the popup closes.
    QVERIFY(box->cancelledText().isNull());
    QVERIFY(owner->keys.isEmpty());
}

void TestTuoCompletionBox::hidingResetsCancelledText()
{
    showPopup(3);
    box->setCancelledText(QStringLiteral("typed"));
    box->hide();
    QVERIFY(box->cancelledText().isNull());

    // Without a cancelled text Escape reports nothing, even after the text was set and reset.
    box->popup();
    // Created after the popup is shown again, so it counts just what this Escape causes.
    QSignalSpy cancelled(box, &TuoCompletionBox::userCancelled);
    QTest::keyClick(owner, Qt::Key_Escape);
    QCOMPARE(cancelled.count(), 0);
}

void TestTuoCompletionBox::hides_data()
{
    QTest::addColumn<QString>("cause");
    QTest::newRow("owner loses the focus") << "focus";
    QTest::newRow("owner's window moves") << "move";
}

void TestTuoCompletionBox::hides()
{
    QFETCH(QString, cause);

    showPopup(3);
    box->setCancelledText(QStringLiteral("typed"));
    if (cause == QLatin1String("focus")) {
        // The focus stays within the same window here, so losing it to a sibling is already enough
        // to close the popup.
        other->setFocus();
    } else {
        // The popup is a separate window and would be left behind at its old place when the
        // owner's window moves.
        window->move(window->x() + 30, window->y() + 20);
    }
    QTRY_VERIFY(!box->isVisible());
    QVERIFY(box->cancelledText().isNull());

    // No longer watching: keys to the owner are the owner's again.
    owner->setFocus();
    QTRY_VERIFY(owner->hasFocus());
    QTest::keyClick(owner, Qt::Key_Down);
    QCOMPARE(owner->keys, QList<int>({ int(Qt::Key_Down) }));
}

// The expected text is what currentTextChanged must report for the click; a null one means no
// signal at all. It is reported just when activateOnSelect is off, a row is current and the press
// is not on a scroll bar.
void TestTuoCompletionBox::clickOutsideIsSwallowed_data()
{
    QTest::addColumn<bool>("activateOnSelect");
    QTest::addColumn<int>("currentRow");
    QTest::addColumn<bool>("onScrollBar");
    QTest::addColumn<QString>("expectedText");

    QTest::newRow("default") << true << 1 << false << QString();
    QTest::newRow("no activate on select, current row") << false << 1 << false << QStringLiteral("item1");
    QTest::newRow("no activate on select, no current row") << false << -1 << false << QString();
    QTest::newRow("no activate on select, on a scroll bar") << false << 1 << true << QString();
}

void TestTuoCompletionBox::clickOutsideIsSwallowed()
{
    QFETCH(bool, activateOnSelect);
    QFETCH(int, currentRow);
    QFETCH(bool, onScrollBar);
    QFETCH(QString, expectedText);

    showPopup(3);
    box->setActivateOnSelect(activateOnSelect);
    box->setCurrentRow(currentRow);
    // The spies come after setCurrentRow(), whose own signal would otherwise be counted with the
    // one from the click.
    QSignalSpy textChanged(box, &QListWidget::currentTextChanged);
    QSignalSpy activated(box, &TuoCompletionBox::textActivated);
    QSignalSpy clicked(button, &QPushButton::clicked);

    if (onScrollBar) {
        QTest::mouseClick(scrollBar, Qt::LeftButton);
        QCOMPARE(scrollBar->presses, 0);
    } else {
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(button->presses, 0);
        // Neither press nor click may reach the button: the first click outside just closes the
        // popup.
        QCOMPARE(clicked.count(), 0);
    }
    QVERIFY(!box->isVisible());
    QCOMPARE(activated.count(), 0);
    // The table marks "no signal" with a null string, so that is what is tested here.
    if (expectedText.isNull()) {
        QCOMPARE(textChanged.count(), 0);
    } else {
        QCOMPARE(textChanged.count(), 1);
        QCOMPARE(textChanged.at(0).at(0).toString(), expectedText);
    }

    // Hidden, the popup lets presses through again.
    QTest::mouseClick(button, Qt::LeftButton);
    // The same button now reacts, so the swallowing ends with the popup and does not eat a second
    // click.
    QCOMPARE(button->presses, 1);
    QCOMPARE(clicked.count(), 1);
}

void TestTuoCompletionBox::singleClickOnRow()
{
    showPopup(3);
    // Collects both signals in one list, each with the popup's visibility at that moment. Two
    // separate spies could show neither the order between them nor whether the popup was already
    // hidden.
    QStringList events;
    const auto state
        = [this] { return box->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"); };
    connect(box, &QListWidget::currentTextChanged, this,
        [&](const QString &text) { events.append(QStringLiteral("changed %1 %2").arg(text, state())); });
    connect(box, &TuoCompletionBox::textActivated, this,
        [&](const QString &text) { events.append(QStringLiteral("activated %1 %2").arg(text, state())); });

    // visualItemRect() gives viewport coordinates, so the click must go to the viewport and not to
    // the popup itself.
    const QPoint center = box->visualItemRect(box->item(2)).center();
    QTest::mouseClick(box->viewport(), Qt::LeftButton, Qt::NoModifier, center);
    QVERIFY(!box->isVisible());
    // The press makes the row current (the list's own notice); the click then reports it, hidden.
    QCOMPARE(events,
        QStringList({ QStringLiteral("changed item2 shown"), QStringLiteral("changed item2 hidden"),
            QStringLiteral("activated item2 hidden") }));
}

void TestTuoCompletionBox::doubleClickOnRow()
{
    showPopup(3);
    const QPoint center = box->visualItemRect(box->item(1)).center();
    // Just a press, without a release: it makes the row current but leaves the popup open.
    QTest::mousePress(box->viewport(), Qt::LeftButton, Qt::NoModifier, center);
    QCOMPARE(box->currentRow(), 1);
    QVERIFY(box->isVisible());

    // Created after the press, whose change of the current row is not of interest. The double
    // click then reports the row once through textActivated and sends no further
    // currentTextChanged.
    QSignalSpy textChanged(box, &QListWidget::currentTextChanged);
    QSignalSpy activated(box, &TuoCompletionBox::textActivated);
    QTest::mouseDClick(box->viewport(), Qt::LeftButton, Qt::NoModifier, center);
    QCOMPARE(activated.count(), 1);
    QCOMPARE(activated.at(0).at(0).toString(), QStringLiteral("item1"));
    QCOMPARE(textChanged.count(), 0);
    QVERIFY(!box->isVisible());
    // The popup is hidden by now, so the button is released over the window, which leaves no
    // pressed mouse button for the next test.
    QTest::mouseRelease(window.get(), Qt::LeftButton);
}

// A popup can do without an owner. Its width then comes from its minimum size hint alone, and
// popup() leaves it where it was put.
void TestTuoCompletionBox::withoutOwner()
{
    TuoCompletionBox lonely(nullptr);
    lonely.setItems(numberedItems(3));
    QCOMPARE(lonely.calculateGeometry().width(), lonely.minimumSizeHint().width());

    // The fixture's window is shown as well, as a place to send keys and clicks that have nothing
    // to do with this popup.
    showWindow();
    lonely.move(400, 400);
    lonely.popup();
    QVERIFY(QTest::qWaitForWindowExposed(&lonely));
    QCOMPARE(lonely.pos(), QPoint(400, 400));

    // It watches nothing: keys and clicks elsewhere go on as if it were not there.
    QTest::keyClick(owner, Qt::Key_Down);
    QCOMPARE(owner->keys, QList<int>({ int(Qt::Key_Down) }));
    QCOMPARE(lonely.currentRow(), -1);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(button->presses, 1);
    // A click elsewhere closes a popup that has an owner; this one has to stay.
    QVERIFY(lonely.isVisible());
}

// Runs the tests with a full QApplication, which widgets and their focus and window handling need.
QTEST_MAIN(TestTuoCompletionBox)
#include "tst_tuocompletionbox.moc"
