// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#ifndef TUOLINEEDIT_H
#define TUOLINEEDIT_H

#include <tuocompletion.h>
#include <tuocompletion_export.h>
#include <tuocompletionbase.h>

#include <QLineEdit>

#include <memory>

class QMenu;
class QUrl;
class TuoCompletionBox;
class TuoLineEditPrivate;

/**
 * @brief A line edit that completes what the user types.
 *
 * TuoLineEdit is a QLineEdit with text completion. Depending on its completion mode it inserts the rest
 * of the best match behind the typed text as a dimmed selection (the suggestion), shows the matches in a
 * popup list below the field (TuoCompletionBox), or both. Key bindings complete on demand, rotate through
 * the matches and ask for substring matches; the context menu lets the user pick the completion mode.
 * A read-only line edit can show an over-long text squeezed around "..." with the full text as tool tip.
 *
 * Text committed by an input method completes as the same characters typed would. Suggestions and
 * popup rows enter the undo history: undo() walks back through the texts shown while typing, and the
 * row a user moved to in the popup is one step, whichever rows were passed on the way.
 *
 * The completion object is created on first use of completionObject() (and then owned) or handed in with
 * setCompletionObject() (and then borrowed). The popup is created on first need and owned by the line
 * edit. A new line edit is in TuoCompletion::ModeDropdownList, does not trap Return and accepts URL drops.
 *
 * Password fields (any echo mode but QLineEdit::Normal) and users not authorised for the action
 * "lineedit_text_completion" never complete: every requested mode becomes TuoCompletion::ModeNone, and
 * a line edit created while the action is not authorised starts in it.
 *
 * Example:
 * @snippet snippets.cpp lineedit
 */
class TUOCOMPLETION_EXPORT TuoLineEdit : public QLineEdit, public TuoCompletionBase
{
    Q_OBJECT
    Q_DECLARE_PRIVATE(TuoLineEdit)
    /// Whether Return and Enter are consumed by the line edit (see setTrapReturnKey()).
    Q_PROPERTY(bool trapEnterKeyEvent READ trapReturnKey WRITE setTrapReturnKey)
    /// Whether an over-long read-only text is shown squeezed (see setSqueezedTextEnabled()).
    Q_PROPERTY(bool squeezedTextEnabled READ isSqueezedTextEnabled WRITE setSqueezedTextEnabled)
    /// Whether the popup draws the matched part of each row in bold (see setHighlightMatches()).
    Q_PROPERTY(bool highlightMatches READ highlightMatches WRITE setHighlightMatches)
    /// The completion mode (see setCompletionMode()); completionModeChanged() reports only the user's
    /// choices in the context menu.
    Q_PROPERTY(TuoCompletion::CompletionMode completionMode READ completionMode WRITE setCompletionMode NOTIFY
            completionModeChanged)
    /// Which items the popup lists as the user types (see setPopupMatching()).
    Q_PROPERTY(PopupMatching popupMatching READ popupMatching WRITE setPopupMatching)
    /// The most rows the popup shows without scrolling (see setMaxVisibleItems()).
    Q_PROPERTY(int maxVisibleItems READ maxVisibleItems WRITE setMaxVisibleItems)
    /// Whether Up and Down wrap around in the popup (see setWrapAround()).
    Q_PROPERTY(bool wrapAround READ wrapAround WRITE setWrapAround)
    /// The shortest typed text that is completed (see setMinimumCompletionLength()).
    Q_PROPERTY(int minimumCompletionLength READ minimumCompletionLength WRITE setMinimumCompletionLength)
    /// Whether focusing or emptying the field lists all items (see setShowAllItemsOnFocus()).
    Q_PROPERTY(bool showAllItemsOnFocus READ showAllItemsOnFocus WRITE setShowAllItemsOnFocus)
    /// Whether the popup widens to its widest shown row (see setWidenPopupToContents()).
    Q_PROPERTY(bool widenPopupToContents READ widenPopupToContents WRITE setWidenPopupToContents)
    /// Whether Shift+Delete on a popup row removes its text from the completion object.
    Q_PROPERTY(bool entryRemovalEnabled READ isEntryRemovalEnabled WRITE setEntryRemovalEnabled)

public:
    /// Which items the popup modes list (see setPopupMatching()).
    enum PopupMatching {
        /// The items that start with the typed text, in the completion object's order.
        Prefix,
        /// The items that contain it, ranked (TuoCompletion::substringMatches()).
        Substring,
        /// The items that contain its characters in order, ranked (TuoCompletion::fuzzyMatches()).
        Fuzzy
    };
    Q_ENUM(PopupMatching)

