// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#ifndef TUOCOMBOBOX_H
#define TUOCOMBOBOX_H

#include <tuocompletion.h>
#include <tuocompletion_export.h>
#include <tuocompletionbase.h>
#include <tuolineedit.h>

#include <QComboBox>

#include <memory>

class QContextMenuEvent;
class QIcon;
class QLineEdit;
class QMenu;
class QUrl;
class TuoCompletionBox;
class TuoComboBoxPrivate;

/**
 * @brief A combo box that completes the text typed into its edit field.
 *
 * TuoComboBox is a QComboBox with text completion. It does no completion work itself: when it is
 * editable its edit field is normally a TuoLineEdit, to which it delegates its completion state
 * (completion object, mode, key bindings, signal flags) and its completion operations, and whose signals
 * it re-emits as its own. With another line edit, or while it is not editable, the completion operations
 * do nothing.
 *
 * The line edit is owned by the combo box (as by QComboBox). A completion object set on the combo box
 * before its TuoLineEdit exists is handed to every TuoLineEdit installed later, and so is the trap-Return
 * setting. A new combo box is not editable and is in TuoCompletion::ModeDropdownList, or in
 * TuoCompletion::ModeNone when the action "lineedit_text_completion" is not authorised (as a TuoLineEdit).
 *
 * Example:
 * @snippet snippets.cpp combobox
 */
class TUOCOMPLETION_EXPORT TuoComboBox : public QComboBox, public TuoCompletionBase
{
    Q_OBJECT
    Q_DECLARE_PRIVATE(TuoComboBox)
    /// Whether the completion mode is TuoCompletion::ModeAutomatic (see setAutoCompletion()).
    Q_PROPERTY(bool autoCompletion READ autoCompletion WRITE setAutoCompletion)
    /// Whether Return and Enter are consumed by the line edit (see setTrapReturnKey()).
    Q_PROPERTY(bool trapReturnKey READ trapReturnKey WRITE setTrapReturnKey)
    /// Redeclared so that setting the property by name (Designer, QUiLoader) installs a TuoLineEdit.
    Q_PROPERTY(bool editable READ isEditable WRITE setEditable)
    /// The completion mode, that of the line edit while there is one (see setCompletionMode());
    /// completionModeChanged() reports only the user's choices in the context menu.
    Q_PROPERTY(TuoCompletion::CompletionMode completionMode READ completionMode WRITE setCompletionMode NOTIFY
            completionModeChanged)
    /// What the line edit's popup lists (see TuoLineEdit::setPopupMatching()).
    Q_PROPERTY(TuoLineEdit::PopupMatching popupMatching READ popupMatching WRITE setPopupMatching)
    /// The completion popup's most visible rows (see setCompletionMaxVisibleItems()).
    Q_PROPERTY(
        int completionMaxVisibleItems READ completionMaxVisibleItems WRITE setCompletionMaxVisibleItems)
    /// Whether Up and Down wrap around in the completion popup (see TuoLineEdit::setWrapAround()).
    Q_PROPERTY(bool completionWrapAround READ completionWrapAround WRITE setCompletionWrapAround)
    /// The shortest completed text (see TuoLineEdit::setMinimumCompletionLength()).
    Q_PROPERTY(int minimumCompletionLength READ minimumCompletionLength WRITE setMinimumCompletionLength)
    /// Whether focusing or emptying the field lists all items (see TuoLineEdit::setShowAllItemsOnFocus()).
    Q_PROPERTY(bool showAllItemsOnFocus READ showAllItemsOnFocus WRITE setShowAllItemsOnFocus)
    /// Whether the completion popup widens to its rows (see TuoLineEdit::setWidenPopupToContents()).
    Q_PROPERTY(bool widenPopupToContents READ widenPopupToContents WRITE setWidenPopupToContents)
    /// The separators of a list completed entry by entry (see TuoLineEdit::setListSeparators()).
    Q_PROPERTY(QStringList listSeparators READ listSeparators WRITE setListSeparators)
    /// Whether Shift+Delete on a popup row removes its entry (see TuoLineEdit::setEntryRemovalEnabled()).
    Q_PROPERTY(bool entryRemovalEnabled READ isEntryRemovalEnabled WRITE setEntryRemovalEnabled)

public:
    /// Creates a combo box that is not editable.
    explicit TuoComboBox(QWidget *parent = nullptr);
    /// Creates a combo box, editable with a TuoLineEdit when @p editable is true.
    explicit TuoComboBox(bool editable, QWidget *parent = nullptr);
    /// Destroys the combo box, its line edit and, if owned, its completion object.
    ~TuoComboBox() override;

