// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#include <tuocombobox.h>
#include <tuocompletion.h>
#include <tuocompletionbox.h>
#include <tuohistorycombobox.h>
#include <tuolineedit.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include <memory>

#include "widgettesthelpers.h"

namespace {

using TestHelpers::showAndFocus;

// Exposes the protected parts that the tests look at.
class ComboBox : public TuoComboBox
{
public:
    using TuoComboBox::makeCompletion;
    using TuoComboBox::setCompletedText;
    using TuoComboBox::TuoComboBox;
    using TuoCompletionBase::delegate;
};

class OtherLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
};

// Records warnings with their logging category while alive.
class WarningCatcher
{
public:
    struct Message
    {
        QByteArray category;
        QString text;
    };

    WarningCatcher()
    {
        messages().clear();
        previous = qInstallMessageHandler(&WarningCatcher::handler);
    }
    ~WarningCatcher() { qInstallMessageHandler(previous); }

    static QList<Message> &messages()
    {
        static QList<Message> list;
        return list;
    }

private:
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (type == QtWarningMsg) {
            messages().append({ QByteArray(context.category), text });
        }
    }

    QtMessageHandler previous;
};

const QString trapWarning
    = QStringLiteral("TuoComboBox::setTrapReturnKey not supported with a non-TuoLineEdit.");

TuoCompletionBase *mixinOf(QLineEdit *edit)
{
    auto *tuo = qobject_cast<TuoLineEdit *>(edit);
    return tuo ? static_cast<TuoCompletionBase *>(tuo) : nullptr;
}

using TestHelpers::colouredIcon;

} // namespace

class TestTuoComboBox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaults();

    void setEditableInstallsTuoLineEdit();
    void delegateAnswersAfterSetEditable();
    void completionObjectIsHandedToLineEdit();
    void editableToggleKeepsCompletionObject_data();
    void editableToggleKeepsCompletionObject();

    void setLineEdit_data();
    void setLineEdit();
    void setLineEditReplacesPrevious();
    void setLineEditIgnoresNullAndSameLineEdit();

    void forwardsLineEditSignals_data();
    void forwardsLineEditSignals();
    void returnKeyIsForwarded();
    void oneReturnOneSignal_data();
    void oneReturnOneSignal();
    void contextMenuIsRecorded();
    void setEditableFalseClosesContextMenu();
    void menusLeaveNothingBehind_data();
    void menusLeaveNothingBehind();
    void destroyedWhileMenuIsShown_data();
    void destroyedWhileMenuIsShown();

    void trapReturnKeyWarning_data();
    void trapReturnKeyWarning();
    void trapReturnKeySetBeforeEditable_data();
    void trapReturnKeySetBeforeEditable();

    void forwardingOperations();
    void makeCompletionWithoutLineEdit();
    void setAutoCompletion();

    void lineEditGone_data();
    void lineEditGone();
    void destroyedBeforeDroppedLineEditIsDeleted_data();
    void destroyedBeforeDroppedLineEditIsDeleted();

    void contains();
    void cursorPosition();
    void minimumSizeHint();

    void urlItemsKeepIcons();
    void urlDisplayForm();

    void setCurrentItem_data();
    void setCurrentItem();
};

void TestTuoComboBox::defaults()
{
    ComboBox combo;
    QVERIFY(!combo.isEditable());
    QVERIFY(!combo.lineEdit());
    QVERIFY(!combo.delegate());
    QVERIFY(!combo.completionBox(true));
    QVERIFY(!combo.contextMenu());
    QVERIFY(!combo.trapReturnKey());
    QVERIFY(!combo.autoCompletion());
    QVERIFY(!combo.urlDropsEnabled());
    QVERIFY(!combo.compObj());
    QCOMPARE(combo.cursorPosition(), -1);
    QCOMPARE(combo.completionMode(), TuoCompletion::ModeDropdownList);

    ComboBox editable(true);
    QVERIFY(editable.isEditable());
    QVERIFY(qobject_cast<TuoLineEdit *>(editable.lineEdit()));
}

void TestTuoComboBox::setEditableInstallsTuoLineEdit()
{
    ComboBox combo;
    combo.setEditable(true);
    auto *edit = qobject_cast<TuoLineEdit *>(combo.lineEdit());
    QVERIFY(edit);
    QCOMPARE(edit->parent(), &combo);
    QVERIFY(edit->isClearButtonEnabled());
    QVERIFY(!edit->completer()); // the base class's own completer is off
    QVERIFY(combo.urlDropsEnabled());

    // Editable already: nothing changes.
    combo.setEditable(true);
    QCOMPARE(combo.lineEdit(), edit);

    // Designer and QUiLoader set the property by name; that must take the same path.
    ComboBox byName;
    QVERIFY(byName.setProperty("editable", true));
    QVERIFY(qobject_cast<TuoLineEdit *>(byName.lineEdit()));
    QVERIFY(byName.setProperty("editable", false));
    QVERIFY(!byName.isEditable());
}

