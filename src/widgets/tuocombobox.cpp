// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#include "tuocombobox.h"
#include "tuocombobox_p.h"

#include "tuoauthorized_p.h"
#include "tuocompletionlogging_p.h"
#include "tuolineedit.h"

#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QUrl>

TuoComboBoxPrivate::~TuoComboBoxPrivate() = default;

void TuoComboBoxPrivate::disconnectLineEdits()
{
    for (const QMetaObject::Connection &connection : std::as_const(lineEditDestroyedConnections)) {
        QObject::disconnect(connection);
    }
    lineEditDestroyedConnections.clear();
}

TuoComboBoxReturnRedirect::TuoComboBoxReturnRedirect(QComboBox *comboBox, QObject *parent)
    : QObject(parent)
    , combo(comboBox)
{ }

bool TuoComboBoxReturnRedirect::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !combo || combo->lineEdit() != watched) {
        return false;
    }
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) {
        return false;
    }
    // That delivery offers the key to the combo box's ancestors too (a dialog's default button);
    // accepted, it goes no further from here.
    QCoreApplication::sendEvent(combo, event);
    event->accept();
    return true;
}

TuoComboBox::TuoComboBox(QWidget *parent)
    : TuoComboBox(*new TuoComboBoxPrivate, parent)
{ }

TuoComboBox::TuoComboBox(bool editable, QWidget *parent)
    : TuoComboBox(*new TuoComboBoxPrivate, parent)
{
    setEditable(editable);
}

TuoComboBox::TuoComboBox(TuoComboBoxPrivate &dd, QWidget *parent)
    : QComboBox(parent)
    , TuoCompletionBase()
    , d_ptr(&dd)
{
    dd.q_ptr = this;
    // From the start, as a line edit: a restricted combo box is in ModeNone before it has one.
    if (!TuoAuthorized::authorize(QStringLiteral("lineedit_text_completion"))) {
        TuoCompletionBase::setCompletionMode(TuoCompletion::ModeNone);
    }
}

TuoComboBox::~TuoComboBox()
{
    Q_D(TuoComboBox);
    // The base class deletes the line edits after our private data is gone.
    d->disconnectLineEdits();
}

void TuoComboBox::setEditable(bool editable)
{
    Q_D(TuoComboBox);
    if (editable == isEditable()) {
        return;
    }
    if (editable) {
        auto *edit = new TuoLineEdit(this);
        edit->setClearButtonEnabled(true);
        setLineEdit(edit);
        return;
    }
    if (d->contextMenu) {
        d->contextMenu->close();
    }
    // A completion object the application handed in stays with the combo box for the next line edit;
    // one the line edit created goes with it.
    TuoLineEdit *const oldEdit = d->completionLineEdit;
    const QPointer<TuoCompletion> handedIn
        = oldEdit && !oldEdit->isCompletionObjectAutoDeleted() ? oldEdit->compObj() : nullptr;
    const bool handedInHandlesSignals = oldEdit && oldEdit->handleSignals();
    if (handedIn) {
        // Borrowed, so the old line edit lets go without deleting it.
        oldEdit->setCompletionObject(nullptr, false);
    }
    QComboBox::setEditable(false);
    // The base class only schedules the line edit's deletion; from now on it is not ours to use. Its
    // destroyed handler goes too: the deletion may come while we are being destroyed ourselves.
    d->disconnectLineEdits();
    if (d->completionLineEdit) {
        if (delegate() == static_cast<TuoCompletionBase *>(d->completionLineEdit)) {
            setDelegate(nullptr);
        }
        d->completionLineEdit = nullptr;
    }
    if (handedIn && handedIn != compObj()) {
        TuoCompletionBase::setCompletionObject(handedIn, handedInHandlesSignals);
    }
}

