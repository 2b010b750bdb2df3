// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
// How insertItems() and setItems() read "text:weight" in Weighted order, written out one code unit
// at a time for the reference models, so that they do not share the engine's reading (and its faults).
#ifndef WEIGHTEDTEXT_H
#define WEIGHTEDTEXT_H

#include <QString>

namespace weightedtext {

struct Item
{
    QString text;
    quint32 weight; // 0 when the string carries none or no valid one
};

// The white space QString::toUInt() skips around a number: ASCII only.
inline bool isAsciiSpace(char16_t unit)
{
    return unit == u' ' || (unit >= u'\t' && unit <= u'\r');
}

// The weight part as QString::toUInt(&ok, 10) reads it: ASCII white space around an optional "+" and
// one or more ASCII digits, at most 4294967295; 0 for anything else. Qt reads the number only up to
// its first code unit 0, so "5\0x" is 5.
inline quint32 readWeight(QStringView part)
{
    qsizetype end = 0;
    while (end < part.size() && part.at(end).unicode() != 0)
        ++end;
    qsizetype i = 0;
    while (i < end && isAsciiSpace(part.at(i).unicode()))
        ++i;
    if (i < end && part.at(i) == u'+')
        ++i;
    const qsizetype firstDigit = i;
    quint64 value = 0;
    for (; i < end; ++i) {
        const char16_t unit = part.at(i).unicode();
        if (unit < u'0' || unit > u'9')
            break;
        value = value * 10 + (unit - u'0');
        if (value > 0xffffffffu)
            return 0;
    }
    if (i == firstDigit)
        return 0;
    while (i < end && isAsciiSpace(part.at(i).unicode()))
        ++i;
    return i == end ? quint32(value) : 0;
}

// The separator is the last colon; one at index 0 leaves the whole string as the text. After any
// other colon the text ends there, whether or not a valid weight follows.
inline Item read(const QString &string)
{
    qsizetype colon = -1;
    for (qsizetype i = string.size() - 1; i >= 0; --i) {
        if (string.at(i) == u':') {
            colon = i;
            break;
        }
    }
    if (colon < 1)
        return Item { string, 0 };
    return Item { string.left(colon), readWeight(QStringView(string).mid(colon + 1)) };
}

} // namespace weightedtext

#endif
