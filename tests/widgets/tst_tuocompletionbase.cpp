// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#include <tuocompletion.h>
#include <tuocompletionbase.h>

#include <QPointer>
#include <QTest>

#include <memory>

namespace {

using Keys = QList<QKeySequence>;

// A widget-less mix-in that records which of its virtual setters ran.
class Mixin : public TuoCompletionBase
{
public:
    using TuoCompletionBase::delegate;
    using TuoCompletionBase::setDelegate;

    // Holds the names of the recorded overrides in the order they ran. Tests clear it before a
    // step to see just the calls which that step causes, and compare the whole list, so an extra,
    // missing or reordered call fails as well.
    QStringList calls;

    // The name is recorded before the call is forwarded. If the base class calls another virtual
    // setter in turn, that one is listed after this one, which is why completionObject() can be
    // checked for "setCompletionObject" followed by "setHandleSignals".
    void setCompletionObject(TuoCompletion *object, bool handle) override
    {
        calls.append(QStringLiteral("setCompletionObject"));
        TuoCompletionBase::setCompletionObject(object, handle);
    }
    void setHandleSignals(bool handle) override
    {
        calls.append(QStringLiteral("setHandleSignals"));
        TuoCompletionBase::setHandleSignals(handle);
    }
    void setCompletionMode(TuoCompletion::CompletionMode mode) override
    {
        calls.append(QStringLiteral("setCompletionMode"));
        TuoCompletionBase::setCompletionMode(mode);
    }
    // With no widget there is nowhere to put completed text or items. These two drop their
    // arguments and leave no trace in calls, so a logged sequence says nothing about them.
    void setCompletedText(const QString &) override { }
    void setCompletedItems(const QStringList &, bool) override { }
};

// Two different shortcuts are enough for the conflict tests: the same one twice must clash, one of
// each must not.
const QKeySequence ctrlK(Qt::CTRL | Qt::Key_K);
const QKeySequence ctrlL(Qt::CTRL | Qt::Key_L);

} // namespace

// Exercises the state a completion mix-in keeps: its completion object and who owns it, the mode,
// the signal flags, the key bindings and the delegate that can stand in for all of these. Qt Test
// runs the private slots as tests and feeds a slot from the one of the same name ending in _data.
// There is no shared fixture: each test builds its own Mixin objects, so the tests do not depend
// on their order. Many checks read Mixin::calls to prove that a change passed through the virtual
// setters and not around them.
class TestTuoCompletionBase : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaults();

    void completionObjectCreatesOwnedObject();
    void ownedObjectDiesWithMixin();
    void borrowedObjectSurvivesMixin();
    void replacingObjects();
    void guardedPointerNoticesDestruction();

    void objectTakesMixinMode_data();
    void objectTakesMixinMode();
    void setCompletionModeReachesObject();

    void signalFlags();

    void keyBindings_data();
    void keyBindings();
    void keyBindingMapIsACopy();

    void delegateReceivesOwnState();
    void delegateChainAnswersAndActs();
    void removingDelegateRestoresOwnState();
};

void TestTuoCompletionBase::defaults()
{
    Mixin mixin;
    QCOMPARE(mixin.completionMode(), TuoCompletion::ModeDropdownList);
    QVERIFY(mixin.handleSignals());
    QVERIFY(!mixin.emitSignals());
    QVERIFY(!mixin.isCompletionObjectAutoDeleted());
    QCOMPARE(mixin.compObj(), nullptr);
    QCOMPARE(mixin.delegate(), nullptr);
    // The map lists all four bindings even though none is set. Their order counts here too,
    // because the key lists are compared element by element.
    const TuoCompletionBase::KeyBindingMap map = mixin.keyBindingMap();
    QCOMPARE(map.keys(),
        QList<TuoCompletionBase::KeyBindingType>(
            { TuoCompletionBase::CompletionKey, TuoCompletionBase::PreviousMatchKey,
                TuoCompletionBase::NextMatchKey, TuoCompletionBase::SubstringCompletionKey }));
    // The cast relies on the four binding types having the values 0 to 3. A new type has to be
    // added to this range and to the list above. An empty list stands for the standard shortcut.
    for (int type = 0; type < 4; ++type) {
        QVERIFY(mixin.keyBinding(TuoCompletionBase::KeyBindingType(type)).isEmpty());
    }
    // Constructing calls no setter a subclass could see.
    QVERIFY(mixin.calls.isEmpty());
}

