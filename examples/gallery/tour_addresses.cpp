// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
// The tour's steps through the e-mail field's list of addresses (addresses.cpp).
#include "tour.h"

#include "gallery.h"

#include <tuocompletionbox.h>
#include <tuolineedit.h>

#include <QLabel>

// Queues four steps that play out as one session in the e-mail field. Each step's action carries
// on from the text, cursor and popup its predecessor left, so the order is fixed: one address is
// taken, a second is added after it, a third is typed between them, and its row is chosen. The
// lambdas run after being stored, so they capture pointers and strings by value.
void GalleryTour::addAddressSteps()
{
    auto *email = qobject_cast<TuoLineEdit *>(m_window->emailField());
    QLabel *state = m_window->emailStateLabel();
    const auto rows = [email] { return email->completionBox(false)->items().join(QStringLiteral(", ")); };
    // An empty expected list means the popup must be closed. Otherwise the popup must be open with
    // exactly these rows in this order, so an extra match fails the step too.
    const auto shows = [email](const QString &text, const QStringList &expected) {
        TuoCompletionBox *box = email->completionBox(false);
        return email->text() == text
            && (expected.isEmpty() ? !popupShown(box) : popupShown(box) && box->items() == expected);
    };
    const QString first = QStringLiteral("alan.turner@example.net");
    const QString last = QStringLiteral("priya.nair@example.in");
    step(
        QStringLiteral("address-list"),
        QStringLiteral(
            "the E-mail field's popup lists the address book's entries that start with the typed text"),
        [this, email] {
            // Ctrl+A selects whatever the field held, so the typed letters replace it; the check
            // compares the whole text with "al" and leftovers would fail it.
            key(Qt::Key_Escape);
            focus(email);
            key(Qt::Key_A, Qt::ControlModifier);
            type(QStringLiteral("al"));
        },
        [shows, first] {
            return shows(QStringLiteral("al"), { first, QStringLiteral("alice.martin@example.org") });
        },
        [rows] { return QStringLiteral("E-mail: \"al\" lists %1 from the address book").arg(rows()); });
    step(
        QStringLiteral("address-list-next"),
        QStringLiteral("after a comma the popup lists the matches of the next address only"),
        [this] {
            key(Qt::Key_Down);
            key(Qt::Key_Return);
            type(QStringLiteral(", pr"));
        },
        [shows, first, last] { return shows(first + QStringLiteral(", pr"), { last }); },
        [rows, first] {
            return QStringLiteral("E-mail: %1 taken, the second address \"pr\" lists %2").arg(first, rows());
        });
    step(
        QStringLiteral("address-list-middle"),
        QStringLiteral("an address typed between the other two completes by itself"),
        [this, first] {
            key(Qt::Key_Down);
            key(Qt::Key_Return);
            key(Qt::Key_Home);
            // From Home, one Right per character (23 for this address) puts the cursor just before
            // the existing comma. Typing ", c" there leaves the old ", " to separate the new entry
            // from the last one.
            for (qsizetype i = 0; i < first.size(); ++i) {
                key(Qt::Key_Right);
            }
            type(QStringLiteral(", c"));
        },
        [shows, first, last] {
            return shows(first + QStringLiteral(", c, ") + last,
                { QStringLiteral("carla.rossi@example.it"), QStringLiteral("chen.wei@example.cn") });
        },
        [rows] {
            return QStringLiteral("E-mail: \"c\" typed between the two addresses lists %1").arg(rows());
        });
    step(
        QStringLiteral("address-list-chosen"),
        QStringLiteral("the chosen row replaces the middle address only and the list is Acceptable"),
        [this] {
            // The rows are carla, then chen, so the second Down reaches chen.
            key(Qt::Key_Down);
            key(Qt::Key_Down);
            key(Qt::Key_Return);
        },
        [shows, email, state, first, last] {
            const QString middle = QStringLiteral("chen.wei@example.cn");
            // The cursor has to end right behind the inserted address, not at the end of the text:
            // 23 + 2 for the separator + 19 = 44.
            return shows(first + QStringLiteral(", ") + middle + QStringLiteral(", ") + last, {})
                && email->cursorPosition() == first.size() + 2 + middle.size()
                && state->text() == QLatin1String("Acceptable");
        },
        [email, state] { return QStringLiteral("E-mail: %1 is %2").arg(email->text(), state->text()); });
}
