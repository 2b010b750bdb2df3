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

bool isDeletingKey(int key)
{
    return key == Qt::Key_Backspace || key == Qt::Key_Delete;
}

// A key that types or deletes text.
bool editsText(const QKeyEvent *e)
{
    return isPrintable(e->text()) || (!e->text().isEmpty() && isDeletingKey(e->key()));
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
    if (d->removeCurrentEntry(e) || d->runEditingShortcut(e)) {
        return;
    }
    // Return comes ahead of the gate: an application's "act on Return" must go on working when the
    // user switches completion off. Password fields report no text.
    const bool normalEcho = echoMode() == QLineEdit::Normal;
    if (normalEcho && d->handleReturnKey(e)) {
        return;
    }
    const TuoCompletion::CompletionMode mode = completionMode();
    if (!normalEcho || mode == TuoCompletion::ModeNone) {
        d->defaultKeyHandling(e);
        return;
    }

    // With Control or Alt held a key is a command, not typing: only the binding keys below take it.
    const Qt::KeyboardModifiers modifiers = e->modifiers();
    const bool plainModifiers
        = modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier || modifiers == Qt::KeypadModifier;
    if (plainModifiers) {
        if (TuoCompletionModes::isInlineMode(mode) && d->handleSuggestionKey(e)) {
            return;
        }
        const bool typed = TuoCompletionModes::isPopupMode(mode)
            ? d->typeIntoPopup(e)
            : TuoCompletionModes::isInlineMode(mode) && d->typeInline(e);
        if (typed) {
            return;
        }
    }

    const KeyBindingMap keys = keyBindingMap();
    if (mode == TuoCompletion::ModeManual && d->completeOnRequest(e, keys)) {
        return;
    }
    if (d->rotateOrListSubstringMatches(e, keys)) {
        return;
    }
    d->defaultKeyHandling(e);
}

// Left and Right move the boundary of a selected suggestion, Escape takes it away; true when the key
// was one of them.
bool TuoLineEditPrivate::handleSuggestionKey(QKeyEvent *e)
{
    Q_Q(TuoLineEdit);
    const int key = e->key();
    if (suggestionSelected() && (key == Qt::Key_Left || key == Qt::Key_Right)
        && e->modifiers() == Qt::NoModifier) {
        if (isListMode()) {
            moveListSuggestionBoundary(e);
        } else {
            moveSuggestionBoundary(e);
        }
        return true;
    }
    if (key != Qt::Key_Escape) {
        return false;
    }
    if (suggestionSelected()) {
        q->del();
        q->setUserSelection(true);
    }
    // Escape travels on to the parent widget (a dialog closes).
    e->ignore();
    return true;
}

// The cursor moves one position and the suggestion stays in the text, selected from the cursor on.
void TuoLineEditPrivate::moveSuggestionBoundary(QKeyEvent *e)
{
    Q_Q(TuoLineEdit);
    const QString txt = q->text();
    inKeyHandling = true;
    const int start = q->selectionStart();
    q->deselect();
    q->QLineEdit::keyPressEvent(e);
    const int pos = q->cursorPosition();
    replaceTextUndoably(txt);
    q->setSelection(txt.length(), pos - txt.length());
    if (pos > start && e->key() == Qt::Key_Right) {
        syncUserText(q->text());
    }
    inKeyHandling = false;
}

// Typing in the inline modes that show no popup; false for a key that types nothing.
bool TuoLineEditPrivate::typeInline(QKeyEvent *e)
{
    Q_Q(TuoLineEdit);
    if (!editsText(e)) {
        return false;
    }
    const TypedKey typed = passTypedKey(e);
    const QString txt = completionText();
    if (!q->hasSelectedText() && !txt.isEmpty()) {
        completeTypedText(e, typed, txt);
    }
    return true;
}

// Typing in the popup modes; false for a key without text.
bool TuoLineEditPrivate::typeIntoPopup(QKeyEvent *e)
{
    Q_Q(TuoLineEdit);
    const QString keyText = e->text();
    if (keyText.isEmpty()) {
        return false;
    }
    const QString old = completionText();
    const bool wasUserSelection = userSelection;
    const TypedKey typed = passTypedKey(e);
    if (typed.selectionResized && !wasUserSelection) {
        q->setUserSelection(true);
    }

    const QString txt = completionText();
    if (!txt.isEmpty() && (txt != old || txt != keyText) && editsText(e)) {
        completeTypedText(e, typed, txt);
    } else if (txt.isEmpty() && showAllItemsOnFocus && isDeletingKey(e->key())) {
        showAllItems();
    } else if (txt.isEmpty() && completionBox && completionBox->isVisible()) {
        completionBox->hide();
    }
    return true;
}

