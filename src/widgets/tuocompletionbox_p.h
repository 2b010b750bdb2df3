// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#ifndef TUOCOMPLETIONBOX_P_H
#define TUOCOMPLETIONBOX_P_H

#include "tuocompletionbox.h"
#include "tuocompletionview_p.h"

#include <QEvent>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStyledItemDelegate>

#include <functional>
#include <utility>

class QAbstractItemDelegate;
class QHelpEvent;
class QKeyEvent;
class QModelIndex;
class QWidget;
class TuoCompletionBoxPrivate;

// Draws a row like QStyledItemDelegate, with the matched parts of its text in bold.
class TuoCompletionBoxHighlightDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    TuoCompletionBoxHighlightDelegate(const TuoCompletionBoxPrivate *box, QObject *parent);

    // The (start, length) ranges of @p text that match @p typed under @p mode, in text order.
    static QList<std::pair<int, int>> matchRanges(
        const QString &text, const QString &typed, TuoCompletionBox::HighlightMode mode);
    // The (start, length) runs of ascending positions, those beyond text's end left out.
    static QList<std::pair<int, int>> positionRanges(const QString &text, const QList<int> &positions);

    void paint(
        QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    // The ranges of row @p row to draw in bold; none for the standard drawing.
    QList<std::pair<int, int>> rangesToHighlight(const QStyleOptionViewItem &opt, int row) const;

    const TuoCompletionBoxPrivate *box;
};

class TuoCompletionBoxPrivate
{
    Q_DECLARE_PUBLIC(TuoCompletionBox)

public:
    TuoCompletionBoxPrivate(TuoCompletionBox *q, QWidget *owner)
        : ownerWidget(owner)
        , q_ptr(q)
    { }

    static TuoCompletionBoxPrivate *get(TuoCompletionBox *box) { return box->d_func(); }

    // With widenToContents: the width the shown rows need, at most the owner's screen's.
    int widestShownRow() const;
    bool needsResize() const;
    // The two halves of resizeAndReposition(): refilled while shown, and placed before showing.
    void refitWhileShown(const QPoint &oldPosition, int oldHeight);
    void placeBesideOwner(const QRect &geometry);

    // The owner is our Qt parent, so it outlives us: a plain pointer is enough.
    QWidget *ownerWidget;
    QString cancelledText;
    // Set by the widget that adopts the popup, so that the popup knows no widget class above it.
    // Tab on the only row hands the row's text to completeRow, and hides the popup without it.
    std::function<void(const QString &)> completeRow;
    // Adjusts the owner's palette for the popup, for an owner whose own colours change while it shows
    // a suggestion.
    std::function<void(QPalette &)> adjustPalette;
    bool tabHandling = true;
    bool shownAbove = false;
    bool activateOnSelect = true;

    // Events of other widgets while the popup watches the application (eventFilter()).
    bool followOwner(QWidget *widget, QEvent::Type type);
    bool hideOnPressOutside(QWidget *widget);
    bool watchesKeysOf(const QWidget *widget) const;
    bool takeKey(QKeyEvent *e);
    void cancel();
    void tabForward();
    void upTowardsList();

    QString highlightText;
    TuoCompletionBox::HighlightMode highlightMode = TuoCompletionBox::HighlightPrefix;
    bool highlightMatches = false;
    bool wrapAround = true;
    bool widenToContents = false;
    // Enough rows to choose from at a glance without covering most of a small screen.
    static constexpr int defaultMaxVisibleItems = 15;
    int maxVisibleItems = defaultMaxVisibleItems;
    QList<QList<int>> highlightPositions;
    // Created on first use; the delegate it replaced is kept to be put back.
    TuoCompletionBoxHighlightDelegate *highlightDelegate = nullptr;
    QPointer<QAbstractItemDelegate> replacedDelegate;
    TuoCompletionBox::IconProvider iconProvider;
    TuoCompletionBox::ToolTipProvider toolTipProvider;
    // Our delegate draws highlights and icons: it is installed while either is wanted.
    void updateDelegate();
    bool showProvidedToolTip(QHelpEvent *event);

    // A long list's texts not made rows yet: pending from nextPending on, after the rows.
    TuoCompletionView pending;
    qsizetype nextPending = 0;
    qsizetype pendingCount() const { return pending.size() - nextPending; }
    void dropPending();
    // Creates rows until row @p row exists or no text is left.
    void createRowsThrough(qsizetype row);
    // Keeps a batch of rows beyond @p row, so that moving and paging never run out of rows.
    void createRowsBeyond(int row);
    void setUpRowCreation();
    void tearDownRowCreation();
    QList<QMetaObject::Connection> rowCreationConnections;
    // setItems() of a view, such as the completion object's matches, which need not be a list:
    // only the texts that become rows are copied.
    void setTexts(const TuoCompletionView &texts);
    // How many of @p texts setTexts() makes rows of; the rest of a long list waits in pending.
    qsizetype rowsToCreate(const TuoCompletionView &texts);
    // Files texts that insertItems() puts after the created rows among the pending ones.
    bool insertPendingTexts(const QStringList &texts, int index);
    int firstRowHeight() const;
    // Gives the first @p rows rows the texts of @p texts, announcing the changed ones as one range.
    void retextRows(const TuoCompletionView &texts, int rows);
    // The texts the rows were last given: while rowsFollowSource, row i holds rowSource.at(i), so
    // that a refresh compares texts without asking each row for its data. Any change of the rows
    // not made here ends that.
    TuoCompletionView rowSource;
    bool rowsFollowSource = false;
    bool changingRows = false;
    void noteRowsChanged()
    {
        if (!changingRows) {
            rowsFollowSource = false;
        }
    }
    // Following the owner (font, palette, direction, position) while shown.
    void followOwnerLooks();
    void followOwnerPosition();
    bool showRowToolTip(QHelpEvent *event);
    QPoint ownerGlobalPosition;

    // Assistive technology: the owner keeps the keyboard focus, so the popup reports itself.
    void setUpAccessibility();
    void retranslateAccessibility();
    void reportCurrentRow(const QModelIndex &current);
    // The names last set here, so that ones the application sets stay.
    QString ownAccessibleName;
    QString ownAccessibleDescription;

    TuoCompletionBox *const q_ptr;
};

#endif // TUOCOMPLETIONBOX_P_H
