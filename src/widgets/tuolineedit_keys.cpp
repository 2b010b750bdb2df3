// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
// Key handling, event dispatch and the context menu of TuoLineEdit.
#include "tuolineedit.h"
#include "tuolineedit_p.h"

#include "tuoauthorized_p.h"
#include "tuocompletionbox.h"
#include "tuocompletionmodes_p.h"
#include "tuocursor_p.h"
#include "tuostandardshortcut_p.h"

#include <QAction>
#include <QActionGroup>
#include <QChildEvent>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMetaEnum>
#include <QTimer>

#include <utility>

namespace {
// QLineEdit gives its clear-button action no public handle but this name, set after creating it;
// clearButtonSignal() in the tests presses the button itself and fails if Qt changes the name.
constexpr QLatin1String clearButtonActionName("_q_qlineeditclearaction");

QKeySequence keyOf(const QKeyEvent *e)
{
    return QKeySequence(QKeyCombination::fromCombined(e->key() | int(e->modifiers())));
}

bool isPrintable(const QString &keyText)
{
    return !keyText.isEmpty() && keyText.at(0).isPrint();
}

// The base menu ends its editing entries with a separator before "Select All"; "Clear" joins them
// there. Some Qt versions name the entry, others only show its shortcut behind a tab, so both are
// looked for; null when neither is there.
QAction *clearEntryAnchor(const QList<QAction *> &actions)
{
    const QString selectAllKeys
        = QLatin1Char('\t') + QKeySequence(QKeySequence::SelectAll).toString(QKeySequence::NativeText);
    for (qsizetype i = 0; i < actions.size(); ++i) {
        QAction *action = actions.at(i);
        if (action->objectName() == QLatin1String("select-all") || action->text().endsWith(selectAllKeys)) {
            return i > 0 && actions.at(i - 1)->isSeparator() ? actions.at(i - 1) : action;
        }
    }
    return nullptr;
}

// The standard editing shortcuts, in every echo and completion mode and before any other key handling;
// the first row whose keys hold the key press decides. The key handler runs the row and the shortcut
// override claims every row's keys, so that an application shortcut never takes a key we act on.
struct EditingShortcut
{
    using Action = void (*)(TuoLineEdit *);
    const QList<QKeySequence> &(*keys)();
    // What the key does in every field, then what it does only in an editable one; either may be null.
    Action inAnyField;
    Action whenEditable;
    enum { LeaveEvent, AcceptEvent } event;
};

constexpr auto copyText = [](TuoLineEdit *q) { q->copy(); };
constexpr auto pasteText = [](TuoLineEdit *q) { q->paste(); };
constexpr auto pasteSelection = [](TuoLineEdit *q) {
    q->insert(QGuiApplication::clipboard()->text(QClipboard::Selection));
    q->deselect();
};
constexpr auto cutText = [](TuoLineEdit *q) { q->cut(); };
constexpr auto undoStep = [](TuoLineEdit *q) { TuoLineEditPrivate::get(q)->undoOrRedo(false); };
constexpr auto redoStep = [](TuoLineEdit *q) { TuoLineEditPrivate::get(q)->undoOrRedo(true); };
constexpr auto selectWordBackward = [](TuoLineEdit *q) { q->cursorWordBackward(true); };
constexpr auto selectWordForward = [](TuoLineEdit *q) { q->cursorWordForward(true); };
constexpr auto deleteSelection = [](TuoLineEdit *q) {
    if (q->hasSelectedText()) {
        q->del();
    }
};
constexpr auto wordBackward = [](TuoLineEdit *q) { q->cursorWordBackward(false); };
constexpr auto wordForward = [](TuoLineEdit *q) { q->cursorWordForward(false); };
constexpr auto lineStart = [](TuoLineEdit *q) { q->home(false); };
constexpr auto lineEnd = [](TuoLineEdit *q) { q->end(false); };

const EditingShortcut editingShortcuts[] = {
    { &TuoStandardShortcut::copy, copyText, nullptr, EditingShortcut::LeaveEvent },
    { &TuoStandardShortcut::paste, nullptr, pasteText, EditingShortcut::LeaveEvent },
    { &TuoStandardShortcut::pasteSelection, nullptr, pasteSelection, EditingShortcut::LeaveEvent },
    { &TuoStandardShortcut::cut, nullptr, cutText, EditingShortcut::LeaveEvent },
    { &TuoStandardShortcut::undo, nullptr, undoStep, EditingShortcut::LeaveEvent },
    { &TuoStandardShortcut::redo, nullptr, redoStep, EditingShortcut::LeaveEvent },
    { &TuoStandardShortcut::deleteWordBack, selectWordBackward, deleteSelection,
        EditingShortcut::AcceptEvent },
    { &TuoStandardShortcut::deleteWordForward, selectWordForward, deleteSelection,
        EditingShortcut::AcceptEvent },
    { &TuoStandardShortcut::backwardWord, wordBackward, nullptr, EditingShortcut::AcceptEvent },
    { &TuoStandardShortcut::forwardWord, wordForward, nullptr, EditingShortcut::AcceptEvent },
    { &TuoStandardShortcut::beginningOfLine, lineStart, nullptr, EditingShortcut::AcceptEvent },
    { &TuoStandardShortcut::endOfLine, lineEnd, nullptr, EditingShortcut::AcceptEvent },
};

const EditingShortcut *editingShortcutFor(const QKeySequence &k)
{
    for (const EditingShortcut &shortcut : editingShortcuts) {
        if (shortcut.keys().contains(k)) {
            return &shortcut;
        }
    }
    return nullptr;
}
} // namespace

