// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#ifndef TUOLINEEDIT_P_H
#define TUOLINEEDIT_P_H

#include "tuolineedit.h"

#include <tuocompletion_export.h>
#include <tuocompletionview_p.h>

#include <QColor>
#include <QElapsedTimer>
#include <QKeySequence>
#include <QList>
#include <QMap>
#include <QMenu>
#include <QMetaObject>
#include <QPalette>
#include <QPointer>
#include <QString>
#include <QStringList>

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

    // Key handling: keyPressEvent() runs these stages in turn; a stage that returns true has handled
    // the key.
    bool suggestionSelected() const;
    bool runEditingShortcut(QKeyEvent *e);
    bool handleReturnKey(QKeyEvent *e);
    bool handleSuggestionKey(QKeyEvent *e);
    void moveSuggestionBoundary(QKeyEvent *e);
    bool typeInline(QKeyEvent *e);
    bool typeIntoPopup(QKeyEvent *e);
    // What the typing stages share: passing the key to the base line edit, then completing.
    struct TypedKey
    {
        bool hadSuggestion = false;
        bool removedSuggestion = false;
        bool selectionResized = false;
        bool inlineMode = false;
        bool popupMode = false;
    };
    TypedKey passTypedKey(QKeyEvent *e);
    void completeTypedText(QKeyEvent *e, const TypedKey &typed, QString txt);
    bool completeOnRequest(QKeyEvent *e, const TuoCompletionBase::KeyBindingMap &keys);
    bool rotateOrListSubstringMatches(QKeyEvent *e, const TuoCompletionBase::KeyBindingMap &keys);
    void defaultKeyHandling(QKeyEvent *e);
    bool claimsShortcut(QKeyEvent *e) const;

    // Squeezed display.
    void squeeze();
    // A text shown otherwise than by squeeze().
    void takeShownText(const QString &text);
    bool copyFullSelection(bool toClipboard) const;

    void applyMenuMode(QAction *action);
    // The entries createStandardContextMenu() adds to Qt's menu.
    void addClearEntry(QMenu *menu);
    void addCompletionMenu(QMenu *menu);
    void addModeEntries(QMenu *subMenu, TuoCompletion::CompletionMode current);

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
    qsizetype commitLeadingPart(const QString &commit);
    // Shows text as setText() does, as an undoable edit.
    void replaceTextUndoably(const QString &text);
    // Replaces the range from start to end by text in the same way; the cursor ends behind text.
    void replaceRangeUndoably(int start, int end, const QString &text);
    // Its two halves: the edit with signals blocked, then the signals setText() would have sent.
    void insertAsUndoStep(int from, int end, const QString &added);
    void emitSetTextSignals(int oldCursor, bool hadSelection);
    void showRowText(const QString &text);
    void undoOrRedo(bool redo);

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
    // Set while squeeze() shows its result, which is no change of the text itself.
    bool squeezing = false;
    bool userSelection : 1;
    bool autoSuggest : 1;
    bool inKeyHandling : 1;
    bool urlDropsEnabled : 1;
    bool trapReturnKey : 1;
    bool squeezedTextEnabled : 1;
    bool inCompletion : 1;
    bool tripleClickPending : 1;
    // Set while substring completion fills the popup, so that it highlights matches anywhere.
    bool substringRequest = false;
    bool itemsRefreshPending = false;
    // When arrivals last refreshed the popup: a source that streams items refreshes it at most
    // every refreshIntervalMs, a lone arrival at once.
    QElapsedTimer lastItemsRefresh;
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
    // Fills the popup with the prefix matches of the completion object's last request, as
    // setCompletedItems(comp->allMatches(), ...) does, but reading them from the object's text
    // table where nothing can override either call, so that no list of every match is made.
    void showPrefixMatches(TuoCompletion *comp);
    // What setCompletedItems() does, for a list or a view of the completion object's matches.
    void showMatches(const TuoCompletionView &items, bool autoSuggest);
    TuoLineEdit::PopupMatching popupMatching = TuoLineEdit::Prefix;
    int minimumCompletionLength = 0;
    bool showAllItemsOnFocus = false;
    // Unset until set on the line edit, so that a popup handed in keeps its own.
    std::optional<int> maxVisibleItems;
    std::optional<bool> wrapAround;
    std::optional<bool> widenPopupToContents;
    // Set while ranked matches fill the popup: their positions, row by row.
    std::optional<QList<QList<int>>> rankedPositions;

    // Completion of one entry of a list (tuolineedit_list.cpp). The entry is the text between the
    // separator before the cursor and the cursor, and a suggestion selected behind the cursor.
    struct ListEntry
    {
        int start = 0;
        int end = 0;
    };
    bool isListMode() const { return !listSeparators.isEmpty(); }
    // Without empty strings (they would end an entry everywhere) and repetitions.
    static QStringList usableSeparators(const QStringList &separators);
    ListEntry listEntry() const;
    int listEntryStart(const QString &text, int cursor) const;
    // What completion works on: the entry in list mode, otherwise the whole text.
    QString completionText() const;
    // Whether the cursor ends what completion works on: the text, or in a list the entry (only white
    // space up to the next separator).
    bool cursorAtCompletionEnd() const;
    // Remembers the entry a popup is filled for, as the popup's cancelled text remembers the text.
    void noteListQuery();
    void setListEntryText(const QString &text, bool marked);
    void showRowEntry(const QString &text);
    void moveListSuggestionBoundary(QKeyEvent *e);
    void restoreListCursor(const QString &cancelText);
    QStringList listSeparators;
    QString listQuery;
    int listQueryStart = 0;
    // Where completion last put an item: separators inside it do not end an entry.
    QString placedText;
    int placedStart = -1;
    // The row step showRowEntry() made last: the text before it and the entry it replaced.
    QString rowStepBase;
    ListEntry rowStepEntry;

    // Read once per process, by the set-up of the first line edit.
    static bool backspacePerformsCompletion;
    static bool backspacePerformsCompletionRead;
};

#endif // TUOLINEEDIT_P_H
