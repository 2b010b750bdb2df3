// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#ifndef TUOLINEEDIT_P_H
#define TUOLINEEDIT_P_H

#include "tuolineedit.h"

#include <tuocompletion_export.h>

#include <QColor>
#include <QKeySequence>
#include <QList>
#include <QMap>
#include <QMenu>
#include <QMetaObject>
#include <QPalette>
#include <QPointer>
#include <QString>

#include <optional>

class QAction;
class QInputMethodEvent;
class QKeyEvent;
class TuoCompletionBox;
class TuoLineEditUrlDropEventFilter;

class TUOCOMPLETION_TESTS_EXPORT TuoLineEditPrivate
{
    Q_DECLARE_PUBLIC(TuoLineEdit)

public:
    explicit TuoLineEditPrivate(TuoLineEdit *owner);

    static TuoLineEditPrivate *get(TuoLineEdit *lineEdit) { return lineEdit->d_func(); }

    void setUp();
    void syncUserText(const QString &text);

    // Key handling helpers.
    bool suggestionSelected() const;
    void defaultKeyHandling(QKeyEvent *e);
    bool claimsShortcut(QKeyEvent *e) const;
    bool handleReturnKey(QKeyEvent *e);

    // Squeezed display.
    void squeeze();
    bool copyFullSelection(bool toClipboard) const;

    void applyMenuMode(QAction *action);

    // Items that arrive after the user typed: a shown popup, or a request that found nothing, is
    // answered again once per event-loop pass.
    void scheduleItemsRefresh();
    void refreshForChangedItems();
    void noteRequest(const QString &text, bool answered);
    // Fills the popup with the matches of text as popupMatching lists them, without an inline
    // suggestion; false when there are none.
    bool showPopupMatches(TuoCompletion *comp, const QString &text);
    // Shift+Delete on a popup row with entry removal on; true when it removed the row's text.
    bool removeCurrentEntry(const QKeyEvent *e);
    // Input methods and undo.
    void setUpUndo();
    bool completesInputMethod(const QInputMethodEvent *e) const;
    void inputMethodCommit(QInputMethodEvent *e);
    // Shows text as setText() does, as an undoable edit.
    void replaceTextUndoably(const QString &text);
    void showRowText(const QString &text);
    void undoOrRedo(bool redo);

    static bool isAutoSuggestMode(TuoCompletion::CompletionMode mode);

    // The keys of a binding, falling back to the standard shortcut when the binding is empty.
    static QList<QKeySequence> bindingKeys(
        const TuoCompletionBase::KeyBindingMap &map, TuoCompletionBase::KeyBindingType type);

    QMap<TuoCompletion::CompletionMode, bool> disabledModes;
    QColor normalHighlightColor;
    QColor normalHighlightedTextColor;
    QPalette::ColorRole savedBackgroundRole = QPalette::NoRole;
    QString fullText;
    QString userText;
    QMetaObject::Connection matchesConnection;
    QMetaObject::Connection itemsChangedConnection;
    QString unansweredRequest;
    // Guarded: a popup handed in from outside may be destroyed before the line edit.
    QPointer<TuoCompletionBox> completionBox;
    TuoLineEditUrlDropEventFilter *urlDropFilter = nullptr;
    // The context menu while its exec() runs.
    QPointer<QMenu> shownContextMenu;
    TuoLineEdit *const q_ptr; // the owner
    int squeezeTailStart = 0;
    int squeezeHeadLength = 0;
    bool userSelection : 1;
    bool autoSuggest : 1;
    bool inKeyHandling : 1;
    bool urlDropsEnabled : 1;
    bool trapReturnKey : 1;
    bool squeezedTextEnabled : 1;
    bool inCompletion : 1;
    bool italicPlaceholder : 1;
    bool tripleClickPending : 1;
    // Set while substring completion fills the popup, so that it highlights matches anywhere.
    bool substringRequest = false;
    bool itemsRefreshPending = false;
    bool entryRemovalEnabled = false;
    // An input method is composing text: no suggestion may replace it.
    bool composing = false;
    // The text the last popup row put in, while its undo step is the latest one.
    QString rowStepText;
    // -1 until setHighlightMatches(), so that a popup handed in keeps its own setting until then.
    signed char highlightMatches = -1;

    // Popup matching and settings (tuolineedit_popup.cpp).
    void applyPopupSettings(TuoCompletionBox *box) const;
    bool belowMinimumLength(const QString &text) const;
    // Fills the popup with the ranked matches of text; false when there are none.
    bool showRankedMatches(TuoCompletion *comp, const QString &text, bool suggest = true);
    void showAllItems();
    TuoLineEdit::PopupMatching popupMatching = TuoLineEdit::Prefix;
    int minimumCompletionLength = 0;
    bool showAllItemsOnFocus = false;
    // Unset until set on the line edit, so that a popup handed in keeps its own.
    std::optional<int> maxVisibleItems;
    std::optional<bool> wrapAround;
    std::optional<bool> widenPopupToContents;
    // Set while ranked matches fill the popup: their positions, row by row.
    std::optional<QList<QList<int>>> rankedPositions;

    // Read once per process, by the set-up of the first line edit.
    static bool backspacePerformsCompletion;
    static bool backspacePerformsCompletionRead;
};

#endif // TUOLINEEDIT_P_H