QList<QKeySequence> TuoLineEditPrivate::bindingKeys(
    const TuoCompletionBase::KeyBindingMap &map, TuoCompletionBase::KeyBindingType type)
{
    const QList<QKeySequence> keys = map.value(type);
    if (!keys.isEmpty()) {
        return keys;
    }
    return TuoStandardShortcut::shortcut(
        TuoStandardShortcut::StandardShortcut(TuoStandardShortcut::TextCompletion + int(type)));
}

bool TuoLineEditPrivate::suggestionSelected() const
{
    Q_Q(const TuoLineEdit);
    return q->hasSelectedText() && !userSelection;
}

bool TuoLineEditPrivate::runEditingShortcut(QKeyEvent *e)
{
    Q_Q(TuoLineEdit);
    const EditingShortcut *shortcut = editingShortcutFor(keyOf(e));
    if (!shortcut) {
        return false;
    }
    if (shortcut->inAnyField) {
        shortcut->inAnyField(q);
    }
    if (shortcut->whenEditable && !q->isReadOnly()) {
        shortcut->whenEditable(q);
    }
    if (shortcut->event == EditingShortcut::AcceptEvent) {
        e->accept();
    }
    return true;
}

void TuoLineEditPrivate::defaultKeyHandling(QKeyEvent *e)
{
    Q_Q(TuoLineEdit);
    const int selectedLength = q->selectedText().length();
    q->QLineEdit::keyPressEvent(e);
    if (q->selectedText().length() != selectedLength && !inKeyHandling) {
        q->setUserSelection(true);
    }
}

