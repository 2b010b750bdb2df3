// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#ifndef TUOCURSOR_P_H
#define TUOCURSOR_P_H

#include "tuocompletion_export.h"

class QEvent;
class QObject;
class QWidget;

/*!
    Hides the mouse pointer over a widget while the user types.

    After a key press (other than a lone modifier) in a registered widget the pointer is hidden
    over it; it is shown again on mouse movement or clicks, when the pointer enters or leaves,
    when the widget loses the focus, is hidden or destroyed. Showing restores the widget's own
    cursor, or none if it had none.
*/
class TUOCOMPLETION_TESTS_EXPORT TuoCursor
{
public:
    TuoCursor() = delete;

    /*!
        Turns auto-hiding on or off for \a widget. With \a eventsForwarded the widget hands every
        event to autoHideEventFilter() itself; otherwise an event filter is installed on it.
    */
    static void setAutoHideCursor(QWidget *widget, bool enable, bool eventsForwarded = false);

    /*! Reacts to \a event of \a object if it is a registered widget. Never stops the event: false. */
    static bool autoHideEventFilter(QObject *object, QEvent *event);
};

#endif
