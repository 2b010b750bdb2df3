// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
// The popup follows its owner: looks, direction, position, and tool tips for rows it cuts off.
#include <tuocompletion.h>
#include <tuocompletionbox.h>
#include <tuolineedit.h>

#include <QApplication>
#include <QHelpEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

#include <memory>

#include "widgettesthelpers.h"

namespace {
// A line edit inside a container inside a scroll area, so that each level can move.
struct Owner
{
    // Owns the whole tree: the scroll area is its child, the content widget passes to the scroll
    // area with setWidget(), and container and edit hang below that. The raw pointers are valid as
    // long as the window is.
    std::unique_ptr<QWidget> window;
    QScrollArea *scroll = nullptr;
    QWidget *container = nullptr;
    TuoLineEdit *edit = nullptr;

    explicit Owner(TuoCompletion::CompletionMode mode = TuoCompletion::ModeDropdownList, QPoint at = QPoint())
    {
        window = std::make_unique<QWidget>();
        window->resize(400, 300);
        // QPoint::isNull() is true for (0, 0), so the default argument leaves the placing to the
        // window system, and a position of exactly (0, 0) cannot be asked for.
        if (!at.isNull()) {
            window->move(at);
        }
        scroll = new QScrollArea(window.get());
        scroll->setGeometry(0, 0, 400, 300);
        // 900 pixels high in a view of 300, which gives the vertical scroll bar a range to move
        // in.
        auto *content = new QWidget;
        content->resize(380, 900);
        container = new QWidget(content);
        container->setGeometry(10, 40, 340, 50);
        edit = new TuoLineEdit(container);
        edit->setGeometry(5, 5, 300, 30);
        edit->setCompletionMode(mode);
        // All three match "ap". The third, row 2, is 202 characters long and is the one that
        // cutOffRowsHaveToolTip() expects to be cut off.
        edit->completionObject()->setItems({ QStringLiteral("apple"), QStringLiteral("apricot"),
            QStringLiteral("ap") + QString(200, QLatin1Char('x')) });
        scroll->setWidget(content);
        TestHelpers::showAndFocus(window.get(), edit);
    }

    TuoCompletionBox *popup() const { return edit->completionBox(false); }

    // Clearing first makes repeated calls type the same text from scratch. Visibility is read
    // straight after the key clicks, without waiting, so the popup has to open while they are
    // handled. The null check covers an edit that has no popup yet.
    bool typeToShow(const QString &text)
    {
        edit->clear();
        QTest::keyClicks(edit, text);
        return popup() && popup()->isVisible();
    }

    // The first pixel row below the owner: an edit 30 high covers y 0 to 29, so y 30 is free. It
    // is mapped anew on each call, so the result moves along with the owner.
    QPoint expectedPosition() const { return edit->mapToGlobal(QPoint(0, edit->height())); }
};
} // namespace

// Each test builds its own Owner, opens the popup by typing "ap" and then changes something about
// the line edit or its surroundings. Direct comparisons demand that the popup reacts at once; the
// QTRY ones let it react later, through the event loop.
class TestTuoCompletionBoxOwner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void looksFollowOwner();
    void rowsKeepNormalHighlightUnderSuggestion();
    void takesOwnersLayoutDirection();
    void followsMoves_data();
    void followsMoves();
    void followingKeepsPopupOnScreen();
    void windowMoveStillHides();
    void cutOffRowsHaveToolTip();
};

