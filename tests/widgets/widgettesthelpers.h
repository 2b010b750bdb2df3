// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
// Small helpers shared by the widget tests.
#ifndef WIDGETTESTHELPERS_H
#define WIDGETTESTHELPERS_H

#include <tuocompletion.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace TestHelpers {

// Shows window, makes it active and gives focus (by default the window itself) the keyboard focus.
// A QVERIFY failure returns from here only: callers check QTest::currentTestFailed() where it matters.
inline void showAndFocus(QWidget *window, QWidget *focus = nullptr)
{
    if (!focus)
        focus = window;
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->activateWindow();
    focus->setFocus();
    QTRY_VERIFY(focus->hasFocus());
}

// The texts the completion object holds, without the weights of the weighted form, sorted.
inline QStringList completionTexts(TuoCompletion *completion)
{
    QStringList texts;
    const QStringList items = completion->items();
    for (const QString &item : items)
        texts.append(item.left(item.lastIndexOf(QLatin1Char(':'))));
    texts.sort();
    return texts;
}

// Opens target's context menu with a context-menu event and runs whileShown from inside the menu's own
// event loop once the menu is up; then closes the menu if it is still there. Gives up after a few
// seconds, so that a failing test does not hang in the menu.
inline void withContextMenu(QWidget *target, const std::function<void(QMenu *)> &whileShown)
{
    auto *poll = new QTimer(qApp);
    int tries = 0;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, &tries, whileShown]() {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if ((!menu || !menu->isVisible()) && ++tries < 500) {
            return;
        }
        poll->stop();
        const QPointer<QMenu> guard = menu;
        if (menu) {
            whileShown(menu);
        }
        if (guard) {
            guard->close();
        }
    });
    poll->start(10);
    const QPoint pos = target->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, target->mapToGlobal(pos));
    QApplication::sendEvent(target, &event);
    delete poll;
}

} // namespace TestHelpers

#endif