void TestTuoCompletionBase::completionObjectCreatesOwnedObject()
{
    Mixin mixin;
    TuoCompletion *object = mixin.completionObject(false);
    QVERIFY(object);
    // Without a parent no QObject tree deletes the object, so its lifetime hangs on the
    // auto-delete flag checked below.
    QCOMPARE(object->parent(), nullptr);
    QCOMPARE(mixin.compObj(), object);
    QVERIFY(mixin.isCompletionObjectAutoDeleted());
    // Having an object switches emitSignals on, although it starts out false, while handleSignals
    // takes the argument that was passed in, here false.
    QVERIFY(mixin.emitSignals());
    QVERIFY(!mixin.handleSignals());
    // The widget's override sees the new object.
    QCOMPARE(mixin.calls,
        QStringList({ QStringLiteral("setCompletionObject"), QStringLiteral("setHandleSignals") }));

    mixin.calls.clear();
    // Once an object exists it is returned as it is: the true passed here is ignored, no setter
    // runs, and handleSignals keeps the false from the first call.
    QCOMPARE(mixin.completionObject(true), object);
    QVERIFY(mixin.calls.isEmpty());
    QVERIFY(!mixin.handleSignals());
}

void TestTuoCompletionBase::ownedObjectDiesWithMixin()
{
    auto mixin = std::make_unique<Mixin>();
    // A QPointer turns null when its object is destroyed, so the deletion can be observed without
    // touching freed memory.
    QPointer<TuoCompletion> object = mixin->completionObject(true);
    QVERIFY(object);
    mixin.reset();
    QVERIFY(object.isNull());
}

void TestTuoCompletionBase::borrowedObjectSurvivesMixin()
{
    TuoCompletion borrowed;
    QPointer<TuoCompletion> guard = &borrowed;
    {
        Mixin mixin;
        // The object lives on the stack, so the mix-in must never delete it. Handing it in leaves
        // the auto-delete flag off, and asking for it again through completionObject() must not
        // turn it into an owned one.
        mixin.setCompletionObject(&borrowed, true);
        QVERIFY(!mixin.isCompletionObjectAutoDeleted());
        QVERIFY(mixin.emitSignals());
        QCOMPARE(mixin.completionObject(true), &borrowed);
        QVERIFY(!mixin.isCompletionObjectAutoDeleted());
    }
    QVERIFY(guard);

    // Handed over explicitly, the object goes with the mix-in.
    auto *adopted = new TuoCompletion;
    QPointer<TuoCompletion> adoptedGuard = adopted;
    {
        Mixin mixin;
        mixin.setCompletionObject(adopted, true);
        // This has to follow setCompletionObject(), which clears the flag. In the opposite order
        // the object would count as borrowed and outlive the mix-in.
        mixin.setAutoDeleteCompletionObject(true);
        QVERIFY(mixin.isCompletionObjectAutoDeleted());
    }
    QVERIFY(adoptedGuard.isNull());
}

void TestTuoCompletionBase::replacingObjects()
{
    Mixin mixin;
    QPointer<TuoCompletion> owned = mixin.completionObject(true);

    // The same object again: kept, but now borrowed.
    mixin.setCompletionObject(owned, false);
    QVERIFY(owned);
    QVERIFY(!mixin.isCompletionObjectAutoDeleted());
    QVERIFY(!mixin.handleSignals());
    QCOMPARE(mixin.compObj(), owned.data());

    // A borrowed object is not deleted when replaced.
    TuoCompletion other;
    mixin.setCompletionObject(&other, true);
    QVERIFY(owned);
    QCOMPARE(mixin.compObj(), &other);
    // Nobody owns this object any more since it became borrowed and was then replaced, so the test
    // has to delete it.
    delete owned.data();

    // An owned object is deleted when replaced, also by nothing.
    QPointer<TuoCompletion> owned2 = new TuoCompletion;
    mixin.setCompletionObject(owned2, true);
    mixin.setAutoDeleteCompletionObject(true);
    // Passing null deletes the owned object and clears both the auto-delete flag and emitSignals.
    // The handle argument still applies, so handleSignals ends up true even with no object.
    mixin.setCompletionObject(nullptr, true);
    QVERIFY(owned2.isNull());
    QCOMPARE(mixin.compObj(), nullptr);
    QVERIFY(!mixin.emitSignals());
    QVERIFY(!mixin.isCompletionObjectAutoDeleted());
    QVERIFY(mixin.handleSignals());
}