    /// The most ranked matches the popup lists with Substring or Fuzzy matching, the best first.
    static constexpr int rankedPopupLimit = 1000;

    /// Creates a line edit showing @p text. The initial text does not count as typed by the user.
    explicit TuoLineEdit(const QString &text, QWidget *parent = nullptr);
    /// Creates an empty line edit.
    explicit TuoLineEdit(QWidget *parent = nullptr);
    /// Destroys the line edit, its own popup and, if owned, its completion object.
    ~TuoLineEdit() override;

    /// Shows the display form of @p url (QUrl::toDisplayString()) as the text.
    void setUrl(const QUrl &url);

    /**
     * Sets the completion mode. A shown popup is hidden when leaving a dropdown mode. In a field whose
     * echo mode is not QLineEdit::Normal, or when "lineedit_text_completion" is not authorised, the mode
     * becomes TuoCompletion::ModeNone. Emits no signal (completionModeChanged() is the context menu's).
     */
    void setCompletionMode(TuoCompletion::CompletionMode mode) override;

    /**
     * Disables (or enables again) the entry of @p mode in the context menu's completion-mode submenu.
     * setCompletionMode() still accepts a disabled mode.
     */
    void setCompletionModeDisabled(TuoCompletion::CompletionMode mode, bool disable = true);

    /**
     * Returns the popup list of matches. With @p create true a popup is created first if there is none;
     * with @p create false the result is null while no popup exists.
     */
    virtual TuoCompletionBox *completionBox(bool create = true);

    /**
     * Uses @p comp as completion object (null clears it). With @p handle true the line edit carries out
     * completion requests itself and shows the object's @c matches signal in its popup.
     */
    void setCompletionObject(TuoCompletion *comp, bool handle = true) override;

    /**
     * Copies the selection to the clipboard. In a squeezed display the corresponding part of the full
     * text is copied, the dots standing for the hidden middle.
     */
    virtual void copy() const;

    /**
     * Makes @p box the popup. Only the first popup counts: when the line edit already has one, nothing
     * happens. The line edit does not take ownership; @p box must outlive its use by the line edit.
     */
    void setCompletionBox(TuoCompletionBox *box);

    /**
     * Carries out a completion request for @p text: emits completion() when signals are emitted and,
     * when the line edit handles signals, calls makeCompletion(). Text changes made meanwhile are not
     * taken as the user's.
     */
    void doCompletion(const QString &text);

    /**
     * Returns the context menu that contextMenuEvent() shows: the base menu with a "Clear" entry and the
     * "Text Completion" submenu. The caller owns the menu. The submenu's mode entries are named after
     * their mode, in any language: "completion-mode-" and the mode's enum key without "Mode", in lower
     * case ("completion-mode-automatic", "completion-mode-dropdownlistautomatic").
     */
    QMenu *createStandardContextMenu();

    /// Whether completions are currently inserted inline (the automatic modes).
    bool autoSuggest() const;

    /// The text as the user typed it, without an inline completion.
    QString userText() const;

    /// Whether URLs dropped on the field are inserted as text; always true.
    bool urlDropsEnabled() const;

    /**
     * With @p enable true, Return and Enter without modifiers (or with the keypad modifier only) are
     * consumed: returnPressed() and returnKeyPressed() are emitted and the key goes no further, so a
     * dialog's default button is not triggered. Default: false.
     */
    void setTrapReturnKey(bool enable);
    /// Whether Return and Enter are consumed (see setTrapReturnKey()).
    bool trapReturnKey() const;
    /// The same as setTrapReturnKey(); the name uic derives from the trapEnterKeyEvent property.
    void setTrapEnterKeyEvent(bool enable) { setTrapReturnKey(enable); }

    /**
     * Enables squeezing: while read-only, a text too wide for the field is shown as its beginning, "..."
     * and its end, with the full text as tool tip. Takes effect at the next setText(), setReadOnly() or
     * resize. Default: false.
     */
    void setSqueezedTextEnabled(bool enable);
    /// Whether squeezing is enabled.
    bool isSqueezedTextEnabled() const;