void TuoComboBox::setLineEdit(QLineEdit *edit)
{
    Q_D(TuoComboBox);
    // Installing the same line edit again would only duplicate the forwarding connections.
    if (!edit || edit == lineEdit()) {
        return;
    }
    if (!isEditable() && qstrcmp(edit->metaObject()->className(), "QLineEdit") == 0) {
        delete edit;
        edit = new TuoLineEdit(this);
    }

    const QPointer<TuoCompletion> completion = compObj();

    QComboBox::setLineEdit(edit);
    edit->setCompleter(nullptr);

    d->completionLineEdit = qobject_cast<TuoLineEdit *>(edit);
    setDelegate(d->completionLineEdit);

    if (completion && d->completionLineEdit) {
        d->completionLineEdit->setCompletionObject(completion, true);
    }
    if (!d->completionLineEdit) {
        return;
    }

    TuoLineEdit *const tuoEdit = d->completionLineEdit;
    // Taken while the line edit is alive: by the time destroyed() arrives only the address is left.
    TuoCompletionBase *const editBase = tuoEdit;
    d->lineEditDestroyedConnections.removeIf([](const QMetaObject::Connection &c) { return !c; });
    d->lineEditDestroyedConnections += connect(edit, &QObject::destroyed, this, [this, tuoEdit, editBase]() {
        Q_D(TuoComboBox);
        if (delegate() == editBase) {
            setDelegate(nullptr);
        }
        if (d->completionLineEdit == tuoEdit) {
            d->completionLineEdit = nullptr;
        }
    });
    connect(tuoEdit, &TuoLineEdit::returnKeyPressed, this, &TuoComboBox::returnPressed);
    connect(tuoEdit, &TuoLineEdit::completion, this, &TuoComboBox::completion);
    connect(tuoEdit, &TuoLineEdit::substringCompletion, this, &TuoComboBox::substringCompletion);
    connect(tuoEdit, &TuoLineEdit::textRotation, this, &TuoComboBox::textRotation);
    connect(tuoEdit, &TuoLineEdit::completionModeChanged, this, &TuoComboBox::completionModeChanged);
    connect(tuoEdit, &TuoLineEdit::entryRemoved, this, &TuoComboBox::entryRemoved);
    connect(
        tuoEdit, &TuoLineEdit::aboutToShowContextMenu, tuoEdit,
        [this](QMenu *menu) {
            Q_D(TuoComboBox);
            d->contextMenu = menu;
            Q_EMIT aboutToShowContextMenu(menu);
        },
        Qt::DirectConnection);
    connect(tuoEdit, &TuoLineEdit::completionBoxActivated, this, &QComboBox::textActivated);
    tuoEdit->installEventFilter(new TuoComboBoxReturnRedirect(this, tuoEdit));

    tuoEdit->setTrapReturnKey(d->trapReturnKey);
    d->applyPopupSettings(tuoEdit);
}

bool TuoComboBox::contains(const QString &text) const
{
    if (text.isEmpty()) {
        return false;
    }
    const int n = count();
    for (int i = 0; i < n; ++i) {
        if (itemText(i) == text) {
            return true;
        }
    }
    return false;
}

int TuoComboBox::cursorPosition() const
{
    QLineEdit *edit = isEditable() ? lineEdit() : nullptr;
    return edit ? edit->cursorPosition() : -1;
}

void TuoComboBox::setAutoCompletion(bool autocomplete)
{
    Q_D(TuoComboBox);
    if (!d->completionLineEdit) {
        return;
    }
    const TuoCompletion::CompletionMode mode
        = autocomplete ? TuoCompletion::ModeAutomatic : TuoCompletion::ModeDropdownList;
    d->completionLineEdit->setCompletionMode(mode);
    setCompletionMode(mode);
}

void TuoComboBox::setCompletionMode(TuoCompletion::CompletionMode mode)
{
    // A line edit applies the restriction itself; without one the mode is kept here until it comes.
    if (!delegate() && !TuoAuthorized::authorize(QStringLiteral("lineedit_text_completion"))) {
        mode = TuoCompletion::ModeNone;
    }
    TuoCompletionBase::setCompletionMode(mode);
}

bool TuoComboBox::autoCompletion() const
{
    return completionMode() == TuoCompletion::ModeAutomatic;
}

void TuoComboBox::setTrapReturnKey(bool trap)
{
    Q_D(TuoComboBox);
    d->trapReturnKey = trap;
    if (d->completionLineEdit) {
        d->completionLineEdit->setTrapReturnKey(trap);
    } else {
        qCWarning(
            completionLogCategory, "TuoComboBox::setTrapReturnKey not supported with a non-TuoLineEdit.");
    }
}

bool TuoComboBox::trapReturnKey() const
{
    Q_D(const TuoComboBox);
    return d->trapReturnKey;
}

bool TuoComboBox::urlDropsEnabled() const
{
    Q_D(const TuoComboBox);
    return d->completionLineEdit && d->completionLineEdit->urlDropsEnabled();
}