void TestTuoCompletionBoxOwner::looksFollowOwner()
{
    Owner owner;
    // A check that fails inside a helper only leaves that helper, so the test has to ask here and
    // stop itself.
    if (QTest::currentTestFailed()) {
        return;
    }
    QVERIFY(owner.typeToShow(QStringLiteral("ap")));
    owner.popup()->hide();

    // Changed while hidden: applied on the next showing.
    QFont big = owner.edit->font();
    big.setPointSize(18);
    owner.edit->setFont(big);
    QPalette palette = owner.edit->palette();
    // setColor() without a colour group sets all groups, so the comparisons below do not depend on
    // whether the popup counts as active.
    palette.setColor(QPalette::Base, Qt::darkBlue);
    palette.setColor(QPalette::Text, Qt::yellow);
    owner.edit->setPalette(palette);
    QVERIFY(owner.typeToShow(QStringLiteral("ap")));
    QCOMPARE(owner.popup()->font().pointSize(), 18);
    QCOMPARE(owner.popup()->palette().color(QPalette::Base), QColor(Qt::darkBlue));
    QCOMPARE(owner.popup()->palette().color(QPalette::Text), QColor(Qt::yellow));

    // Changed while shown: applied at once.
    big.setPointSize(24);
    // There is no event loop turn between these changes and the comparisons, so the popup must
    // take them over while setFont() and setPalette() run.
    owner.edit->setFont(big);
    palette.setColor(QPalette::Base, Qt::darkGreen);
    owner.edit->setPalette(palette);
    QVERIFY(owner.popup()->isVisible());
    QCOMPARE(owner.popup()->font().pointSize(), 24);
    QCOMPARE(owner.popup()->palette().color(QPalette::Base), QColor(Qt::darkGreen));
}

void TestTuoCompletionBoxOwner::rowsKeepNormalHighlightUnderSuggestion()
{
    Owner owner(TuoCompletion::ModeDropdownListAutomatic);
    if (QTest::currentTestFailed()) {
        return;
    }
    // Read before typing, because the edit's own palette changes once a suggestion is shown. The
    // Active group is named so that the focus state plays no part.
    const QColor highlight = owner.edit->palette().color(QPalette::Active, QPalette::Highlight);
    QVERIFY(owner.typeToShow(QStringLiteral("ap")));
    // The line edit dims its own highlight for the inline suggestion.
    QVERIFY(!owner.edit->selectedText().isEmpty());
    QVERIFY(owner.edit->palette().color(QPalette::Active, QPalette::Highlight) != highlight);
    QCOMPARE(owner.popup()->palette().color(QPalette::Active, QPalette::Highlight), highlight);
}

void TestTuoCompletionBoxOwner::takesOwnersLayoutDirection()
{
    Owner owner;
    if (QTest::currentTestFailed()) {
        return;
    }
    // With a right-to-left application the first comparison below could pass without the popup
    // looking at its owner.
    QCOMPARE(QApplication::layoutDirection(), Qt::LeftToRight);
    owner.edit->setLayoutDirection(Qt::RightToLeft);
    QVERIFY(owner.typeToShow(QStringLiteral("ap")));
    QCOMPARE(owner.popup()->layoutDirection(), Qt::RightToLeft);
    owner.edit->setLayoutDirection(Qt::LeftToRight);
    QCOMPARE(owner.popup()->layoutDirection(), Qt::LeftToRight);
}

void TestTuoCompletionBoxOwner::followsMoves_data()
{
    // The numbers select the case in followsMoves(); 2 is handled by its default branch.
    QTest::addColumn<int>("what");
    QTest::newRow("owner moved in its parent") << 0;
    QTest::newRow("ancestor moved by a layout") << 1;
    QTest::newRow("scroll area scrolled") << 2;
}

void TestTuoCompletionBoxOwner::followsMoves()
{
    QFETCH(int, what);
    Owner owner;
    if (QTest::currentTestFailed()) {
        return;
    }
    QVERIFY(owner.typeToShow(QStringLiteral("ap")));
    QCOMPARE(owner.popup()->pos(), owner.expectedPosition());
    // Kept to prove below that the owner really moved; otherwise a popup that never follows would
    // pass too.
    const QPoint before = owner.expectedPosition();
    switch (what) {
    case 0:
        owner.edit->move(25, 12);
        break;
    case 1:
        // The edit keeps its position within the container and gets no move event of its own, so
        // the popup has to notice its owner's ancestors moving. Scrolling, in the next case,
        // shifts the content widget in the same way.
        owner.container->move(10, 110);
        break;
    default:
        owner.scroll->verticalScrollBar()->setValue(30);
        break;
    }
    QVERIFY(owner.expectedPosition() != before);
    QVERIFY(owner.popup()->isVisible());
    QTRY_COMPARE(owner.popup()->pos(), owner.expectedPosition());
}

