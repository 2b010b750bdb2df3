// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
// Input-method commits and undoable completion edits of TuoLineEdit.
#include "tuolineedit.h"
#include "tuolineedit_p.h"

#include "tuocompletionbox.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QTextBoundaryFinder>

namespace {
// The key code a keyboard would send with @p text: the upper-case code point for a single one.
int keyCodeFor(const QString &text)
{
    const QList<uint> codePoints = text.toUcs4();
    if (codePoints.size() != 1) {
        return Qt::Key_unknown;
    }
    const uint upper = QChar::toUpper(codePoints.first());
    return upper < 0x20 ? int(Qt::Key_unknown) : int(upper);
}
} // namespace

void TuoLineEditPrivate::setUpUndo()
{
    Q_Q(TuoLineEdit);
    // An edit of the user's ends the row browsing that one undo step takes back.
    QObject::connect(q, &QLineEdit::textEdited, q, [this] { rowStepText = QString(); });
}

bool TuoLineEditPrivate::completesInputMethod(const QInputMethodEvent *e) const
{
    Q_Q(const TuoLineEdit);
    return !e->commitString().isEmpty() && !q->isReadOnly() && q->echoMode() == QLineEdit::Normal
        && q->completionMode() != TuoCompletion::ModeNone;
}

// A long commit (a pasted or dictated paragraph) as keys would lay out and complete the whole text once
// per character, minutes for 100,000 of them: all but its last character go in at once, and only the last
// one completes, as it would when typed. Returns where the keys start.
qsizetype TuoLineEditPrivate::commitLeadingPart(const QString &commit)
{
    Q_Q(TuoLineEdit);
    constexpr qsizetype longestKeyedCommit = 256;
    if (commit.size() <= longestKeyedCommit) {
        return 0;
    }
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, commit);
    graphemes.toEnd();
    const qsizetype last = qMax<qsizetype>(graphemes.toPreviousBoundary(), 0);
    QInputMethodEvent leading;
    leading.setCommitString(commit.left(last));
    q->QLineEdit::inputMethodEvent(&leading);
    return last;
}

void TuoLineEditPrivate::inputMethodCommit(QInputMethodEvent *e)
{
    Q_Q(TuoLineEdit);
    // The composing text goes, and any replacement the input method asks for is made, as the base would
    // do it; the committed text then arrives key by key, so that it completes exactly as typed text.
    if (composing || e->replacementLength() > 0 || e->replacementStart() != 0) {
        QInputMethodEvent removal;
        removal.setCommitString(QString(), e->replacementStart(), e->replacementLength());
        composing = false;
        q->QLineEdit::inputMethodEvent(&removal);
    }

    const QString commit = e->commitString();
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, commit);
    const qsizetype keysFrom = commitLeadingPart(commit);
    graphemes.setPosition(keysFrom);
    for (qsizetype start = keysFrom, next = graphemes.toNextBoundary(); next > start;
         start = next, next = graphemes.toNextBoundary()) {
        const QString chunk = commit.mid(start, next - start);
        if (chunk.at(0).isPrint()) {
            QKeyEvent key(QEvent::KeyPress, keyCodeFor(chunk), Qt::NoModifier, chunk);
            q->keyPressEvent(&key);
        } else {
            QInputMethodEvent plain;
            plain.setCommitString(chunk);
            q->QLineEdit::inputMethodEvent(&plain);
        }
    }

    // A new composition may follow the commit in the same event. The commit's own selection attributes
    // are left out: they place the cursor as if no suggestion had been added.
    if (!e->preeditString().isEmpty()) {
        QInputMethodEvent preedit(e->preeditString(), e->attributes());
        q->QLineEdit::inputMethodEvent(&preedit);
        composing = true;
    }
    e->accept();
}

void TuoLineEditPrivate::replaceTextUndoably(const QString &text)
{
    Q_Q(TuoLineEdit);
    replaceRangeUndoably(0, q->text().size(), text);
}

