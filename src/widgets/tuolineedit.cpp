// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#include "tuolineedit.h"
#include "tuolineedit_p.h"

#include "tuoauthorized_p.h"
#include "tuocompletionbox.h"
#include "tuocompletionbox_p.h"
#include "tuocompletionmodes_p.h"
#include "tuoconfig_p.h"
#include "tuocursor_p.h"
#include "tuolineediturldropeventfilter_p.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QStyle>
#include <QTimer>
#include <QToolTip>
#include <QUrl>

#include <utility>

bool TuoLineEditPrivate::backspacePerformsCompletion = false;
bool TuoLineEditPrivate::backspacePerformsCompletionRead = false;

namespace {
const QString dots = QStringLiteral("...");
// This many characters or fewer on each side of the dots say too little: the text is then shown whole.
constexpr int minimumSqueezedSide = 4;
} // namespace

TuoLineEditPrivate::TuoLineEditPrivate(TuoLineEdit *owner)
    : q_ptr(owner)
    , userSelection(true)
    , autoSuggest(false)
    , inKeyHandling(false)
    , urlDropsEnabled(true)
    , trapReturnKey(false)
    , squeezedTextEnabled(false)
    , inCompletion(false)
    , tripleClickPending(false)
{ }

void TuoLineEditPrivate::setUp()
{
    Q_Q(TuoLineEdit);
    if (!backspacePerformsCompletionRead) {
        TuoSharedConfig::Ptr config = TuoSharedConfig::openConfig(
            QString(), TuoConfig::OpenFlags(TuoConfig::ReadAll), QStandardPaths::GenericConfigLocation);
        TuoConfigGroup group(config, QStringLiteral("General"));
        config.reset();
        backspacePerformsCompletion = group.readBoolEntry("Backspace performs completion", false);
        backspacePerformsCompletionRead = true;
    }

    urlDropFilter = new TuoLineEditUrlDropEventFilter(q);

    savedBackgroundRole = q->backgroundRole();
    q->setContextMenuPolicy(Qt::DefaultContextMenu);
    TuoCursor::setAutoHideCursor(q, true, true);

    // Not only in setCompletionMode(): a line edit whose mode is never set must not complete either.
    if (!TuoAuthorized::authorize(QStringLiteral("lineedit_text_completion"))) {
        q->TuoCompletionBase::setCompletionMode(TuoCompletion::ModeNone);
    }
    autoSuggest = TuoCompletionModes::isInlineMode(q->completionMode());

    QObject::connect(q, &QLineEdit::selectionChanged, q, [this] {
        if (!inKeyHandling) {
            q_ptr->setUserSelection(true);
        }
    });
    QObject::connect(q, &QLineEdit::textChanged, q, [this](const QString &text) {
        if (!squeezing) {
            takeShownText(text);
        }
    });

    q->installEventFilter(urlDropFilter);

    const QPalette p = q->palette();
    if (!normalHighlightedTextColor.isValid()) {
        normalHighlightedTextColor = p.color(QPalette::Active, QPalette::HighlightedText);
    }
    if (!normalHighlightColor.isValid()) {
        normalHighlightColor = p.color(QPalette::Active, QPalette::Highlight);
    }

    QObject::connect(q, &QLineEdit::textChanged, q, [this](const QString &text) {
        if (!inCompletion && text != userText) {
            userText = text;
        }
    });
    setUpUndo();
}

void TuoLineEditPrivate::syncUserText(const QString &text)
{
    Q_Q(TuoLineEdit);
    if (inCompletion || text == userText) {
        return;
    }
    userText = text;
    q->setModified(true);
    Q_EMIT q->textEdited(text);
    Q_EMIT q->textChanged(text);
}

TuoLineEdit::TuoLineEdit(const QString &text, QWidget *parent)
    : QLineEdit(text, parent)
    , TuoCompletionBase()
    , d_ptr(new TuoLineEditPrivate(this))
{
    d_ptr->setUp();
}

