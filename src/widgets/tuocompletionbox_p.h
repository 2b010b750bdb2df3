// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#ifndef TUOCOMPLETIONBOX_P_H
#define TUOCOMPLETIONBOX_P_H

#include "tuocompletionbox.h"

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStyledItemDelegate>

#include <utility>

class QAbstractItemDelegate;
class QHelpEvent;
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

private:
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

    // With widenToContents: the width the shown rows need, at most the owner's screen's.
    int widestShownRow() const;
    bool needsResize() const;

    // The owner is our Qt parent, so it outlives us: a plain pointer is enough.
    QWidget *ownerWidget;
    QString cancelledText;
    bool tabHandling = true;
    bool shownAbove = false;
    bool activateOnSelect = true;

    QString highlightText;
    TuoCompletionBox::HighlightMode highlightMode = TuoCompletionBox::HighlightPrefix;
    bool highlightMatches = false;
    bool wrapAround = true;
    bool widenToContents = false;
    int maxVisibleItems = 15;
    QList<QList<int>> highlightPositions;
    // Created on first use; the delegate it replaced is kept to be put back.
    TuoCompletionBoxHighlightDelegate *highlightDelegate = nullptr;
    QPointer<QAbstractItemDelegate> replacedDelegate;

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
