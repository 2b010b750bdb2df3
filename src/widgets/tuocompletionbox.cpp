// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#include "tuocompletionbox.h"
#include "tuocompletionbox_p.h"

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QTextLayout>
#include <QToolTip>

#include <algorithm>

namespace {
// The X11 window-manager type of a combo-box popup, read by the xcb platform plugin.
constexpr int xcbComboWindowType = 4096;
constexpr int removalChunk = 128;
// Longer lists become rows a batch at a time. Up to the threshold every text is a row at once, so
// that every list a user would scroll through by hand behaves as in any QListWidget.
constexpr qsizetype longListThreshold = 4096;
constexpr int rowBatch = 128;

// The owner's own screen, and of it the part that panels leave free. The point below the owner may
// lie on no screen (an owner at the bottom edge) or on a neighbouring one.
QRect availableArea(const QWidget *owner)
{
    const QScreen *screen = owner->screen();
    if (!screen) {
        screen = QGuiApplication::screenAt(owner->mapToGlobal(owner->rect().center()));
    }
    if (!screen) {
        screen = QGuiApplication::primaryScreen();
    }
    return screen ? screen->availableGeometry() : QRect();
}

// Moves box, if needed, so that the whole of it lies in area.
void keepInside(TuoCompletionBox *box, const QRect &area)
{
    if (area.isEmpty()) {
        return;
    }
    const int x = qMax(area.left(), qMin(box->x(), area.right() + 1 - box->width()));
    const int y = qMax(area.top(), qMin(box->y(), area.bottom() + 1 - box->height()));
    if (x != box->x() || y != box->y()) {
        box->move(x, y);
    }
}

// Shortens box, if needed, to the whole rows that fit into room pixels (one row at least).
void fitRows(TuoCompletionBox *box, int room, int rowHeight)
{
    if (box->height() <= room || rowHeight <= 0) {
        return;
    }
    const int frames = 2 * box->frameWidth();
    const int rows = qMax(1, (room - frames) / rowHeight);
    box->resize(box->width(), qMin(box->height(), rows * rowHeight + frames));
}
} // namespace

TuoCompletionBox::TuoCompletionBox(QWidget *parent)
    : QListWidget(parent)
    , d_ptr(new TuoCompletionBoxPrivate(this, parent))
{
    setProperty("_q_xcb_wm_window_type", xcbComboWindowType);
    setAttribute(Qt::WA_ShowWithoutActivating);

    // Wayland clients cannot place their own top-level windows; a tool tip is placed relative to its
    // parent, which is what the popup needs there.
    if (QGuiApplication::platformName() == QLatin1String("wayland")) {
        setWindowFlags(Qt::ToolTip | Qt::BypassWindowManagerHint | Qt::FramelessWindowHint);
    } else {
        setWindowFlags(Qt::Window | Qt::BypassWindowManagerHint | Qt::FramelessWindowHint);
    }

    setUniformItemSizes(true);
    d_ptr->setUpRowCreation();
    setLineWidth(1);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    d_ptr->setUpAccessibility();

    connect(this, &QListWidget::itemDoubleClicked, this, &TuoCompletionBox::slotActivated);
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        if (!item) {
            return;
        }
        const QString text = item->text();
        hide();
        Q_EMIT currentTextChanged(text);
        Q_EMIT textActivated(text);
    });
}

TuoCompletionBox::~TuoCompletionBox()
{
    d_ptr->tearDownRowCreation();
    // Destroyed while shown (with its owner, say): stop watching the application at once.
    if (d_ptr->ownerWidget && qApp) {
        qApp->removeEventFilter(this);
    }
}

QStringList TuoCompletionBox::items() const
{
    QStringList list;
    const int rows = count();
    list.reserve(rows);
    for (int i = 0; i < rows; ++i) {
        list.append(item(i)->text());
    }
    Q_D(const TuoCompletionBox);
    if (d->pendingCount() > 0) {
        list.append(d->pending.mid(d->nextPending));
    }
    return list;
}

void TuoCompletionBox::slotActivated(QListWidgetItem *item)
{
    if (!item) {
        return;
    }
    const QString text = item->text();
    hide();
    Q_EMIT textActivated(text);
}