// A suggestion that the cursor stands before goes first, so that an editing key edits what the user
// typed. inKeyHandling keeps the selection changes of the moment from passing for the user's.
TuoLineEditPrivate::TypedKey TuoLineEditPrivate::passTypedKey(QKeyEvent *e)
{
    Q_Q(TuoLineEdit);
    const TuoCompletion::CompletionMode mode = q->completionMode();
    TypedKey typed;
    typed.hadSuggestion = suggestionSelected();
    typed.inlineMode = TuoCompletionModes::isInlineMode(mode);
    typed.popupMode = TuoCompletionModes::isPopupMode(mode);
    const int pos = q->cursorPosition();
    if (typed.hadSuggestion && q->selectionStart() > pos && editsText(e)) {
        q->del();
        q->setCursorPosition(pos);
        typed.removedSuggestion = true;
    }
    const int selectedLength = q->selectedText().length();
    inKeyHandling = true;
    q->QLineEdit::keyPressEvent(e);
    inKeyHandling = false;
    typed.selectionResized = q->selectedText().length() != selectedLength;
    return typed;
}

// Backspace that took away only a suggestion takes a typed character too. Taking characters away asks
// for no inline suggestion: Delete never does, Backspace only when configured to complete (and, without
// a popup, not for an emptied text).
void TuoLineEditPrivate::completeTypedText(QKeyEvent *e, const TypedKey &typed, QString txt)
{
    Q_Q(TuoLineEdit);
    const int key = e->key();
    if (key == Qt::Key_Backspace && typed.hadSuggestion && !typed.removedSuggestion) {
        q->backspace();
        txt = completionText();
    }
    const bool keepsSuggestion = key == Qt::Key_Backspace
        ? backspacePerformsCompletion && (typed.popupMode || !txt.isEmpty())
        : key != Qt::Key_Delete;
    if (!keepsSuggestion) {
        autoSuggest = false;
    }
    if (typed.popupMode) {
        if (completionBox) {
            // In a list a cancel gives back the whole text as typed.
            completionBox->setCancelledText(isListMode() ? q->text() : txt);
        }
        noteListQuery();
    }
    q->doCompletion(txt);
    if (isDeletingKey(key) && typed.inlineMode) {
        autoSuggest = true;
    }
    e->accept();
}

// The completion key of ModeManual completes a text the cursor ends; any other key hides the popup.
// True when the key completed.
bool TuoLineEditPrivate::completeOnRequest(QKeyEvent *e, const TuoCompletionBase::KeyBindingMap &keys)
{
    Q_Q(TuoLineEdit);
    if (!bindingKeys(keys, TuoCompletionBase::CompletionKey).contains(keyOf(e))) {
        if (completionBox) {
            completionBox->hide();
        }
        return false;
    }
    const QString txt = completionText();
    if (txt.isEmpty() || !cursorAtCompletionEnd()) {
        return false;
    }
    q->doCompletion(txt);
    return true;
}

// The rotation keys and the substring-completion key, in every completion mode; false for any other.
bool TuoLineEditPrivate::rotateOrListSubstringMatches(
    QKeyEvent *e, const TuoCompletionBase::KeyBindingMap &keys)
{
    Q_Q(TuoLineEdit);
    const QKeySequence k = keyOf(e);
    for (const auto type : { TuoCompletionBase::PreviousMatchKey, TuoCompletionBase::NextMatchKey }) {
        if (bindingKeys(keys, type).contains(k)) {
            if (q->emitSignals()) {
                Q_EMIT q->textRotation(type);
            }
            if (q->handleSignals()) {
                q->rotateText(type);
            }
            return true;
        }
    }
    if (!q->compObj() || !bindingKeys(keys, TuoCompletionBase::SubstringCompletionKey).contains(k)) {
        return false;
    }
    if (q->emitSignals()) {
        Q_EMIT q->substringCompletion(completionText());
    }
    if (q->handleSignals()) {
        // A listener of the signal may have replaced or destroyed the object.
        if (TuoCompletion *comp = q->compObj()) {
            const QStringList matches = comp->substringCompletion(completionText());
            const bool wasSubstring = std::exchange(substringRequest, true);
            q->setCompletedItems(matches, true);
            substringRequest = wasSubstring;
        }
        e->accept();
    }
    return true;
}