TuoLineEdit::TuoLineEdit(QWidget *parent)
    : QLineEdit(parent)
    , TuoCompletionBase()
    , d_ptr(new TuoLineEditPrivate(this))
{
    d_ptr->setUp();
}

TuoLineEdit::~TuoLineEdit()
{
    Q_D(TuoLineEdit);
    // The popup, the completion object and the base line edit outlive the private state; none of their
    // signals may reach this half-destroyed object any more.
    QObject::disconnect(d->matchesConnection);
    QObject::disconnect(d->itemsChangedConnection);
    if (d->completionBox) {
        d->completionBox->disconnect(this);
    }
    disconnect(this, nullptr, this, nullptr);
    if (QMenu *menu = d->shownContextMenu) {
        // Destroyed from inside the menu (an entry's handler): the menu still works on itself once
        // that handler returns, so it outlives us until contextMenuEvent() deletes it.
        menu->setParent(nullptr, menu->windowFlags());
        menu->hide();
    }
}

void TuoLineEdit::setCompletionObject(TuoCompletion *comp, bool handle)
{
    Q_D(TuoLineEdit);
    // Always drop the old connection: one made while signals were handled must not outlive a later
    // switch to setHandleSignals(false) and feed a replaced object's matches into the popup.
    QObject::disconnect(d->matchesConnection);
    QObject::disconnect(d->itemsChangedConnection);
    d->matchesConnection = QMetaObject::Connection();
    d->itemsChangedConnection = QMetaObject::Connection();
    d->unansweredRequest = QString();
    if (comp && handle) {
        d->matchesConnection = connect(comp, &TuoCompletion::matches, this,
            [this](const QStringList &list) { setCompletedItems(list, true); });
        d->itemsChangedConnection
            = connect(comp, &TuoCompletion::itemsChanged, this, [d] { d->scheduleItemsRefresh(); });
    }
    TuoCompletionBase::setCompletionObject(comp, handle);
}

void TuoLineEdit::setCompletionMode(TuoCompletion::CompletionMode mode)
{
    Q_D(TuoLineEdit);
    const TuoCompletion::CompletionMode old = completionMode();
    if (mode != old && TuoCompletionModes::isPopupMode(old) && d->completionBox
        && d->completionBox->isVisible()) {
        d->completionBox->hide();
    }

    const bool normalEcho = echoMode() == QLineEdit::Normal;
    const bool authorized = TuoAuthorized::authorize(QStringLiteral("lineedit_text_completion"));
    if (!normalEcho || !authorized) {
        mode = TuoCompletion::ModeNone;
    }

    d->autoSuggest = TuoCompletionModes::isInlineMode(mode);
    TuoCompletionBase::setCompletionMode(mode);
}

void TuoLineEdit::setCompletionModeDisabled(TuoCompletion::CompletionMode mode, bool disable)
{
    Q_D(TuoLineEdit);
    d->disabledModes[mode] = disable;
}

void TuoLineEdit::doCompletion(const QString &text)
{
    Q_D(TuoLineEdit);
    if (emitSignals()) {
        Q_EMIT completion(text);
    }
    // Restored rather than cleared, so that a completion started from inside another one (the popup's
    // Tab) does not end the outer one's protection of userText.
    const bool wasInCompletion = d->inCompletion;
    d->inCompletion = true;
    if (handleSignals()) {
        makeCompletion(text);
    }
    d->inCompletion = wasInCompletion;
}

void TuoLineEdit::makeCompletion(const QString &text)
{
    Q_D(TuoLineEdit);
    TuoCompletion *comp = compObj();
    const TuoCompletion::CompletionMode mode = completionMode();
    if (!comp || mode == TuoCompletion::ModeNone) {
        return;
    }
    if (d->belowMinimumLength(text)) {
        if (d->completionBox && d->completionBox->isVisible()) {
            d->completionBox->hide();
        }
        return;
    }

    const QString match = comp->makeCompletion(text);

    if (TuoCompletionModes::isPopupMode(mode)) {
        d->noteRequest(text, !match.isEmpty());
        // The completion object may be gone after its signals.
        if (d->popupMatching != Prefix && (comp = compObj()) && d->showRankedMatches(comp, text)) {
            d->noteRequest(text, true);
            return;
        }
        if (d->popupMatching != Prefix) {
            d->noteRequest(text, false);
        }
        if (match.isEmpty() || d->popupMatching != Prefix) {
            if (d->completionBox) {
                d->completionBox->hide();
                d->completionBox->clear();
            }
        } else if ((comp = compObj())) {
            d->showPrefixMatches(comp);
        }
        return;
    }

    if (match.isEmpty() || match == text) {
        return;
    }
    if (mode != TuoCompletion::ModeManual) {
        setUserSelection(false);
    }
    if (d->autoSuggest) {
        setCompletedText(match);
    }
}