    /**
     * Makes the combo box editable, with a new TuoLineEdit whose clear button is on, or not editable.
     * Hides QComboBox::setEditable(). Nothing happens when @p editable equals isEditable().
     */
    void setEditable(bool editable);

    /// Whether some item's text equals @p text exactly (case-sensitive); false for an empty @p text.
    bool contains(const QString &text) const;

    /// The cursor position in the edit field, or -1 when the combo box is not editable.
    int cursorPosition() const;

    /**
     * With a TuoLineEdit, sets the completion mode to TuoCompletion::ModeAutomatic (@p autocomplete
     * true) or TuoCompletion::ModeDropdownList (false). Without one nothing happens.
     */
    virtual void setAutoCompletion(bool autocomplete);
    /// Whether the completion mode is TuoCompletion::ModeAutomatic.
    bool autoCompletion() const;

    /**
     * Sets the completion mode, that of the line edit while there is one (see
     * TuoLineEdit::setCompletionMode()). When "lineedit_text_completion" is not authorised the mode
     * becomes TuoCompletion::ModeNone.
     */
    void setCompletionMode(TuoCompletion::CompletionMode mode) override;

    /**
     * Makes the line edit consume Return and Enter (see TuoLineEdit::setTrapReturnKey()). The setting is
     * remembered and applied to every TuoLineEdit installed later; without a TuoLineEdit a warning is
     * logged. Default: false.
     */
    void setTrapReturnKey(bool trap);
    /// The trap-Return setting, also while there is no TuoLineEdit.
    bool trapReturnKey() const;

    /**
     * @name Completion popup settings
     * Forwarded to the TuoLineEdit, remembered and applied to every TuoLineEdit installed later, like
     * setTrapReturnKey(). The getters return the remembered value, or the line edit's default.
     * QComboBox::maxVisibleItems stays the combo box's own list; the completion popup's is
     * completionMaxVisibleItems.
     */
    ///@{
    /// See TuoLineEdit::setPopupMatching().
    void setPopupMatching(TuoLineEdit::PopupMatching matching);
    /// See TuoLineEdit::popupMatching().
    TuoLineEdit::PopupMatching popupMatching() const;
    /// See TuoLineEdit::setMaxVisibleItems().
    void setCompletionMaxVisibleItems(int count);
    /// See TuoLineEdit::maxVisibleItems().
    int completionMaxVisibleItems() const;
    /// See TuoLineEdit::setWrapAround().
    void setCompletionWrapAround(bool enable);
    /// See TuoLineEdit::wrapAround().
    bool completionWrapAround() const;
    /// See TuoLineEdit::setMinimumCompletionLength().
    void setMinimumCompletionLength(int length);
    /// See TuoLineEdit::minimumCompletionLength().
    int minimumCompletionLength() const;
    /// See TuoLineEdit::setShowAllItemsOnFocus().
    void setShowAllItemsOnFocus(bool enable);
    /// See TuoLineEdit::showAllItemsOnFocus().
    bool showAllItemsOnFocus() const;
    /// See TuoLineEdit::setWidenPopupToContents().
    void setWidenPopupToContents(bool enable);
    /// See TuoLineEdit::widenPopupToContents().
    bool widenPopupToContents() const;
    /// See TuoLineEdit::setEntryRemovalEnabled().
    void setEntryRemovalEnabled(bool enable);
    /// See TuoLineEdit::isEntryRemovalEnabled().
    bool isEntryRemovalEnabled() const;
    ///@}

    /**
     * Makes the TuoLineEdit complete one entry of a list (see TuoLineEdit::setListSeparators()). The
     * separators are remembered and given to every TuoLineEdit installed later, like
     * setTrapReturnKey(); listSeparators() returns the remembered ones, empty by default.
     */
    void setListSeparators(const QStringList &separators);
    /// The separators given to the line edit (see setListSeparators()).
    QStringList listSeparators() const;

    /// Whether URLs dropped on the edit field are inserted; false without a TuoLineEdit.
    bool urlDropsEnabled() const;