// True when the key was consumed; otherwise it goes on to the rest of the handling and the base.
bool TuoLineEditPrivate::handleReturnKey(QKeyEvent *e)
{
    Q_Q(TuoLineEdit);
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) {
        return false;
    }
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
        d->addClearEntry(menu);
    }
    if (compObj() && !isReadOnly() && TuoAuthorized::authorize(QStringLiteral("lineedit_text_completion"))) {
        d->addCompletionMenu(menu);
    }
    return menu;
}

void TuoLineEditPrivate::addClearEntry(QMenu *menu)
{
    Q_Q(TuoLineEdit);
    auto *clearAction = new QAction(
        QIcon::fromTheme(QStringLiteral("edit-clear")), TuoLineEdit::tr("C&lear", "@action:inmenu"), menu);
    clearAction->setShortcuts(QKeySequence::keyBindings(QKeySequence::DeleteCompleteLine));
    QObject::connect(clearAction, &QAction::triggered, q, &QLineEdit::clear);
    if (q->text().isEmpty()) {
        clearAction->setEnabled(false);
    }
    // Where Qt's menu looks different, the entry still belongs in it, at its end.
    menu->insertAction(clearEntryAnchor(menu->actions()), clearAction);
}

void TuoLineEditPrivate::addCompletionMenu(QMenu *menu)
{
    Q_Q(TuoLineEdit);
    QMenu *subMenu = menu->addMenu(QIcon::fromTheme(QStringLiteral("text-completion")),
        TuoLineEdit::tr("Text Completion", "@title:menu"));
    QObject::connect(subMenu, &QMenu::triggered, q, [this](QAction *action) { applyMenuMode(action); });
    menu->addSeparator();

    const TuoCompletion::CompletionMode mode = q->completionMode();
    addModeEntries(subMenu, mode);
    if (mode != TuoCompletion::ModeDropdownList && !disabledModes[TuoCompletion::ModeDropdownList]) {
        subMenu->addSeparator();
        QAction *defaultAction
            = subMenu->addAction(TuoLineEdit::tr("Default", "@item:inmenu Text Completion"));
        defaultAction->setData(QVariant::fromValue(TuoCompletion::ModeDropdownList));
    }
}

void TuoLineEditPrivate::addModeEntries(QMenu *subMenu, TuoCompletion::CompletionMode current)
{
    auto *group = new QActionGroup(subMenu);
    const struct
    {
        QString text;
        TuoCompletion::CompletionMode mode;
    } entries[] = {
        { TuoLineEdit::tr("None", "@item:inmenu Text Completion"), TuoCompletion::ModeNone },
        { TuoLineEdit::tr("Manual", "@item:inmenu Text Completion"), TuoCompletion::ModeManual },
        { TuoLineEdit::tr("Automatic", "@item:inmenu Text Completion"), TuoCompletion::ModeAutomatic },
        { TuoLineEdit::tr("Dropdown List", "@item:inmenu Text Completion"), TuoCompletion::ModeDropdownList },
        { TuoLineEdit::tr("Short Automatic", "@item:inmenu Text Completion"),
            TuoCompletion::ModeShortAutomatic },
        { TuoLineEdit::tr("Dropdown List && Automatic", "@item:inmenu Text Completion"),
            TuoCompletion::ModeDropdownListAutomatic },
    };
    for (const auto &entry : entries) {
        QAction *action = group->addAction(entry.text);
        action->setData(QVariant::fromValue(entry.mode));
        // Named, so that code can find an entry in any language.
        action->setObjectName(QLatin1String("completion-mode-")
            + QString::fromLatin1(QMetaEnum::fromType<TuoCompletion::CompletionMode>().valueToKey(entry.mode))
                  .mid(4)
                  .toLower());
        action->setCheckable(true);
        action->setEnabled(!disabledModes[entry.mode]);
        action->setChecked(entry.mode == current);
    }
    subMenu->addActions(group->actions());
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
