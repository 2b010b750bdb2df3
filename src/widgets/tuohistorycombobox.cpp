// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#include "tuohistorycombobox.h"
#include "tuohistorycombobox_p.h"

#include "tuocompletion.h"
#include "tuostandardshortcut_p.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QScopedValueRollback>
#include <QSet>
#include <QSettings>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

TuoHistoryComboBoxPrivate::~TuoHistoryComboBoxPrivate() = default;

void TuoHistoryComboBoxPrivate::init(bool useCompletion)
{
    Q_Q(TuoHistoryComboBox);
    q->setMaxCount(50);
    if (useCompletion) {
        if (TuoCompletion *completion = q->completionObject(true)) {
            completion->setOrder(TuoCompletion::Weighted);
        }
    }
    q->setInsertPolicy(QComboBox::NoInsert);
    rotationIndex = -1;
    rotatedPastEnd = false;

    // Whole value, byte for byte: shells accept colon-separated lists here, we do not.
    const QByteArray histControl = qgetenv("HISTCONTROL");
    if (histControl == "ignoredups" || histControl == "ignoreboth") {
        q->setDuplicatesEnabled(false);
    }

    // Rows removed behind our back (QComboBox::setMaxCount() trimming the list, removeItem(), also
    // through the base class) take their texts out of the completion object too.
    QObject::connect(q->model(), &QAbstractItemModel::rowsAboutToBeRemoved, q,
        [this](const QModelIndex &parent, int first, int last) {
            Q_Q(TuoHistoryComboBox);
            if (editingHistory || parent.isValid()) {
                return;
            }
            for (int row = first; row <= last; ++row) {
                removedTexts.append(q->itemText(row));
            }
        });
    QObject::connect(q->model(), &QAbstractItemModel::rowsRemoved, q, [this]() {
        const QStringList texts = std::exchange(removedTexts, QStringList());
        for (const QString &text : texts) {
            dropFromCompletion(text);
        }
    });
    QObject::connect(
        q, &TuoComboBox::aboutToShowContextMenu, q, [this](QMenu *menu) { addClearHistoryAction(menu); });
    QObject::connect(q, &QComboBox::activated, q, &TuoHistoryComboBox::reset);
    // Shift+Delete forgot the entry in the completion object: the history forgets it too.
    QObject::connect(q, &TuoComboBox::entryRemoved, q, &TuoHistoryComboBox::removeFromHistory);
    QObject::connect(q, &TuoComboBox::returnPressed, q, [this]() {
        rotationIndex = -1;
        rotatedPastEnd = false;
    });
    // Queued: the base combo box and the line edit finish their own Return handling first.
    QObject::connect(
        q, &TuoComboBox::returnPressed, q, [this](const QString &text) { reportTypedTextActivated(text); },
        Qt::QueuedConnection);
}

QIcon TuoHistoryComboBoxPrivate::iconFor(const QString &item) const
{
    return iconProvider ? iconProvider(item) : QIcon();
}

void TuoHistoryComboBoxPrivate::dropFromCompletion(const QString &text)
{
    Q_Q(TuoHistoryComboBox);
    TuoCompletion *completion = q->compObj();
    if (completion && !q->contains(text)) {
        completion->removeItem(text);
    }
}

void TuoHistoryComboBoxPrivate::rotateUp()
{
    Q_Q(TuoHistoryComboBox);
    if (rotationIndex == -1) {
        typedText = q->currentText();
    }
    ++rotationIndex;

    const QString shown = q->currentText();
    const int last = q->count() - 1;
    while (rotationIndex < last
        && (q->itemText(rotationIndex) == shown || q->itemText(rotationIndex).isEmpty())) {
        ++rotationIndex;
    }
    if (rotationIndex < q->count()) {
        q->setCurrentIndex(rotationIndex);
        return;
    }

    rotationIndex = -1;
    rotatedPastEnd = true;
    if (q->count() > 0 && q->itemText(0) == typedText) {
        rotationIndex = 0;
    }
    q->setEditText(typedText);
}

void TuoHistoryComboBoxPrivate::rotateDown()
{
    Q_Q(TuoHistoryComboBox);
    if (rotationIndex == -1) {
        typedText = q->currentText();
    }
    --rotationIndex;

    const QString shown = q->currentText();
    while (
        rotationIndex >= 0 && (q->itemText(rotationIndex) == shown || q->itemText(rotationIndex).isEmpty())) {
        --rotationIndex;
    }
    if (rotationIndex >= 0) {
        q->setCurrentIndex(rotationIndex);
        return;
    }

    if (rotatedPastEnd && rotationIndex == -2) {
        // Wrap around to the oldest entry. An empty history has none: the typed text stays, or the
        // next step would take the emptied field for what the user typed.
        rotatedPastEnd = false;
        rotationIndex = q->count() - 1;
        if (rotationIndex >= 0) {
            q->setEditText(q->itemText(rotationIndex));
        }
        return;
    }

    rotationIndex = -1;
    if (q->currentText() != typedText) {
        q->setEditText(typedText);
    }
}

