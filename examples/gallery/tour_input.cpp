// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
// The tour's steps for input methods and undo.
#include "tour.h"

#include "gallery.h"

#include <tuocompletionbox.h>
#include <tuolineedit.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QTextCharFormat>

namespace {
// What an input method sends: a composing text, or a commit that ends the composition.
void sendInputMethod(const QString &preedit, const QString &commit)
{
    // Composing text drawn underlined, with the cursor at its end, as input methods draw it.
    QTextCharFormat composing;
    composing.setFontUnderline(true);
    // For "compl" the underline covers positions 0 to 4 and the cursor sits at 5; its length of 1
    // makes it visible. A pure commit has no composing text and so needs no attributes.
    const QList<QInputMethodEvent::Attribute> attributes = preedit.isEmpty()
        ? QList<QInputMethodEvent::Attribute>()
        : QList<QInputMethodEvent::Attribute> {
              { QInputMethodEvent::TextFormat, 0, int(preedit.size()), composing },
              { QInputMethodEvent::Cursor, int(preedit.size()), 1, QVariant() },
          };
    QInputMethodEvent event(preedit, attributes);
    // A null string, not merely an empty one, stands for "no commit", so callers pass QString()
    // while composing.
    if (!commit.isNull()) {
        event.setCommitString(commit);
    }
    // The event goes to whatever object has the focus, so the field must be focused beforehand;
    // without a focus object nothing is sent. Delivery is synchronous, which lets the event live
    // on the stack.
    if (QObject *target = QGuiApplication::focusObject()) {
        QCoreApplication::sendEvent(target, &event);
    }
}

QString describeField(const TuoLineEdit *field)
{
    // Any selection is reported as the suggestion: a field reading "completion" with "etion"
    // selected gives "completion", "etion" selected as the suggestion.
    const QString added = field->hasSelectedText() && !field->selectedText().isEmpty()
        ? QStringLiteral(", \"%1\" selected as the suggestion").arg(field->selectedText())
        : QString();
    return QStringLiteral("\"%1\"%2").arg(field->text(), added);
}
} // namespace

// Queues one chain on a single field: compose, commit, undo, redo. Each step needs the state the
// previous one left, including the undo history, so nothing that edits the field may be put
// between them.
void GalleryTour::addInputSteps()
{
    TuoLineEdit *both = m_window->modeField(TuoCompletion::ModeDropdownListAutomatic);
    step(
        QStringLiteral("input-method-preedit"),
        QStringLiteral(
            "an input method composes \"compl\" in the Dropdown List & Automatic field: no completion"),
        [this, both] {
            // The field is emptied first because the check expects text() to stay empty: composing
            // text is not part of it until it is committed.
            key(Qt::Key_Escape);
            focus(both);
            key(Qt::Key_A, Qt::ControlModifier);
            key(Qt::Key_Delete);
            sendInputMethod(QStringLiteral("compl"), QString());
        },
        [both] { return both->text().isEmpty() && !popupShown(both->completionBox(false)); },
        [] {
            return QStringLiteral(
                "Dropdown List & Automatic: an input method composes \"compl\" (underlined); "
                "a composition alone completes nothing");
        });

    // Carries the completed text from the commit step to the redo step. The lambdas are copied and
    // run after this function has returned, so they share one string through the pointer. Each
    // check of the commit step overwrites it, which leaves the text that was accepted last.
    QSharedPointer<QString> committed(new QString);
    step(
        QStringLiteral("input-method-commit"),
        QStringLiteral("the commit completes as the same typed keys would: popup and inline suggestion"),
        [] { sendInputMethod(QString(), QStringLiteral("compl")); },
        [both, committed] {
            *committed = both->text();
            // The selection is what shows that an inline suggestion was added behind the committed
            // letters.
            return popupShown(both->completionBox(false)) && both->text().startsWith(QLatin1String("compl"))
                && both->hasSelectedText();
        },
        [both] {
            return QStringLiteral(
                "the input method commits \"compl\": the field shows %1 and the popup %2 rows, "
                "as typing c, o, m, p, l would")
                .arg(describeField(both))
                .arg(rowsOf(both->completionBox(false)));
        });

    // A single Ctrl+Z must remove the suggestion alone, leaving "compl" and a closed popup. The
    // redo step counts on exactly this one undo.
    step(
        QStringLiteral("undo"),
        QStringLiteral("Ctrl+Z takes the suggestion back, keeping what was committed"),
        [this] { key(Qt::Key_Z, Qt::ControlModifier); },
        [both] { return both->text() == QLatin1String("compl") && !popupShown(both->completionBox(false)); },
        [both] {
            return QStringLiteral(
                "Ctrl+Z undoes the suggestion: the field holds %1 again; further presses walk "
                "back through the texts shown while the letters came in")
                .arg(describeField(both));
        });

    // Comparing with the recorded text avoids naming a particular suggested word, and the
    // emptiness test keeps an unrecorded text from passing as a match.
    step(
        QStringLiteral("redo"), QStringLiteral("Ctrl+Shift+Z brings the suggestion back"),
        [this] { key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); },
        [both, committed] { return !committed->isEmpty() && both->text() == *committed; },
        [both] { return QStringLiteral("Ctrl+Shift+Z redoes it: %1").arg(describeField(both)); });
}