void TuoLineEdit::setCompletedText(const QString &text)
{
    const TuoCompletion::CompletionMode mode = completionMode();
    const bool marked = TuoCompletionModes::isInlineMode(mode) || TuoCompletionModes::isPopupMode(mode);
    setCompletedText(text, marked);
}

void TuoLineEdit::setCompletedText(const QString &text, bool marked)
{
    Q_D(TuoLineEdit);
    if (!d->autoSuggest) {
        return;
    }
    // A composing input method owns the text until it commits.
    if (d->composing) {
        return;
    }
    if (d->isListMode()) {
        d->setListEntryText(text, marked);
        return;
    }
    const QString current = this->text();
    if (text == current) {
        setUserSelection(true);
        return;
    }
    // The base line edit keeps at most maxLength() characters: only what it keeps is suggested.
    if (text.length() > maxLength() && maxLength() <= current.length()) {
        setUserSelection(true);
        return;
    }
    d->replaceTextUndoably(text);
    const QString shown = this->text();
    if (marked) {
        setSelection(shown.length(), current.length() - shown.length());
    }
    setUserSelection(false);
}

void TuoLineEdit::setUserSelection(bool userSelection)
{
    Q_D(TuoLineEdit);
    if (!d->userSelection && userSelection) {
        d->syncUserText(text());
    }

    QPalette p = palette();
    if (userSelection) {
        p.setBrush(QPalette::All, QPalette::Highlight, QBrush(d->normalHighlightColor));
        p.setBrush(QPalette::All, QPalette::HighlightedText, QBrush(d->normalHighlightedTextColor));
    } else {
        const QColor dimmed = p.color(QPalette::Disabled, QPalette::Text);
        const QColor background = p.color(QPalette::Active, QPalette::Base);
        p.setBrush(QPalette::All, QPalette::HighlightedText, QBrush(dimmed));
        p.setBrush(QPalette::All, QPalette::Highlight, QBrush(background));
    }
    d->userSelection = userSelection;
    setPalette(p);
}

void TuoLineEdit::rotateText(TuoCompletionBase::KeyBindingType type)
{
    TuoCompletion *comp = compObj();
    if (!comp || (type != PreviousMatchKey && type != NextMatchKey)) {
        return;
    }
    Q_D(TuoLineEdit);
    const QString s = type == PreviousMatchKey ? comp->previousMatch() : comp->nextMatch();
    if (s.isEmpty() || s == (d->isListMode() ? d->completionText() : displayText())) {
        return;
    }
    setCompletedText(s, hasSelectedText());
}

bool TuoLineEdit::autoSuggest() const
{
    Q_D(const TuoLineEdit);
    return d->autoSuggest;
}

QString TuoLineEdit::userText() const
{
    Q_D(const TuoLineEdit);
    return d->userText;
}

bool TuoLineEdit::urlDropsEnabled() const
{
    Q_D(const TuoLineEdit);
    return d->urlDropsEnabled;
}

void TuoLineEdit::setTrapReturnKey(bool enable)
{
    Q_D(TuoLineEdit);
    d->trapReturnKey = enable;
}

bool TuoLineEdit::trapReturnKey() const
{
    Q_D(const TuoLineEdit);
    return d->trapReturnKey;
}

void TuoLineEdit::setUrl(const QUrl &url)
{
    setText(url.toDisplayString());
}

