// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#include "tuoemailvalidator.h"

#include "tuoemailaddress_p.h"

#include <algorithm>

TuoEmailValidator::TuoEmailValidator(QObject *parent)
    : QValidator(parent)
{ }

TuoEmailValidator::~TuoEmailValidator() = default;

QValidator::State TuoEmailValidator::validate(QString &input, int &pos) const
{
    Q_UNUSED(pos)
    // Asked first: a quoted local part may hold spaces and still be a valid address.
    if (TuoEmailAddress::isValidSimpleAddress(input))
        return Acceptable;
    if (std::any_of(input.cbegin(), input.cend(), [](QChar c) { return c.isSpace(); }))
        return Invalid;
    return Intermediate;
}

void TuoEmailValidator::fixup(QString &input) const
{
    input = input.trimmed();
}
