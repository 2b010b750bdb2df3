// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#ifndef TUOCOMPLETIONBASE_H
#define TUOCOMPLETIONBASE_H

#include <tuocompletion.h>
#include <tuocompletion_export.h>

#include <QKeySequence>
#include <QList>
#include <QMap>
#include <QStringList>

#include <memory>

class TuoCompletionBasePrivate;

/**
 * @brief The mix-in that ties a widget to a completion object, a completion mode and key bindings.
 *
 * Every completion-aware widget inherits TuoCompletionBase beside its Qt widget class. It is not a
 * QObject. The mix-in holds the widget's completion object through a guarded pointer, so an object
 * destroyed elsewhere reads as null. An object created by completionObject() is owned and deleted with
 * the mix-in (or when another object replaces it); one handed in with setCompletionObject() is borrowed
 * until setAutoDeleteCompletionObject(true) is called.
 *
 * Besides the object the mix-in keeps the completion mode, the key bindings of the four completion
 * actions and two flags: whether the widget handles completion itself (handleSignals()) and whether it
 * emits its completion request signals (emitSignals()).
 *
 * A mix-in can hand all of this to a delegate (setDelegate()): the combo box hands it to its line edit.
 * Readers then answer with the state at the end of the delegate chain, and setters reach it.
 *
 * Defaults: TuoCompletion::ModeDropdownList, handleSignals() true, emitSignals() false, no completion
 * object, the standard shortcuts for every key binding.
 *
 * Example:
 * @snippet snippets.cpp base
 */
class TUOCOMPLETION_EXPORT TuoCompletionBase
{
public:
    /// The completion actions that can be bound to keys.
    enum KeyBindingType {
        /// Complete the text.
        CompletionKey = 0,
        /// Replace the text by the previous match.
        PreviousMatchKey = 1,
        /// Replace the text by the next match.
        NextMatchKey = 2,
        /// Show the items that contain the text.
        SubstringCompletionKey = 3,
    };

    /**
     * The key bindings of the completion actions. An empty list stands for the standard shortcut of the
     * action (text completion, previous match, next match, substring completion).
     */
    typedef QMap<KeyBindingType, QList<QKeySequence>> KeyBindingMap;

    /// Creates the mix-in with the defaults given in the class description.
    TuoCompletionBase();
    /// Destroys the mix-in and, if it owns it, its completion object.
    virtual ~TuoCompletionBase();

    /**
     * Returns the completion object, creating one first if there is none: the new object has no parent,
     * takes the mix-in's completion mode (unless TuoCompletion::ModeNone) and is owned by the mix-in.
     * @p handleSignals is passed on to setCompletionObject() for a new object. With a delegate, the
     * object of the end of the delegate chain is returned (and created there).
     */
    TuoCompletion *completionObject(bool handleSignals = true);

    /**
     * Uses @p completionObject (null clears it). The object is borrowed: the mix-in does not delete it
     * unless setAutoDeleteCompletionObject(true) is called. A previous object that the mix-in owned is
     * deleted. The object takes the mix-in's completion mode unless that is TuoCompletion::ModeNone.
     * emitSignals() becomes whether an object is set, handleSignals() becomes @p handleSignals.
     */
    virtual void setCompletionObject(TuoCompletion *completionObject, bool handleSignals = true);

    /// The completion object or null; never creates one.
    TuoCompletion *compObj() const;

    /// With @p autoDelete true the mix-in deletes its completion object when replaced or destroyed.
    void setAutoDeleteCompletionObject(bool autoDelete);
    /// Whether the mix-in deletes its completion object (true exactly for one it created itself).
    bool isCompletionObjectAutoDeleted() const;

    /// With @p handle true the widget carries out completion requests on the object itself.
    virtual void setHandleSignals(bool handle);
    /// Whether the widget carries out completion requests itself; default true.
    bool handleSignals() const;

    /// With @p emitSignals true the widget emits its completion request signals for outside code.
    void setEmitSignals(bool emitSignals);
    /// Whether the widget emits its completion request signals; default false.
    bool emitSignals() const;

    /// The same as setEmitSignals().
    void setEnableSignals(bool enable);

    /**
     * Sets the completion mode. The completion object, if there is one, takes the mode too, except
     * TuoCompletion::ModeNone, which leaves the object's mode as it was.
     */
    virtual void setCompletionMode(TuoCompletion::CompletionMode mode);
    /// The completion mode; default TuoCompletion::ModeDropdownList.
    TuoCompletion::CompletionMode completionMode() const;

    /**
     * Binds @p keys to the action @p type; an empty list selects the action's standard shortcut.
     * Returns false, changing nothing, when the non-empty @p keys is already bound to any action
     * (@p type included).
     */
    bool setKeyBinding(KeyBindingType type, const QList<QKeySequence> &keys);
    /// The keys bound to @p type; an empty list means the standard shortcut.
    QList<QKeySequence> keyBinding(KeyBindingType type) const;

    /// Sets every key binding back to the standard shortcuts.
    void useGlobalKeyBindings();

    /// A copy of all key bindings.
    KeyBindingMap keyBindingMap() const;

    /// Replaces all key bindings by @p keyBindingMap.
    void setKeyBindingMap(KeyBindingMap keyBindingMap);

    /**
     * Shows @p text as the completed text. Implemented by the widget.
     */
    virtual void setCompletedText(const QString &text) = 0;

    /**
     * Shows @p items as the list of matches (in the widget's popup). With @p autoSuggest true the best
     * match may also be shown inline. Implemented by the widget.
     */
    virtual void setCompletedItems(const QStringList &items, bool autoSuggest = true) = 0;

protected:
    /**
     * Hands the mix-in's state to @p delegate (null removes the delegate): its auto-delete flag, the
     * signal flags, the completion mode and the key bindings, but not the completion object. Until the
     * delegate is removed every reader answers and every setter acts at the end of the delegate chain;
     * afterwards the mix-in's own state, as it was, is visible again. The delegate is not owned.
     */
    void setDelegate(TuoCompletionBase *delegate);

    /// The immediate delegate, or null.
    TuoCompletionBase *delegate() const;

    /// Reserved for extensions; does nothing.
    virtual void virtual_hook(int id, void *data);

private:
    Q_DECLARE_PRIVATE(TuoCompletionBase)
    std::unique_ptr<TuoCompletionBasePrivate> const d_ptr;
    Q_DISABLE_COPY(TuoCompletionBase)
};

#endif // TUOCOMPLETIONBASE_H