namespace {
enum class Modifiers { Any, None, NoneOrShift, Shift, Control };

bool holds(Modifiers rule, Qt::KeyboardModifiers modifiers)
{
    switch (rule) {
    case Modifiers::Any:
        return true;
    case Modifiers::None:
        return modifiers == Qt::NoModifier;
    case Modifiers::NoneOrShift:
        return modifiers == Qt::NoModifier || (modifiers & Qt::ShiftModifier);
    case Modifiers::Shift:
        return modifiers & Qt::ShiftModifier;
    case Modifiers::Control:
        return modifiers & Qt::ControlModifier;
    }
    return false;
}

// The keys the popup takes from its owner while it is shown. A key is claimed in the shortcut-override
// phase, so that it arrives as a key press instead of triggering a shortcut, with the modifiers of
// claimedWith; it is handled, and goes no further, with those of handledWith.
struct PopupKey
{
    int key;
    Modifiers claimedWith;
    Modifiers handledWith;
    bool onlyWithTabHandling;
    void (*action)(TuoCompletionBox *);
};

namespace keyAction {
constexpr auto cancel = [](TuoCompletionBox *box) { TuoCompletionBoxPrivate::get(box)->cancel(); };
constexpr auto hide = [](TuoCompletionBox *box) { box->hide(); };
constexpr auto tabForward = [](TuoCompletionBox *box) { TuoCompletionBoxPrivate::get(box)->tabForward(); };
constexpr auto up = [](TuoCompletionBox *box) { box->up(); };
constexpr auto upTowardsList
    = [](TuoCompletionBox *box) { TuoCompletionBoxPrivate::get(box)->upTowardsList(); };
constexpr auto down = [](TuoCompletionBox *box) { box->down(); };
constexpr auto pageUp = [](TuoCompletionBox *box) { box->pageUp(); };
constexpr auto pageDown = [](TuoCompletionBox *box) { box->pageDown(); };
constexpr auto first = [](TuoCompletionBox *box) { box->setCurrentRow(0); };
constexpr auto last = [](TuoCompletionBox *box) { box->end(); };
} // namespace keyAction

const PopupKey popupKeys[] = {
    { Qt::Key_Escape, Modifiers::Any, Modifiers::Any, false, keyAction::cancel },
    { Qt::Key_Tab, Modifiers::NoneOrShift, Modifiers::None, true, keyAction::tabForward },
    { Qt::Key_Backtab, Modifiers::NoneOrShift, Modifiers::NoneOrShift, true, keyAction::up },
    { Qt::Key_Return, Modifiers::Any, Modifiers::Shift, false, keyAction::hide },
    { Qt::Key_Enter, Modifiers::Any, Modifiers::Shift, false, keyAction::hide },
    { Qt::Key_Home, Modifiers::Control, Modifiers::Control, false, keyAction::first },
    { Qt::Key_End, Modifiers::Control, Modifiers::Control, false, keyAction::last },
    { Qt::Key_Up, Modifiers::Any, Modifiers::Any, false, keyAction::upTowardsList },
    { Qt::Key_Down, Modifiers::Any, Modifiers::Any, false, keyAction::down },
    { Qt::Key_PageUp, Modifiers::Any, Modifiers::Any, false, keyAction::pageUp },
    { Qt::Key_PageDown, Modifiers::Any, Modifiers::Any, false, keyAction::pageDown },
};

const PopupKey *popupKeyFor(int key)
{
    for (const PopupKey &popupKey : popupKeys) {
        if (popupKey.key == key) {
            return &popupKey;
        }
    }
    return nullptr;
}
} // namespace

bool TuoCompletionBox::eventFilter(QObject *object, QEvent *event)
{
    Q_D(TuoCompletionBox);
    if (object == this) {
        return false;
    }
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget) {
        return QListWidget::eventFilter(object, event);
    }
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::FontChange:
    case QEvent::PaletteChange:
    case QEvent::LayoutDirectionChange:
        if (d->followOwner(widget, event->type())) {
            return false;
        }
        break;
    case QEvent::MouseButtonPress:
        if (d->hideOnPressOutside(widget)) {
            event->accept();
            return true;
        }
        break;
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
        if (d->watchesKeysOf(widget) && d->takeKey(static_cast<QKeyEvent *>(event))) {
            event->accept();
            return true;
        }
        break;
    case QEvent::FocusOut:
        if (d->watchesKeysOf(widget) && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason) {
            hide();
        }
        break;
    default:
        break;
    }
    return QListWidget::eventFilter(object, event);
}

// Moves, resizes and looks of the owner and its ancestors; true when the event ends here, without the
// base: the owner's own move or resize, and a move of its window, which closes the popup.
bool TuoCompletionBoxPrivate::followOwner(QWidget *widget, QEvent::Type type)
{
    Q_Q(TuoCompletionBox);
    QWidget *owner = ownerWidget;
    if (!owner) {
        return false;
    }
    if (q->isVisible() && !widget->isWindow() && (widget == owner || widget->isAncestorOf(owner))) {
        if (type == QEvent::Move) {
            followOwnerPosition();
        } else if (widget == owner && type != QEvent::Resize) { // its font, palette or direction
            followOwnerLooks();
        }
    }
    if (widget == owner && (type == QEvent::Move || type == QEvent::Resize)) {
        q->resizeAndReposition();
        return true;
    }
    if (type == QEvent::Move && widget->isWindow() && widget == owner->window()) {
        q->hide();
        return true;
    }
    return false;
}

// A press anywhere outside closes the popup and goes no further.
bool TuoCompletionBoxPrivate::hideOnPressOutside(QWidget *widget)
{
    Q_Q(TuoCompletionBox);
    if (widget == q || q->isAncestorOf(widget)) {
        return false;
    }
    QListWidgetItem *current = q->currentItem();
    if (!activateOnSelect && current && !qobject_cast<QScrollBar *>(widget)) {
        Q_EMIT q->currentTextChanged(current->text());
    }
    q->hide();
    return true;
}

// The keys are the owner's while the popup is shown: those that reach it or one of its ancestors.
bool TuoCompletionBoxPrivate::watchesKeysOf(const QWidget *widget) const
{
    Q_Q(const TuoCompletionBox);
    return ownerWidget && (widget == ownerWidget || widget->isAncestorOf(ownerWidget)) && q->isVisible();
}

// A shortcut override is claimed, a key press handled, by the table of popup keys.
bool TuoCompletionBoxPrivate::takeKey(QKeyEvent *e)
{
    Q_Q(TuoCompletionBox);
    const PopupKey *popupKey = popupKeyFor(e->key());
    if (!popupKey) {
        return false;
    }
    if (e->type() == QEvent::ShortcutOverride) {
        return holds(popupKey->claimedWith, e->modifiers());
    }
    if (!holds(popupKey->handledWith, e->modifiers()) || (popupKey->onlyWithTabHandling && !tabHandling)) {
        return false;
    }
    popupKey->action(q);
    return true;
}