void TuoComboBox::setEditUrl(const QUrl &url)
{
    setEditText(url.toDisplayString());
}

void TuoComboBox::addUrl(const QUrl &url)
{
    addItem(url.toDisplayString());
}

void TuoComboBox::addUrl(const QIcon &icon, const QUrl &url)
{
    addItem(icon, url.toDisplayString());
}

void TuoComboBox::insertUrl(int index, const QUrl &url)
{
    insertItem(index, url.toDisplayString());
}

void TuoComboBox::insertUrl(int index, const QIcon &icon, const QUrl &url)
{
    insertItem(index, icon, url.toDisplayString());
}

void TuoComboBox::changeUrl(int index, const QUrl &url)
{
    setItemText(index, url.toDisplayString());
}

void TuoComboBox::changeUrl(int index, const QIcon &icon, const QUrl &url)
{
    setItemIcon(index, icon);
    setItemText(index, url.toDisplayString());
}

void TuoComboBox::setCurrentItem(const QString &item, bool insert, int index)
{
    const int n = count();
    for (int i = 0; i < n; ++i) {
        if (itemText(i) == item) {
            setCurrentIndex(i);
            return;
        }
    }
    if (!insert) {
        setCurrentIndex(-1);
        return;
    }
    // QComboBox clamps the insertion row to the end and refuses a row at or beyond its maximum
    // count; make current the row the item really landed in (none when it was refused), not a
    // neighbour.
    const int at = index < 0 ? n : qMin(index, n);
    insertItem(at, item);
    setCurrentIndex(at < count() ? at : -1);
}

void TuoComboBox::rotateText(TuoCompletionBase::KeyBindingType type)
{
    Q_D(TuoComboBox);
    if (d->completionLineEdit) {
        d->completionLineEdit->rotateText(type);
    }
}

void TuoComboBox::setCompletedText(const QString &text)
{
    Q_D(TuoComboBox);
    if (d->completionLineEdit) {
        d->completionLineEdit->setCompletedText(text);
    }
}

void TuoComboBox::setCompletedText(const QString &text, bool marked)
{
    Q_D(TuoComboBox);
    if (d->completionLineEdit) {
        d->completionLineEdit->setCompletedText(text, marked);
    }
}

void TuoComboBox::setCompletedItems(const QStringList &items, bool autoSuggest)
{
    Q_D(TuoComboBox);
    if (d->completionLineEdit) {
        d->completionLineEdit->setCompletedItems(items, autoSuggest);
    }
}

void TuoComboBox::makeCompletion(const QString &text)
{
    Q_D(TuoComboBox);
    if (d->completionLineEdit) {
        d->completionLineEdit->makeCompletion(text);
    } else if (!text.isNull()) {
        if (QAbstractItemView *itemView = view()) {
            itemView->keyboardSearch(text);
        }
    }
}

TuoCompletionBox *TuoComboBox::completionBox(bool create)
{
    Q_D(TuoComboBox);
    return d->completionLineEdit ? d->completionLineEdit->completionBox(create) : nullptr;
}

QMenu *TuoComboBox::contextMenu() const
{
    Q_D(const TuoComboBox);
    return d->contextMenu.data();
}

void TuoComboBox::contextMenuEvent(QContextMenuEvent *e)
{
    // QComboBox restores the line edit's policy through its own pointer after the menu has run its
    // event loop; if setEditable(false) ran meanwhile that pointer is null and the base crashes.
    QPointer<QLineEdit> edit = lineEdit();
    if (!edit) {
        return;
    }
    const Qt::ContextMenuPolicy policy = edit->contextMenuPolicy();
    edit->setContextMenuPolicy(Qt::DefaultContextMenu);
    edit->event(e);
    if (edit) {
        edit->setContextMenuPolicy(policy);
    }
}

QSize TuoComboBox::minimumSizeHint() const
{
    Q_D(const TuoComboBox);
    QSize size = QComboBox::minimumSizeHint();
    if (isEditable() && d->completionLineEdit) {
        const QSize button = d->completionLineEdit->clearButtonUsedSize();
        if (button.width() >= 0 && button.height() >= 0) {
            size.rwidth() += button.width();
            size.setHeight(qMax(size.height(), button.height()));
        }
    }
    return size;
}
