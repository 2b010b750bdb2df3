// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#ifndef TUOHISTORYCOMBOBOX_H
#define TUOHISTORYCOMBOBOX_H

#include <tuocombobox.h>
#include <tuocompletion_export.h>

#include <QStringList>

#include <functional>

class QIcon;
class QKeyEvent;
class QSettings;
class QWheelEvent;
class TuoHistoryComboBoxPrivate;

/**
 * @brief An editable completion combo box that keeps a history of entered texts, newest first.
 *
 * The application adds entries with addToHistory(). The list holds at most 50 entries (maxCount());
 * unless duplicates are enabled, adding a text removes its older copies. The completion object (a
 * TuoCompletion in TuoCompletion::Weighted order, created at construction unless declined) always holds
 * the texts of the list. The user walks through the history with the standard rotate-up and rotate-down
 * keys or the mouse wheel; when the walk runs off either end the text typed before the walk comes back.
 * The line edit's context menu gets a "Clear History" entry.
 *
 * The combo box never inserts typed text by itself (QComboBox::NoInsert); after Return on a text that is
 * not in the list it emits textActivated() with that text from the event loop. When the environment
 * variable HISTCONTROL is exactly "ignoredups" or "ignoreboth" at construction, duplicates are disabled.
 *
 * Example:
 * @snippet snippets.cpp history
 */
class TUOCOMPLETION_EXPORT TuoHistoryComboBox : public TuoComboBox
{
    Q_OBJECT
    Q_DECLARE_PRIVATE(TuoHistoryComboBox)
    /// The history, newest first. Writing it leaves the completion object untouched.
    Q_PROPERTY(QStringList historyItems READ historyItems WRITE setHistoryItems)

public:
    /// Creates an editable history combo box with a completion object.
    explicit TuoHistoryComboBox(QWidget *parent = nullptr);
    /// Creates an editable history combo box, with a completion object when @p useCompletion is true.
    explicit TuoHistoryComboBox(bool useCompletion, QWidget *parent = nullptr);
    /// Destroys the combo box.
    ~TuoHistoryComboBox() override;

    /// Replaces the history by @p items; the completion object is not touched.
    void setHistoryItems(const QStringList &items);

    /**
     * Replaces the history by the last maxCount() texts of @p items (newest first, empty texts skipped)
     * and clears the edit text. With @p setCompletionList true the completion object's items are
     * replaced by the same texts too.
     */
    void setHistoryItems(const QStringList &items, bool setCompletionList);

    /// The texts of the history, newest first.
    QStringList historyItems() const;

    /**
     * Appends the non-empty texts of @p items at the end of the list (as the oldest entries), each with
     * the icon of the icon provider. Checks neither duplicates nor the maximum count.
     */
    void insertItems(const QStringList &items);

    /// Whether the combo box has a completion object.
    bool useCompletion() const;

    /**
     * Removes every entry whose text is @p item, also from the completion object; the edit text stays.
     * Returns whether an entry was removed (false for an empty @p item).
     */
    bool removeFromHistory(const QString &item);

    /**
     * Sets the function that gives the icon of each item inserted from now on; an empty function means
     * no icons. Items already in the list keep theirs.
     */
    void setIconProvider(std::function<QIcon(const QString &)> provider);

    /**
     * Stores historyItems() in @p settings under @p key (nothing for an empty key). Read it back with
     * restoreHistory().
     */
    void saveHistory(QSettings &settings, const QString &key) const;

    /**
     * Replaces the history, and the completion object's items, by the list stored under @p key
     * (setHistoryItems() with @p setCompletionList true, so the edit text is cleared). Only valid
     * entries are taken: texts, neither empty nor holding the character 0, without the later copies
     * of a text while duplicates are disabled, and at most maxCount() of them, the newest. A value that
     * is no list of texts restores an empty history.
     *
     * Returns whether @p settings holds @p key; when it does not, the history stays as it is.
     */
    bool restoreHistory(const QSettings &settings, const QString &key);

Q_SIGNALS:
    /// The user cleared the history through the context menu entry.
    void cleared();

public Q_SLOTS:
    /**
     * Adds @p item as the newest entry, unless it is empty or already the newest. Without duplicates
     * its older copies are removed; the oldest entries beyond maxCount() are dropped. The completion
     * object follows.
     */
    void addToHistory(const QString &item);

    /// Removes all entries, also from the completion object; the edit text stays. Does not emit cleared().
    void clearHistory();

    /// Ends a walk through the history; the next rotation starts from the text shown then.
    void reset();

protected:
    /// Walks the history on the standard rotate-up and rotate-down keys; other keys as QComboBox.
    void keyPressEvent(QKeyEvent *e) override;
    /// Scrolls the popup while it is shown; otherwise walks the history (up: older entries).
    void wheelEvent(QWheelEvent *e) override;

private:
    Q_DISABLE_COPY(TuoHistoryComboBox)
};

#endif // TUOHISTORYCOMBOBOX_H