void TuoCompletionBoxPrivate::cancel()
{
    Q_Q(TuoCompletionBox);
    if (cancelledText.isNull()) {
        q->hide();
        return;
    }
    // A copy: listeners may change the cancelled text while handling the signal.
    const QString text = cancelledText;
    Q_EMIT q->userCancelled(text);
    if (q->isVisible()) {
        q->hide();
    }
}

// Tab moves down; on the only row it completes that row's text.
void TuoCompletionBoxPrivate::tabForward()
{
    Q_Q(TuoCompletionBox);
    q->down();
    if (q->count() != 1) {
        return;
    }
    if (completeRow) {
        completeRow(q->currentItem() ? q->currentItem()->text() : QString());
    } else {
        q->hide();
    }
}

// Nothing chosen yet and the popup lies above the owner: Up points into the list, so it enters it at
// the first row as Down would.
void TuoCompletionBoxPrivate::upTowardsList()
{
    Q_Q(TuoCompletionBox);
    if (q->selectedItems().isEmpty()
        && q->mapToGlobal(QPoint(0, 0)).y() <= ownerWidget->mapToGlobal(QPoint(0, 0)).y()) {
        q->down();
    } else {
        q->up();
    }
}

QPoint TuoCompletionBox::globalPositionHint() const
{
    Q_D(const TuoCompletionBox);
    if (!d->ownerWidget) {
        return QPoint();
    }
    return d->ownerWidget->mapToGlobal(QPoint(0, d->ownerWidget->height()));
}

void TuoCompletionBox::setVisible(bool visible)
{
    Q_D(TuoCompletionBox);
    if (visible) {
        d->shownAbove = false;
        d->retranslateAccessibility();
        if (d->ownerWidget) {
            d->followOwnerLooks();
            resizeAndReposition();
            d->ownerGlobalPosition = d->ownerWidget->mapToGlobal(QPoint(0, 0));
            qApp->installEventFilter(this);
        }
        // Let pending layout work finish before the window maps, so that it first appears at its
        // final size. Only that: delivering every posted event would also run a pending deletion of
        // this popup or its owner from inside this call.
        QCoreApplication::sendPostedEvents(this, QEvent::LayoutRequest);
        QCoreApplication::sendPostedEvents(viewport(), QEvent::LayoutRequest);
    } else {
        if (d->ownerWidget) {
            qApp->removeEventFilter(this);
        }
        if (!d->cancelledText.isNull()) {
            d->cancelledText = QString();
        }
    }
    QListWidget::setVisible(visible);
}

QRect TuoCompletionBox::calculateGeometry() const
{
    Q_D(const TuoCompletionBox);
    if (count() == 0) {
        return QRect();
    }
    // Uniform row sizes: the first row stands for all of them.
    const int rowHeight = d->firstRowHeight();
    if (rowHeight <= 0) {
        return QRect();
    }
    const int height = qMin(count(), d->maxVisibleItems) * rowHeight + 2 * frameWidth();
    const int minimumWidth = minimumSizeHint().width();
    int width = qMax(d->ownerWidget ? d->ownerWidget->width() : minimumWidth, minimumWidth);
    if (d->widenToContents) {
        width = qMax(width, d->widestShownRow());
    }
    return QRect(0, 0, width, height);
}

void TuoCompletionBox::resizeAndReposition()
{
    Q_D(TuoCompletionBox);
    const int oldHeight = height();
    const QPoint oldPosition = pos();
    const QRect geometry = calculateGeometry();
    resize(geometry.size());

    if (!d->ownerWidget) {
        return;
    }
    if (isVisible()) {
        d->refitWhileShown(oldPosition, oldHeight);
    } else {
        d->placeBesideOwner(geometry);
    }
}

void TuoCompletionBoxPrivate::refitWhileShown(const QPoint &oldPosition, int oldHeight)
{
    Q_Q(TuoCompletionBox);
    // Refilled while shown: it keeps its side, and grows no further than the screen.
    const QRect area = availableArea(ownerWidget);
    if (!area.isEmpty() && q->width() > area.width()) {
        q->resize(area.width(), q->height());
    }
    if (shownAbove) {
        const int bottomEdge = oldPosition.y() + oldHeight;
        if (!area.isEmpty()) {
            fitRows(q, bottomEdge - area.top(), firstRowHeight());
        }
        q->move(oldPosition.x(), bottomEdge - q->height());
    } else if (!area.isEmpty()) {
        fitRows(q, area.bottom() - oldPosition.y(), firstRowHeight());
    }
    // Grown or moved with its owner while shown: still all on the screen.
    keepInside(q, area);
}

void TuoCompletionBoxPrivate::placeBesideOwner(const QRect &geometry)
{
    Q_Q(TuoCompletionBox);
    const QRect area = availableArea(ownerWidget);
    if (area.isEmpty()) {
        return;
    }
    if (q->width() > area.width()) {
        q->resize(area.width(), q->height());
    }
    const QPoint hint = q->globalPositionHint();
    int x = hint.x() + geometry.left();
    if (x + q->width() > area.right()) {
        x = area.right() - q->width();
    }
    x = qMax(x, area.left());

    // Below when it fits, above when only that fits; when neither, on the side with more room, made
    // shorter by whole rows.
    const int ownerTop = hint.y() - ownerWidget->height();
    const int roomBelow = area.bottom() - hint.y();
    const int roomAbove = ownerTop - area.top();
    int y = hint.y() + geometry.top();
    if (q->height() > roomBelow) {
        if (q->height() <= roomAbove || roomAbove > roomBelow) {
            shownAbove = true;
            fitRows(q, roomAbove, firstRowHeight());
            y = ownerTop - q->height();
        } else {
            fitRows(q, roomBelow, firstRowHeight());
        }
    }
    // An owner partly off its screen leaves less than a row on either side: still on the screen.
    y = qMax(area.top(), qMin(y, area.bottom() + 1 - q->height()));
    q->move(x, y);
}