void TestTuoComboBox::delegateAnswersAfterSetEditable()
{
    ComboBox combo;
    combo.setEditable(true);
    auto *edit = qobject_cast<TuoLineEdit *>(combo.lineEdit());
    QVERIFY(edit);
    QCOMPARE(combo.delegate(), static_cast<TuoCompletionBase *>(edit));

    // Setters on the combo box reach the line edit, and the combo box reads the line edit's state.
    combo.setCompletionMode(TuoCompletion::ModeShortAutomatic);
    QCOMPARE(edit->completionMode(), TuoCompletion::ModeShortAutomatic);
    QVERIFY(edit->autoSuggest()); // through the line edit's override
    edit->setCompletionMode(TuoCompletion::ModeManual);
    QCOMPARE(combo.completionMode(), TuoCompletion::ModeManual);

    const QList<QKeySequence> keys { QKeySequence(Qt::CTRL | Qt::Key_K) };
    QVERIFY(combo.setKeyBinding(TuoCompletionBase::NextMatchKey, keys));
    QCOMPARE(edit->keyBinding(TuoCompletionBase::NextMatchKey), keys);

    TuoCompletion *completion = combo.completionObject();
    QVERIFY(completion);
    QCOMPARE(edit->compObj(), completion);
    QCOMPARE(combo.compObj(), completion);
    QVERIFY(edit->isCompletionObjectAutoDeleted());

    combo.setEmitSignals(true);
    QVERIFY(edit->emitSignals());
    combo.setHandleSignals(false);
    QVERIFY(!edit->handleSignals());
}

void TestTuoComboBox::completionObjectIsHandedToLineEdit()
{
    auto combo = std::make_unique<ComboBox>();
    QPointer<TuoCompletion> completion = combo->completionObject();
    combo->setHandleSignals(false);
    combo->setEditable(true);
    auto *edit = qobject_cast<TuoLineEdit *>(combo->lineEdit());
    QVERIFY(edit);
    QCOMPARE(edit->compObj(), completion.data());
    QVERIFY(edit->handleSignals()); // handed over with signal handling on
    QVERIFY(!edit->isCompletionObjectAutoDeleted()); // the combo box keeps ownership

    // A new line edit gets the same object; the old one's destruction does not take it along.
    combo->setLineEdit(new TuoLineEdit);
    QVERIFY(completion);
    auto *second = qobject_cast<TuoLineEdit *>(combo->lineEdit());
    QCOMPARE(second->compObj(), completion.data());

    combo.reset();
    QVERIFY(!completion);
}

void TestTuoComboBox::editableToggleKeepsCompletionObject_data()
{
    QTest::addColumn<QString>("origin");
    QTest::addColumn<int>("toggles");
    QTest::newRow("handed in, one toggle") << QStringLiteral("handed in") << 1;
    QTest::newRow("handed in, three toggles") << QStringLiteral("handed in") << 3;
    QTest::newRow("the combo box's own") << QStringLiteral("combo box") << 2;
    QTest::newRow("the line edit's own goes with it") << QStringLiteral("line edit") << 1;
}

