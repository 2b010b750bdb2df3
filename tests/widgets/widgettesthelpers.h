// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
// Small helpers shared by the widget tests.
#ifndef WIDGETTESTHELPERS_H
#define WIDGETTESTHELPERS_H

#include <tuocompletion.h>

#include <QStringList>
#include <QTest>
#include <QWidget>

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

} // namespace TestHelpers

#endif