QSize TuoCompletionBox::sizeHint() const
{
    return calculateGeometry().size();
}

void TuoCompletionBox::down()
{
    Q_D(TuoCompletionBox);
    const int rows = matchCount();
    const int row = currentRow();
    if (row < rows - 1) {
        d->createRowsThrough(row + 1);
        setCurrentRow(row + 1);
    } else if (rows >= 1 && (d->wrapAround || row < 0)) {
        setCurrentRow(0);
    }
}

void TuoCompletionBox::up()
{
    Q_D(TuoCompletionBox);
    const int rows = matchCount();
    const int row = currentRow();
    if (row > 0) {
        setCurrentRow(row - 1);
    } else if (rows >= 1 && (d->wrapAround || row < 0)) {
        d->createRowsThrough(rows - 1);
        setCurrentRow(rows - 1);
    }
}

void TuoCompletionBox::pageDown()
{
    Q_D(TuoCompletionBox);
    d->createRowsBeyond(currentRow());
    const QModelIndex index = moveCursor(QAbstractItemView::MovePageDown, Qt::NoModifier);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::SelectCurrent);
}

void TuoCompletionBox::pageUp()
{
    const QModelIndex index = moveCursor(QAbstractItemView::MovePageUp, Qt::NoModifier);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::SelectCurrent);
}

void TuoCompletionBox::home()
{
    setCurrentRow(0);
}

void TuoCompletionBox::end()
{
    Q_D(TuoCompletionBox);
    d->createRowsThrough(matchCount() - 1);
    setCurrentRow(count() - 1);
}

void TuoCompletionBox::setTabHandling(bool enable)
{
    Q_D(TuoCompletionBox);
    d->tabHandling = enable;
}

bool TuoCompletionBox::isTabHandling() const
{
    Q_D(const TuoCompletionBox);
    return d->tabHandling;
}

void TuoCompletionBox::setCancelledText(const QString &text)
{
    Q_D(TuoCompletionBox);
    d->cancelledText = text;
}

QString TuoCompletionBox::cancelledText() const
{
    Q_D(const TuoCompletionBox);
    return d->cancelledText;
}

void TuoCompletionBox::setActivateOnSelect(bool doEmit)
{
    Q_D(TuoCompletionBox);
    d->activateOnSelect = doEmit;
}

bool TuoCompletionBox::activateOnSelect() const
{
    Q_D(const TuoCompletionBox);
    return d->activateOnSelect;
}

void TuoCompletionBox::insertItems(const QStringList &items, int index)
{
    Q_D(TuoCompletionBox);
    if (!d->insertPendingTexts(items, index)) {
        const QSignalBlocker blocker(this);
        QListWidget::insertItems(index, items);
    }
    setCurrentRow(-1);
}

void TuoCompletionBox::setItems(const QStringList &items)
{
    Q_D(TuoCompletionBox);
    d->setTexts(TuoCompletionView(items));
}

void TuoCompletionBoxPrivate::setTexts(const TuoCompletionView &items)
{
    Q_Q(TuoCompletionBox);
    const QSignalBlocker blocker(q);
    const int wanted = int(rowsToCreate(items));
    const int rows = q->count();
    const QScopedValueRollback<bool> ownChange(changingRows, true);
    if (rows == 0) {
        q->QListWidget::insertItems(0, items.mid(0, wanted));
    } else {
        retextRows(items, qMin(rows, wanted));
        // Rows are added as one range and removed in a few ranges, so that the view handles a few
        // notifications instead of thousands while the user types. The list model takes a range's
        // rows one by one from its start, moving the rest of the range each time; ranges of modest
        // size, from the end, keep that from growing with the square of the surplus.
        if (wanted > rows) {
            q->QListWidget::insertItems(rows, items.mid(rows, wanted - rows));
        }
        for (int end = rows; end > wanted;) {
            const int chunk = qMin(removalChunk, end - wanted);
            q->model()->removeRows(end - chunk, chunk);
            end -= chunk;
        }
    }
    // A sorting list orders the rows itself.
    rowSource = items;
    rowsFollowSource = !q->isSortingEnabled();

    if (q->isVisible() && needsResize()) {
        q->resizeAndReposition();
    }
}

void TuoCompletionBox::popup()
{
    if (count() == 0) {
        hide();
        return;
    }
    {
        const QSignalBlocker blocker(this);
        setCurrentRow(-1);
    }
    clearSelection();
    if (!isVisible()) {
        show();
    } else if (d_func()->needsResize()) {
        resizeAndReposition();
    }
}

// Matched-part highlighting

TuoCompletionBoxHighlightDelegate::TuoCompletionBoxHighlightDelegate(
    const TuoCompletionBoxPrivate *owner, QObject *parent)
    : QStyledItemDelegate(parent)
    , box(owner)
{ }

