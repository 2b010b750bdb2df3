// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
// Completion of one entry of a list ("ann@example.org, bo") in TuoLineEdit.
#include "tuolineedit.h"
#include "tuolineedit_p.h"

#include "tuocompletionbox.h"

#include <QKeyEvent>
#include <QSignalBlocker>

int TuoLineEditPrivate::listEntryStart(const QString &text, int cursor) const
{
    const int placedEnd = placedStart + int(placedText.size());
    const bool placed = placedStart >= 0 && placedEnd <= text.size()
        && QStringView(text).mid(placedStart, placedText.size()) == placedText;
    int start = 0;
    for (const QString &separator : listSeparators) {
        qsizetype from = cursor - separator.size();
        while (from >= 0) {
            const qsizetype at = text.lastIndexOf(separator, from);
            if (at < 0) {
                break;
            }
            // An item that holds a separator ("Doe, Jane") stays one entry where completion put it.
            if (placed && at >= placedStart && at < placedEnd) {
                from = placedStart - separator.size();
                continue;
            }
            start = qMax(start, int(at + separator.size()));
            break;
        }
    }
    while (start < cursor && text.at(start).isSpace()) {
        ++start;
    }
    return start;
}

TuoLineEditPrivate::ListEntry TuoLineEditPrivate::listEntry() const
{
    Q_Q(const TuoLineEdit);
    const int cursor = q->cursorPosition();
    ListEntry entry;
    entry.start = listEntryStart(q->text(), cursor);
    entry.end = cursor;
    // The suggestion is the completion's own text: it belongs to the entry it completes.
    if (q->hasSelectedText() && !userSelection && q->selectionStart() == cursor) {
        entry.end = cursor + int(q->selectedText().size());
    }
    return entry;
}

QString TuoLineEditPrivate::completionText() const
{
    Q_Q(const TuoLineEdit);
    if (!isListMode()) {
        return q->text();
    }
    const ListEntry entry = listEntry();
    return q->text().mid(entry.start, entry.end - entry.start);
}

bool TuoLineEditPrivate::cursorAtCompletionEnd() const
{
    Q_Q(const TuoLineEdit);
    const QString text = q->text();
    if (!isListMode()) {
        return q->cursorPosition() == text.size();
    }
    for (qsizetype i = listEntry().end; i < text.size(); ++i) {
        for (const QString &separator : listSeparators) {
            if (QStringView(text).mid(i).startsWith(separator)) {
                return true;
            }
        }
        if (!text.at(i).isSpace()) {
            return false;
        }
    }
    return true;
}

void TuoLineEditPrivate::noteListQuery()
{
    if (isListMode()) {
        listQueryStart = listEntry().start;
        listQuery = completionText();
    }
}

void TuoLineEditPrivate::setListEntryText(const QString &text, bool marked)
{
    Q_Q(TuoLineEdit);
    const ListEntry entry = listEntry();
    const QString old = q->text();
    const QString current = old.mid(entry.start, entry.end - entry.start);
    if (text == current) {
        q->setUserSelection(true);
        return;
    }
    // The base line edit keeps at most maxLength() characters: only what it keeps is suggested.
    const qsizetype tail = old.size() - entry.end;
    if (entry.start + text.size() + tail > q->maxLength() && q->maxLength() <= old.size()) {
        q->setUserSelection(true);
        return;
    }
    replaceRangeUndoably(entry.start, entry.end, text);
    const int shownEnd = int(q->text().size() - tail);
    placedStart = entry.start;
    placedText = q->text().mid(entry.start, shownEnd - entry.start);
    // As in the whole field: the part beyond what the entry held is the suggestion.
    if (marked && placedText.size() > current.size()) {
        q->setSelection(shownEnd, int(current.size() - placedText.size()));
    }
    q->setUserSelection(false);
}

void TuoLineEditPrivate::showRowEntry(const QString &text)
{
    Q_Q(TuoLineEdit);
    ListEntry entry = listEntry();
    // As showRowText(): the row the user moved to is one undo step, whichever rows came before it.
    if (!rowStepText.isNull() && q->text() == rowStepText && q->isUndoAvailable()) {
        {
            const QSignalBlocker blocker(q);
            q->undo();
        }
        // Undo leaves the cursor where it likes; the step itself says which entry it replaced.
        if (q->text() == rowStepBase) {
            entry = rowStepEntry;
        }
    }
    const QString before = q->text();
    replaceRangeUndoably(entry.start, entry.end, text);
    placedStart = entry.start;
    placedText = text;
    rowStepBase = before;
    rowStepEntry = entry;
    // A row that is the entry already added no step: the next row must not undo someone else's.
    rowStepText = q->text() != before ? q->text() : QString();
}

void TuoLineEditPrivate::moveListSuggestionBoundary(QKeyEvent *e)
{
    Q_Q(TuoLineEdit);
    inKeyHandling = true;
    const int start = q->selectionStart();
    const int suggestionEnd = start + int(q->selectedText().size());
    q->deselect();
    q->QLineEdit::keyPressEvent(e);
    const int pos = q->cursorPosition();
    q->setModified(false);
    q->setSelection(suggestionEnd, pos - suggestionEnd);
    if (pos > start && e->key() == Qt::Key_Right) {
        syncUserText(q->text());
    }
    inKeyHandling = false;
}

void TuoLineEditPrivate::restoreListCursor(const QString &cancelText)
{
    Q_Q(TuoLineEdit);
    const int end = listQueryStart + int(listQuery.size());
    if (q->text() == cancelText && end <= cancelText.size()
        && QStringView(cancelText).mid(listQueryStart, listQuery.size()) == listQuery) {
        q->setCursorPosition(end);
    }
}

QStringList TuoLineEditPrivate::usableSeparators(const QStringList &separators)
{
    QStringList kept;
    for (const QString &separator : separators) {
        if (!separator.isEmpty() && !kept.contains(separator)) {
            kept.append(separator);
        }
    }
    return kept;
}

void TuoLineEdit::setListSeparators(const QStringList &separators)
{
    Q_D(TuoLineEdit);
    const QStringList kept = TuoLineEditPrivate::usableSeparators(separators);
    if (kept == d->listSeparators) {
        return;
    }
    d->listSeparators = kept;
    d->placedStart = -1;
    d->placedText = QString();
    // The rows were found for what completion worked on before.
    if (d->completionBox && d->completionBox->isVisible()) {
        d->completionBox->hide();
    }
}

QStringList TuoLineEdit::listSeparators() const
{
    Q_D(const TuoLineEdit);
    return d->listSeparators;
}
