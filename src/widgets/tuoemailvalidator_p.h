// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#ifndef TUOEMAILVALIDATOR_P_H
#define TUOEMAILVALIDATOR_P_H

#include "tuoemailvalidator.h"

#include <QList>
#include <QStringView>

class TuoEmailValidatorPrivate
{
public:
    // The entries of a comma-separated list, without the whitespace on either side of their commas.
    // A comma inside a quoted string that begins an entry separates nothing. Linear in the text.
    static QList<QStringView> listEntries(QStringView text);

    bool listMode = false;
};

#endif // TUOEMAILVALIDATOR_P_H