void TestTuoCompletionBase::guardedPointerNoticesDestruction()
{
    auto mixin = std::make_unique<Mixin>();
    TuoCompletion *first = mixin->completionObject(true);
    // The object is deleted behind the mix-in's back while it is still marked as owned. The mix-in
    // must then read as having none, and the next completionObject() call must create a fresh,
    // owned one.
    delete first;
    QCOMPARE(mixin->compObj(), nullptr);

    QPointer<TuoCompletion> second = mixin->completionObject(true);
    QVERIFY(second);
    QVERIFY(mixin->isCompletionObjectAutoDeleted());

    // A borrowed object destroyed elsewhere, with the auto-delete flag set on it: the mix-in's
    // destruction must not touch it again.
    auto *borrowed = new TuoCompletion;
    mixin->setCompletionObject(borrowed, true);
    // The second object was created by the mix-in and therefore owned, so putting the borrowed one
    // in its place deleted it.
    QVERIFY(second.isNull());
    mixin->setAutoDeleteCompletionObject(true);
    delete borrowed;
    QCOMPARE(mixin->compObj(), nullptr);
    mixin.reset();
}

// The mix-in's mode is pushed to an object when the two meet, except ModeNone, which leaves the
// object's mode alone. So ModeNone gives ModeDropdownList for a created object, its own default,
// and ModeAutomatic for a handed-in one, which was set to that before.
void TestTuoCompletionBase::objectTakesMixinMode_data()
{
    QTest::addColumn<int>("mixinMode");
    QTest::addColumn<bool>("created");
    QTest::addColumn<int>("expectedObjectMode");

    // A handed-in object starts in ModeAutomatic here, so that a push is visible.
    QTest::newRow("created, manual") << int(TuoCompletion::ModeManual) << true
                                     << int(TuoCompletion::ModeManual);
    QTest::newRow("created, none keeps the default")
        << int(TuoCompletion::ModeNone) << true << int(TuoCompletion::ModeDropdownList);
    QTest::newRow("handed in, short automatic")
        << int(TuoCompletion::ModeShortAutomatic) << false << int(TuoCompletion::ModeShortAutomatic);
    // Choosing the default mode is still a push: the object goes from ModeAutomatic to
    // ModeDropdownList.
    QTest::newRow("handed in, default mode")
        << int(TuoCompletion::ModeDropdownList) << false << int(TuoCompletion::ModeDropdownList);
    QTest::newRow("handed in, none keeps its own")
        << int(TuoCompletion::ModeNone) << false << int(TuoCompletion::ModeAutomatic);
}

void TestTuoCompletionBase::objectTakesMixinMode()
{
    QFETCH(int, mixinMode);
    QFETCH(bool, created);
    QFETCH(int, expectedObjectMode);

    Mixin mixin;
    mixin.setCompletionMode(TuoCompletion::CompletionMode(mixinMode));
    // Locals are destroyed in reverse order, so this object goes before the mix-in, which only
    // borrows it and holds a pointer that notices the destruction.
    TuoCompletion handedIn;
    handedIn.setCompletionMode(TuoCompletion::ModeAutomatic);
    // The mode is already set when the object is created here, so the result shows what creation
    // itself passes on and not a later setCompletionMode().
    TuoCompletion *object = created ? mixin.completionObject(true) : &handedIn;
    if (!created) {
        mixin.setCompletionObject(&handedIn, true);
    }
    QCOMPARE(int(object->completionMode()), expectedObjectMode);
    // The mix-in reports the mode it was given, including ModeNone, and not the one the object
    // ended up with.
    QCOMPARE(int(mixin.completionMode()), mixinMode);
}