void TestTuoComboBox::editableToggleKeepsCompletionObject()
{
    QFETCH(QString, origin);
    QFETCH(int, toggles);

    TuoCompletion handed;
    ComboBox combo(origin != QLatin1String("combo box"));
    QPointer<TuoCompletion> completion;
    if (origin == QLatin1String("handed in")) {
        combo.setCompletionObject(&handed);
        completion = &handed;
    } else {
        completion = combo.completionObject();
        combo.setEditable(true);
    }
    completion->setItems({ QStringLiteral("apple"), QStringLiteral("apricot") });
    const bool kept = origin != QLatin1String("line edit");
    for (int i = 0; i < toggles; ++i) {
        combo.setEditable(false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        combo.setEditable(true);
    }
    QCOMPARE(bool(completion), kept);
    QCOMPARE(combo.compObj(), kept ? completion.data() : nullptr);
    if (!kept) {
        return;
    }
    showAndFocus(&combo, combo.lineEdit());
    QTest::keyClicks(combo.lineEdit(), QStringLiteral("ap"));
    TuoCompletionBox *box = combo.completionBox(false);
    QVERIFY(box);
    QTRY_VERIFY(box->isVisible());
    QCOMPARE(box->items(), (QStringList { QStringLiteral("apple"), QStringLiteral("apricot") }));
}

void TestTuoComboBox::setLineEdit_data()
{
    QTest::addColumn<bool>("editableBefore");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("keepsGivenEdit");
    QTest::addColumn<bool>("delegated");

    QTest::newRow("plain line edit, not editable") << false << "plain" << false << true;
    QTest::newRow("plain line edit, editable") << true << "plain" << true << false;
    QTest::newRow("other subclass, not editable") << false << "subclass" << true << false;
    QTest::newRow("other subclass, editable") << true << "subclass" << true << false;
    QTest::newRow("TuoLineEdit, not editable") << false << "tuo" << true << true;
}

void TestTuoComboBox::setLineEdit()
{
    QFETCH(bool, editableBefore);
    QFETCH(QString, kind);
    QFETCH(bool, keepsGivenEdit);
    QFETCH(bool, delegated);

    ComboBox combo(editableBefore);
    QLineEdit *given = nullptr;
    if (kind == QLatin1String("plain")) {
        given = new QLineEdit;
    } else if (kind == QLatin1String("subclass")) {
        given = new OtherLineEdit;
    } else {
        given = new TuoLineEdit;
    }
    QPointer<QLineEdit> guard = given;
    combo.setLineEdit(given);

    QLineEdit *installed = combo.lineEdit();
    QVERIFY(installed);
    QCOMPARE(installed->parent(), &combo);
    QVERIFY(!installed->completer());
    QCOMPARE(installed == given, keepsGivenEdit);
    QCOMPARE(bool(guard), keepsGivenEdit); // a replaced plain line edit is deleted
    QCOMPARE(combo.delegate(), mixinOf(installed));
    QCOMPARE(combo.delegate() != nullptr, delegated);
    QCOMPARE(combo.completionBox(true) != nullptr, delegated);
    QCOMPARE(combo.urlDropsEnabled(), delegated);
    if (auto *tuo = qobject_cast<TuoLineEdit *>(installed)) {
        // The replacement of a plain line edit does not get the clear button that setEditable() gives.
        QVERIFY(!tuo->isClearButtonEnabled());
    }
}

void TestTuoComboBox::setLineEditReplacesPrevious()
{
    ComboBox combo(true);
    QPointer<QLineEdit> first = combo.lineEdit();
    QSignalSpy returns(&combo, &TuoComboBox::returnPressed);

    auto *second = new TuoLineEdit;
    combo.setLineEdit(second);
    QVERIFY(!first); // the base class deleted it; the delegate followed
    QCOMPARE(combo.delegate(), static_cast<TuoCompletionBase *>(second));

    // A plain line edit on an editable combo box ends the delegation and the forwarding.
    auto *plain = new QLineEdit;
    QPointer<TuoLineEdit> secondGuard = second;
    combo.setLineEdit(plain);
    QVERIFY(!secondGuard);
    QVERIFY(!combo.delegate());
    QCOMPARE(combo.lineEdit(), plain);
    QVERIFY(!combo.completionBox(true));
    QCOMPARE(returns.count(), 0);
}

void TestTuoComboBox::setLineEditIgnoresNullAndSameLineEdit()
{
    ComboBox combo(true);
    QLineEdit *edit = combo.lineEdit();
    combo.setLineEdit(nullptr);
    QCOMPARE(combo.lineEdit(), edit);

    // Installing the same line edit again must not double the forwarding.
    combo.setLineEdit(edit);
    QSignalSpy completions(&combo, &TuoComboBox::completion);
    Q_EMIT qobject_cast<TuoLineEdit *>(edit)->completion(QStringLiteral("x"));
    QCOMPARE(completions.count(), 1);

    ComboBox notEditable;
    notEditable.setLineEdit(nullptr);
    QVERIFY(!notEditable.isEditable());
}

void TestTuoComboBox::forwardsLineEditSignals_data()
{
    QTest::addColumn<QString>("signal");
    QTest::newRow("returnKeyPressed") << "returnKeyPressed";
    QTest::newRow("completion") << "completion";
    QTest::newRow("substringCompletion") << "substringCompletion";
    QTest::newRow("textRotation") << "textRotation";
    QTest::newRow("completionModeChanged") << "completionModeChanged";
    QTest::newRow("completionBoxActivated") << "completionBoxActivated";
}

void TestTuoComboBox::forwardsLineEditSignals()
{
    QFETCH(QString, signal);
    ComboBox combo(true);
    auto *edit = qobject_cast<TuoLineEdit *>(combo.lineEdit());
    QVERIFY(edit);

    QSignalSpy returns(&combo, &TuoComboBox::returnPressed);
    QSignalSpy completions(&combo, &TuoComboBox::completion);
    QSignalSpy substrings(&combo, &TuoComboBox::substringCompletion);
    QSignalSpy rotations(&combo, &TuoComboBox::textRotation);
    QSignalSpy modes(&combo, &TuoComboBox::completionModeChanged);
    QSignalSpy activations(&combo, &QComboBox::textActivated);
    const QString text = QStringLiteral("some text");

    if (signal == QLatin1String("returnKeyPressed")) {
        Q_EMIT edit->returnKeyPressed(text);
    } else if (signal == QLatin1String("completion")) {
        Q_EMIT edit->completion(text);
    } else if (signal == QLatin1String("substringCompletion")) {
        Q_EMIT edit->substringCompletion(text);
    } else if (signal == QLatin1String("textRotation")) {
        Q_EMIT edit->textRotation(TuoCompletionBase::PreviousMatchKey);
    } else if (signal == QLatin1String("completionModeChanged")) {
        Q_EMIT edit->completionModeChanged(TuoCompletion::ModeManual);
    } else {
        Q_EMIT edit->completionBoxActivated(text);
    }

    // Exactly the one matching signal, once, with the argument.
    QCOMPARE(returns.count(), signal == QLatin1String("returnKeyPressed") ? 1 : 0);
    QCOMPARE(completions.count(), signal == QLatin1String("completion") ? 1 : 0);
    QCOMPARE(substrings.count(), signal == QLatin1String("substringCompletion") ? 1 : 0);
    QCOMPARE(rotations.count(), signal == QLatin1String("textRotation") ? 1 : 0);
    QCOMPARE(modes.count(), signal == QLatin1String("completionModeChanged") ? 1 : 0);
    QCOMPARE(activations.count(), signal == QLatin1String("completionBoxActivated") ? 1 : 0);
    for (QSignalSpy *spy : { &returns, &completions, &substrings, &activations }) {
        if (spy->count() == 1) {
            QCOMPARE(spy->at(0).at(0).toString(), text);
        }
    }
    if (rotations.count() == 1) {
        QCOMPARE(rotations.at(0).at(0).value<TuoCompletionBase::KeyBindingType>(),
            TuoCompletionBase::PreviousMatchKey);
    }
    if (modes.count() == 1) {
        QCOMPARE(modes.at(0).at(0).value<TuoCompletion::CompletionMode>(), TuoCompletion::ModeManual);
    }
}

void TestTuoComboBox::returnKeyIsForwarded()
{
    ComboBox combo(true);
    showAndFocus(&combo, &combo);
    QSignalSpy returns(&combo, &TuoComboBox::returnPressed);
    QSignalSpy completions(&combo, &TuoComboBox::completion);
    combo.completionObject()->setItems({ QStringLiteral("apple") });

    QTest::keyClicks(&combo, QStringLiteral("ap"));
    QCOMPARE(combo.currentText(), QStringLiteral("ap"));
    // The completion object makes the line edit emit its completion requests.
    QCOMPARE(completions.count(), 2);
    QCOMPARE(completions.last().at(0).toString(), QStringLiteral("ap"));

    if (TuoCompletionBox *box = combo.completionBox(false)) {
        box->hide();
    }
    QTest::keyClick(&combo, Qt::Key_Return);
    QCOMPARE(returns.count(), 1);
    QCOMPARE(returns.at(0).at(0).toString(), QStringLiteral("ap"));
}

void TestTuoComboBox::oneReturnOneSignal_data()
{
    QTest::addColumn<bool>("history");
    QTest::addColumn<QString>("target");
    QTest::addColumn<TuoCompletion::CompletionMode>("mode");
    QTest::addColumn<bool>("trap");
    QTest::addColumn<bool>("popup");

    const struct
    {
        const char *name;
        TuoCompletion::CompletionMode mode;
        bool trap;
        bool popup;
    } cases[] = {
        { "dropdown", TuoCompletion::ModeDropdownList, false, false },
        { "dropdown trapped", TuoCompletion::ModeDropdownList, true, false },
        { "dropdown popup shown", TuoCompletion::ModeDropdownList, false, true },
        { "automatic", TuoCompletion::ModeAutomatic, false, false },
        { "none", TuoCompletion::ModeNone, false, false },
        { "none trapped", TuoCompletion::ModeNone, true, false },
    };
    // The key sent to the combo box (where focus sends it), to its window (as the window system
    // does) and to the line edit itself.
    for (const bool history : { false, true }) {
        for (const char *target : { "combo box", "window", "line edit" }) {
            for (const auto &c : cases) {
                QTest::addRow("%s, %s, %s", history ? "history" : "combo", target, c.name)
                    << history << QString::fromLatin1(target) << c.mode << c.trap << c.popup;
            }
        }
    }
}

void TestTuoComboBox::oneReturnOneSignal()
{
    QFETCH(bool, history);
    QFETCH(QString, target);
    QFETCH(TuoCompletion::CompletionMode, mode);
    QFETCH(bool, trap);
    QFETCH(bool, popup);

    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    TuoComboBox *combo = history ? new TuoHistoryComboBox(&dialog) : new TuoComboBox(true, &dialog);
    auto *button = new QPushButton(QStringLiteral("OK"), &dialog);
    button->setDefault(true);
    layout->addWidget(combo);
    layout->addWidget(button);
    auto *edit = qobject_cast<TuoLineEdit *>(combo->lineEdit());
    QVERIFY(edit);
    combo->completionObject()->setItems({ QStringLiteral("apple"), QStringLiteral("apricot") });
    combo->setCompletionMode(mode);
    combo->setTrapReturnKey(trap);
    showAndFocus(&dialog, combo);
    if (QTest::currentTestFailed()) {
        return;
    }

    QTest::keyClicks(combo, QStringLiteral("ap"));
    TuoCompletionBox *box = combo->completionBox(false);
    if (popup) {
        QVERIFY(box);
        QTRY_VERIFY(box->isVisible());
    } else if (box) {
        box->hide();
    }
    const QString shown = edit->displayText();

    QSignalSpy keyPressed(edit, &TuoLineEdit::returnKeyPressed);
    QSignalSpy baseReturns(edit, &QLineEdit::returnPressed);
    QSignalSpy returns(combo, &TuoComboBox::returnPressed);
    QSignalSpy activated(combo, &QComboBox::activated);
    QSignalSpy textActivated(combo, &QComboBox::textActivated);
    QSignalSpy clicks(button, &QPushButton::clicked);
    if (target == QLatin1String("window")) {
        QTest::keyClick(dialog.windowHandle(), Qt::Key_Return);
    } else {
        QTest::keyClick(
            target == QLatin1String("line edit") ? static_cast<QWidget *>(edit) : combo, Qt::Key_Return);
    }
    // Let the history combo box's queued report of the typed text arrive.
    QCoreApplication::processEvents();

    QCOMPARE(keyPressed.count(), 1);
    QCOMPARE(keyPressed.at(0).at(0).toString(), shown);
    QCOMPARE(returns.count(), 1);
    QCOMPARE(returns.at(0).at(0).toString(), shown);
    QCOMPARE(baseReturns.count(), 1);
    QCOMPARE(textActivated.count(), 1);
    QCOMPARE(textActivated.at(0).at(0).toString(), shown);
    // QComboBox's own handling: a plain combo box inserts the text, the history combo box does not.
    QCOMPARE(activated.count(), history ? 0 : 1);
    QCOMPARE(combo->count(), history ? 0 : 1);
    // A consumed key never reaches the dialog; one travelling on reaches it once.
    QCOMPARE(clicks.count(), trap || popup ? 0 : 1);
}

void TestTuoComboBox::contextMenuIsRecorded()
{
    ComboBox combo(true);
    showAndFocus(&combo, &combo);
    int announced = 0;
    bool recorded = false;
    QPointer<QMenu> seen;
    connect(&combo, &TuoComboBox::aboutToShowContextMenu, this, [&](QMenu *menu) {
        ++announced;
        seen = menu;
        recorded = menu && combo.contextMenu() == menu && !menu->isVisible(); // before it is shown
        QTimer::singleShot(0, menu, &QMenu::close);
    });

    const QPoint pos = combo.lineEdit()->geometry().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, combo.mapToGlobal(pos));
    QApplication::sendEvent(&combo, &event);

    QCOMPARE(announced, 1);
    QVERIFY(recorded);
    // The line edit deletes its menu after use; the record clears itself.
    QVERIFY(!seen);
    QVERIFY(!combo.contextMenu());
}