void TuoLineEdit::keyPressEvent(QKeyEvent *e)
{
    Q_D(TuoLineEdit);
    const QKeySequence k = keyOf(e);
    const int key = e->key();
    const Qt::KeyboardModifiers modifiers = e->modifiers();

    if (d->removeCurrentEntry(e)) {
        return;
    }

    if (d->runEditingShortcut(e)) {
        return;
    }

    // Stage 3, Return and Enter, ahead of the gate: an application's "act on Return" must go on
    // working when the user switches completion off. Password fields report no text.
    const bool normalEcho = echoMode() == QLineEdit::Normal;
    if (normalEcho && (key == Qt::Key_Return || key == Qt::Key_Enter) && d->handleReturnKey(e)) {
        return;
    }

    // Stage 2: no completion for password fields or with completion off.
    if (!normalEcho || completionMode() == TuoCompletion::ModeNone) {
        d->defaultKeyHandling(e);
        return;
    }

    // Stage 4: preparation.
    const KeyBindingMap keys = keyBindingMap();
    const TuoCompletion::CompletionMode mode = completionMode();
    const bool plainModifiers
        = modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier || modifiers == Qt::KeypadModifier;
    const QString keyText = e->text();
    const bool printable = isPrintable(keyText);
    const bool deleting = key == Qt::Key_Backspace || key == Qt::Key_Delete;

    if (plainModifiers) {
        // Stage 5: the suggestion boundary and Escape in the inline modes.
        if (TuoCompletionModes::isInlineMode(mode)) {
            if (d->suggestionSelected() && (key == Qt::Key_Left || key == Qt::Key_Right)
                && modifiers == Qt::NoModifier) {
                if (d->isListMode()) {
                    d->moveListSuggestionBoundary(e);
                    return;
                }
                const QString txt = text();
                d->inKeyHandling = true;
                const int start = selectionStart();
                deselect();
                QLineEdit::keyPressEvent(e);
                const int pos = cursorPosition();
                d->replaceTextUndoably(txt);
                setSelection(txt.length(), pos - txt.length());
                if (pos > start && key == Qt::Key_Right) {
                    d->syncUserText(text());
                }
                d->inKeyHandling = false;
                return;
            }
            if (key == Qt::Key_Escape) {
                if (d->suggestionSelected()) {
                    del();
                    setUserSelection(true);
                }
                e->ignore();
                return;
            }
        }

        // Stage 6: typing in the automatic modes.
        if (TuoCompletionModes::isInlineMode(mode) && !TuoCompletionModes::isPopupMode(mode)
            && !keyText.isEmpty() && (printable || deleting)) {
            const bool hadSuggestion = d->suggestionSelected();
            const int start = selectionStart();
            const int pos = cursorPosition();
            if (hadSuggestion && start > pos) {
                del();
                setCursorPosition(pos);
            }
            d->inKeyHandling = true;
            QLineEdit::keyPressEvent(e);
            d->inKeyHandling = false;

            QString txt = d->completionText();
            if (!hasSelectedText() && !txt.isEmpty()) {
                if (key == Qt::Key_Backspace) {
                    if (hadSuggestion && !(start > pos)) {
                        backspace();
                        txt = d->completionText();
                    }
                    if (txt.isEmpty() || !TuoLineEditPrivate::backspacePerformsCompletion) {
                        d->autoSuggest = false;
                    }
                }
                if (key == Qt::Key_Delete) {
                    d->autoSuggest = false;
                }
                doCompletion(txt);
                if (deleting) {
                    d->autoSuggest = true;
                }
                e->accept();
            }
            return;
        }

        // Stage 7: typing in the dropdown modes.
        if (TuoCompletionModes::isPopupMode(mode) && !keyText.isEmpty()) {
            const QString old = d->completionText();
            const bool hadSuggestion = d->suggestionSelected();
            const int start = selectionStart();
            const int pos = cursorPosition();
            const bool wasUserSelection = d->userSelection;

            bool removed = false;
            if (hadSuggestion && start > pos && (printable || deleting)) {
                del();
                setCursorPosition(pos);
                removed = true;
            }

            const int selectedLength = selectedText().length();
            d->inKeyHandling = true;
            QLineEdit::keyPressEvent(e);
            d->inKeyHandling = false;
            if (selectedText().length() != selectedLength && !wasUserSelection) {
                setUserSelection(true);
            }

            QString txt = d->completionText();
            if (!txt.isEmpty() && (txt != old || txt != keyText) && (printable || deleting)) {
                if (key == Qt::Key_Backspace) {
                    if (hadSuggestion && !removed) {
                        backspace();
                        txt = d->completionText();
                    }
                    if (!TuoLineEditPrivate::backspacePerformsCompletion) {
                        d->autoSuggest = false;
                    }
                }
                if (key == Qt::Key_Delete) {
                    d->autoSuggest = false;
                }
                if (d->completionBox) {
                    // In a list a cancel gives back the whole text as typed.
                    d->completionBox->setCancelledText(d->isListMode() ? text() : txt);
                }
                d->noteListQuery();
                doCompletion(txt);
                if (deleting && TuoCompletionModes::isInlineMode(mode)) {
                    d->autoSuggest = true;
                }
                e->accept();
            } else if (txt.isEmpty() && d->showAllItemsOnFocus && deleting) {
                d->showAllItems();
            } else if (txt.isEmpty() && d->completionBox && d->completionBox->isVisible()) {
                d->completionBox->hide();
            }
            return;
        }
    }

    // Stage 8: the completion key in ModeManual.
    if (mode == TuoCompletion::ModeManual) {
        if (TuoLineEditPrivate::bindingKeys(keys, CompletionKey).contains(k)) {
            const QString txt = d->completionText();
            if (!txt.isEmpty() && d->cursorAtCompletionEnd()) {
                doCompletion(txt);
                return;
            }
        } else if (d->completionBox) {
            d->completionBox->hide();
        }
    }

    // Stage 9: rotation and substring completion.
    if (TuoLineEditPrivate::bindingKeys(keys, PreviousMatchKey).contains(k)) {
        if (emitSignals()) {
            Q_EMIT textRotation(PreviousMatchKey);
        }
        if (handleSignals()) {
            rotateText(PreviousMatchKey);
        }
        return;
    }
    if (TuoLineEditPrivate::bindingKeys(keys, NextMatchKey).contains(k)) {
        if (emitSignals()) {
            Q_EMIT textRotation(NextMatchKey);
        }
        if (handleSignals()) {
            rotateText(NextMatchKey);
        }
        return;
    }
    if (compObj() && TuoLineEditPrivate::bindingKeys(keys, SubstringCompletionKey).contains(k)) {
        if (emitSignals()) {
            Q_EMIT substringCompletion(d->completionText());
        }
        if (handleSignals()) {
            // A listener of the signal may have replaced or destroyed the object.
            if (TuoCompletion *comp = compObj()) {
                const QStringList matches = comp->substringCompletion(d->completionText());
                const bool wasSubstring = std::exchange(d->substringRequest, true);
                setCompletedItems(matches, true);
                d->substringRequest = wasSubstring;
            }
            e->accept();
        }
        return;
    }

    d->defaultKeyHandling(e);
}