void TestTuoCompletionBase::setCompletionModeReachesObject()
{
    Mixin mixin;
    TuoCompletion *object = mixin.completionObject(true);
    mixin.setCompletionMode(TuoCompletion::ModeShortAutomatic);
    QCOMPARE(object->completionMode(), TuoCompletion::ModeShortAutomatic);

    // From here the two differ: the mix-in stores ModeNone, while the object stays at the last
    // real mode pushed to it.
    mixin.setCompletionMode(TuoCompletion::ModeNone);
    QCOMPARE(mixin.completionMode(), TuoCompletion::ModeNone);
    QCOMPARE(object->completionMode(), TuoCompletion::ModeShortAutomatic);

    // Without an object the mode is only stored.
    Mixin bare;
    bare.setCompletionMode(TuoCompletion::ModeAutomatic);
    QCOMPARE(bare.completionMode(), TuoCompletion::ModeAutomatic);
    QCOMPARE(bare.compObj(), nullptr);
}

void TestTuoCompletionBase::signalFlags()
{
    Mixin mixin;
    mixin.setEmitSignals(true);
    QVERIFY(mixin.emitSignals());
    // setEnableSignals() works on the same flag that emitSignals() reads, so either setter can
    // undo the other. The handle flag is separate and changes neither of them.
    mixin.setEnableSignals(false);
    QVERIFY(!mixin.emitSignals());
    mixin.setEnableSignals(true);
    QVERIFY(mixin.emitSignals());
    mixin.setHandleSignals(false);
    QVERIFY(!mixin.handleSignals());
    QVERIFY(mixin.emitSignals());
}

// A binding is refused when exactly the same list of keys is already bound, even to the same type.
// Lists are compared as a whole, so another order or just a part of the keys is no conflict, and
// an empty list is exempt from the check.
void TestTuoCompletionBase::keyBindings_data()
{
    QTest::addColumn<int>("firstType");
    QTest::addColumn<Keys>("firstKeys");
    QTest::addColumn<int>("secondType");
    QTest::addColumn<Keys>("secondKeys");
    QTest::addColumn<bool>("accepted");

    const int completion = TuoCompletionBase::CompletionKey;
    const int next = TuoCompletionBase::NextMatchKey;
    QTest::newRow("same keys, other binding")
        << completion << Keys { ctrlK } << next << Keys { ctrlK } << false;
    QTest::newRow("same keys, same binding") << next << Keys { ctrlK } << next << Keys { ctrlK } << false;
    QTest::newRow("same two keys") << completion << Keys { ctrlK, ctrlL } << next << Keys { ctrlK, ctrlL }
                                   << false;
    QTest::newRow("other keys") << completion << Keys { ctrlK } << next << Keys { ctrlL } << true;
    QTest::newRow("keys in another order")
        << completion << Keys { ctrlK, ctrlL } << next << Keys { ctrlL, ctrlK } << true;
    QTest::newRow("a part of bound keys")
        << completion << Keys { ctrlK, ctrlL } << next << Keys { ctrlK } << true;
    QTest::newRow("empty is always accepted") << completion << Keys {} << next << Keys {} << true;
    QTest::newRow("empty resets a binding") << next << Keys { ctrlK } << next << Keys {} << true;
}

void TestTuoCompletionBase::keyBindings()
{
    QFETCH(int, firstType);
    QFETCH(Keys, firstKeys);
    QFETCH(int, secondType);
    QFETCH(Keys, secondKeys);
    QFETCH(bool, accepted);

    Mixin mixin;
    QVERIFY(mixin.setKeyBinding(TuoCompletionBase::KeyBindingType(firstType), firstKeys));
    // A refused call must leave all bindings as they were, so the whole map is compared with this
    // snapshot and not just the binding that was asked for.
    const TuoCompletionBase::KeyBindingMap before = mixin.keyBindingMap();
    QCOMPARE(mixin.setKeyBinding(TuoCompletionBase::KeyBindingType(secondType), secondKeys), accepted);
    if (accepted) {
        QCOMPARE(mixin.keyBinding(TuoCompletionBase::KeyBindingType(secondType)), secondKeys);
    } else {
        QCOMPARE(mixin.keyBindingMap(), before);
    }

    mixin.useGlobalKeyBindings();
    // The reset empties the four entries but keeps them in the map, unlike setKeyBindingMap({}),
    // which leaves a map without entries.
    QCOMPARE(mixin.keyBindingMap().size(), 4);
    for (int type = 0; type < 4; ++type) {
        QVERIFY(mixin.keyBinding(TuoCompletionBase::KeyBindingType(type)).isEmpty());
    }
}