QSize TuoLineEdit::clearButtonUsedSize() const
{
    if (!isClearButtonEnabled()) {
        return QSize(-1, -1);
    }
    // The button's icon is small in a field of usual height and large in a tall one; the button adds
    // a margin around it.
    constexpr int largeIconFromHeight = 34;
    constexpr int smallIcon = 16;
    constexpr int largeIcon = 32;
    constexpr int marginWidth = 6;
    constexpr int marginHeight = 2;
    const int icon = height() < largeIconFromHeight ? smallIcon : largeIcon;
    return QSize(icon + marginWidth, icon + marginHeight);
}

void TuoLineEdit::mouseDoubleClickEvent(QMouseEvent *e)
{
    Q_D(TuoLineEdit);
    if (e->button() == Qt::LeftButton) {
        d->tripleClickPending = true;
        QTimer::singleShot(QApplication::doubleClickInterval(), this, [d] { d->tripleClickPending = false; });
    }
    QLineEdit::mouseDoubleClickEvent(e);
}

void TuoLineEdit::mousePressEvent(QMouseEvent *e)
{
    Q_D(TuoLineEdit);
    if (e->button() == Qt::MiddleButton) {
        if (hasSelectedText() && !isReadOnly()
            && !QGuiApplication::clipboard()->text(QClipboard::Selection).isEmpty()) {
            backspace();
        }
    } else if (e->button() == Qt::LeftButton && d->tripleClickPending) {
        selectAll();
        e->accept();
        return;
    }
    QLineEdit::mousePressEvent(e);
}

void TuoLineEdit::mouseReleaseEvent(QMouseEvent *e)
{
    Q_D(TuoLineEdit);
    QLineEdit::mouseReleaseEvent(e);
    if (QGuiApplication::clipboard()->supportsSelection() && e->button() == Qt::LeftButton) {
        d->copyFullSelection(false);
    }
}

// Popup integration

TuoCompletionBox *TuoLineEdit::completionBox(bool create)
{
    Q_D(TuoLineEdit);
    if (create && !d->completionBox) {
        auto *box = new TuoCompletionBox(this);
        setCompletionBox(box);
        box->setObjectName(QStringLiteral("completion box"));
        box->setFont(font());
    }
    return d->completionBox;
}

void TuoLineEdit::setCompletionBox(TuoCompletionBox *box)
{
    Q_D(TuoLineEdit);
    if (d->completionBox || !box) {
        return;
    }
    d->completionBox = box;
    // The popup may be handed in by an owner that outlives this line edit.
    TuoCompletionBoxPrivate *boxPrivate = TuoCompletionBoxPrivate::get(box);
    boxPrivate->completeRow = [edit = QPointer<TuoLineEdit>(this)](const QString &text) {
        if (edit) {
            edit->doCompletion(text);
        }
    };
    // The line edit dims its highlight while it shows a suggestion; the current row keeps the normal one.
    boxPrivate->adjustPalette = [edit = QPointer<TuoLineEdit>(this)](QPalette &palette) {
        if (edit) {
            const TuoLineEditPrivate *owner = edit->d_func();
            palette.setBrush(QPalette::All, QPalette::Highlight, owner->normalHighlightColor);
            palette.setBrush(QPalette::All, QPalette::HighlightedText, owner->normalHighlightedTextColor);
        }
    };
    if (d->highlightMatches != -1) {
        box->setHighlightMatches(d->highlightMatches == 1);
    }
    d->applyPopupSettings(box);
    if (!handleSignals()) {
        return;
    }
    connect(box, &QListWidget::currentTextChanged, this, [this](const QString &s) {
        if (s.isEmpty()) {
            return;
        }
        if (d_func()->isListMode()) {
            d_func()->showRowEntry(s);
            setModified(true);
            return;
        }
        d_func()->showRowText(s);
        setModified(true);
        end(false);
    });
    connect(box, &TuoCompletionBox::userCancelled, this, &TuoLineEdit::userCancelled);
    connect(box, &TuoCompletionBox::textActivated, this, &TuoLineEdit::completionBoxActivated);
    // In a list the row is one entry of the edited text.
    connect(box, &TuoCompletionBox::textActivated, this,
        [this](const QString &s) { Q_EMIT textEdited(d_func()->isListMode() ? text() : s); });
}

