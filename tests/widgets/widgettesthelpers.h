// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
// Small helpers shared by the widget tests.
#ifndef WIDGETTESTHELPERS_H
#define WIDGETTESTHELPERS_H

#include <tuocompletion.h>
#include <tuocompletionbox.h>
#include <tuolineedit.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QIcon>
#include <QMenu>
#include <QPalette>
#include <QPixmap>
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
inline QStringList completionTexts(const TuoCompletion *completion)
{
    QStringList texts = completion->items();
    if (completion->order() == TuoCompletion::Weighted) {
        for (QString &text : texts)
            text.truncate(text.lastIndexOf(QLatin1Char(':')));
    }
    texts.sort();
    return texts;
}

// The rows of edit's popup while it is shown; none when it is hidden or was never made.
inline QStringList shownRows(TuoLineEdit *edit)
{
    TuoCompletionBox *box = edit->completionBox(false);
    return box && box->isVisible() ? box->items() : QStringList();
}

// Whether w's palette shows its selection as a suggestion: the base colour behind disabled text.
inline bool looksLikeSuggestion(const QWidget &w)
{
    const QPalette &p = w.palette();
    return p.color(QPalette::Active, QPalette::Highlight) == p.color(QPalette::Active, QPalette::Base)
        && p.color(QPalette::Active, QPalette::HighlightedText)
        == p.color(QPalette::Disabled, QPalette::Text);
}

inline QIcon colouredIcon(Qt::GlobalColor colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return QIcon(pixmap);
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

// Opens widget's context menu and destroys widget while the menu is shown: "delete" from a timer,
// "deleteLater" from a timer, or "entry" (a menu entry's handler deletes it). Verifies that it is gone.
inline void destroyWhileMenuIsShown(QWidget *widget, const QString &how)
{
    const QPointer<QWidget> guard = widget;
    withContextMenu(widget, [widget, &guard, how](QMenu *menu) {
        if (how == QLatin1String("delete")) {
            delete widget;
        } else if (how == QLatin1String("deleteLater")) {
            widget->deleteLater();
            QTRY_VERIFY(!guard); // still inside the menu's event loop
        } else {
            QAction *entry = menu->addAction(QStringLiteral("Close window"));
            QObject::connect(entry, &QAction::triggered, menu, [widget] { delete widget; });
            menu->setActiveAction(entry);
            // A press only: the menu is gone before a release could reach it.
            QTest::keyPress(menu, Qt::Key_Return);
        }
    });
    QTRY_VERIFY(!guard);
}

} // namespace TestHelpers

#endif
