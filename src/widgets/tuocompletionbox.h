// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#ifndef TUOCOMPLETIONBOX_H
#define TUOCOMPLETIONBOX_H

#include <tuocompletion_export.h>

#include <QIcon>
#include <QListWidget>
#include <QStringList>

#include <functional>
#include <memory>

class TuoCompletionBoxPrivate;

/**
 * @brief The popup list of matches that a completion widget shows under itself.
 *
 * TuoCompletionBox is a QListWidget turned into a frameless top-level window that belongs to one widget,
 * its owner: the @p parent given to the constructor. It places itself just below the owner, or above it
 * when the screen has no room below, and is as wide as the owner (at least its own minimum width, or
 * as its widest shown row with widenToContents()) and high enough for at most maxVisibleItems() rows.
 *
 * While it is shown the keyboard focus stays in the owner: the popup watches the application's events,
 * takes the navigation keys (Up, Down, Page Up, Page Down, Tab, Backtab, Ctrl+Home, Ctrl+End, Escape,
 * Shift+Return) that reach the owner, follows the owner when it or one of its ancestors moves or it
 * resizes, and hides when the owner's window moves, the owner loses the focus or the user clicks
 * elsewhere. A click elsewhere is swallowed. The chosen row is reported with textActivated(), a cancel
 * with userCancelled().
 *
 * Each showing takes the owner's font, palette (with the normal selection colours) and layout
 * direction, and so does each change of them while shown. A row too narrow for its text shows the full
 * text as tool tip. For assistive technology the popup is a list named "Completions" (translated), with
 * a description unless the application sets its own; as the focus stays in the owner, each new
 * current row is reported as focused and selected.
 *
 * Without an owner the popup can still be filled and shown, but it neither positions itself nor watches
 * any events. As a child of its owner it is destroyed with it.
 *
 * @par Long lists
 * For a long list the popup's work per refresh is bounded by what it shows, not by the number of
 * matches. A list of up to 4,096 texts given to setItems() gets a row for every text, as in any
 * QListWidget. A longer list is held whole, but only its first 128 texts become rows at once; further
 * rows are created at its end, following the convention of Qt's item views for large models
 * (canFetchMore(), fetchMore()), when the user scrolls to the last created row or moves the current row
 * within two pages of it (down(), pageDown()). end(), Ctrl+End and up() from the first row go to the
 * true last text, creating the rows up to it. items() and matchCount() always cover the whole list;
 * QListWidget's own functions (count(), item(), findItems(), row()) see the rows created so far, which
 * always come first and in order.
 *
 * The popup keeps the list it was given, not a copy of each text. When TuoLineEdit fills it with the
 * prefix matches of its completion object, it hands over the object's matches as they are held
 * there, so that a refresh costs no work per match beyond the rows it creates; changing the
 * object's items while the popup shows leaves the shown list, items() and the rows still to come
 * as they were, until the next refresh lists the new matches. (A subclass of TuoLineEdit or of
 * TuoCompletion gets the list through setCompletedItems() and postProcessMatches() as before.)
 *
 * Example:
 * @snippet snippets.cpp box
 */
class TUOCOMPLETION_EXPORT TuoCompletionBox : public QListWidget
{
    Q_OBJECT
    Q_DECLARE_PRIVATE(TuoCompletionBox)
    /// Whether Tab and Backtab move through the rows; default true.
    Q_PROPERTY(bool isTabHandling READ isTabHandling WRITE setTabHandling)
    /// The text reported by userCancelled() on Escape; null by default and after every hiding.
    Q_PROPERTY(QString cancelledText READ cancelledText WRITE setCancelledText)
    /// Whether a click outside the popup leaves the current row unreported; default true.
    Q_PROPERTY(bool activateOnSelect READ activateOnSelect WRITE setActivateOnSelect)
    /// Whether the part of each row that matches highlightText() is drawn in bold; default false.
    Q_PROPERTY(bool highlightMatches READ highlightMatches WRITE setHighlightMatches)
    /// The most rows shown without scrolling; default 15.
    Q_PROPERTY(int maxVisibleItems READ maxVisibleItems WRITE setMaxVisibleItems)
    /// Whether Down on the last row goes to the first and Up on the first to the last; default true.
    Q_PROPERTY(bool wrapAround READ wrapAround WRITE setWrapAround)
    /// Whether the popup widens to its widest shown row, up to the screen's width; default false.
    Q_PROPERTY(bool widenToContents READ widenToContents WRITE setWidenToContents)

public:
    /// Where highlightText() is looked for in a row (see setHighlightText()).
    enum HighlightMode {
        /// At the start of the row only: the typed prefix of a prefix completion.
        HighlightPrefix,
        /// Wherever it occurs: the typed text of a substring completion.
        HighlightSubstring,
        /// The characters given row by row with setHighlightPositions(): a ranked query's matches.
        HighlightPositions,
    };
    Q_ENUM(HighlightMode)