// True when the key was consumed; otherwise it goes on to the rest of the handling and the base.
bool TuoLineEditPrivate::handleReturnKey(QKeyEvent *e)
{
    Q_Q(TuoLineEdit);
    const Qt::KeyboardModifiers modifiers = e->modifiers();
    const bool popupShown = completionBox && completionBox->isVisible();
    const bool consumed
        = popupShown || (trapReturnKey && (modifiers == Qt::NoModifier || modifiers == Qt::KeypadModifier));
    if (consumed) {
        Q_EMIT q->returnPressed();
        e->accept();
    }
    Q_EMIT q->returnKeyPressed(q->displayText());
    if (popupShown && completionBox) {
        const int end = isListMode() ? listEntry().end : int(q->text().length());
        completionBox->hide();
        q->deselect();
        q->setCursorPosition(end);
    }
    return consumed;
}

bool TuoLineEditPrivate::claimsShortcut(QKeyEvent *e) const
{
    Q_Q(const TuoLineEdit);
    const QKeySequence k = keyOf(e);
    const TuoCompletionBase::KeyBindingMap keys = q->keyBindingMap();

    if (bindingKeys(keys, TuoCompletionBase::CompletionKey).contains(k)
        || bindingKeys(keys, TuoCompletionBase::NextMatchKey).contains(k)
        || bindingKeys(keys, TuoCompletionBase::PreviousMatchKey).contains(k)) {
        return true;
    }

    if (editingShortcutFor(k) || e->matches(QKeySequence::SelectAll)) {
        return true;
    }

    // The xcb platform binds Control+E and Control+U in line edits (end of line, delete to start).
    if (QGuiApplication::platformName() == QLatin1String("xcb") && e->modifiers() == Qt::ControlModifier
        && (e->key() == Qt::Key_E || e->key() == Qt::Key_U)) {
        return true;
    }

    if (completionBox && completionBox->isVisible()
        && (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab)) {
        return e->modifiers() == Qt::NoModifier || (e->modifiers() & Qt::ShiftModifier);
    }
    return false;
}