void TuoHistoryComboBoxPrivate::addClearHistoryAction(QMenu *menu)
{
    Q_Q(TuoHistoryComboBox);
    if (!menu) {
        return;
    }
    menu->addSeparator();
    QAction *action = menu->addAction(QIcon::fromTheme(QStringLiteral("edit-clear-history")),
        TuoHistoryComboBox::tr("Clear &History", "@action:inmenu"));
    QObject::connect(action, &QAction::triggered, q, [q]() {
        q->clearHistory();
        Q_EMIT q->cleared();
    });
    if (q->count() == 0) {
        action->setEnabled(false);
    }
}

void TuoHistoryComboBoxPrivate::reportTypedTextActivated(const QString &text)
{
    Q_Q(TuoHistoryComboBox);
    // The base combo box reports nothing for a text it does not insert; report it ourselves.
    if (q->insertPolicy() == QComboBox::NoInsert
        && q->findData(text, Qt::DisplayRole, Qt::MatchFixedString | Qt::MatchCaseSensitive) == -1) {
        Q_EMIT q->textActivated(text);
        return;
    }
    if (q->insertPolicy() != QComboBox::InsertAtCurrent && q->count() >= q->maxCount()) {
        Q_EMIT q->textActivated(text);
    }
}

TuoHistoryComboBox::TuoHistoryComboBox(QWidget *parent)
    : TuoHistoryComboBox(true, parent)
{ }

TuoHistoryComboBox::TuoHistoryComboBox(bool useCompletion, QWidget *parent)
    : TuoComboBox(*new TuoHistoryComboBoxPrivate, parent)
{
    Q_D(TuoHistoryComboBox);
    d->init(useCompletion);
    setEditable(true);
}

TuoHistoryComboBox::~TuoHistoryComboBox() = default;

void TuoHistoryComboBox::setHistoryItems(const QStringList &items)
{
    setHistoryItems(items, false);
}

void TuoHistoryComboBox::setHistoryItems(const QStringList &items, bool setCompletionList)
{
    Q_D(TuoHistoryComboBox);
    const QScopedValueRollback<bool> editing(d->editingHistory, true);
    QStringList texts = items;
    clear();

    const int max = maxCount();
    if (max < 1) {
        texts.clear();
    } else if (texts.size() > max) {
        texts.erase(texts.begin(), texts.begin() + (texts.size() - max));
    }

    insertItems(texts);

    TuoCompletion *completion = compObj();
    if (setCompletionList && completion) {
        completion->setOrder(TuoCompletion::Insertion);
        completion->setItems(texts);
        completion->setOrder(TuoCompletion::Weighted);
    }

    clearEditText();
}

QStringList TuoHistoryComboBox::historyItems() const
{
    QStringList texts;
    const int n = count();
    texts.reserve(n);
    for (int i = 0; i < n; ++i) {
        texts.append(itemText(i));
    }
    return texts;
}

void TuoHistoryComboBox::insertItems(const QStringList &items)
{
    Q_D(TuoHistoryComboBox);
    for (const QString &item : items) {
        if (!item.isEmpty() && !item.contains(QChar(0))) {
            insertItem(count(), d->iconFor(item), item);
        }
    }
}

bool TuoHistoryComboBox::useCompletion() const
{
    return compObj() != nullptr;
}

void TuoHistoryComboBox::addToHistory(const QString &item)
{
    Q_D(TuoHistoryComboBox);
    const QScopedValueRollback<bool> editing(d->editingHistory, true);
    // The completion object refuses a text with U+0000; so does the history, or the two would differ.
    if (item.isEmpty() || item.contains(QChar(0)) || (count() > 0 && itemText(0) == item)) {
        return;
    }

    bool removedCurrent = false;
    if (!duplicatesEnabled()) {
        int i = 0;
        while (i < count()) {
            if (itemText(i) == item) {
                if (!removedCurrent) {
                    removedCurrent = i == currentIndex();
                }
                removeItem(i);
            } else {
                ++i;
            }
        }
    }

    // A full QComboBox drops its last row by itself when a row is inserted, so the trimming below
    // would never see that entry; note it now so that it leaves the completion object too.
    const int max = std::max(maxCount(), 0);
    const bool inserted = max > 0;
    QString droppedByInsertion;
    bool dropsRow = false;
    if (inserted && count() >= max) {
        dropsRow = true;
        droppedByInsertion = itemText(count() - 1);
    }

    insertItem(0, d->iconFor(item), item);
    if (removedCurrent) {
        setCurrentIndex(0);
    }

    const bool hasCompletion = compObj() != nullptr;
    if (dropsRow && hasCompletion) {
        d->dropFromCompletion(droppedByInsertion);
    }
    while (count() > max) {
        const QString oldest = itemText(count() - 1);
        removeItem(count() - 1);
        if (hasCompletion) {
            d->dropFromCompletion(oldest);
        }
    }

    // A list that holds nothing (maximum count 0) refused the entry; so does the completion object.
    if (hasCompletion && inserted) {
        compObj()->addItem(item);
    }
}

