// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#include "tuoemailaddress_p.h"

#include <QStringView>

// Every check below walks the text once, left to right, and never revisits a character, so hostile
// input costs no more than its length.

namespace {

constexpr qsizetype maxLocalPartLength = 64;
constexpr qsizetype maxDomainLength = 255;
constexpr qsizetype maxLabelLength = 63;

bool isAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAsciiDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool isHexDigit(char16_t c)
{
    return isAsciiDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool isAtext(char16_t c)
{
    return isAsciiLetter(c) || isAsciiDigit(c) || QStringView(u"!#$%&'*+-/=?^_`{|}~").contains(QChar(c));
}

// Space and horizontal tab: the folding white space a quoted string may hold on a single line.
bool isWsp(char16_t c)
{
    return c == u' ' || c == u'\t';
}

// Printable ASCII except the double quote and the backslash.
bool isQtext(char16_t c)
{
    return c == 33 || (c >= 35 && c <= 91) || (c >= 93 && c <= 126);
}

// Returns the length of the local part at the start of s, or -1 when s does not start with one.
qsizetype localPartLength(QStringView s)
{
    const qsizetype n = s.size();
    qsizetype i = 0;
    if (n > 0 && s[0] == u'"') {
        for (i = 1; i < n; ++i) {
            const char16_t c = s[i].unicode();
            if (c == u'"')
                return i + 1;
            if (c == u'\\') {
                // A quoted pair: a backslash followed by a visible character or white space.
                if (++i == n)
                    return -1;
                const char16_t q = s[i].unicode();
                if (!((q >= 33 && q <= 126) || isWsp(q)))
                    return -1;
            } else if (!isQtext(c) && !isWsp(c)) {
                return -1;
            }
        }
        return -1; // no closing quote
    }
    // dot-atom: runs of atext separated by single dots, no dot at either end
    for (;;) {
        const qsizetype start = i;
        while (i < n && isAtext(s[i].unicode()))
            ++i;
        if (i == start)
            return -1;
        if (i < n && s[i] == u'.')
            ++i;
        else
            return i;
    }
}

bool isDotAtomDomain(QStringView s)
{
    const qsizetype n = s.size();
    if (n == 0 || n > maxDomainLength)
        return false;
    qsizetype i = 0;
    for (;;) {
        const qsizetype start = i;
        while (i < n && (isAsciiLetter(s[i].unicode()) || isAsciiDigit(s[i].unicode()) || s[i] == u'-'))
            ++i;
        const qsizetype length = i - start;
        if (length == 0 || length > maxLabelLength || s[start] == u'-' || s[i - 1] == u'-')
            return false;
        if (i == n)
            return true;
        if (s[i] != u'.')
            return false;
        ++i; // a dot must be followed by another label
    }
}

// Dotted quad of decimal numbers 0 to 255, each of one to three digits.
bool isIpv4(QStringView s)
{
    const qsizetype n = s.size();
    qsizetype i = 0;
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (i == n || s[i] != u'.')
                return false;
            ++i;
        }
        int value = 0;
        const qsizetype start = i;
        while (i < n && isAsciiDigit(s[i].unicode()) && i - start < 3)
            value = value * 10 + (s[i++].unicode() - u'0');
        if (i == start || value > 255)
            return false;
    }
    return i == n;
}

// Textual IPv6 address: eight groups of one to four hex digits, or fewer around one "::" that stands
// for at least one zero group; the last 32 bits may be written as a dotted quad.
bool isIpv6(QStringView s)
{
    const qsizetype n = s.size();
    int groups = 0;
    bool compressed = false;
    qsizetype i = 0;
    if (n >= 2 && s[0] == u':' && s[1] == u':') {
        compressed = true;
        i = 2;
    }
    while (i < n) {
        const qsizetype start = i;
        while (i < n && isHexDigit(s[i].unicode()))
            ++i;
        if (i < n && s[i] == u'.') {
            // An embedded IPv4 address ends the text and counts as two groups.
            if (!isIpv4(s.mid(start)))
                return false;
            groups += 2;
            break;
        }
        const qsizetype length = i - start;
        if (length == 0 || length > 4)
            return false;
        ++groups;
        if (groups > 8)
            return false;
        if (i == n)
            break;
        if (s[i] != u':' || ++i == n)
            return false; // a single colon must be followed by a group
        if (s[i] == u':') {
            if (compressed)
                return false;
            compressed = true;
            ++i;
        }
    }
    return compressed ? groups <= 7 : groups == 8;
}

bool isAddressLiteral(QStringView s)
{
    const qsizetype n = s.size();
    if (n < 2 || s[0] != u'[' || s[n - 1] != u']')
        return false;
    const QStringView inner = s.mid(1, n - 2);
    const QStringView tag = u"IPv6:";
    if (inner.startsWith(tag, Qt::CaseInsensitive))
        return isIpv6(inner.mid(tag.size()));
    return isIpv4(inner);
}

} // namespace

bool TuoEmailAddress::isValidSimpleAddress(const QString &text)
{
    const QStringView s(text);
    const qsizetype local = localPartLength(s);
    // Every character a valid local part holds is ASCII, so code units and octets agree.
    if (local <= 0 || local > maxLocalPartLength || local >= s.size() || s[local] != u'@')
        return false;
    const QStringView domain = s.mid(local + 1);
    if (!domain.isEmpty() && domain[0] == u'[')
        return isAddressLiteral(domain);
    return isDotAtomDomain(domain);
}