    /**
     * Passes @p enable on to the popup's TuoCompletionBox::highlightMatches, now and for any popup the
     * line edit gets later. The line edit tells the popup what was typed and whether the rows came from
     * substring completion. Until this is called, a popup handed in with setCompletionBox() keeps its
     * own setting. Default: false.
     */
    void setHighlightMatches(bool enable);
    /// Whether the popup highlights matched parts: the popup's setting, or the one the popup will get.
    bool highlightMatches() const;

    /**
     * Chooses what the popup lists as the user types in TuoCompletion::ModeDropdownList and
     * TuoCompletion::ModeDropdownListAutomatic. Prefix (the default) lists the completion object's
     * matches as always; Substring and Fuzzy list its ranked matches, at most rankedPopupLimit of
     * them, with the matched characters in bold when highlightMatches() is on. The completion object
     * still completes the prefix (its signals, rotation and substring key work as before), and
     * inline completion stays a prefix: in ModeDropdownListAutomatic the best ranked match is
     * completed inline only when it starts with the typed text (case-sensitively).
     */
    void setPopupMatching(PopupMatching matching);
    /// What the popup lists (see setPopupMatching()); Prefix for a new line edit.
    PopupMatching popupMatching() const;

    /**
     * Passes @p count on to the popup's TuoCompletionBox::maxVisibleItems, now and for any popup the
     * line edit gets later; until this is called a popup handed in keeps its own. Default 15.
     */
    void setMaxVisibleItems(int count);
    /// The popup's most visible rows, or the number it will get.
    int maxVisibleItems() const;

    /// Passes @p enable on to the popup's TuoCompletionBox::wrapAround, as setMaxVisibleItems() does.
    void setWrapAround(bool enable);
    /// Whether the popup wraps around, or will.
    bool wrapAround() const;

    /// Passes @p enable on to the popup's TuoCompletionBox::widenToContents, as setMaxVisibleItems() does.
    void setWidenPopupToContents(bool enable);
    /// Whether the popup widens to its rows, or will.
    bool widenPopupToContents() const;

    /**
     * With @p enable true, Shift+Delete while the popup is shown with a current row removes that row's
     * text from the completion object (as a browser forgets one bad entry of its history), emits
     * entryRemoved() and refreshes the popup; the line edit gets back the text the user typed.
     * Without a shown popup or a current row, and with @p enable false (the default), Shift+Delete
     * cuts as before.
     */
    void setEntryRemovalEnabled(bool enable);
    /// Whether Shift+Delete on a popup row removes its text (see setEntryRemovalEnabled()); false by default.
    bool isEntryRemovalEnabled() const;

    /**
     * Below @p length typed characters (Unicode code points) the line edit neither completes inline
     * nor shows the popup, and hides a shown one. Explicit requests (the substring key) still work.
     * Default 0.
     */
    void setMinimumCompletionLength(int length);
    /// The shortest completed text (see setMinimumCompletionLength()).
    int minimumCompletionLength() const;

    /**
     * With @p enable true, in the popup modes the popup lists all items, in the completion object's
     * order (at most rankedPopupLimit), when the field gets the focus with an empty text and when
     * the user empties it with a key. Default false.
     */
    void setShowAllItemsOnFocus(bool enable);
    /// Whether focusing or emptying the field lists all items.
    bool showAllItemsOnFocus() const;

    /// The full text: in a squeezed display the text before squeezing, otherwise text().
    QString originalText() const;

