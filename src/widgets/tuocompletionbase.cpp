// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#include "tuocompletionbase.h"
#include "tuocompletionbase_p.h"

// Holds completion state (object, mode, signal flags, key bindings) and lets one instance hand it
// over to another, its delegate. Getters and some setters go straight to the last object of the
// delegate chain through effective(); the other setters call the same setter on the next delegate,
// so that an override there takes part. The completion object is created on first request and is
// deleted here only while it is flagged as owned, a flag that setCompletionObject() clears.
TuoCompletionBasePrivate::~TuoCompletionBasePrivate()
{
    if (autoDeleteCompletionObject && completionObject) {
        delete completionObject.data();
    }
}

// Follows the delegates until an object has none, and returns the object itself when it has no
// delegate. The chain must not lead back to itself, or the loop would not end.
TuoCompletionBase *TuoCompletionBasePrivate::effective()
{
    TuoCompletionBase *base = q_ptr;
    while (base->d_func()->delegate) {
        base = base->d_func()->delegate;
    }
    return base;
}

const TuoCompletionBase *TuoCompletionBasePrivate::effective() const
{
    const TuoCompletionBase *base = q_ptr;
    while (base->d_func()->delegate) {
        base = base->d_func()->delegate;
    }
    return base;
}

TuoCompletionBase::TuoCompletionBase()
    : d_ptr(new TuoCompletionBasePrivate(this))
{
    Q_D(TuoCompletionBase);
    // Cleared first, because useGlobalKeyBindings() and setHandleSignals() below both look at the
    // delegate.
    d->delegate = nullptr;
    d->completionMode = TuoCompletion::ModeDropdownList;
    useGlobalKeyBindings();
    d->autoDeleteCompletionObject = false;
    // Runs before any subclass exists, so this is always our own setter.
    setHandleSignals(true);
    d->emitSignals = false;
}

TuoCompletionBase::~TuoCompletionBase() = default;

// The argument matters only when an object has to be created; an existing one is returned with its
// signal handling unchanged. With a delegate, the new object belongs to the end of the chain, not
// to this instance.
TuoCompletion *TuoCompletionBase::completionObject(bool handleSignals)
{
    Q_D(TuoCompletionBase);
    TuoCompletionBase *target = d->effective();
    TuoCompletionBasePrivate *td = target->d_func();
    if (!td->completionObject) {
        // Through the virtual setter, so that the widget connects to the new object.
        target->setCompletionObject(new TuoCompletion, handleSignals);
        // Only now: the setter marks every object it is given as borrowed.
        td->autoDeleteCompletionObject = true;
    }
    return td->completionObject.data();
}

void TuoCompletionBase::setCompletionObject(TuoCompletion *completionObject, bool handleSignals)
{
    Q_D(TuoCompletionBase);
    if (d->delegate) {
        d->delegate->setCompletionObject(completionObject, handleSignals);
        return;
    }

    // An owned object is deleted when another one or null replaces it. Passing the same object
    // again must not delete it, as it stays in use.
    if (d->autoDeleteCompletionObject && d->completionObject && d->completionObject != completionObject) {
        delete d->completionObject.data();
    }
    d->completionObject = completionObject;
    // The new object counts as borrowed, even if it is the one owned until now. A caller that
    // wants it owned has to call setAutoDeleteCompletionObject(true) after this setter, not
    // before.
    d->autoDeleteCompletionObject = false;
    setHandleSignals(handleSignals);
    // Setting an object turns signal emission on and setting null turns it off, whatever
    // setEmitSignals() chose earlier.
    d->emitSignals = !d->completionObject.isNull();

    // A mode set before the object existed must reach it, or widget and object would disagree.
    if (d->completionObject && d->completionMode != TuoCompletion::ModeNone) {
        d->completionObject->setCompletionMode(d->completionMode);
    }
}

// Unlike completionObject(), this never creates an object, so the result may be null.
TuoCompletion *TuoCompletionBase::compObj() const
{
    Q_D(const TuoCompletionBase);
    return d->effective()->d_func()->completionObject.data();
}

void TuoCompletionBase::setAutoDeleteCompletionObject(bool autoDelete)
{
    Q_D(TuoCompletionBase);
    d->effective()->d_func()->autoDeleteCompletionObject = autoDelete;
}

bool TuoCompletionBase::isCompletionObjectAutoDeleted() const
{
    Q_D(const TuoCompletionBase);
    return d->effective()->d_func()->autoDeleteCompletionObject;
}

void TuoCompletionBase::setHandleSignals(bool handle)
{
    Q_D(TuoCompletionBase);
    if (d->delegate) {
        d->delegate->setHandleSignals(handle);
        return;
    }
    d->handleSignals = handle;
}