QList<std::pair<int, int>> TuoCompletionBoxHighlightDelegate::matchRanges(
    const QString &text, const QString &typed, TuoCompletionBox::HighlightMode mode)
{
    QList<std::pair<int, int>> ranges;
    const int length = int(typed.size());
    if (length == 0) {
        return ranges;
    }
    // Case-insensitive comparison folds code unit by code unit, so a match is as long as the typed text.
    if (mode == TuoCompletionBox::HighlightPrefix) {
        if (text.startsWith(typed, Qt::CaseInsensitive)) {
            ranges.append({ 0, length });
        }
        return ranges;
    }
    for (qsizetype at = text.indexOf(typed, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(typed, at + length, Qt::CaseInsensitive)) {
        ranges.append({ int(at), length });
    }
    return ranges;
}

namespace {
// Lays @p shown out as one line @p width wide, the parts of @p ranges before @p kept in bold.
QTextLine layOutLine(
    QTextLayout &layout, const QString &shown, int kept, const QList<std::pair<int, int>> &ranges, int width)
{
    QList<QTextLayout::FormatRange> formats;
    for (const auto &[start, length] : ranges) {
        if (start >= kept) {
            break;
        }
        QTextLayout::FormatRange range;
        range.start = start;
        range.length = qMin(length, kept - start);
        range.format.setFontWeight(QFont::Bold);
        formats.append(range);
    }
    layout.setText(shown);
    layout.setFormats(formats);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) {
        line.setLineWidth(width);
    }
    layout.endLayout();
    return line;
}

// The text as the common style lays it out (direction, alignment, eliding), with the ranges in bold.
QTextLine layOutHighlighted(QTextLayout &layout, const QStyleOptionViewItem &opt, const QString &text,
    const QList<std::pair<int, int>> &ranges, int width)
{
    QTextOption textOption;
    textOption.setWrapMode(QTextOption::ManualWrap);
    textOption.setTextDirection(opt.direction);
    textOption.setAlignment(QStyle::visualAlignment(opt.direction, opt.displayAlignment));
    layout.setFont(opt.font);
    layout.setTextOption(textOption);
    QTextLine line = layOutLine(layout, text, int(text.size()), ranges, width);
    if (line.isValid() && opt.textElideMode != Qt::ElideNone && line.naturalTextWidth() > width) {
        // Measured in bold throughout, so that the elided text fits whatever part of it is bold. Cut
        // at the right in every elide mode, so that the ranges stay where they are.
        QFont bold = opt.font;
        bold.setWeight(QFont::Bold);
        const QString elided = QFontMetrics(bold).elidedText(text, Qt::ElideRight, width);
        line = layOutLine(layout, elided, int(elided.size()) - 1, ranges, width);
    }
    return line;
}

// Draws the laid out line in @p textRect, aligned and coloured as the common style draws item text.
void drawLine(QPainter *painter, const QStyleOptionViewItem &opt, const QTextLayout &layout,
    const QTextLine &line, const QRect &textRect)
{
    qreal y = textRect.top();
    if (opt.displayAlignment & Qt::AlignBottom) {
        y = textRect.top() + textRect.height() - line.height();
    } else if (opt.displayAlignment & Qt::AlignVCenter) {
        y = textRect.top() + (textRect.height() - line.height()) / 2;
    }

    QPalette::ColorGroup group = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(opt.state & QStyle::State_Active)) {
        group = QPalette::Inactive;
    }
    const QPalette::ColorRole role
        = opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text;

    painter->save();
    painter->setClipRect(textRect, Qt::IntersectClip);
    painter->setPen(opt.palette.color(group, role));
    layout.draw(painter, QPointF(textRect.left(), y));
    painter->restore();
}
} // namespace

QList<std::pair<int, int>> TuoCompletionBoxHighlightDelegate::rangesToHighlight(
    const QStyleOptionViewItem &opt, int row) const
{
    // Multi-line texts keep the standard drawing: this one lays out a single line.
    if (!box->highlightMatches || !opt.features.testFlag(QStyleOptionViewItem::HasDisplay)
        || opt.text.contains(QChar::LineSeparator)) {
        return {};
    }
    if (box->highlightMode == TuoCompletionBox::HighlightPositions) {
        return positionRanges(opt.text, box->highlightPositions.value(row));
    }
    return matchRanges(opt.text, box->highlightText, box->highlightMode);
}

void TuoCompletionBoxHighlightDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QList<std::pair<int, int>> ranges = rangesToHighlight(opt, index.row());
    if (ranges.isEmpty()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }

    // Background, selection, focus and icon from the style, then the text as the common style lays it
    // out (margins, alignment, colours), with the matched ranges in bold.
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    textRect.adjust(margin, 0, -margin, 0);
    const QString text = opt.text;
    opt.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    QTextLayout layout;
    const QTextLine line = layOutHighlighted(layout, opt, text, ranges, textRect.width());
    if (line.isValid()) {
        drawLine(painter, opt, layout, line, textRect);
    }
}

void TuoCompletionBox::setHighlightMatches(bool enable)
{
    Q_D(TuoCompletionBox);
    if (enable == d->highlightMatches) {
        return;
    }
    d->highlightMatches = enable;
    d->updateDelegate();
    viewport()->update();
}

void TuoCompletionBoxPrivate::updateDelegate()
{
    Q_Q(TuoCompletionBox);
    const bool wanted = highlightMatches || iconProvider;
    const bool installed = highlightDelegate && q->itemDelegate() == highlightDelegate;
    if (wanted && !installed) {
        if (!highlightDelegate) {
            highlightDelegate = new TuoCompletionBoxHighlightDelegate(this, q);
        }
        replacedDelegate = q->itemDelegate();
        q->setItemDelegate(highlightDelegate);
    } else if (!wanted && installed) {
        // A delegate set by the application meanwhile stays; ours gives way to the one it replaced.
        q->setItemDelegate(replacedDelegate ? replacedDelegate.data() : new QStyledItemDelegate(q));
    }
}