void TestTuoComboBox::setEditableFalseClosesContextMenu()
{
    ComboBox combo(true);
    showAndFocus(&combo, &combo);
    bool wasVisible = false;
    connect(&combo, &TuoComboBox::aboutToShowContextMenu, this, [&](QMenu *menu) {
        QTimer::singleShot(0, &combo, [&combo, menu, &wasVisible]() {
            wasVisible = menu->isVisible();
            combo.setEditable(false);
        });
        // Fallback so that a failing test does not hang in the menu.
        QTimer::singleShot(5000, menu, &QMenu::close);
    });

    const QPoint pos = combo.lineEdit()->geometry().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, combo.mapToGlobal(pos));
    QElapsedTimer timer;
    timer.start();
    QApplication::sendEvent(&combo, &event);
    QVERIFY(wasVisible);
    QVERIFY(timer.elapsed() < 4000);
    QVERIFY(!combo.isEditable());
}

void TestTuoComboBox::menusLeaveNothingBehind_data()
{
    QTest::addColumn<bool>("history");
    QTest::newRow("combo box") << false;
    QTest::newRow("history combo box") << true;
}

void TestTuoComboBox::menusLeaveNothingBehind()
{
    QFETCH(bool, history);
    std::unique_ptr<TuoComboBox> combo(history ? new TuoHistoryComboBox : new TuoComboBox(true));
    QVERIFY(combo->completionObject());
    combo->addItem(QStringLiteral("apple"));
    combo->setEditText(QStringLiteral("app"));
    showAndFocus(combo.get());
    const qsizetype children = combo->findChildren<QObject *>().size();
    for (int i = 0; i < 3; ++i) {
        QStringList texts;
        TestHelpers::withContextMenu(combo.get(), [&texts](QMenu *menu) {
            const QList<QAction *> actions = menu->actions();
            for (const QAction *action : actions) {
                texts.append(action->text());
            }
        });
        QVERIFY(texts.contains(QStringLiteral("Text Completion")));
        QCOMPARE(texts.contains(QStringLiteral("Clear &History")), history);
    }
    QCOMPARE(combo->findChildren<QObject *>().size(), children);
}

