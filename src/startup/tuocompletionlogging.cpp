// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#include "tuocompletionlogging_p.h"

// A function-local static: created thread-safely on first use, destroyed at process exit.
Q_LOGGING_CATEGORY(completionLogCategory, "zelt.completion", QtInfoMsg)