void TuoCompletionBoxHighlightDelegate::initStyleOption(
    QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (box->iconProvider) {
        const QIcon icon = box->iconProvider(index.data(Qt::DisplayRole).toString());
        if (!icon.isNull()) {
            option->icon = icon;
            option->features |= QStyleOptionViewItem::HasDecoration;
            const int extent = option->widget
                ? option->widget->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, option->widget)
                : 16;
            option->decorationSize = QSize(extent, extent);
        }
    }
}

void TuoCompletionBox::setIconProvider(IconProvider provider)
{
    Q_D(TuoCompletionBox);
    d->iconProvider = std::move(provider);
    d->updateDelegate();
    // Rows may have grown or shrunk by the icon.
    scheduleDelayedItemsLayout();
    viewport()->update();
}

void TuoCompletionBox::setToolTipProvider(ToolTipProvider provider)
{
    Q_D(TuoCompletionBox);
    d->toolTipProvider = std::move(provider);
}

TuoCompletionBox::IconProvider TuoCompletionBox::fileIconProvider()
{
    return [](const QString &text) {
        return QApplication::style()->standardIcon(
            text.endsWith(QLatin1Char('/')) ? QStyle::SP_DirIcon : QStyle::SP_FileIcon);
    };
}

bool TuoCompletionBoxPrivate::showProvidedToolTip(QHelpEvent *event)
{
    Q_Q(TuoCompletionBox);
    if (!toolTipProvider) {
        return false;
    }
    const QModelIndex index = q->indexAt(event->pos());
    if (!index.isValid()) {
        return false;
    }
    const QString tip = toolTipProvider(index.data(Qt::DisplayRole).toString());
    if (tip.isEmpty()) {
        return false;
    }
    QToolTip::showText(event->globalPos(), tip, q->viewport(), q->visualRect(index));
    return true;
}

bool TuoCompletionBox::highlightMatches() const
{
    Q_D(const TuoCompletionBox);
    return d->highlightMatches;
}

void TuoCompletionBox::setHighlightText(const QString &text, HighlightMode mode)
{
    Q_D(TuoCompletionBox);
    if (text == d->highlightText && text.isNull() == d->highlightText.isNull() && mode == d->highlightMode) {
        return;
    }
    d->highlightText = text;
    d->highlightMode = mode;
    if (d->highlightMatches) {
        viewport()->update();
    }
}

QString TuoCompletionBox::highlightText() const
{
    Q_D(const TuoCompletionBox);
    return d->highlightText;
}

TuoCompletionBox::HighlightMode TuoCompletionBox::highlightMode() const
{
    Q_D(const TuoCompletionBox);
    return d->highlightMode;
}

// Rows created on demand

void TuoCompletionBoxPrivate::setUpRowCreation()
{
    Q_Q(TuoCompletionBox);
    // QListWidget::clear() is not virtual; it resets the model.
    rowCreationConnections = {
        QObject::connect(q->model(), &QAbstractItemModel::modelReset, q,
            [this] {
                dropPending();
                noteRowsChanged();
            }),
        QObject::connect(q->model(), &QAbstractItemModel::dataChanged, q, [this] { noteRowsChanged(); }),
        QObject::connect(q->model(), &QAbstractItemModel::rowsInserted, q, [this] { noteRowsChanged(); }),
        QObject::connect(q->model(), &QAbstractItemModel::rowsRemoved, q, [this] { noteRowsChanged(); }),
        QObject::connect(q->model(), &QAbstractItemModel::rowsMoved, q, [this] { noteRowsChanged(); }),
        QObject::connect(q->model(), &QAbstractItemModel::layoutChanged, q, [this] { noteRowsChanged(); }),
        QObject::connect(q, &QListWidget::currentRowChanged, q, [this](int row) { createRowsBeyond(row); }),
        QObject::connect(q->verticalScrollBar(), &QScrollBar::valueChanged, q,
            [this, q](int value) {
                if (value > 0 && value == q->verticalScrollBar()->maximum() && pendingCount() > 0) {
                    q->fetchMore();
                }
            }),
    };
}

void TuoCompletionBoxPrivate::tearDownRowCreation()
{
    // The model and the scroll bar go with QWidget's children, after this private object.
    for (const QMetaObject::Connection &connection : std::as_const(rowCreationConnections)) {
        QObject::disconnect(connection);
    }
}

void TuoCompletionBoxPrivate::dropPending()
{
    pending = TuoCompletionView();
    nextPending = 0;
}

qsizetype TuoCompletionBoxPrivate::rowsToCreate(const TuoCompletionView &texts)
{
    Q_Q(TuoCompletionBox);
    if (texts.size() <= longListThreshold) {
        dropPending();
        return texts.size();
    }
    qsizetype rows = rowBatch;
    // The owner keeps the current row by its text after a refresh, so that text must be a row.
    if (const QListWidgetItem *current = q->currentItem()) {
        const qsizetype at = texts.indexOf(current->text());
        if (at >= rows) {
            rows = at + rowBatch;
        }
    }
    rows = qMin(rows, texts.size());
    pending = texts;
    nextPending = rows;
    return rows;
}

bool TuoCompletionBoxPrivate::insertPendingTexts(const QStringList &texts, int index)
{
    Q_Q(TuoCompletionBox);
    const int rows = q->count();
    if (pendingCount() == 0 || (index >= 0 && index <= rows)) {
        return false;
    }
    QStringList waiting = pending.mid(nextPending);
    const qsizetype at = index < 0 || index - rows > waiting.size() ? waiting.size() : index - rows;
    waiting.insert(at, texts.size(), QString());
    std::copy(texts.cbegin(), texts.cend(), waiting.begin() + at);
    pending = TuoCompletionView(waiting);
    nextPending = 0;
    // The rows to come are no longer those of rowSource.
    rowsFollowSource = false;
    return true;
}