namespace {
// The code units @p a and @p b begin with alike, short of splitting a surrogate pair.
qsizetype commonPrefixLength(QStringView a, QStringView b)
{
    qsizetype common = 0;
    const qsizetype shorter = qMin(a.size(), b.size());
    while (common < shorter && a.at(common) == b.at(common)) {
        ++common;
    }
    if (common > 0 && a.at(common - 1).isHighSurrogate()) {
        --common;
    }
    return common;
}
} // namespace

void TuoLineEditPrivate::replaceRangeUndoably(int start, int end, const QString &text)
{
    Q_Q(TuoLineEdit);
    // Any other completion edit ends the row browsing (showRowText() sets it again for its own).
    rowStepText = QString();
    const QString old = q->text();
    const int cursorAfter = start + int(text.size());
    // Where the base would refuse or reshape an edit, the completion keeps the plain replacement.
    if (q->isReadOnly() || q->echoMode() != QLineEdit::Normal || q->validator()
        || !q->inputMask().isEmpty()) {
        q->setText(old.left(start) + text + old.mid(end));
        if (q->cursorPosition() != cursorAfter) {
            q->setCursorPosition(cursorAfter);
        }
        return;
    }
    const QStringView replaced = QStringView(old).mid(start, end - start);
    if (text == replaced) {
        q->setCursorPosition(cursorAfter);
        q->setModified(false);
        return;
    }

    const int oldCursor = q->cursorPosition();
    const bool hadSelection = q->hasSelectedText();
    const qsizetype common = commonPrefixLength(replaced, text);
    insertAsUndoStep(start + int(common), end, text.mid(common));
    q->setModified(false);
    fullText.clear();
    squeezeHeadLength = 0;
    squeezeTailStart = 0;
    emitSetTextSignals(oldCursor, hadSelection);
}

void TuoLineEditPrivate::insertAsUndoStep(int from, int end, const QString &added)
{
    Q_Q(TuoLineEdit);
    // QLineEdit::setText() would empty the undo stack; these edits enter it. Its signals are the ones
    // setText() gives, sent by emitSetTextSignals().
    const QSignalBlocker blocker(q);
    if (from < end) {
        // Replacing a range starts an undo step of its own.
        q->setSelection(from, end - from);
    } else {
        q->deselect();
        // So does a move of the cursor: the added text is one step, the typed text another.
        if (q->cursorPosition() == from && from > 0) {
            q->setCursorPosition(from - 1);
        }
        q->setCursorPosition(from);
    }
    q->insert(added);
}

void TuoLineEditPrivate::emitSetTextSignals(int oldCursor, bool hadSelection)
{
    Q_Q(TuoLineEdit);
    Q_EMIT q->textChanged(q->text());
    if (hadSelection) {
        Q_EMIT q->selectionChanged();
    }
    if (q->cursorPosition() != oldCursor) {
        Q_EMIT q->cursorPositionChanged(oldCursor, q->cursorPosition());
    }
}

void TuoLineEditPrivate::showRowText(const QString &text)
{
    Q_Q(TuoLineEdit);
    // Moving on through the rows replaces the step of the row before: accepting a row is one step.
    if (!rowStepText.isNull() && q->text() == rowStepText && q->isUndoAvailable()) {
        const QSignalBlocker blocker(q);
        q->undo();
    }
    const QString before = q->text();
    replaceTextUndoably(text);
    // A row that is the text already added no step: the next row must not undo someone else's.
    rowStepText = text != before ? text : QString();
}

void TuoLineEditPrivate::undoOrRedo(bool redo)
{
    Q_Q(TuoLineEdit);
    rowStepText = QString();
    // The rows were found for a text that is no longer there.
    if (completionBox && completionBox->isVisible()) {
        completionBox->hide();
    }
    if (redo) {
        q->redo();
    } else {
        q->undo();
    }
}