bool TuoLineEdit::event(QEvent *e)
{
    Q_D(TuoLineEdit);
    TuoCursor::autoHideEventFilter(this, e);

    switch (e->type()) {
    case QEvent::ApplicationPaletteChange:
    case QEvent::PaletteChange: {
        const QPalette p = QGuiApplication::palette();
        d->normalHighlightedTextColor = p.color(QPalette::Active, QPalette::HighlightedText);
        d->normalHighlightColor = p.color(QPalette::Active, QPalette::Highlight);
        setUserSelection(d->userSelection);
        break;
    }
    case QEvent::ChildAdded:
        if (QObject *child = static_cast<QChildEvent *>(e)->child()) {
            connect(child, &QObject::objectNameChanged, this, [this, child](const QString &name) {
                if (name == clearButtonActionName) {
                    if (auto *action = qobject_cast<QAction *>(child)) {
                        connect(action, &QAction::triggered, this, &TuoLineEdit::clearButtonClicked,
                            Qt::UniqueConnection);
                    }
                }
            });
        }
        break;
    case QEvent::InputMethod: {
        auto *imEvent = static_cast<QInputMethodEvent *>(e);
        if (d->completesInputMethod(imEvent)) {
            d->inputMethodCommit(imEvent);
            return true;
        }
        d->composing = !imEvent->preeditString().isEmpty();
        break;
    }
    case QEvent::FocusOut:
        // Not every platform's input method commits or cancels a composition it leaves behind.
        d->composing = false;
        break;
    case QEvent::FocusIn:
        if (d->showAllItemsOnFocus && static_cast<QFocusEvent *>(e)->reason() != Qt::PopupFocusReason) {
            // After the base line edit has taken the focus, which the popup's watch relies on.
            QTimer::singleShot(0, this, [d] { d->showAllItems(); });
        }
        break;
    case QEvent::ShortcutOverride:
        if (d->claimsShortcut(static_cast<QKeyEvent *>(e))) {
            e->accept();
        }
        break;
    default:
        break;
    }
    return QLineEdit::event(e);
}

// Context menu