bool TuoCompletionBase::handleSignals() const
{
    Q_D(const TuoCompletionBase);
    return d->effective()->d_func()->handleSignals;
}

void TuoCompletionBase::setEmitSignals(bool emitSignals)
{
    Q_D(TuoCompletionBase);
    d->effective()->d_func()->emitSignals = emitSignals;
}

bool TuoCompletionBase::emitSignals() const
{
    Q_D(const TuoCompletionBase);
    return d->effective()->d_func()->emitSignals;
}

void TuoCompletionBase::setEnableSignals(bool enable)
{
    setEmitSignals(enable);
}

void TuoCompletionBase::setCompletionMode(TuoCompletion::CompletionMode mode)
{
    Q_D(TuoCompletionBase);
    // Goes through the delegate's own setter, which may adjust the mode; completionMode() then
    // reports what the delegate stored.
    if (d->delegate) {
        d->delegate->setCompletionMode(mode);
        return;
    }
    d->completionMode = mode;
    // ModeNone only switches the widget off; the object keeps its mode for when it is switched on.
    if (d->completionObject && mode != TuoCompletion::ModeNone) {
        d->completionObject->setCompletionMode(mode);
    }
}

TuoCompletion::CompletionMode TuoCompletionBase::completionMode() const
{
    Q_D(const TuoCompletionBase);
    return d->effective()->d_func()->completionMode;
}

bool TuoCompletionBase::setKeyBinding(KeyBindingType type, const QList<QKeySequence> &keys)
{
    Q_D(TuoCompletionBase);
    KeyBindingMap &map = d->effective()->d_func()->keyBindingMap;
    // Empty lists skip the duplicate check, since several types may be without keys of their own
    // at the same time.
    if (!keys.isEmpty()) {
        for (auto it = map.cbegin(), end = map.cend(); it != end; ++it) {
            // Whole lists are compared, so {Ctrl+A} is accepted beside {Ctrl+A, Ctrl+B}. The type
            // being set is not exempt: giving it the keys it already has returns false and leaves
            // the map as it was.
            if (it.value() == keys) {
                return false;
            }
        }
    }
    map.insert(type, keys);
    return true;
}

QList<QKeySequence> TuoCompletionBase::keyBinding(KeyBindingType type) const
{
    Q_D(const TuoCompletionBase);
    // A type without an entry yields an empty list, just like one reset by useGlobalKeyBindings().
    return d->effective()->d_func()->keyBindingMap.value(type);
}

void TuoCompletionBase::useGlobalKeyBindings()
{
    Q_D(TuoCompletionBase);
    KeyBindingMap &map = d->effective()->d_func()->keyBindingMap;
    map.clear();
    map.insert(CompletionKey, QList<QKeySequence>());
    map.insert(PreviousMatchKey, QList<QKeySequence>());
    map.insert(NextMatchKey, QList<QKeySequence>());
    map.insert(SubstringCompletionKey, QList<QKeySequence>());
}

TuoCompletionBase::KeyBindingMap TuoCompletionBase::keyBindingMap() const
{
    Q_D(const TuoCompletionBase);
    return d->effective()->d_func()->keyBindingMap;
}

void TuoCompletionBase::setKeyBindingMap(KeyBindingMap keyBindingMap)
{
    Q_D(TuoCompletionBase);
    if (d->delegate) {
        d->delegate->setKeyBindingMap(keyBindingMap);
        return;
    }
    // Replaces the whole map without the duplicate check of setKeyBinding().
    d->keyBindingMap = keyBindingMap;
}

void TuoCompletionBase::setDelegate(TuoCompletionBase *delegate)
{
    Q_D(TuoCompletionBase);
    // With null, this object's own fields count again. They hold the values from before the
    // delegate was set, as nothing is copied back from it.
    d->delegate = delegate;
    if (delegate) {
        // Overwrites the delegate's settings with this object's. The completion object itself is
        // not passed on here, so compObj() now returns whatever the delegate has.
        delegate->setAutoDeleteCompletionObject(d->autoDeleteCompletionObject);
        delegate->setHandleSignals(d->handleSignals);
        delegate->setEmitSignals(d->emitSignals);
        delegate->setCompletionMode(d->completionMode);
        delegate->setKeyBindingMap(d->keyBindingMap);
    }
}

TuoCompletionBase *TuoCompletionBase::delegate() const
{
    Q_D(const TuoCompletionBase);
    return d->delegate;
}

void TuoCompletionBase::virtual_hook(int id, void *data)
{
    Q_UNUSED(id)
    Q_UNUSED(data)
}