void TestTuoComboBox::destroyedWhileMenuIsShown_data()
{
    QTest::addColumn<bool>("history");
    QTest::addColumn<QString>("how");
    for (const bool history : { false, true }) {
        const char *kind = history ? "history combo box" : "combo box";
        QTest::addRow("%s, deleted from a timer", kind) << history << QStringLiteral("delete");
        QTest::addRow("%s, deleteLater from a timer", kind) << history << QStringLiteral("deleteLater");
        QTest::addRow("%s, deleted by a menu entry", kind) << history << QStringLiteral("entry");
    }
}

void TestTuoComboBox::destroyedWhileMenuIsShown()
{
    QFETCH(bool, history);
    QFETCH(QString, how);
    TuoComboBox *combo = history ? new TuoHistoryComboBox : new TuoComboBox(true);
    combo->addItem(QStringLiteral("apple"));
    showAndFocus(combo);
    TestHelpers::destroyWhileMenuIsShown(combo, how);
}

void TestTuoComboBox::trapReturnKeyWarning_data()
{
    QTest::addColumn<QString>("editField");
    QTest::addColumn<bool>("warns");
    QTest::newRow("not editable") << "none" << true;
    QTest::newRow("plain line edit") << "plain" << true;
    QTest::newRow("TuoLineEdit") << "tuo" << false;
}

void TestTuoComboBox::trapReturnKeyWarning()
{
    QFETCH(QString, editField);
    QFETCH(bool, warns);

    ComboBox combo(editField != QLatin1String("none"));
    if (editField == QLatin1String("plain")) {
        combo.setLineEdit(new QLineEdit);
    }

    {
        WarningCatcher catcher;
        combo.setTrapReturnKey(true);
        const QList<WarningCatcher::Message> messages = WarningCatcher::messages();
        QCOMPARE(messages.size(), warns ? 1 : 0);
        if (warns) {
            QCOMPARE(messages.at(0).category, QByteArray("zelt.completion"));
            QCOMPARE(messages.at(0).text, trapWarning);
        }
    }
    QVERIFY(combo.trapReturnKey()); // stored either way
    if (auto *edit = qobject_cast<TuoLineEdit *>(combo.lineEdit())) {
        QVERIFY(edit->trapReturnKey());
    }
}

