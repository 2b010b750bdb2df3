// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
// The tour's steps through the fuzzy and substring fields (ranked.cpp).
#include "tour.h"

#include "gallery.h"

#include <tuocompletionbox.h>
#include <tuolineedit.h>

// Queues three steps that type into the fuzzy field, then into the substring field, and finally
// close the latter's popup. The two typing steps wait for an open popup that highlights by
// positions and has enough rows, rather than for particular words. The closing step depends on the
// text and focus left by the one before it.
void GalleryTour::addRankedSteps()
{
    // Joins at most five rows for a description and adds "..." when there are more, so seven rows
    // give five and the dots. It reads the popup when the description is made, not when the step
    // is queued.
    const auto rows = [](TuoLineEdit *edit) {
        const QStringList items = edit->completionBox(false)->items();
        return (items.size() > 5 ? items.mid(0, 5) << QStringLiteral("...") : items)
            .join(QStringLiteral(", "));
    };
    TuoLineEdit *fuzzy = m_window->fuzzyField();
    step(
        QStringLiteral("fuzzy"),
        QStringLiteral("the Fuzzy field lists words holding the typed letters in order, best first"),
        [this, fuzzy] {
            focus(fuzzy);
            type(QStringLiteral("cmpltn"));
        },
        [fuzzy] {
            TuoCompletionBox *box = fuzzy->completionBox(false);
            // The matched letters need not be adjacent: "cmpltn" is found in "completion" by
            // skipping o, e, i and o.
            return popupShown(box) && box->highlightMode() == TuoCompletionBox::HighlightPositions
                && box->count() > 0;
        },
        [fuzzy, rows] {
            return QStringLiteral("Fuzzy: \"cmpltn\" lists %1 words, its letters in bold: %2")
                .arg(fuzzy->completionBox(false)->count())
                .arg(rows(fuzzy));
        });
    TuoLineEdit *substring = m_window->substringField();
    step(
        QStringLiteral("substring"),
        QStringLiteral("the Substring field lists words containing the typed text, word starts first"),
        [this, substring] {
            // Closes the popup the fuzzy step left open before the focus moves on.
            key(Qt::Key_Escape);
            focus(substring);
            type(QStringLiteral("tion"));
        },
        [substring] {
            TuoCompletionBox *box = substring->completionBox(false);
            return popupShown(box) && box->highlightMode() == TuoCompletionBox::HighlightPositions
                && box->count() > 2;
        },
        [substring, rows] {
            return QStringLiteral("Substring: \"tion\" lists %1 words containing it, the part in bold: %2")
                .arg(substring->completionBox(false)->count())
                .arg(rows(substring));
        });
    step(
        QStringLiteral("substring-closed"),
        QStringLiteral("Escape closes the popup and keeps the typed text"), [this] { key(Qt::Key_Escape); },
        [substring] {
            // Both halves matter: an Escape that also cleared or changed the field would fail
            // here.
            return !popupShown(substring->completionBox(false)) && substring->text() == QLatin1String("tion");
        },
        [] { return QStringLiteral("Substring: the popup is closed, \"tion\" stays"); });
}