void TestTuoCompletionBase::keyBindingMapIsACopy()
{
    Mixin mixin;
    QVERIFY(mixin.setKeyBinding(TuoCompletionBase::CompletionKey, { ctrlK }));
    TuoCompletionBase::KeyBindingMap copy = mixin.keyBindingMap();
    QVERIFY(mixin.setKeyBinding(TuoCompletionBase::CompletionKey, { ctrlL }));
    QCOMPARE(copy.value(TuoCompletionBase::CompletionKey), Keys { ctrlK });

    copy.insert(TuoCompletionBase::NextMatchKey, { ctrlK });
    QVERIFY(mixin.keyBinding(TuoCompletionBase::NextMatchKey).isEmpty());
    // The copy binds Ctrl+K to both CompletionKey and NextMatchKey. setKeyBinding() would refuse
    // the second, but a map is taken over whole, without the conflict check.
    mixin.setKeyBindingMap(copy);
    QCOMPARE(mixin.keyBinding(TuoCompletionBase::NextMatchKey), Keys { ctrlK });

    // A map without an entry for a binding reads as the standard shortcut.
    mixin.setKeyBindingMap({});
    QVERIFY(mixin.keyBinding(TuoCompletionBase::PreviousMatchKey).isEmpty());
}

void TestTuoCompletionBase::delegateReceivesOwnState()
{
    Mixin combo;
    TuoCompletion comboObject;
    combo.setCompletionObject(&comboObject, false);
    combo.setCompletionMode(TuoCompletion::ModeManual);
    QVERIFY(combo.setKeyBinding(TuoCompletionBase::SubstringCompletionKey, { ctrlK }));
    combo.setAutoDeleteCompletionObject(false);

    Mixin lineEdit;
    // Setting a delegate hands it this mix-in's mode, signal flags and key bindings. From then on
    // the getters of combo answer with the delegate's state.
    combo.setDelegate(&lineEdit);
    QCOMPARE(combo.delegate(), &lineEdit);
    // Through the delegate's overrides, in this order; the completion object stays behind.
    QCOMPARE(lineEdit.calls,
        QStringList({ QStringLiteral("setHandleSignals"), QStringLiteral("setCompletionMode") }));
    QCOMPARE(lineEdit.completionMode(), TuoCompletion::ModeManual);
    QVERIFY(!lineEdit.handleSignals());
    // The flag was switched on in combo by handing it comboObject. It reaches the delegate
    // although the delegate has no object.
    QVERIFY(lineEdit.emitSignals());
    QCOMPARE(lineEdit.keyBinding(TuoCompletionBase::SubstringCompletionKey), Keys { ctrlK });
    QCOMPARE(lineEdit.compObj(), nullptr);
    // Null is the delegate's answer. The object combo was given is still alive and keeps its mode.
    QCOMPARE(combo.compObj(), nullptr);
    QCOMPARE(comboObject.completionMode(), TuoCompletion::ModeManual);
}