void TuoLineEdit::setCompletedItems(const QStringList &items, bool autoSuggest)
{
    Q_D(TuoLineEdit);
    d->showMatches(TuoCompletionView(items), autoSuggest);
}

void TuoLineEditPrivate::showMatches(const TuoCompletionView &items, bool suggest)
{
    Q_Q(TuoLineEdit);
    const bool shown = completionBox && completionBox->isVisible();
    const QString txt = isListMode() ? (shown ? listQuery : completionText())
                                     : (shown ? completionBox->cancelledText() : q->text());

    if (items.isEmpty() || (items.size() == 1 && txt == items.at(0))) {
        if (shown) {
            completionBox->hide();
        }
        return;
    }

    TuoCompletionBox *box = q->completionBox(true);
    // Substring completion asked with the whole current text, not with the text typed before the
    // user moved through the rows.
    if (rankedPositions) {
        box->setHighlightPositions(*rankedPositions);
    } else if (substringRequest) {
        box->setHighlightText(completionText(), TuoCompletionBox::HighlightSubstring);
    } else {
        box->setHighlightText(txt, TuoCompletionBox::HighlightPrefix);
    }
    TuoCompletionBoxPrivate *const boxPrivate = TuoCompletionBoxPrivate::get(box);
    if (box->isVisible()) {
        const QListWidgetItem *current = box->currentItem();
        const QString cur = current ? current->text() : QString();
        boxPrivate->setTexts(items);
        // Without a current row there is nothing to keep, unless a row's text is empty (a null text
        // matches those); the rows are the first texts of the new list, so those tell without a
        // scan of the rows.
        const auto rowsHoldEmptyText = [&items, rows = qMin(qsizetype(box->count()), items.size())] {
            for (qsizetype row = 0; row < rows; ++row) {
                if (items.at(row).isEmpty()) {
                    return true;
                }
            }
            return false;
        };
        const QList<QListWidgetItem *> found = cur.isNull() && !rowsHoldEmptyText()
            ? QList<QListWidgetItem *>()
            : box->findItems(cur, Qt::MatchExactly);
        if (!found.isEmpty() && found.first()) {
            const bool wasBlocked = box->blockSignals(true);
            box->setCurrentItem(found.first());
            box->blockSignals(wasBlocked);
        } else {
            box->setCurrentRow(-1);
        }
    } else {
        if (!txt.isEmpty()) {
            box->setCancelledText(isListMode() ? q->text() : txt);
        }
        noteListQuery();
        boxPrivate->setTexts(items);
        box->popup();
    }

    // Inline completion stays a prefix completion, whatever the popup lists.
    const QString &first = items.at(0);
    if (autoSuggest && suggest && (!rankedPositions || first.startsWith(txt))) {
        const int index = first.indexOf(txt, 0, Qt::CaseSensitive);
        const QString s = index < 0 ? first : first.mid(index);
        q->setUserSelection(false);
        q->setCompletedText(s, true);
    }
}

void TuoLineEdit::userCancelled(const QString &cancelText)
{
    Q_D(TuoLineEdit);
    if (completionMode() != TuoCompletion::ModeDropdownListAutomatic) {
        const bool modified = isModified();
        d->replaceTextUndoably(cancelText);
        setModified(modified);
        if (d->isListMode()) {
            d->restoreListCursor(cancelText);
        }
        return;
    }

    if (!hasSelectedText()) {
        return;
    }
    if (d->userSelection) {
        deselect();
        return;
    }
    d->autoSuggest = false;
    const int start = selectionStart();
    const QString shortened = text().remove(selectionStart(), selectedText().length());
    const bool modified = isModified();
    d->replaceTextUndoably(shortened);
    setModified(modified);
    setCursorPosition(start);
    d->autoSuggest = true;
}