void TestTuoComboBox::trapReturnKeySetBeforeEditable_data()
{
    QTest::addColumn<bool>("trap");
    QTest::newRow("trapped") << true;
    QTest::newRow("not trapped") << false;
}

void TestTuoComboBox::trapReturnKeySetBeforeEditable()
{
    QFETCH(bool, trap);

    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    auto *combo = new ComboBox(&dialog);
    auto *button = new QPushButton(QStringLiteral("OK"), &dialog);
    button->setDefault(true);
    layout->addWidget(combo);
    layout->addWidget(button);
    QSignalSpy clicks(button, &QPushButton::clicked);

    if (trap) {
        QTest::ignoreMessage(QtWarningMsg, qPrintable(trapWarning));
        combo->setTrapReturnKey(true);
    }
    combo->setEditable(true);
    auto *edit = qobject_cast<TuoLineEdit *>(combo->lineEdit());
    QVERIFY(edit);
    QCOMPARE(edit->trapReturnKey(), trap);

    showAndFocus(&dialog, combo);
    QSignalSpy returns(combo, &TuoComboBox::returnPressed);
    QSignalSpy baseReturns(edit, &QLineEdit::returnPressed);
    QTest::keyClicks(combo, QStringLiteral("x"));
    QTest::keyClick(combo, Qt::Key_Return);

    QCOMPARE(returns.count(), 1);
    QCOMPARE(baseReturns.count(), 1);
    // A trapped Return does not reach the dialog's default button.
    QCOMPARE(clicks.count(), trap ? 0 : 1);

    // The setting survives a change of line edit.
    auto *next = new TuoLineEdit;
    combo->setLineEdit(next);
    QCOMPARE(next->trapReturnKey(), trap);
}

void TestTuoComboBox::forwardingOperations()
{
    ComboBox combo(true);
    auto *edit = qobject_cast<TuoLineEdit *>(combo.lineEdit());
    showAndFocus(&combo, &combo);
    TuoCompletion *completion = combo.completionObject();
    completion->setItems({ QStringLiteral("alpha"), QStringLiteral("alpine"), QStringLiteral("beta") });

    // setCompletedItems fills and shows the line edit's popup.
    combo.setCompletedItems({ QStringLiteral("one"), QStringLiteral("two") }, false);
    TuoCompletionBox *box = combo.completionBox(false);
    QVERIFY(box);
    QCOMPARE(box, edit->completionBox(false));
    QCOMPARE(box->items(), (QStringList { QStringLiteral("one"), QStringLiteral("two") }));
    QVERIFY(box->isVisible());
    box->hide();

    // makeCompletion goes through the line edit, which shows the matches in the dropdown mode.
    combo.makeCompletion(QStringLiteral("alp"));
    QCOMPARE(box->items(), (QStringList { QStringLiteral("alpha"), QStringLiteral("alpine") }));
    box->hide();

    // Inline completion and rotation in an automatic mode.
    combo.setAutoCompletion(true);
    edit->setText(QStringLiteral("al"));
    combo.setCompletedText(QStringLiteral("alpha"));
    QCOMPARE(edit->text(), QStringLiteral("alpha"));
    QCOMPARE(edit->selectedText(), QStringLiteral("pha"));
    combo.setCompletedText(QStringLiteral("alpine"), false);
    QCOMPARE(edit->text(), QStringLiteral("alpine"));
    QVERIFY(!edit->hasSelectedText());

    edit->setText(QStringLiteral("al"));
    completion->makeCompletion(QStringLiteral("al"));
    const QString before = edit->text();
    combo.rotateText(TuoCompletionBase::NextMatchKey);
    QVERIFY(edit->text() != before);
    QVERIFY(edit->text().startsWith(QLatin1String("alp")));
}