void TuoCompletionBoxPrivate::createRowsThrough(qsizetype row)
{
    Q_Q(TuoCompletionBox);
    const int rows = q->count();
    if (row < rows || pendingCount() == 0) {
        return;
    }
    const qsizetype taken = qMin(pendingCount(), row + 1 - rows);
    const QStringList batch = pending.mid(nextPending, taken);
    nextPending += taken;
    if (pendingCount() == 0) {
        dropPending();
    }
    const QSignalBlocker blocker(q);
    const QScopedValueRollback<bool> ownChange(changingRows, true);
    q->QListWidget::insertItems(rows, batch);
}

void TuoCompletionBoxPrivate::createRowsBeyond(int row)
{
    Q_Q(TuoCompletionBox);
    // Paging moves a screenful at most; two keep a full page ahead of the current row.
    if (row >= 0 && pendingCount() > 0 && row + 2 * maxVisibleItems >= q->count()) {
        q->fetchMore();
    }
}

int TuoCompletionBoxPrivate::firstRowHeight() const
{
    Q_Q(const TuoCompletionBox);
    if (q->uniformItemSizes() && !q->isRowHidden(0)) {
        return q->sizeHintForRow(0);
    }
    return q->visualItemRect(q->item(0)).height();
}

int TuoCompletionBox::matchCount() const
{
    Q_D(const TuoCompletionBox);
    return count() + int(d->pendingCount());
}

bool TuoCompletionBox::canFetchMore() const
{
    Q_D(const TuoCompletionBox);
    return d->pendingCount() > 0;
}

void TuoCompletionBox::fetchMore()
{
    Q_D(TuoCompletionBox);
    d->createRowsThrough(qsizetype(count()) + rowBatch - 1);
}

void TuoCompletionBoxPrivate::retextRows(const TuoCompletionView &texts, int rows)
{
    Q_Q(TuoCompletionBox);
    QAbstractItemModel *model = q->model();
    int first = -1;
    int last = -1;
    {
        // A change announced row by row costs the view an update of its own for each (about 2 to
        // 5 µs a row); one range for all costs one. A sorting list moves each row as it changes,
        // which only a row's own announcement does.
        const QSignalBlocker blocker(q->isSortingEnabled() ? nullptr : model);
        // Asking a row for its text copies it out of a QVariant: the texts it was given tell the same.
        const bool known = rowsFollowSource && !q->isSortingEnabled();
        for (int row = 0; row < rows; ++row) {
            const QString &text = texts.at(row);
            if (known ? rowSource.at(row) != text : q->item(row)->text() != text) {
                q->item(row)->setText(text);
                if (first < 0) {
                    first = row;
                }
                last = row;
            }
        }
    }
    if (first >= 0 && !q->isSortingEnabled()) {
        Q_EMIT model->dataChanged(
            model->index(first, 0), model->index(last, 0), { Qt::DisplayRole, Qt::EditRole });
    }
}
// Following the owner

void TuoCompletionBoxPrivate::followOwnerLooks()
{
    Q_Q(TuoCompletionBox);
    if (!ownerWidget) {
        return;
    }
    // A separate window inherits neither font nor palette from its parent.
    if (q->font() != ownerWidget->font()) {
        q->setFont(ownerWidget->font());
    }
    QPalette palette = ownerWidget->palette();
    if (adjustPalette) {
        adjustPalette(palette);
    }
    if (q->palette() != palette) {
        q->setPalette(palette);
    }
    q->setLayoutDirection(ownerWidget->layoutDirection());
}

void TuoCompletionBoxPrivate::followOwnerPosition()
{
    Q_Q(TuoCompletionBox);
    const QPoint now = ownerWidget->mapToGlobal(QPoint(0, 0));
    if (now == ownerGlobalPosition) {
        return;
    }
    ownerGlobalPosition = now;
    // Placed afresh against the owner's new place: below it, or above it where the screen has no room
    // below, and inside the owner's screen, which a shift by the owner's move alone would not keep it.
    const QRect available = availableArea(ownerWidget);
    if (available.isEmpty()) {
        return;
    }
    const QPoint hint = q->globalPositionHint();
    const int x = qMax(available.left(), qMin(hint.x(), available.x() + available.width() - q->width()));
    int y = hint.y();
    shownAbove = y + q->height() > available.y() + available.height();
    if (shownAbove) {
        y = qMax(available.top(), y - q->height() - ownerWidget->height());
    }
    q->move(x, y);
    keepInside(q, available);
}

bool TuoCompletionBoxPrivate::showRowToolTip(QHelpEvent *event)
{
    Q_Q(TuoCompletionBox);
    const QModelIndex index = q->indexAt(event->pos());
    // A tool tip the row has of its own is the base's to show.
    if (!index.isValid() || index.data(Qt::ToolTipRole).isValid()) {
        return false;
    }
    QStyleOptionViewItem option;
    q->initViewItemOption(&option);
    option.rect = q->visualRect(index);
    const QRect visible = option.rect.intersected(q->viewport()->rect());
    QAbstractItemDelegate *delegate = q->itemDelegateForIndex(index);
    if (!delegate || delegate->sizeHint(option, index).width() <= visible.width()) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    QToolTip::showText(event->globalPos(), index.data(Qt::DisplayRole).toString(), q->viewport(), visible);
    return true;
}