    /**
     * Creates a hidden popup owned by @p parent, the widget whose input it completes (may be null).
     * The popup does not name itself.
     */
    explicit TuoCompletionBox(QWidget *parent);
    /// Destroys the popup.
    ~TuoCompletionBox() override;

    /// The size of calculateGeometry().
    QSize sizeHint() const override;

    /// Whether Tab and Backtab move through the rows (see setTabHandling()).
    bool isTabHandling() const;

    /// The text that Escape reports with userCancelled(); a null string when none is set.
    QString cancelledText() const;

    /// Whether a click outside leaves the current row unreported (see setActivateOnSelect()).
    bool activateOnSelect() const;

    /// The texts of all rows, in row order, with those of a long list not made rows yet.
    QStringList items() const;

    /// The number of texts items() returns: count() and the texts of a long list not made rows yet.
    int matchCount() const;

    /// Whether a long list has texts that are not rows yet (see fetchMore()).
    bool canFetchMore() const;

    /**
     * Creates rows for the next 128 texts of a long list not made rows yet (all that are left when
     * fewer are). The popup calls it itself as the user scrolls or moves towards the end.
     */
    void fetchMore();

    /// Whether matched parts are drawn in bold (see setHighlightMatches()).
    bool highlightMatches() const;

    /// Gives each row the icon an application function returns for the row's text.
    using IconProvider = std::function<QIcon(const QString &text)>;
    /// Gives each row a tool tip; an empty text means none.
    using ToolTipProvider = std::function<QString(const QString &text)>;

    /**
     * Draws each row with the icon @p provider returns for its text; an empty function (the default)
     * draws rows without icons. The provider is asked while rows are painted, so it is asked only for
     * the rows on screen and must be quick: it should not touch the file system or the network.
     */
    void setIconProvider(IconProvider provider);
    /**
     * Shows the text @p provider returns for a row when the pointer rests on it; an empty result (or
     * an empty function, the default) leaves the row's usual tool tip.
     */
    void setToolTipProvider(ToolTipProvider provider);

    /**
     * An icon provider for path completion (TuoPathCompletion): the style's folder icon for texts
     * that end with "/", its file icon for the others. It looks at the texts only, never at the
     * file system, so painting never waits for a slow disk.
     */
    static IconProvider fileIconProvider();

    /// The text whose occurrences highlighting draws in bold; null until set.
    QString highlightText() const;

    /// Where highlightText() is looked for (see setHighlightText()).
    HighlightMode highlightMode() const;

    /// The most rows shown without scrolling (see setMaxVisibleItems()).
    int maxVisibleItems() const;

    /// Whether Up and Down wrap around at the ends of the list (see setWrapAround()).
    bool wrapAround() const;

    /// Whether the popup widens to its widest shown row (see setWidenToContents()).
    bool widenToContents() const;

    /**
     * The popup's size as a rectangle at (0, 0): as wide as the owner (without one, as the minimum size
     * hint) but never narrower than the minimum size hint, and as high as the first row times the row
     * count, at most maxVisibleItems() rows, plus the frame. With widenToContents(), at least as wide
     * as the widest of the rows shown (the scroll position's first maxVisibleItems() rows, measured in
     * bold when highlightMatches() is on) plus frame and scroll bar, but never wider than the
     * available width of the owner's screen. An empty rectangle when there are no rows. With uniform
     * item sizes (the default) the first row's height is its size hint, so that no layout of the rows
     * is forced.
     */
    QRect calculateGeometry() const;

    /**
     * Resizes the popup to calculateGeometry(). A hidden popup is also placed at globalPositionHint(),
     * kept inside the screen's right edge and moved above the owner when it would pass the screen's
     * bottom; a shown popup placed above the owner keeps its bottom edge where it was.
     */
    void resizeAndReposition();

public Q_SLOTS:
    /**
     * Inserts @p items as new rows at @p index (QListWidget's rule for the row number) without emitting
     * signals, then clears the current row. With texts of a long list not made rows yet, @p index
     * counts in items(): past count() the texts join those not made rows yet, at the end when @p index
     * is negative or past matchCount().
     */
    void insertItems(const QStringList &items, int index = -1);

    /**
     * Replaces the rows by @p items, reusing existing rows (only differing texts change) with signals
     * blocked. The current row is kept; a shown popup adapts its height. Of a list of more than 4,096
     * texts the first 128 become rows (and, when the current row's text is in the list further on, the
     * rows up to it), the others wait for fetchMore().
     */
    void setItems(const QStringList &items);

