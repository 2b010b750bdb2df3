// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#ifndef TUOCOMPLETIONLOGGING_P_H
#define TUOCOMPLETIONLOGGING_P_H

#include "tuocompletion_export.h"

#include <QLoggingCategory>

// The library's one logging category, "zelt.completion"; debug output is off unless Qt's
// logging rules enable it.
TUOCOMPLETION_TESTS_EXPORT const QLoggingCategory &completionLogCategory();

#endif