void TuoLineEdit::setHighlightMatches(bool enable)
{
    Q_D(TuoLineEdit);
    d->highlightMatches = enable ? 1 : 0;
    if (d->completionBox) {
        d->completionBox->setHighlightMatches(enable);
    }
}

bool TuoLineEdit::highlightMatches() const
{
    Q_D(const TuoLineEdit);
    return d->completionBox ? d->completionBox->highlightMatches() : d->highlightMatches == 1;
}

// Squeezed text and clipboard

void TuoLineEdit::setSqueezedTextEnabled(bool enable)
{
    Q_D(TuoLineEdit);
    // Already read-only: the text shown is the full text from now on, squeezed at the next resize.
    if (enable && !d->squeezedTextEnabled && isReadOnly() && d->fullText.isEmpty()) {
        d->fullText = text();
    }
    d->squeezedTextEnabled = enable;
}

bool TuoLineEdit::isSqueezedTextEnabled() const
{
    Q_D(const TuoLineEdit);
    return d->squeezedTextEnabled;
}

void TuoLineEdit::setSqueezedText(const QString &text)
{
    Q_D(TuoLineEdit);
    d->squeezedTextEnabled = true;
    setText(text);
}

void TuoLineEdit::setText(const QString &text)
{
    Q_D(TuoLineEdit);
    // The base commits any composing text.
    d->composing = false;
    if (d->squeezedTextEnabled && isReadOnly()) {
        d->fullText = text;
        d->squeeze();
    } else {
        QLineEdit::setText(text);
        // A text shown unsqueezed replaces any earlier squeezed one, also when it is the text shown
        // already (no change, so takeShownText() did not see it); keeping that one would make copy(),
        // a resize and setReadOnly(false) bring back a text that is no longer there.
        d->fullText.clear();
        d->squeezeHeadLength = 0;
        d->squeezeTailStart = 0;
    }
}

void TuoLineEdit::setReadOnly(bool readOnly)
{
    Q_D(TuoLineEdit);
    if (readOnly == isReadOnly()) {
        return;
    }
    QLineEdit::setReadOnly(readOnly);

    if (readOnly) {
        d->savedBackgroundRole = backgroundRole();
        setBackgroundRole(QPalette::Window);
        if (d->squeezedTextEnabled && d->fullText.isEmpty()) {
            d->fullText = text();
            d->squeeze();
        }
    } else {
        if (!d->fullText.isEmpty()) {
            // Taken out before it is shown: showing a text forgets the full text.
            setText(std::exchange(d->fullText, QString()));
        }
        setBackgroundRole(d->savedBackgroundRole);
    }
}

QString TuoLineEdit::originalText() const
{
    Q_D(const TuoLineEdit);
    if (d->squeezedTextEnabled && isReadOnly()) {
        return d->fullText;
    }
    return text();
}

void TuoLineEdit::resizeEvent(QResizeEvent *e)
{
    Q_D(TuoLineEdit);
    if (!d->fullText.isEmpty()) {
        d->squeeze();
    }
    QLineEdit::resizeEvent(e);
}

void TuoLineEdit::copy() const
{
    Q_D(const TuoLineEdit);
    if (!d->copyFullSelection(true)) {
        QLineEdit::copy();
    }
}

// Any change of the text but squeeze()'s own ends a squeezed display: our setText(), and also QComboBox
// and any code holding a QLineEdit pointer, which set the text through QLineEdit, or insert() and undo()
// on a read-only field. A full text kept from before would come back at the next resize, copy() or
// setReadOnly(false).
void TuoLineEditPrivate::takeShownText(const QString &text)
{
    Q_Q(TuoLineEdit);
    squeezeHeadLength = 0;
    squeezeTailStart = 0;
    if (squeezedTextEnabled && q->isReadOnly()) {
        // Shown whole for now, squeezed from the next resize on, as when squeezing is switched on.
        fullText = text;
    } else {
        fullText.clear();
    }
}