    /// Sets the edit text to the display form of @p url (QUrl::toDisplayString()).
    void setEditUrl(const QUrl &url);
    /// Appends an item showing the display form of @p url.
    void addUrl(const QUrl &url);
    /// Appends an item with @p icon showing the display form of @p url.
    void addUrl(const QIcon &icon, const QUrl &url);
    /// Inserts an item showing the display form of @p url at @p index.
    void insertUrl(int index, const QUrl &url);
    /// Inserts an item with @p icon showing the display form of @p url at @p index.
    void insertUrl(int index, const QIcon &icon, const QUrl &url);
    /// Shows the display form of @p url in the item at @p index; its icon stays.
    void changeUrl(int index, const QUrl &url);
    /// Gives the item at @p index the icon @p icon and the display form of @p url.
    void changeUrl(int index, const QIcon &icon, const QUrl &url);

    /**
     * The popup list of the TuoLineEdit (TuoLineEdit::completionBox()), created first when @p create is
     * true; null without a TuoLineEdit.
     */
    TuoCompletionBox *completionBox(bool create = true);

    /// The context menu that the line edit announced last, while it exists; otherwise null.
    QMenu *contextMenu() const;

    /// The base size hint, widened by the space the line edit's clear button takes.
    QSize minimumSizeHint() const override;

    /**
     * Installs @p edit as the edit field (the combo box takes ownership and deletes the previous one).
     * On a combo box that is not editable a plain QLineEdit is replaced by a new TuoLineEdit. A
     * TuoLineEdit becomes the delegate of the combo box's completion state and gets its completion
     * object and trap-Return setting; its signals are re-emitted by the combo box. A null @p edit and the
     * line edit already installed are ignored. Hides QComboBox::setLineEdit().
     */
    virtual void setLineEdit(QLineEdit *edit);

Q_SIGNALS:
    /// Return or Enter was pressed in the line edit; @p text is the displayed text.
    void returnPressed(const QString &text);
    /// The line edit requested a completion of @p text.
    void completion(const QString &text);
    /// The line edit requested a substring completion of @p text.
    void substringCompletion(const QString &text);
    /// A rotation key was pressed in the line edit.
    void textRotation(TuoCompletionBase::KeyBindingType type);
    /// The user chose another completion mode in the context menu; @p mode is the mode now in force.
    void completionModeChanged(TuoCompletion::CompletionMode mode);
    /// Emitted with the line edit's context menu before it is shown, so that entries can be added.
    void aboutToShowContextMenu(QMenu *contextMenu);
    /// Re-emits the line edit's TuoLineEdit::entryRemoved().
    void entryRemoved(const QString &text);

public Q_SLOTS:
    /// The TuoLineEdit's TuoLineEdit::rotateText(); nothing without one.
    void rotateText(TuoCompletionBase::KeyBindingType type);

    /// The TuoLineEdit's TuoLineEdit::setCompletedText(); nothing without one.
    void setCompletedText(const QString &text) override;

    /// The TuoLineEdit's TuoLineEdit::setCompletedItems(); nothing without one.
    void setCompletedItems(const QStringList &items, bool autoSuggest = true) override;

    /**
     * Makes the first item whose text equals @p item current. When there is none: with @p insert false
     * no item is current afterwards; with @p insert true the text is inserted at @p index (appended
     * when @p index is negative) and made current.
     */
    void setCurrentItem(const QString &item, bool insert = false, int index = -1);

protected Q_SLOTS:
    /**
     * The TuoLineEdit's completion of @p text. Without a TuoLineEdit the popup view searches for a
     * non-null @p text (QAbstractItemView::keyboardSearch()).
     */
    virtual void makeCompletion(const QString &text);

protected:
    /// For subclasses that extend the private data: adopts @p dd.
    TuoComboBox(TuoComboBoxPrivate &dd, QWidget *parent);

    /// The TuoLineEdit's TuoLineEdit::setCompletedText() with @p marked; nothing without one.
    virtual void setCompletedText(const QString &text, bool marked);

    /**
     * Shows the line edit's context menu, as QComboBox does, but survives the line edit being taken
     * away (setEditable(false)) while the menu is open.
     */
    void contextMenuEvent(QContextMenuEvent *e) override;

    std::unique_ptr<TuoComboBoxPrivate> const d_ptr;

private:
    Q_DISABLE_COPY(TuoComboBox)
};

#endif // TUOCOMBOBOX_H
