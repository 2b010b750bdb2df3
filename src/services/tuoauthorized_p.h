// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#ifndef TUOAUTHORIZED_P_H
#define TUOAUTHORIZED_P_H

#include "tuocompletion_export.h"

#include <QString>

namespace TuoAuthorized {
/*!
    Whether the user may use \a action: false exactly when the group "Action Restrictions" of the
    shared configuration holds the key \a action with a false value (see
    TuoConfigGroup::readBoolEntry(); a value that is neither true nor false allows).
    The configuration is read at every call.
*/
TUOCOMPLETION_TESTS_EXPORT bool authorize(const QString &action);
} // namespace TuoAuthorized

#endif