bool TuoHistoryComboBox::removeFromHistory(const QString &item)
{
    Q_D(TuoHistoryComboBox);
    const QScopedValueRollback<bool> editing(d->editingHistory, true);
    if (item.isEmpty()) {
        return false;
    }
    const QString text = currentText();
    bool removed = false;
    int i = 0;
    while (i < count()) {
        if (itemText(i) == item) {
            removeItem(i);
            removed = true;
        } else {
            ++i;
        }
    }
    if (removed) {
        if (TuoCompletion *completion = compObj()) {
            completion->removeItem(item);
        }
    }
    setEditText(text);
    return removed;
}

void TuoHistoryComboBox::clearHistory()
{
    Q_D(TuoHistoryComboBox);
    const QScopedValueRollback<bool> editing(d->editingHistory, true);
    const QString text = currentText();
    clear();
    if (TuoCompletion *completion = compObj()) {
        completion->clear();
    }
    setEditText(text);
}

void TuoHistoryComboBox::reset()
{
    Q_D(TuoHistoryComboBox);
    d->rotationIndex = -1;
    d->rotatedPastEnd = false;
}

void TuoHistoryComboBox::setIconProvider(std::function<QIcon(const QString &)> provider)
{
    Q_D(TuoHistoryComboBox);
    d->iconProvider = std::move(provider);
}

void TuoHistoryComboBox::keyPressEvent(QKeyEvent *e)
{
    Q_D(TuoHistoryComboBox);
    const QKeySequence key(e->keyCombination());
    if (TuoStandardShortcut::rotateUp().contains(key)) {
        d->rotateUp();
    } else if (TuoStandardShortcut::rotateDown().contains(key)) {
        d->rotateDown();
    } else {
        TuoComboBox::keyPressEvent(e);
    }
}

void TuoHistoryComboBox::wheelEvent(QWheelEvent *e)
{
    Q_D(TuoHistoryComboBox);
    QAbstractItemView *itemView = view();
    if (itemView && itemView->isVisible()) {
        // A scroll area scrolls on events that reach its viewport; sent to the view itself the
        // turn would be dropped.
        QCoreApplication::sendEvent(itemView->viewport(), e);
        return;
    }
    const int delta = e->angleDelta().y();
    if (delta == 0) {
        // Scroll begin and end, or a sideways scroll: not a turn of ours.
        e->ignore();
        return;
    }
    if ((delta > 0) != (d->wheelDelta > 0)) {
        d->wheelDelta = 0;
    }
    d->wheelDelta += delta;
    for (; d->wheelDelta >= QWheelEvent::DefaultDeltasPerStep;
         d->wheelDelta -= QWheelEvent::DefaultDeltasPerStep) {
        d->rotateUp();
    }
    for (; d->wheelDelta <= -QWheelEvent::DefaultDeltasPerStep;
         d->wheelDelta += QWheelEvent::DefaultDeltasPerStep) {
        d->rotateDown();
    }
    e->accept();
}

void TuoHistoryComboBox::saveHistory(QSettings &settings, const QString &key) const
{
    if (key.isEmpty()) {
        return;
    }
    settings.setValue(key, historyItems());
}

bool TuoHistoryComboBox::restoreHistory(const QSettings &settings, const QString &key)
{
    if (key.isEmpty() || !settings.contains(key)) {
        return false;
    }
    const QVariant value = settings.value(key);

    // Newest first: of an over-long list the oldest entries go, as addToHistory() would drop them.
    const int max = maxCount();
    const bool unique = !duplicatesEnabled();
    QStringList texts;
    QSet<QString> seen;
    const auto take = [&](const QString &text) {
        if (text.isEmpty() || text.contains(QChar(0)) || (unique && seen.contains(text))) {
            return;
        }
        if (unique) {
            seen.insert(text);
        }
        texts.append(text);
    };

    // The shapes a list of texts comes back in: INI files return a one-entry list as a plain text and
    // an empty one as an invalid value; a list that also holds other values is a variant list.
    switch (value.typeId()) {
    case QMetaType::QStringList: {
        const QStringList list = value.toStringList();
        for (auto it = list.cbegin(); it != list.cend() && texts.size() < max; ++it) {
            take(*it);
        }
        break;
    }
    case QMetaType::QVariantList: {
        const QVariantList list = value.toList();
        for (auto it = list.cbegin(); it != list.cend() && texts.size() < max; ++it) {
            if (it->typeId() == QMetaType::QString) {
                take(it->toString());
            }
        }
        break;
    }
    case QMetaType::QString:
        if (max > 0) {
            take(value.toString());
        }
        break;
    default:
        break;
    }

    setHistoryItems(texts, true);
    return true;
}
