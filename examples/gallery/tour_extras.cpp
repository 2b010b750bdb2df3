// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
// The tour's steps through the additions' sections (extras.cpp).
#include "tour.h"

#include "gallery.h"

#include <tuocompletionbox.h>
#include <tuolineedit.h>

#include <QListView>
#include <QStandardItemModel>

namespace {
// Shortens a list for a screenshot's description. The dots appear only when something was cut:
// with n = 5, six rows give five and "...", while five rows come back unchanged. The dots are
// appended to the copy made by mid(), so the caller's list stays as it was.
QStringList firstOf(const QStringList &rows, int n)
{
    return rows.size() > n ? rows.mid(0, n) << QStringLiteral("...") : rows;
}
} // namespace

// Queues two pairs of steps, one for the Highlighted field and one for the Model field. The second
// step of each pair builds on the focus and text left by the first, so a pair must stay together
// and in order.
void GalleryTour::addExtrasSteps()
{
    TuoLineEdit *highlighted = m_window->highlightedField();
    step(
        QStringLiteral("highlight-prefix"),
        QStringLiteral("the Highlighted field's popup bolds the typed prefix"),
        [this, highlighted] {
            focus(highlighted);
            type(QStringLiteral("compl"));
        },
        [highlighted] {
            TuoCompletionBox *box = highlighted->completionBox(false);
            // An open popup alone would not show that the right part is bold, so the highlighted
            // text and the mode are checked as well.
            return popupShown(box) && box->highlightText() == QLatin1String("compl")
                && box->highlightMode() == TuoCompletionBox::HighlightPrefix;
        },
        [highlighted] {
            return QStringLiteral("Highlighted: \"compl\" in bold at the start of every row: %1")
                .arg(firstOf(highlighted->completionBox(false)->items(), 5).join(QStringLiteral(", ")));
        });
    step(
        QStringLiteral("highlight-substring"),
        QStringLiteral("after Ctrl+T the popup bolds the typed text wherever it occurs"),
        [this] {
            // The field still has the focus from the step before. Ctrl+A lets "ought" replace
            // "compl", and Ctrl+T comes last so that it switches the mode with the new text
            // already in place.
            key(Qt::Key_Escape);
            key(Qt::Key_A, Qt::ControlModifier);
            type(QStringLiteral("ought"));
            key(Qt::Key_T, Qt::ControlModifier);
        },
        [highlighted] {
            TuoCompletionBox *box = highlighted->completionBox(false);
            // The mode check tells this popup from one shown before Ctrl+T took effect; at least
            // three rows are required.
            return popupShown(box) && box->highlightText() == QLatin1String("ought")
                && box->highlightMode() == TuoCompletionBox::HighlightSubstring && box->count() > 2;
        },
        [highlighted] {
            return QStringLiteral("Highlighted: Ctrl+T on \"ought\" lists %1 words containing it, "
                                  "the part in bold: %2")
                .arg(highlighted->completionBox(false)->count())
                .arg(firstOf(highlighted->completionBox(false)->items(), 5).join(QStringLiteral(", ")));
        });

    TuoLineEdit *modelField = m_window->modelField();
    QStandardItemModel *model = m_window->itemModel();
    // The list is looked up by its object name, so this string has to match the name the window
    // gives it.
    auto *view = m_window->findChild<QListView *>(QStringLiteral("modelRows"));
    step(
        QStringLiteral("model-completion"),
        QStringLiteral("the Model field's popup lists the B rows of the list"),
        [this, modelField] {
            key(Qt::Key_Escape);
            focus(modelField);
            type(QStringLiteral("B"));
        },
        [modelField] {
            // Other B rows may be listed too, but Berlin has to be among them because the next
            // step renames it.
            TuoCompletionBox *box = modelField->completionBox(false);
            return popupShown(box) && box->items().contains(QLatin1String("Berlin"));
        },
        [modelField] {
            return QStringLiteral("Model: \"B\" completes from the list's rows: %1")
                .arg(modelField->completionBox(false)->items().join(QStringLiteral(", ")));
        });
    step(
        QStringLiteral("model-edited"),
        QStringLiteral("after the row Berlin is renamed Bonn in the list, \"Bo\" completes to Bonn"),
        [this, view, modelField] {
            key(Qt::Key_Escape);
            focus(view);
            // Row 4, the fifth, must be Berlin. It has to be current before F2, which opens the
            // editor on the current row; Ctrl+A then makes "Bonn" replace the old name and Return
            // commits it.
            view->setCurrentIndex(view->model()->index(4, 0));
            key(Qt::Key_F2);
            key(Qt::Key_A, Qt::ControlModifier);
            type(QStringLiteral("Bonn"));
            key(Qt::Key_Return);
            focus(modelField);
            // The field still holds the "B" of the step before, so this one letter makes it "Bo".
            type(QStringLiteral("o"));
        },
        [modelField, model] {
            TuoCompletionBox *box = modelField->completionBox(false);
            // Both ends are checked: the model's item holds the new name, and the popup offers it
            // as its single row. Another row starting with "Bo" would fail this comparison.
            return model->item(4)->text() == QLatin1String("Bonn") && popupShown(box)
                && box->items() == QStringList { QStringLiteral("Bonn") };
        },
        [modelField] {
            return QStringLiteral("Model: the row Berlin edited to Bonn; %1 now completes to %2")
                .arg(
                    modelField->text(), modelField->completionBox(false)->items().join(QStringLiteral(", ")));
        });
}