// The owner moves into the screen's bottom right corner: the popup goes above it and stays on the screen.
void TestTuoCompletionBoxOwner::followingKeepsPopupOnScreen()
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // On a work area of 800x600 at (0, 0) the window starts at (379, 299). Leaving out any window
    // frame, the edit first ends at y 373, which leaves 226 pixel rows for the popup below it.
    Owner owner(TuoCompletion::ModeDropdownList, screen.bottomRight() - QPoint(420, 300));
    if (QTest::currentTestFailed()) {
        return;
    }
    QVERIFY(owner.typeToShow(QStringLiteral("ap")));
    QCOMPARE(owner.popup()->pos(), owner.expectedPosition());
    // In the same example the edit now covers y 544 to 573 and starts at x 634, so only 26 pixel
    // rows remain below it and its 300 pixels reach past the right edge.
    owner.container->move(250, 240);
    const QRect edit(owner.edit->mapToGlobal(QPoint(0, 0)), owner.edit->size());
    // These two check the setup, not the popup: without them a large screen or a small popup could
    // let the test pass with room to spare.
    QVERIFY2(edit.right() + owner.popup()->width() > screen.right(), "the owner is not near the right edge");
    QVERIFY2(edit.bottom() + owner.popup()->height() > screen.bottom(), "the owner is not near the bottom");
    QVERIFY(owner.popup()->isVisible());
    QTRY_VERIFY(screen.contains(owner.popup()->frameGeometry()));
    // QRect::bottom() is the last row inside the rectangle, so a popup that touches the owner from
    // above ends one row before the owner's top.
    QCOMPARE(owner.popup()->frameGeometry().bottom(), edit.top() - 1);
}

void TestTuoCompletionBoxOwner::windowMoveStillHides()
{
    Owner owner;
    if (QTest::currentTestFailed()) {
        return;
    }
    QVERIFY(owner.typeToShow(QStringLiteral("ap")));
    // The edit keeps its place inside the window here; only the window moves, and then the popup
    // closes instead of following.
    owner.window->move(owner.window->pos() + QPoint(30, 30));
    QTRY_VERIFY(!owner.popup()->isVisible());
}

void TestTuoCompletionBoxOwner::cutOffRowsHaveToolTip()
{
    Owner owner;
    if (QTest::currentTestFailed()) {
        return;
    }
    QVERIFY(owner.typeToShow(QStringLiteral("ap")));
    TuoCompletionBox *box = owner.popup();
    // Sends the viewport the event that resting the mouse on a row would cause, and returns the
    // text shown, or an empty string if no tool tip came up.
    const auto toolTipAt = [box](int row) -> QString {
        // Hiding takes a moment.
        QToolTip::hideText();
        // A tip left over from the previous call would be taken for the new one. If it does not go
        // away, the text returned matches no expected value and explains the failure.
        if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000)) {
            return QStringLiteral("(an earlier tool tip stays)");
        }
        // visualItemRect() is in viewport coordinates, so the event goes to the viewport, with the
        // global position mapped from there.
        const QPoint at = box->visualItemRect(box->item(row)).center();
        QHelpEvent help(QEvent::ToolTip, at, box->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(box->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    const QString longRow = QStringLiteral("ap") + QString(200, QLatin1Char('x'));
    QCOMPARE(box->item(2)->text(), longRow);
    QCOMPARE(toolTipAt(2), longRow);
    QCOMPARE(toolTipAt(0), QString());
    // A row's own tool tip wins.
    box->item(2)->setToolTip(QStringLiteral("own"));
    QCOMPARE(toolTipAt(2), QStringLiteral("own"));
}

QTEST_MAIN(TestTuoCompletionBoxOwner)
#include "tst_tuocompletionbox_owner.moc"