namespace {
int widthOf(const QFontMetrics &fm, const QString &s)
{
    return fm.boundingRect(s).width();
}

// @p n characters of each end around the dots. Negative counts would make left()/right() return the
// whole text; a side never has fewer than 0.
QString squeezedText(const QString &full, int n)
{
    const int side = qMax(n, 0);
    return full.left(side) + dots + full.right(side);
}

// From @p n, a length that is narrower than @p available, the longest that still is.
int longestNarrowerFrom(const QString &full, const QFontMetrics &fm, int available, int n)
{
    int fitting = n;
    int high = qMax(n, int(full.length()) / 2);
    while (fitting < high) {
        const int mid = fitting + (high - fitting + 1) / 2;
        if (widthOf(fm, squeezedText(full, mid)) < available) {
            fitting = mid;
        } else {
            high = mid - 1;
        }
    }
    return fitting;
}

// Below @p n, a length too wide for @p available, the longest that fits; 4 when none above 4 does.
int longestFittingBelow(const QString &full, const QFontMetrics &fm, int available, int n)
{
    int low = 5;
    int fitting = 4;
    int high = n - 1;
    while (low <= high) {
        const int mid = low + (high - low) / 2;
        if (widthOf(fm, squeezedText(full, mid)) <= available) {
            fitting = mid;
            low = mid + 1;
        } else {
            high = mid - 1;
        }
    }
    return fitting;
}

// How many characters of each end of @p full, @p textWidth wide, to keep around the dots.
int keptSideLength(const QString &full, int textWidth, const QFontMetrics &fm, int available)
{
    // 64-bit product: a long text times a wide field would overflow an int.
    const int n = int(qint64(full.length()) * (available - widthOf(fm, dots)) / textWidth / 2);
    if (n < 0) {
        return n;
    }
    // A binary search on the kept length from the estimate: stepping one character at a time costs a
    // measurement of the whole candidate per step, seconds for a long text whose ends are wider than
    // its average.
    const int w = widthOf(fm, squeezedText(full, n));
    if (w < available) {
        return longestNarrowerFrom(full, fm, available, n);
    }
    if (w > available) {
        return longestFittingBelow(full, fm, available, n);
    }
    return n;
}
} // namespace

void TuoLineEditPrivate::squeeze()
{
    Q_Q(TuoLineEdit);
    const QScopedValueRollback<bool> inSqueeze(squeezing, true);
    int head = 0;
    int tail = 0;
    const QString full = fullText;
    const QFontMetrics fm(q->font());
    const int available = q->width() - 2 * q->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) - 2;
    const int textWidth = widthOf(fm, full);

    if (textWidth > available && !full.isEmpty()) {
        const int n = keptSideLength(full, textWidth, fm, available);
        if (n <= minimumSqueezedSide) {
            q->QLineEdit::setText(full);
        } else {
            q->QLineEdit::setText(squeezedText(full, n));
            head = n;
            tail = int(full.length()) - n;
        }
        q->setToolTip(full);
    } else {
        q->QLineEdit::setText(full);
        q->setToolTip(QString());
        QToolTip::showText(q->mapToGlobal(QPoint(0, 0)), QString());
    }
    squeezeHeadLength = head;
    squeezeTailStart = tail;
    q->setCursorPosition(0);
}

bool TuoLineEditPrivate::copyFullSelection(bool toClipboard) const
{
    Q_Q(const TuoLineEdit);
    const int head = squeezeHeadLength;
    const int tail = squeezeTailStart;
    if (fullText.isEmpty() || head == 0 || !q->hasSelectedText()) {
        return false;
    }
    int start = q->selectionStart();
    int end = start + q->selectedText().length();

    const int dotsLength = int(dots.size());
    if (start >= head + dotsLength) {
        start = start - dotsLength - head + tail;
    } else if (start > head) {
        start = head;
    }
    if (end >= head + dotsLength) {
        end = end - dotsLength - head + tail;
    } else if (end > head) {
        end = tail;
    }
    if (start == end) {
        return false;
    }
    QGuiApplication::clipboard()->setText(
        fullText.mid(start, end - start), toClipboard ? QClipboard::Clipboard : QClipboard::Selection);
    return true;
}
