// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#include "tuoemailvalidator.h"
#include "tuoemailvalidator_p.h"

#include "tuoemailaddress_p.h"

#include <QStringList>

#include <algorithm>

namespace {
QValidator::State validateAddress(QStringView input)
{
    // Asked first: a quoted local part may hold spaces and still be a valid address.
    if (TuoEmailAddress::isValidSimpleAddress(input.toString()))
        return QValidator::Acceptable;
    if (std::any_of(input.cbegin(), input.cend(), [](QChar c) { return c.isSpace(); }))
        return QValidator::Invalid;
    return QValidator::Intermediate;
}
} // namespace

QList<QStringView> TuoEmailValidatorPrivate::listEntries(QStringView text)
{
    QList<QStringView> entries;
    const qsizetype n = text.size();
    qsizetype start = 0;
    while (true) {
        qsizetype i = start;
        // Whitespace before an entry belongs to the comma before it; the first entry has none.
        if (start > 0) {
            while (i < n && text.at(i).isSpace())
                ++i;
        }
        const qsizetype begin = i;
        if (i < n && text.at(i) == u'"') {
            // A quoted local part may hold commas; a backslash escapes the next character.
            for (++i; i < n && text.at(i) != u'"'; ++i) {
                if (text.at(i) == u'\\')
                    ++i;
            }
            i = qMin(i + 1, n);
        }
        while (i < n && text.at(i) != u',')
            ++i;
        qsizetype end = i;
        // Whitespace before a comma belongs to it; the last entry keeps its own.
        if (i < n) {
            while (end > begin && text.at(end - 1).isSpace())
                --end;
        }
        entries.append(text.mid(begin, end - begin));
        if (i >= n)
            break;
        start = i + 1;
    }
    return entries;
}

TuoEmailValidator::TuoEmailValidator(QObject *parent)
    : QValidator(parent)
    , d_ptr(new TuoEmailValidatorPrivate)
{ }

TuoEmailValidator::~TuoEmailValidator() = default;

void TuoEmailValidator::setListMode(bool enable)
{
    Q_D(TuoEmailValidator);
    if (d->listMode == enable)
        return;
    d->listMode = enable;
    Q_EMIT changed();
}

bool TuoEmailValidator::isListMode() const
{
    Q_D(const TuoEmailValidator);
    return d->listMode;
}

QValidator::State TuoEmailValidator::validate(QString &input, int &pos) const
{
    Q_D(const TuoEmailValidator);
    Q_UNUSED(pos)
    if (!d->listMode)
        return validateAddress(input);

    State state = Acceptable;
    const QList<QStringView> entries = TuoEmailValidatorPrivate::listEntries(input);
    for (QStringView entry : entries) {
        const State entryState = validateAddress(entry);
        if (entryState == Invalid)
            return Invalid;
        if (entryState == Intermediate)
            state = Intermediate;
    }
    return state;
}

void TuoEmailValidator::fixup(QString &input) const
{
    Q_D(const TuoEmailValidator);
    if (!d->listMode) {
        input = input.trimmed();
        return;
    }
    QStringList kept;
    const QList<QStringView> entries = TuoEmailValidatorPrivate::listEntries(input);
    for (QStringView entry : entries) {
        const QStringView trimmed = entry.trimmed();
        if (!trimmed.isEmpty())
            kept.append(trimmed.toString());
    }
    input = kept.join(QStringLiteral(", "));
}
