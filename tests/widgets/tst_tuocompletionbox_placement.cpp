// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
// TuoCompletionBox: placement at the edges of a small screen with a panel (run with
// TUO_XVFB_SCREEN=400x300x24 and TUO_XVFB_WORKAREA="0, 0, 400, 270").
#include <tuocompletionbox.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <memory>

// Places the popup next to owners at the edges of the work area and checks that it stays inside,
// touches the owner on the expected side and shows whole rows. initTestCase() must run first: it
// reads the work area that the tests measure against. The window positions are then read back from
// the shown windows instead of being assumed.
class TestTuoCompletionBoxPlacement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void onScreen_data();
    void onScreen();
    void followsOwnerOnScreen();

private:
    // The work area in global coordinates, without panels; set once in initTestCase().
    QRect area;
};

void TestTuoCompletionBoxPlacement::initTestCase()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    area = screen->availableGeometry();
    // Skipping here skips every test of the class. On a high screen the 15 rows of the data below
    // would fit, and the rows that expect a shortened popup would fail.
    if (area.height() > 400) {
        QSKIP("needs a screen a popup can outgrow (TUO_XVFB_SCREEN=400x300x24)");
    }
    if (qEnvironmentVariableIsSet("TUO_XVFB_WORKAREA")) {
        // With the suggested settings the work area ends at y 269 and the screen at 299, so the
        // panel takes the 30 rows between.
        QVERIFY(area.bottom() < screen->geometry().bottom()); // the panel below the work area
    }
}

void TestTuoCompletionBoxPlacement::onScreen_data()
{
    // The owner fills a window with geometry `owner`, given against the available area: x from its
    // left edge, y from the edge or middle that `from` names.
    QTest::addColumn<QString>("from");
    QTest::addColumn<QRect>("owner");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("side");
    // Whether the popup must be lower than its size hint because neither side has room for all
    // rows.
    QTest::addColumn<bool>("shortened");

    QTest::newRow("top edge") << "top" << QRect(100, 0, 200, 30) << 5 << "below" << false;
    QTest::newRow("bottom edge") << "bottom" << QRect(100, -30, 200, 30) << 5 << "above" << false;
    // With a work area 270 high the owner covers y 170 to 199. Up to the screen's bottom there are
    // 100 pixels, but only 70 of them are above the panel.
    QTest::newRow("room below only over the panel")
        << "bottom" << QRect(100, -100, 200, 30) << 5 << "above" << false;
    QTest::newRow("on the panel, at the screen's bottom edge")
        << "bottom" << QRect(100, 0, 200, 30) << 5 << "above" << false;
    QTest::newRow("over the panel") << "bottom" << QRect(100, -15, 200, 30) << 5 << "above" << false;
    // The middle is y 135, so the owner covers 95 to 124: 95 pixels above it and 145 below. The
    // next case covers 145 to 174 and turns this round.
    QTest::newRow("fits neither side, more room below")
        << "middle" << QRect(100, -40, 200, 30) << 15 << "below" << true;
    QTest::newRow("fits neither side, more room above")
        << "middle" << QRect(100, 10, 200, 30) << 15 << "above" << true;
    QTest::newRow("right edge") << "top" << QRect(300, 50, 200, 30) << 5 << "below" << false;
    QTest::newRow("left edge") << "top" << QRect(-100, 50, 200, 30) << 5 << "below" << false;
    QTest::newRow("bottom right corner") << "bottom" << QRect(300, -30, 200, 30) << 5 << "above" << false;
    QTest::newRow("wider than the screen") << "top" << QRect(-50, 50, 500, 30) << 5 << "below" << false;
}

void TestTuoCompletionBoxPlacement::onScreen()
{
    QFETCH(QString, from);
    QFETCH(QRect, owner);
    QFETCH(int, rows);
    QFETCH(QString, side);
    QFETCH(bool, shortened);

    // "bottom" is the first row after the work area, as QRect::bottom() still lies inside it: with
    // 270 rows the origin is 270, and an offset of -30 makes a 30 high owner end exactly at the
    // edge.
    const int origin = from == QLatin1String("top") ? area.top()
        : from == QLatin1String("middle")           ? area.top() + area.height() / 2
                                                    : area.bottom() + 1;
    owner.translate(area.left(), origin);
    auto window = std::make_unique<QWidget>();
    window->setGeometry(owner);
    auto *box = new TuoCompletionBox(window.get());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Read back after showing, since the window system may have put the window elsewhere than
    // asked.
    const QRect ownerRect(window->mapToGlobal(QPoint(0, 0)), window->size());

    // Equal texts give equal row heights, which the whole-rows check below relies on.
    box->setItems(QStringList(rows, QStringLiteral("row")));
    box->popup();
    QVERIFY(QTest::qWaitForWindowExposed(box));
    // A failed check inside the lambda only returns from the lambda, so the caller asks
    // currentTestFailed() after the first use. The argument names the phase in the failure
    // message.
    const auto check = [&](const char *when) {
        const QRect popup = box->geometry();
        QVERIFY2(area.contains(popup),
            qPrintable(QStringLiteral("%1: popup at %2,%3 %4x%5")
                           .arg(QLatin1String(when))
                           .arg(popup.x())
                           .arg(popup.y())
                           .arg(popup.width())
                           .arg(popup.height())));
        if (side == QLatin1String("below")) {
            QCOMPARE(popup.top(), ownerRect.bottom() + 1);
        } else {
            QCOMPARE(popup.bottom() + 1, ownerRect.top());
        }
        const int rowHeight = box->visualItemRect(box->item(0)).height();
        QVERIFY(rowHeight > 0);
        // No row may be cut in half. With a frame of 1 and rows of 17, five rows make 87 pixels:
        // 87 - 2 = 85, and 85 % 17 is 0.
        QCOMPARE((popup.height() - 2 * box->frameWidth()) % rowHeight, 0);
    };
    check("shown");
    if (QTest::currentTestFailed()) {
        return;
    }
    QCOMPARE(box->height() < box->sizeHint().height(), shortened);

    // Refilled with more rows while shown: it stays on its side and on the screen.
    box->setItems(QStringList(rows + 10, QStringLiteral("row")));
    // Checked without waiting, so setItems() has to resize and place an open popup itself. Above
    // the owner that means moving the top edge up while the bottom edge stays.
    check("refilled");
}

void TestTuoCompletionBoxPlacement::followsOwnerOnScreen()
{
    // A narrow owner under a wider popup, moved within its window to the screen's right edge.
    QWidget window;
    window.setGeometry(area.left() + 200, area.top() + 50, 200, 40);
    auto *owner = new QWidget(&window);
    owner->setGeometry(0, 0, 28, 22);
    auto *box = new TuoCompletionBox(owner);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    box->setItems(QStringList(5, QStringLiteral("a longer row")));
    box->popup();
    QVERIFY(QTest::qWaitForWindowExposed(box));
    // Only a popup wider than its owner can run over the right edge while the owner itself is
    // still inside.
    QVERIFY(box->width() > owner->width());

    // The new x is 200 - 28 = 172. On a work area 400 wide the owner then covers x 372 to 399, so
    // a popup that kept its left edge on the owner's would leave the screen.
    owner->move(window.width() - owner->width(), 0);
    QTRY_COMPARE(box->y(), owner->mapToGlobal(QPoint(0, owner->height())).y());
    QVERIFY2(area.contains(box->geometry()), qPrintable(QStringLiteral("popup at x %1").arg(box->x())));
}

QTEST_MAIN(TestTuoCompletionBoxPlacement)
#include "tst_tuocompletionbox_placement.moc"
