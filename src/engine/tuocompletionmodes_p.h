// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#ifndef TUOCOMPLETIONMODES_P_H
#define TUOCOMPLETIONMODES_P_H

#include "tuocompletion.h"

// The groups of completion modes that the engine and the widgets treat alike.
namespace TuoCompletionModes {

// The typed text is completed in place, the completed part selected as a suggestion.
inline bool isInlineMode(TuoCompletion::CompletionMode mode)
{
    return mode == TuoCompletion::ModeAutomatic || mode == TuoCompletion::ModeShortAutomatic
        || mode == TuoCompletion::ModeDropdownListAutomatic;
}

// The matches are listed in a popup.
inline bool isPopupMode(TuoCompletion::CompletionMode mode)
{
    return mode == TuoCompletion::ModeDropdownList || mode == TuoCompletion::ModeDropdownListAutomatic;
}

} // namespace TuoCompletionModes

#endif // TUOCOMPLETIONMODES_P_H
