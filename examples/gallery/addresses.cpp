// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
// The e-mail field's address book: the field takes a list of addresses separated by commas and
// completes the one at the cursor.
#include "gallery.h"

#include <tuocompletion.h>
#include <tuolineedit.h>

void GalleryWindow::addAddressBook(TuoLineEdit *field)
{
    static const char *const book[] = {
        "alan.turner@example.net",
        "alice.martin@example.org",
        "bob.kowalski@example.com",
        "carla.rossi@example.it",
        "chen.wei@example.cn",
        "dmitri.ivanov@example.ru",
        "eva.lindqvist@example.se",
        "fatima.haddad@example.ma",
        "paul.meyer@example.de",
        "priya.nair@example.in",
    };
    QStringList addresses;
    for (const char *address : book) {
        addresses.append(QString::fromLatin1(address));
    }
    TuoCompletion *completion = field->completionObject();
    completion->setOrder(TuoCompletion::Sorted);
    completion->setItems(addresses);
    field->setListSeparators({ QStringLiteral(",") });
    watchLineEdit(field, QStringLiteral("E-mail"));
}
