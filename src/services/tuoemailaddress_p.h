// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#ifndef TUOEMAILADDRESS_P_H
#define TUOEMAILADDRESS_P_H

#include "tuocompletion_export.h"

#include <QString>

// Syntax of plain e-mail addresses, as the e-mail validator needs it.
class TUOCOMPLETION_TESTS_EXPORT TuoEmailAddress
{
public:
    // True when text is exactly one addr-spec (local-part "@" domain) with neither display name nor
    // comments nor surrounding whitespace. The local part is a dot-atom or a quoted string of at most
    // 64 octets; the domain is a dot-atom of letter-digit-hyphen labels (1 to 63 characters, no hyphen
    // at either end, 255 characters in all; a single label such as "localhost" counts) or an address
    // literal "[a.b.c.d]" or "[IPv6:...]". Only ASCII is accepted. Runs in time linear in the text.
    static bool isValidSimpleAddress(const QString &text);
};

#endif
