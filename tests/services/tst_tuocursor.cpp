// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#include "tuocursor_p.h"

#include <QPointer>
#include <QTest>
#include <QWidget>

namespace {
// Hands every event to the auto-hider first, as the line edit does.
class ForwardingWidget : public QWidget
{
public:
    bool event(QEvent *event) override
    {
        TuoCursor::autoHideEventFilter(this, event);
        return QWidget::event(event);
    }
};

bool pointerHidden(const QWidget &widget)
{
    return widget.testAttribute(Qt::WA_SetCursor) && widget.cursor().shape() == Qt::BlankCursor;
}

void sendMouseMove(QWidget *widget)
{
    const QPointF pos(5, 5);
    QMouseEvent move(
        QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}
} // namespace

class TestTuoCursor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void hideAndShow_data();
    void hideAndShow();
    void ownCursorRestored_data();
    void ownCursorRestored();
    void modifierAloneKeepsPointer();
    void cursorChangedWhileHidden();
    void disabling();
    void widgetDestroyedWhileHidden();

private:
    void registerWidget(bool forwarded);
    void replaceWidget(std::unique_ptr<QWidget> replacement);

    // The widget under test is a child, as a line edit is: Qt keeps Qt::WA_SetCursor set on a
    // window even after unsetCursor().
    std::unique_ptr<QWidget> window;
    std::unique_ptr<QWidget> widget;
};

void TestTuoCursor::init()
{
    window = std::make_unique<QWidget>();
    window->resize(120, 50);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    replaceWidget(std::make_unique<ForwardingWidget>());
}

void TestTuoCursor::cleanup()
{
    widget.reset();
    window.reset();
}

void TestTuoCursor::replaceWidget(std::unique_ptr<QWidget> replacement)
{
    widget = std::move(replacement);
    widget->setParent(window.get());
    widget->setFocusPolicy(Qt::StrongFocus);
    widget->setGeometry(10, 10, 100, 30);
    widget->show();
}

void TestTuoCursor::registerWidget(bool forwarded)
{
    if (forwarded) {
        TuoCursor::setAutoHideCursor(widget.get(), true, true);
    } else {
        // A plain widget that does not forward: the auto-hider watches through an event filter.
        replaceWidget(std::make_unique<QWidget>());
        TuoCursor::setAutoHideCursor(widget.get(), true, false);
    }
}

void TestTuoCursor::hideAndShow_data()
{
    QTest::addColumn<bool>("forwarded");
    QTest::addColumn<int>("trigger");

    const std::pair<const char *, QEvent::Type> triggers[] = {
        { "mouse move", QEvent::MouseMove },
        { "leave", QEvent::Leave },
        { "enter", QEvent::Enter },
        { "focus out", QEvent::FocusOut },
        { "hide", QEvent::Hide },
    };
    for (bool forwarded : { true, false }) {
        for (const auto &[label, type] : triggers) {
            QTest::addRow("%s, %s", forwarded ? "forwarded" : "filter", label) << forwarded << int(type);
        }
    }
}

void TestTuoCursor::hideAndShow()
{
    QFETCH(bool, forwarded);
    QFETCH(int, trigger);
    registerWidget(forwarded);
    const bool tracking = widget->hasMouseTracking();

    QTest::keyClick(widget.get(), Qt::Key_A);
    QVERIFY(pointerHidden(*widget));
    QVERIFY(widget->hasMouseTracking());
    QTest::keyClick(widget.get(), Qt::Key_B);
    QVERIFY(pointerHidden(*widget));

    if (trigger == QEvent::MouseMove) {
        sendMouseMove(widget.get());
    } else if (trigger == QEvent::FocusOut) {
        QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(widget.get(), &focusOut);
    } else if (trigger == QEvent::Hide) {
        widget->hide();
    } else {
        QEvent event(static_cast<QEvent::Type>(trigger));
        QCoreApplication::sendEvent(widget.get(), &event);
    }
    QVERIFY(!pointerHidden(*widget));
    QVERIFY(!widget->testAttribute(Qt::WA_SetCursor));
    QCOMPARE(widget->hasMouseTracking(), tracking);
}

void TestTuoCursor::ownCursorRestored_data()
{
    QTest::addColumn<bool>("tracking");
    QTest::newRow("without mouse tracking") << false;
    QTest::newRow("with mouse tracking") << true;
}

void TestTuoCursor::ownCursorRestored()
{
    QFETCH(bool, tracking);
    widget->setCursor(Qt::IBeamCursor);
    widget->setMouseTracking(tracking);
    registerWidget(true);

    QTest::keyClick(widget.get(), Qt::Key_A);
    QVERIFY(pointerHidden(*widget));
    sendMouseMove(widget.get());
    QVERIFY(widget->testAttribute(Qt::WA_SetCursor));
    QCOMPARE(widget->cursor().shape(), Qt::IBeamCursor);
    QCOMPARE(widget->hasMouseTracking(), tracking);
}

void TestTuoCursor::modifierAloneKeepsPointer()
{
    registerWidget(true);
    QTest::keyClick(widget.get(), Qt::Key_Control, Qt::ControlModifier);
    QTest::keyClick(widget.get(), Qt::Key_Shift, Qt::ShiftModifier);
    QVERIFY(!pointerHidden(*widget));
    QTest::keyClick(widget.get(), Qt::Key_C, Qt::ControlModifier);
    QVERIFY(pointerHidden(*widget));
}

void TestTuoCursor::cursorChangedWhileHidden()
{
    widget->setCursor(Qt::IBeamCursor);
    registerWidget(true);
    QTest::keyClick(widget.get(), Qt::Key_A);
    QVERIFY(pointerHidden(*widget));

    // The widget's own new choice must survive the next mouse movement.
    widget->setCursor(Qt::PointingHandCursor);
    sendMouseMove(widget.get());
    QCOMPARE(widget->cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(!widget->hasMouseTracking());

    QTest::keyClick(widget.get(), Qt::Key_A);
    QVERIFY(pointerHidden(*widget));
    sendMouseMove(widget.get());
    QCOMPARE(widget->cursor().shape(), Qt::PointingHandCursor);
}

void TestTuoCursor::disabling()
{
    registerWidget(true);
    QTest::keyClick(widget.get(), Qt::Key_A);
    QVERIFY(pointerHidden(*widget));
    TuoCursor::setAutoHideCursor(widget.get(), false);
    QVERIFY(!widget->testAttribute(Qt::WA_SetCursor));
    QVERIFY(!widget->hasMouseTracking());

    QTest::keyClick(widget.get(), Qt::Key_A);
    QVERIFY(!pointerHidden(*widget));

    // Unregistered objects and null arguments are ignored.
    QObject other;
    QEvent event(QEvent::KeyPress);
    QCOMPARE(TuoCursor::autoHideEventFilter(&other, &event), false);
    QCOMPARE(TuoCursor::autoHideEventFilter(nullptr, nullptr), false);
    TuoCursor::setAutoHideCursor(nullptr, true, true);
}

void TestTuoCursor::widgetDestroyedWhileHidden()
{
    for (bool forwarded : { true, false }) {
        registerWidget(forwarded);
        QTest::keyClick(widget.get(), Qt::Key_A);
        QVERIFY(pointerHidden(*widget));
        widget.reset();

        // A new widget, likely at the same address, starts unregistered.
        replaceWidget(std::make_unique<ForwardingWidget>());
        QTest::keyClick(widget.get(), Qt::Key_A);
        QVERIFY(!pointerHidden(*widget));
    }
}

QTEST_MAIN(TestTuoCursor)
#include "tst_tuocursor.moc"
