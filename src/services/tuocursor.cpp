// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#include "tuocursor_p.h"

#include <QCursor>
#include <QEvent>
#include <QHash>
#include <QKeyEvent>
#include <QWidget>

namespace {
// Blanks the pointer over a registered widget when a key is pressed and brings it back on mouse
// activity, focus loss, leaving or hiding. One global object keeps a state per widget, which holds
// what hiding overwrites: the cursor and the mouse tracking. Events reach its handle method either
// through an event filter installed on the widget or through autoHideEventFilter, called by
// whoever forwards them; both let the event go on.
struct AutoHideState
{
    QWidget *widget = nullptr;
    bool eventsForwarded = false;
    bool hidden = false;
    bool hadOwnCursor = false;
    bool hadMouseTracking = false;
    QCursor ownCursor;
    QMetaObject::Connection destroyedConnection;
};

// Modifier and lock keys pressed alone enter no text, so they leave the pointer visible.
bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
        return true;
    default:
        return false;
    }
}

class AutoHider : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        handle(watched, event);
        return false;
    }

    void handle(QObject *watched, QEvent *event);
    void hide(AutoHideState &state);
    void show(AutoHideState &state);

    // Keyed by QObject so that any watched object can be looked up without a cast.
    QHash<QObject *, AutoHideState> widgets;
};

// Created on first use. The public functions test isDestroyed because they may still be called
// during program exit.
Q_GLOBAL_STATIC(AutoHider, autoHider)

void AutoHider::hide(AutoHideState &state)
{
    QWidget *widget = state.widget;
    // WA_SetCursor tells an own cursor from an inherited one. An inherited one is not saved, so
    // that show can unset the cursor and the widget follows its parent again.
    state.hadOwnCursor = widget->testAttribute(Qt::WA_SetCursor);
    if (state.hadOwnCursor) {
        state.ownCursor = widget->cursor();
    }
    state.hadMouseTracking = widget->hasMouseTracking();
    state.hidden = true;
    // Without tracking a widget sees no plain mouse movement, and the pointer would stay hidden
    // until it leaves the widget.
    widget->setMouseTracking(true);
    widget->setCursor(Qt::BlankCursor);
}

void AutoHider::show(AutoHideState &state)
{
    QWidget *widget = state.widget;
    // Cleared first: changing the cursor sends CursorChange, and when that comes back into handle
    // it finds nothing hidden and leaves the state alone.
    state.hidden = false;
    if (state.hadOwnCursor) {
        widget->setCursor(state.ownCursor);
    } else {
        widget->unsetCursor();
    }
    widget->setMouseTracking(state.hadMouseTracking);
}

void AutoHider::handle(QObject *watched, QEvent *event)
{
    const auto it = widgets.find(watched);
    if (it == widgets.end()) {
        return;
    }
    AutoHideState &state = *it;
    switch (event->type()) {
    case QEvent::KeyPress:
        break;
    case QEvent::CursorChange:
        // The widget chose a cursor of its own while ours was shown: it is visible again, and
        // is what a later show must not overwrite.
        if (state.hidden && state.widget->cursor().shape() != Qt::BlankCursor) {
            state.hidden = false;
            state.widget->setMouseTracking(state.hadMouseTracking);
        }
        return;
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::FocusOut:
    case QEvent::Hide:
    case QEvent::WindowDeactivate:
        if (state.hidden) {
            show(state);
        }
        return;
    default:
        return;
    }

    // A second key press must not hide again, or the blank cursor and the forced tracking would be
    // saved as the widget's own. Only KeyPress gets past the switch, so the cast holds.
    if (!state.hidden && state.widget->isEnabled()
        && !isModifierKey(static_cast<QKeyEvent *>(event)->key())) {
        hide(state);
    }
}
} // namespace

void TuoCursor::setAutoHideCursor(QWidget *widget, bool enable, bool eventsForwarded)
{
    if (!widget || autoHider.isDestroyed()) {
        return;
    }
    AutoHider *hider = autoHider();
    auto it = hider->widgets.find(widget);
    if (!enable) {
        if (it == hider->widgets.end()) {
            return;
        }
        // Restored while the state still exists, as erasing it drops the saved cursor.
        if (it->hidden) {
            hider->show(*it);
        }
        if (!it->eventsForwarded) {
            widget->removeEventFilter(hider);
        }
        // Without this, enabling the widget again later would add a second connection.
        QObject::disconnect(it->destroyedConnection);
        hider->widgets.erase(it);
        return;
    }

    if (it == hider->widgets.end()) {
        AutoHideState state;
        state.widget = widget;
        // True stands for no filter installed yet. If the caller passes false, the comparison
        // below differs and installs the filter; if it passes true, nothing is left to do.
        state.eventsForwarded = true;
        // Only the key is used once the widget is being destroyed: it is never dereferenced.
        state.destroyedConnection = QObject::connect(
            widget, &QObject::destroyed, hider, [hider, widget] { hider->widgets.remove(widget); });
        it = hider->widgets.insert(widget, state);
    }
    if (it->eventsForwarded != eventsForwarded) {
        if (eventsForwarded) {
            widget->removeEventFilter(hider);
        } else {
            widget->installEventFilter(hider);
        }
        it->eventsForwarded = eventsForwarded;
    }
}

// An object that was not registered has no state in handle and is ignored.
bool TuoCursor::autoHideEventFilter(QObject *object, QEvent *event)
{
    if (object && event && !autoHider.isDestroyed()) {
        autoHider()->handle(object, event);
    }
    return false;
}