void TestTuoComboBox::makeCompletionWithoutLineEdit()
{
    ComboBox combo;
    combo.addItems({ QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma") });
    QAbstractItemView *view = combo.view();

    combo.makeCompletion(QString());
    QVERIFY(!view->currentIndex().isValid());
    combo.makeCompletion(QStringLiteral("g"));
    QCOMPARE(view->currentIndex().row(), 2);
}

void TestTuoComboBox::setAutoCompletion()
{
    ComboBox notEditable;
    notEditable.setAutoCompletion(true);
    QVERIFY(!notEditable.autoCompletion());
    QCOMPARE(notEditable.completionMode(), TuoCompletion::ModeDropdownList);
    notEditable.setCompletionMode(TuoCompletion::ModeAutomatic);
    QVERIFY(notEditable.autoCompletion()); // the mix-in's own mode

    ComboBox combo(true);
    auto *edit = qobject_cast<TuoLineEdit *>(combo.lineEdit());
    combo.setAutoCompletion(true);
    QVERIFY(combo.autoCompletion());
    QCOMPARE(edit->completionMode(), TuoCompletion::ModeAutomatic);
    combo.setAutoCompletion(false);
    QVERIFY(!combo.autoCompletion());
    QCOMPARE(edit->completionMode(), TuoCompletion::ModeDropdownList);
    combo.setCompletionMode(TuoCompletion::ModeShortAutomatic);
    QVERIFY(!combo.autoCompletion());
}

void TestTuoComboBox::lineEditGone_data()
{
    QTest::addColumn<bool>("deleteDirectly");
    QTest::newRow("destroyed directly") << true;
    QTest::newRow("setEditable(false)") << false;
}

void TestTuoComboBox::lineEditGone()
{
    QFETCH(bool, deleteDirectly);

    auto combo = std::make_unique<ComboBox>();
    TuoCompletion *own = combo->completionObject();
    combo->setCompletionMode(TuoCompletion::ModeManual);
    combo->setEditable(true);
    QPointer<TuoLineEdit> edit = qobject_cast<TuoLineEdit *>(combo->lineEdit());
    QVERIFY(edit);
    combo->setCompletionMode(TuoCompletion::ModeShortAutomatic);
    QVERIFY(combo->completionBox(true));

    if (deleteDirectly) {
        delete edit.data();
    } else {
        combo->setEditable(false);
        QVERIFY(edit); // the base class deletes it later
    }

    // The combo box behaves as without a TuoLineEdit at once.
    QVERIFY(!combo->delegate());
    QCOMPARE(combo->compObj(), own);
    QCOMPARE(combo->completionMode(), TuoCompletion::ModeManual); // its own state is visible again
    QVERIFY(!combo->completionBox(true));
    QVERIFY(!combo->urlDropsEnabled());
    combo->rotateText(TuoCompletionBase::NextMatchKey);
    combo->setCompletedText(QStringLiteral("x"));
    combo->setCompletedText(QStringLiteral("x"), true);
    combo->setCompletedItems({ QStringLiteral("x"), QStringLiteral("y") });
    combo->setAutoCompletion(true);
    QCOMPARE(combo->completionMode(), TuoCompletion::ModeManual);
    {
        WarningCatcher catcher;
        combo->setTrapReturnKey(true);
        QCOMPARE(WarningCatcher::messages().size(), 1);
    }
    if (!deleteDirectly) {
        QCOMPARE(combo->cursorPosition(), -1);
        QCOMPARE(combo->minimumSizeHint(), combo->QComboBox::minimumSizeHint());
        QTRY_VERIFY(!edit);
        QVERIFY(!combo->delegate());

        // A new line edit gets the combo box's state back.
        combo->setEditable(true);
        auto *next = qobject_cast<TuoLineEdit *>(combo->lineEdit());
        QCOMPARE(next->compObj(), own);
        QCOMPARE(next->completionMode(), TuoCompletion::ModeManual);
        QVERIFY(next->trapReturnKey());
    }
    // QComboBox keeps its own pointer to a line edit deleted behind its back, so after a direct
    // deletion the only safe thing left is to destroy the combo box.
    combo.reset();
}

void TestTuoComboBox::destroyedBeforeDroppedLineEditIsDeleted_data()
{
    QTest::addColumn<bool>("throughBase");
    QTest::newRow("TuoComboBox::setEditable") << false;
    QTest::newRow("QComboBox::setEditable") << true;
}

void TestTuoComboBox::destroyedBeforeDroppedLineEditIsDeleted()
{
    QFETCH(bool, throughBase);
    // setEditable(false) leaves the line edit to a deferred deletion; a combo box destroyed before
    // that takes it along, and nothing of the combo box may run for it any more. Generic code holding
    // a QComboBox pointer reaches only the base class's setEditable().
    auto combo = std::make_unique<ComboBox>(true);
    QPointer<QLineEdit> dropped = combo->lineEdit();
    if (throughBase) {
        static_cast<QComboBox *>(combo.get())->setEditable(false);
    } else {
        combo->setEditable(false);
    }
    combo->setEditable(true);
    QVERIFY(dropped);
    combo.reset();
    QVERIFY(!dropped);
}

void TestTuoComboBox::contains()
{
    ComboBox combo;
    combo.addItems({ QString(), QStringLiteral("Foo"), QStringLiteral("bar") });
    QVERIFY(!combo.contains(QString()));
    QVERIFY(!combo.contains(QStringLiteral("")));
    QVERIFY(combo.contains(QStringLiteral("Foo")));
    QVERIFY(combo.contains(QStringLiteral("bar")));
    QVERIFY(!combo.contains(QStringLiteral("foo")));
    QVERIFY(!combo.contains(QStringLiteral("ba")));
}

void TestTuoComboBox::cursorPosition()
{
    ComboBox combo;
    combo.addItem(QStringLiteral("item"));
    QCOMPARE(combo.cursorPosition(), -1);

    combo.setEditable(true);
    combo.lineEdit()->setText(QStringLiteral("hello"));
    combo.lineEdit()->setCursorPosition(2);
    QCOMPARE(combo.cursorPosition(), 2);

    // Any class of line edit.
    combo.setLineEdit(new OtherLineEdit);
    combo.lineEdit()->setText(QStringLiteral("abc"));
    combo.lineEdit()->setCursorPosition(1);
    QCOMPARE(combo.cursorPosition(), 1);
}

void TestTuoComboBox::minimumSizeHint()
{
    ComboBox combo;
    combo.addItems({ QStringLiteral("short"), QStringLiteral("a longer item") });
    QCOMPARE(combo.minimumSizeHint(), combo.QComboBox::minimumSizeHint());

    combo.setEditable(true);
    auto *edit = qobject_cast<TuoLineEdit *>(combo.lineEdit());
    const QSize base = combo.QComboBox::minimumSizeHint();
    const QSize button = edit->clearButtonUsedSize();
    QVERIFY(button.isValid());
    QCOMPARE(
        combo.minimumSizeHint(), QSize(base.width() + button.width(), qMax(base.height(), button.height())));

    edit->setClearButtonEnabled(false);
    QCOMPARE(combo.minimumSizeHint(), combo.QComboBox::minimumSizeHint());
}

void TestTuoComboBox::urlItemsKeepIcons()
{
    ComboBox combo;
    const QIcon red = colouredIcon(Qt::red);
    const QIcon blue = colouredIcon(Qt::blue);
    const QUrl a(QStringLiteral("https://example.org/a"));
    const QUrl b(QStringLiteral("https://example.org/b"));
    const QUrl c(QStringLiteral("file:///tmp/c"));

    combo.addUrl(red, a); // 0
    combo.addUrl(b); // 1
    combo.insertUrl(0, c); // c, a, b
    combo.insertUrl(1, blue, b); // c, b(blue), a(red), b
    QCOMPARE(combo.count(), 4);
    QCOMPARE(combo.itemText(0), c.toDisplayString());
    QCOMPARE(combo.itemText(1), b.toDisplayString());
    QCOMPARE(combo.itemText(2), a.toDisplayString());
    QVERIFY(combo.itemIcon(0).isNull());
    QCOMPARE(combo.itemIcon(1).cacheKey(), blue.cacheKey());
    QCOMPARE(combo.itemIcon(2).cacheKey(), red.cacheKey());
    for (int i = 0; i < combo.count(); ++i) {
        QVERIFY(!combo.itemData(i).isValid());
    }

    // Changing only the URL keeps the icon; with an icon both change.
    combo.changeUrl(2, c);
    QCOMPARE(combo.itemText(2), c.toDisplayString());
    QCOMPARE(combo.itemIcon(2).cacheKey(), red.cacheKey());
    combo.changeUrl(2, blue, a);
    QCOMPARE(combo.itemText(2), a.toDisplayString());
    QCOMPARE(combo.itemIcon(2).cacheKey(), blue.cacheKey());
}

void TestTuoComboBox::urlDisplayForm()
{
    ComboBox combo(true);
    const QUrl secret(QStringLiteral("https://user:secret@example.org/a%20b?q=%C3%A4"));
    combo.addUrl(secret);
    QCOMPARE(combo.itemText(0), QStringLiteral("https://user@example.org/a b?q=ä"));
    QVERIFY(!combo.itemText(0).contains(QLatin1String("secret")));

    combo.setEditUrl(secret);
    QCOMPARE(combo.currentText(), secret.toDisplayString());
}

void TestTuoComboBox::setCurrentItem_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("insert");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("maxCount");
    QTest::addColumn<QStringList>("expectedItems");
    QTest::addColumn<int>("expectedCurrent");

    const QStringList abc { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") };
    const int big = 100;
    QTest::newRow("existing") << "b" << false << -1 << big << abc << 1;
    QTest::newRow("existing, insert") << "c" << true << 0 << big << abc << 2;
    QTest::newRow("case-sensitive") << "B" << false << -1 << big << abc << -1;
    QTest::newRow("missing") << "x" << false << -1 << big << abc << -1;
    QTest::newRow("missing, append") << "x" << true << -1 << big
                                     << (abc + QStringList { QStringLiteral("x") }) << 3;
    QTest::newRow("missing, at 1") << "x" << true << 1 << big
                                   << QStringList { QStringLiteral("a"), QStringLiteral("x"),
                                          QStringLiteral("b"), QStringLiteral("c") }
                                   << 1;
    QTest::newRow("missing, beyond the end")
        << "x" << true << 10 << big << (abc + QStringList { QStringLiteral("x") }) << 3;
    QTest::newRow("missing, append to a full list") << "x" << true << -1 << 3 << abc << -1;
    QTest::newRow("missing, at 0 of a full list")
        << "x" << true << 0 << 3
        << QStringList { QStringLiteral("x"), QStringLiteral("a"), QStringLiteral("b") } << 0;
}

void TestTuoComboBox::setCurrentItem()
{
    QFETCH(QString, item);
    QFETCH(bool, insert);
    QFETCH(int, index);
    QFETCH(int, maxCount);
    QFETCH(QStringList, expectedItems);
    QFETCH(int, expectedCurrent);

    ComboBox combo;
    combo.addItems({ QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") });
    combo.setMaxCount(maxCount);
    combo.setCurrentIndex(0);

    combo.setCurrentItem(item, insert, index);
    QStringList items;
    for (int i = 0; i < combo.count(); ++i) {
        items.append(combo.itemText(i));
    }
    QCOMPARE(items, expectedItems);
    QCOMPARE(combo.currentIndex(), expectedCurrent);
    if (expectedCurrent >= 0 && insert) {
        QCOMPARE(combo.currentText(), expectedItems.at(expectedCurrent));
    }
}

QTEST_MAIN(TestTuoComboBox)
#include "tst_tuocombobox.moc"