QMenu *TuoLineEdit::createStandardContextMenu()
{
    Q_D(TuoLineEdit);
    QMenu *menu = QLineEdit::createStandardContextMenu();

    // Everything created here belongs to the menu, so that deleting the menu leaves nothing behind
    // in the line edit.
    if (!isReadOnly()) {
        auto *clearAction = new QAction(
            QIcon::fromTheme(QStringLiteral("edit-clear")), tr("C&lear", "@action:inmenu"), menu);
        clearAction->setShortcuts(QKeySequence::keyBindings(QKeySequence::DeleteCompleteLine));
        connect(clearAction, &QAction::triggered, this, &QLineEdit::clear);
        if (text().isEmpty()) {
            clearAction->setEnabled(false);
        }
        // Where Qt's menu looks different, the entry still belongs in it, at its end.
        menu->insertAction(clearEntryAnchor(menu->actions()), clearAction);
    }

    if (!compObj() || isReadOnly() || !TuoAuthorized::authorize(QStringLiteral("lineedit_text_completion"))) {
        return menu;
    }

    QMenu *subMenu = menu->addMenu(
        QIcon::fromTheme(QStringLiteral("text-completion")), tr("Text Completion", "@title:menu"));
    connect(subMenu, &QMenu::triggered, this, [d](QAction *action) { d->applyMenuMode(action); });
    menu->addSeparator();

    auto *group = new QActionGroup(subMenu);
    const struct
    {
        QString text;
        TuoCompletion::CompletionMode mode;
    } entries[] = {
        { tr("None", "@item:inmenu Text Completion"), TuoCompletion::ModeNone },
        { tr("Manual", "@item:inmenu Text Completion"), TuoCompletion::ModeManual },
        { tr("Automatic", "@item:inmenu Text Completion"), TuoCompletion::ModeAutomatic },
        { tr("Dropdown List", "@item:inmenu Text Completion"), TuoCompletion::ModeDropdownList },
        { tr("Short Automatic", "@item:inmenu Text Completion"), TuoCompletion::ModeShortAutomatic },
        { tr("Dropdown List && Automatic", "@item:inmenu Text Completion"),
            TuoCompletion::ModeDropdownListAutomatic },
    };
    const TuoCompletion::CompletionMode mode = completionMode();
    for (const auto &entry : entries) {
        QAction *action = group->addAction(entry.text);
        action->setData(QVariant::fromValue(entry.mode));
        // Named, so that code can find an entry in any language.
        action->setObjectName(QLatin1String("completion-mode-")
            + QString::fromLatin1(QMetaEnum::fromType<TuoCompletion::CompletionMode>().valueToKey(entry.mode))
                  .mid(4)
                  .toLower());
        action->setCheckable(true);
        action->setEnabled(!d->disabledModes[entry.mode]);
        action->setChecked(entry.mode == mode);
    }
    subMenu->addActions(group->actions());

    if (mode != TuoCompletion::ModeDropdownList && !d->disabledModes[TuoCompletion::ModeDropdownList]) {
        subMenu->addSeparator();
        QAction *defaultAction = subMenu->addAction(tr("Default", "@item:inmenu Text Completion"));
        defaultAction->setData(QVariant::fromValue(TuoCompletion::ModeDropdownList));
    }
    return menu;
}

void TuoLineEditPrivate::applyMenuMode(QAction *action)
{
    Q_Q(TuoLineEdit);
    if (!action || action->data().metaType() != QMetaType::fromType<TuoCompletion::CompletionMode>()) {
        return;
    }
    const TuoCompletion::CompletionMode old = q->completionMode();
    q->setCompletionMode(action->data().value<TuoCompletion::CompletionMode>());
    const TuoCompletion::CompletionMode now = q->completionMode();
    if (now == old) {
        return;
    }
    if (TuoCompletionModes::isPopupMode(old) && completionBox && completionBox->isVisible()) {
        completionBox->hide();
    }
    Q_EMIT q->completionModeChanged(now);
}

void TuoLineEdit::contextMenuEvent(QContextMenuEvent *e)
{
    if (contextMenuPolicy() != Qt::DefaultContextMenu) {
        return;
    }
    Q_D(TuoLineEdit);
    // We may be destroyed while the menu is shown (from a timer, or by one of its entries): nothing of
    // ours is touched after exec() unless we are still there, and the menu is deleted here either way.
    const QPointer<TuoLineEdit> self = this;
    const QPointer<QMenu> menu = createStandardContextMenu();
    Q_EMIT aboutToShowContextMenu(menu);
    if (menu && self) {
        d->shownContextMenu = menu;
        menu->exec(e->globalPos());
        if (self) {
            d->shownContextMenu = nullptr;
        }
    }
    delete menu.data();
}