    /**
     * The size taken by the clear button: (22, 18) in a field lower than 34 pixels, (38, 34) otherwise,
     * and an invalid size when the clear button is not enabled.
     */
    QSize clearButtonUsedSize() const;

Q_SIGNALS:
    /// An entry of the popup was activated; @p text is its text.
    void completionBoxActivated(const QString &text);
    /// Return or Enter was pressed (whether or not it was trapped), in every completion mode, None
    /// included; @p text is the displayed text. Not emitted in password fields.
    void returnKeyPressed(const QString &text);
    /// A completion of @p text was requested; emitted when signals are emitted (emitSignals()).
    void completion(const QString &text);
    /// Substring completion of @p text was requested with its key binding.
    void substringCompletion(const QString &text);
    /// A rotation key (TuoCompletionBase::PreviousMatchKey or NextMatchKey) was pressed.
    void textRotation(TuoCompletionBase::KeyBindingType type);
    /// The user chose another completion mode in the context menu; @p mode is the mode now in force.
    void completionModeChanged(TuoCompletion::CompletionMode mode);
    /// Emitted with the context menu before it is shown, so that entries can be added to it.
    void aboutToShowContextMenu(QMenu *contextMenu);
    /// The clear button of the field was clicked.
    void clearButtonClicked();
    /// Shift+Delete removed @p text from the completion object (see setEntryRemovalEnabled()).
    void entryRemoved(const QString &text);

public Q_SLOTS:
    /**
     * Makes the field read-only or editable. A read-only field takes the window background; with
     * squeezing enabled its text is squeezed, and becoming editable gives the full text back.
     */
    virtual void setReadOnly(bool readOnly);

    /**
     * Replaces the text by the previous (TuoCompletionBase::PreviousMatchKey) or next
     * (TuoCompletionBase::NextMatchKey) match of the last completion request. Other types do nothing.
     */
    void rotateText(TuoCompletionBase::KeyBindingType type);

    /// Shows the completion @p text inline, its added part selected as a suggestion in the marking modes.
    void setCompletedText(const QString &text) override;

    /**
     * Shows @p items in the popup, keeping the current row when a shown popup is refreshed. In
     * TuoCompletion::ModeDropdownListAutomatic, with @p autoSuggest true, the first item is also completed
     * inline. An empty list, or one entry equal to the typed text, hides the popup.
     */
    void setCompletedItems(const QStringList &items, bool autoSuggest = true) override;

    /// Enables squeezing and shows @p text (squeezed if the field is read-only and the text too wide).
    void setSqueezedText(const QString &text);

    /// Sets the text; in a read-only field with squeezing enabled the text is squeezed to fit.
    virtual void setText(const QString &text);

protected Q_SLOTS:
    /// Completes @p text with the completion object and shows the result as the mode says.
    virtual void makeCompletion(const QString &text);
    /// Reacts to a cancel of the popup: brings back @p cancelText or removes the inline suggestion.
    void userCancelled(const QString &cancelText);

protected:
    /**
     * Hands every event to the pointer auto-hiding first, refreshes the selection colours on palette
     * changes, connects the clear button to clearButtonClicked() and, in the shortcut-override phase,
     * claims the completion, rotation and editing keys so that application shortcuts do not take them.
     * Text an input method commits is handled as the same characters typed one by one, so that it
     * completes as typing does; while an input method composes, no suggestion replaces its text.
     */
    bool event(QEvent *e) override;
    /**
     * Handles the standard editing shortcuts, then Return and Enter, and in the completion modes the
     * typing, Backspace, Delete, Escape, suggestion-boundary, completion, rotation and substring keys.
     */
    void keyPressEvent(QKeyEvent *e) override;
    /**
     * A left press right after a double click selects the whole text; a middle press over a selection
     * replaces it by the selection clipboard.
     */
    void mousePressEvent(QMouseEvent *e) override;
    /// After the base handling, puts the full text behind a squeezed selection on the selection clipboard.
    void mouseReleaseEvent(QMouseEvent *e) override;
    /// Starts the interval in which a further left press selects the whole text.
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    /// Paints as QLineEdit does.
    void paintEvent(QPaintEvent *e) override;
    /// Squeezes the full text again for the new width.
    void resizeEvent(QResizeEvent *e) override;
    /// Shows createStandardContextMenu(), announced with aboutToShowContextMenu() first.
    void contextMenuEvent(QContextMenuEvent *e) override;

    /**
     * Shows @p text as the completed text. With @p marked true the part beyond the current text is
     * selected as a suggestion and the cursor stays at the end of the current text. Does nothing unless
     * autoSuggest() is true.
     */
    virtual void setCompletedText(const QString &text, bool marked);

    /**
     * Tells whether the current selection is the user's own (@p userSelection true) or an inline
     * suggestion, and colours it accordingly: a suggestion looks like dimmed text.
     */
    void setUserSelection(bool userSelection);

private:
    friend class TuoComboBox;
    std::unique_ptr<TuoLineEditPrivate> const d_ptr;
    Q_DISABLE_COPY(TuoLineEdit)
};

#endif // TUOLINEEDIT_H
