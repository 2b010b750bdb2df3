// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#include "tuoauthorized_p.h"

#include "tuoconfig_p.h"

// Opens the default global configuration for this one lookup and passes true as the fallback for
// the key.
bool TuoAuthorized::authorize(const QString &action)
{
    const TuoConfigGroup restrictions(TuoSharedConfig::openConfig(), QStringLiteral("Action Restrictions"));
    return restrictions.readBoolEntry(action, true);
}