bool TuoCompletionBox::viewportEvent(QEvent *event)
{
    Q_D(TuoCompletionBox);
    if (event->type() == QEvent::ToolTip
        && (d->showProvidedToolTip(static_cast<QHelpEvent *>(event))
            || d->showRowToolTip(static_cast<QHelpEvent *>(event)))) {
        return true;
    }
    return QListWidget::viewportEvent(event);
}

// Accessibility

void TuoCompletionBoxPrivate::setUpAccessibility()
{
    Q_Q(TuoCompletionBox);
    retranslateAccessibility();
    // The selection model's signal, not the list's: the owner moves the current row with the list's
    // signals blocked.
    QObject::connect(q->selectionModel(), &QItemSelectionModel::currentChanged, q,
        [this](const QModelIndex &current) { reportCurrentRow(current); });
}

void TuoCompletionBoxPrivate::retranslateAccessibility()
{
    Q_Q(TuoCompletionBox);
    const QString name = TuoCompletionBox::tr("Completions", "@info:accessible name of the completion popup");
    const QString description = TuoCompletionBox::tr(
        "Matches for the typed text: Up and Down choose one, Return accepts it, Escape closes the list.",
        "@info:accessible description of the completion popup");
    if (q->accessibleName() == ownAccessibleName) {
        q->setAccessibleName(name);
        ownAccessibleName = name;
    }
    if (q->accessibleDescription() == ownAccessibleDescription) {
        q->setAccessibleDescription(description);
        ownAccessibleDescription = description;
    }
}

void TuoCompletionBoxPrivate::reportCurrentRow(const QModelIndex &current)
{
    Q_Q(TuoCompletionBox);
    if (!current.isValid() || !q->isVisible() || !QAccessible::isActive()) {
        return;
    }
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(q);
    QAccessibleTableInterface *table = list ? list->tableInterface() : nullptr;
    QAccessibleInterface *cell = table ? table->cellAt(current.row(), current.column()) : nullptr;
    const int child = cell ? list->indexOfChild(cell) : -1;
    if (child < 0) {
        return;
    }
    // QListView reports the new current row as focused itself, although the keyboard focus stays in
    // the owner; a reader also needs to hear that it is the chosen one.
    QAccessibleEvent selection(q, QAccessible::Selection);
    selection.setChild(child);
    QAccessible::updateAccessibility(&selection);
}

// Popup settings

int TuoCompletionBoxPrivate::widestShownRow() const
{
    Q_Q(const TuoCompletionBox);
    const int rows = q->count();
    const QModelIndex top = q->indexAt(QPoint(0, 0));
    const int first = top.isValid() ? top.row() : 0;
    const int last = qMin(rows, first + maxVisibleItems);
    QFont bold = q->font();
    bold.setWeight(QFont::Bold);
    const QFontMetrics boldMetrics(bold);
    const QStyle *style = q->style();
    const int margin = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, q) + 1);
    int widest = 0;
    for (int row = first; row < last; ++row) {
        const QModelIndex index = q->model()->index(row, 0);
        int width = q->sizeHintForIndex(index).width();
        if (highlightMatches) {
            // Bold parts are wider than the delegate's plain measure.
            width = qMax(width, boldMetrics.horizontalAdvance(index.data().toString()) + margin);
        }
        widest = qMax(widest, width);
    }
    widest += 2 * q->frameWidth();
    if (rows > maxVisibleItems) {
        widest += style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, q);
    }
    const QScreen *screen = ownerWidget ? ownerWidget->screen() : q->screen();
    return screen ? qMin(widest, screen->availableGeometry().width()) : widest;
}

bool TuoCompletionBoxPrivate::needsResize() const
{
    Q_Q(const TuoCompletionBox);
    const QSize hint = q->sizeHint();
    return q->size().height() != hint.height() || (widenToContents && q->size().width() != hint.width());
}

QList<std::pair<int, int>> TuoCompletionBoxHighlightDelegate::positionRanges(
    const QString &text, const QList<int> &positions)
{
    QList<std::pair<int, int>> ranges;
    for (const int position : positions) {
        if (position < 0 || position >= text.size()) {
            continue;
        }
        if (!ranges.isEmpty() && ranges.last().first + ranges.last().second == position) {
            ++ranges.last().second;
        } else {
            ranges.append({ position, 1 });
        }
    }
    return ranges;
}

void TuoCompletionBox::setHighlightPositions(const QList<QList<int>> &positions)
{
    Q_D(TuoCompletionBox);
    d->highlightPositions = positions;
    d->highlightMode = HighlightPositions;
    if (d->highlightMatches) {
        viewport()->update();
    }
}

void TuoCompletionBox::setMaxVisibleItems(int count)
{
    Q_D(TuoCompletionBox);
    d->maxVisibleItems = qMax(1, count);
    if (isVisible()) {
        resizeAndReposition();
    }
}

int TuoCompletionBox::maxVisibleItems() const
{
    Q_D(const TuoCompletionBox);
    return d->maxVisibleItems;
}

void TuoCompletionBox::setWrapAround(bool enable)
{
    Q_D(TuoCompletionBox);
    d->wrapAround = enable;
}

bool TuoCompletionBox::wrapAround() const
{
    Q_D(const TuoCompletionBox);
    return d->wrapAround;
}

void TuoCompletionBox::setWidenToContents(bool enable)
{
    Q_D(TuoCompletionBox);
    d->widenToContents = enable;
    if (isVisible()) {
        resizeAndReposition();
    }
}

bool TuoCompletionBox::widenToContents() const
{
    Q_D(const TuoCompletionBox);
    return d->widenToContents;
}