void TestTuoCompletionBase::delegateChainAnswersAndActs()
{
    Mixin first;
    Mixin middle;
    Mixin last;
    middle.setDelegate(&last);
    first.setDelegate(&middle);
    QCOMPARE(first.delegate(), &middle);
    QCOMPARE(middle.delegate(), &last);
    // Setting the delegates ran the setters of both, so the logs are emptied before the calls
    // under test.
    last.calls.clear();
    middle.calls.clear();

    last.setCompletionMode(TuoCompletion::ModeShortAutomatic);
    QVERIFY(last.setKeyBinding(TuoCompletionBase::NextMatchKey, { ctrlL }));
    last.setEmitSignals(true);
    last.setHandleSignals(false);
    last.calls.clear();
    // The state was changed at the end of the chain only, so these answers show that the first
    // mix-in asks through the middle one and does not use values of its own.
    QCOMPARE(first.completionMode(), TuoCompletion::ModeShortAutomatic);
    QCOMPARE(first.keyBinding(TuoCompletionBase::NextMatchKey), Keys { ctrlL });
    QVERIFY(first.emitSignals());
    QVERIFY(!first.handleSignals());

    // Setters pass every override on the way to the end of the chain.
    first.setCompletionMode(TuoCompletion::ModeAutomatic);
    first.setHandleSignals(true);
    QCOMPARE(middle.calls,
        QStringList({ QStringLiteral("setCompletionMode"), QStringLiteral("setHandleSignals") }));
    QCOMPARE(last.calls, middle.calls);
    QCOMPARE(last.completionMode(), TuoCompletion::ModeAutomatic);
    QVERIFY(last.handleSignals());

    // A key binding bound at the end of the chain is refused through the start.
    QVERIFY(!first.setKeyBinding(TuoCompletionBase::CompletionKey, { ctrlL }));
    QVERIFY(first.setKeyBinding(TuoCompletionBase::CompletionKey, { ctrlK }));
    QCOMPARE(last.keyBinding(TuoCompletionBase::CompletionKey), Keys { ctrlK });
    first.setKeyBindingMap({});
    QVERIFY(last.keyBindingMap().isEmpty());

    // The completion object is created, and owned, at the end of the chain.
    last.calls.clear();
    TuoCompletion *object = first.completionObject(true);
    QCOMPARE(last.calls.first(), QStringLiteral("setCompletionObject"));
    QCOMPARE(last.compObj(), object);
    QCOMPARE(middle.compObj(), object);
    QVERIFY(last.isCompletionObjectAutoDeleted());
    QCOMPARE(object->completionMode(), TuoCompletion::ModeAutomatic);

    TuoCompletion borrowed;
    // The created object was owned by the last mix-in, so it is deleted here and must not be used
    // below. The borrowed one clears the auto-delete flag again.
    first.setCompletionObject(&borrowed, true);
    QCOMPARE(last.compObj(), &borrowed);
    QVERIFY(!first.isCompletionObjectAutoDeleted());
    first.setAutoDeleteCompletionObject(true);
    QVERIFY(last.isCompletionObjectAutoDeleted());
    // The borrowed object is on the stack, so the flag is taken back before the test ends.
    last.setAutoDeleteCompletionObject(false);
}

void TestTuoCompletionBase::removingDelegateRestoresOwnState()
{
    Mixin own;
    TuoCompletion ownObject;
    own.setCompletionObject(&ownObject, true);
    own.setCompletionMode(TuoCompletion::ModeManual);
    QVERIFY(own.setKeyBinding(TuoCompletionBase::CompletionKey, { ctrlK }));

    Mixin delegate;
    // The own state set above is put aside from here on. The calls that follow change the
    // delegate, which starts with a copy of the mode, flags and bindings.
    own.setDelegate(&delegate);
    own.setCompletionMode(TuoCompletion::ModeAutomatic);
    own.setEmitSignals(false);
    own.setHandleSignals(false);
    QVERIFY(own.setKeyBinding(TuoCompletionBase::CompletionKey, { ctrlL }));
    TuoCompletion delegateObject;
    own.setCompletionObject(&delegateObject, false);
    QCOMPARE(own.compObj(), &delegateObject);

    // Without a delegate the earlier state counts again: ModeManual, both flags true, Ctrl+K and
    // the own object. None of the changes made in between has leaked into it.
    own.setDelegate(nullptr);
    QCOMPARE(own.delegate(), nullptr);
    QCOMPARE(own.completionMode(), TuoCompletion::ModeManual);
    QVERIFY(own.emitSignals());
    QVERIFY(own.handleSignals());
    QCOMPARE(own.keyBinding(TuoCompletionBase::CompletionKey), Keys { ctrlK });
    QCOMPARE(own.compObj(), &ownObject);
    QCOMPARE(ownObject.completionMode(), TuoCompletion::ModeManual);
    // The delegate keeps what it received while it was in use; nothing is taken back from it.
    QCOMPARE(delegate.compObj(), &delegateObject);
    QCOMPARE(delegate.completionMode(), TuoCompletion::ModeAutomatic);
}

// Runs the tests with a QCoreApplication, which is enough because no widget is created here.
QTEST_GUILESS_MAIN(TestTuoCompletionBase)
#include "tst_tuocompletionbase.moc"
