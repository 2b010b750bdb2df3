// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
// The tour's steps for completion sources: a path completed from a directory listed in the background.
#include "tour.h"

#include "gallery.h"

#include <tuocompletionbox.h>
#include <tuolineedit.h>

// Adds two steps that both work on the path field and build on each other. The first types /usr/
// into the focused field and the second types sh behind it, so the second only makes sense while
// the text and the popup of the first are still there.
void GalleryTour::addSourcesSteps()
{
    TuoLineEdit *path = m_window->pathField();
    step(
        QStringLiteral("path-listing"),
        QStringLiteral("typing /usr/ in the path field lists /usr in the background and shows its entries"),
        [this, path] {
            key(Qt::Key_Escape);
            focus(path);
            type(QStringLiteral("/usr/"));
        },
        [path] {
            TuoCompletionBox *box = path->completionBox(false);
            // The items are read only for a box that popupShown() accepts. One entry is asked for,
            // so other rows may vary between machines.
            return popupShown(box) && box->items().contains(QLatin1String("/usr/share/"));
        },
        [path] {
            return QStringLiteral("the path field lists /usr off the GUI thread: %1 rows arrived, "
                                  "directories with a folder icon and a trailing \"/\"")
                .arg(rowsOf(path->completionBox(false)));
        });

    step(
        QStringLiteral("path-narrowed"), QStringLiteral("sh narrows the rows to /usr/share/"),
        [this] { type(QStringLiteral("sh")); },
        [path] {
            TuoCompletionBox *box = path->completionBox(false);
            // Equality, so a second row left in the popup fails the step.
            return popupShown(box) && box->items() == QStringList { QStringLiteral("/usr/share/") };
        },
        [] { return QStringLiteral("typing \"sh\" leaves one row, /usr/share/"); });
}