    /**
     * Shows the popup with no current row and nothing selected, or adapts a shown popup's height. With
     * no rows the popup is hidden instead.
     */
    virtual void popup();

    /// With @p enable true (the default), Tab and Backtab move through the rows.
    void setTabHandling(bool enable);

    /**
     * Sets the text that Escape reports with userCancelled(), typically what the user had typed. The
     * text is reset to null whenever the popup hides, so set it again before each showing.
     */
    void setCancelledText(const QString &text);

    /**
     * With @p doEmit false, a click outside the popup first emits currentTextChanged() with the current
     * row's text (unless the click was on a scroll bar), so that the row counts as chosen. Default true.
     */
    void setActivateOnSelect(bool doEmit);

    /**
     * With @p enable true, an item delegate draws the part of each row that matches highlightText() in
     * bold; the rows' texts, their order and their accessible names stay as they are. The delegate in
     * place before is put back on @p enable false. Default false.
     */
    void setHighlightMatches(bool enable);

    /**
     * Sets the text to highlight, typically what the user typed, and where to look for it in each
     * row: with HighlightPrefix a row that starts with @p text has that start in bold, with
     * HighlightSubstring every occurrence of @p text is. Both compare case-insensitively, as the
     * completion object may have matched. TuoLineEdit sets both whenever it fills the popup.
     */
    void setHighlightText(const QString &text, TuoCompletionBox::HighlightMode mode = HighlightPrefix);

    /**
     * Highlights given characters instead of a text: row @e i draws the UTF-16 positions
     * @p positions[i] of its text in bold (rows beyond the list draw none). Sets highlightMode() to
     * HighlightPositions until the next setHighlightText(). TuoLineEdit sets it when it fills the
     * popup with ranked matches (TuoLineEdit::popupMatching()).
     */
    void setHighlightPositions(const QList<QList<int>> &positions);

    /// Sets the most rows shown without scrolling; values below 1 count as 1. Default 15.
    void setMaxVisibleItems(int count);

    /**
     * With @p enable false, down() on the last row and up() on the first row leave the current row
     * where it is; with true (the default) they wrap around to the other end.
     */
    void setWrapAround(bool enable);

    /**
     * With @p enable true, the popup grows wider than its owner when a shown row needs it, up to
     * the available width of the owner's screen (see calculateGeometry()). Default false.
     */
    void setWidenToContents(bool enable);

    /**
     * Makes the next row current, wrapping from the last row to the first (unless wrapAround() is
     * false); with no current row, row 0.
     */
    void down();
    /**
     * Makes the previous row current, wrapping from the first row to the last one (unless
     * wrapAround() is false); with no current row, the last one.
     */
    void up();
    /// Moves the current row one page down.
    void pageDown();
    /// Moves the current row one page up.
    void pageUp();
    /// Makes the first row current.
    void home();
    /// Makes the last row current: the row of the last text of items(), created if need be.
    void end();

    /**
     * Shows or hides the popup. Showing places it (when it has an owner) and starts watching the
     * application's events; hiding stops watching them and resets cancelledText() to null.
     */
    void setVisible(bool visible) override;

Q_SIGNALS:
    /// A row was chosen by a click, a double click or through the owner; @p text is its text.
    void textActivated(const QString &text);
    /// Escape was pressed while a cancelled text was set; @p text is that text.
    void userCancelled(const QString &text);

protected:
    /**
     * While the popup is shown, takes the owner's navigation keys (arrows, page keys, Tab, Return,
     * Escape, Ctrl+Home, Ctrl+End) for the list and hides when the owner loses the focus. A click
     * outside the popup hides it and goes no further; the popup follows its owner's moves and
     * resizes, and hides when the owner's window moves.
     */
    bool eventFilter(QObject *object, QEvent *event) override;

    /**
     * The global point where the popup's top-left corner goes: just below the owner's bottom-left
     * corner, or (0, 0) without an owner.
     */
    virtual QPoint globalPositionHint() const;

    /// Shows a row's full text as its tool tip where the row is too narrow for it.
    bool viewportEvent(QEvent *event) override;

protected Q_SLOTS:
    /// Hides the popup and emits textActivated() with the text of @p item (nothing for null).
    virtual void slotActivated(QListWidgetItem *item);

private:
    std::unique_ptr<TuoCompletionBoxPrivate> const d_ptr;
    Q_DISABLE_COPY(TuoCompletionBox)
};

#endif // TUOCOMPLETIONBOX_H
