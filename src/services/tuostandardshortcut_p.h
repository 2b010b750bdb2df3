// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#ifndef TUOSTANDARDSHORTCUT_P_H
#define TUOSTANDARDSHORTCUT_P_H

#include "tuocompletion_export.h"

#include <QKeySequence>
#include <QList>

/*!
    The process-wide table of standard keyboard shortcuts.

    Each action has built-in defaults; a user overrides one in the group "Shortcuts" of the shared
    configuration (see TuoSharedConfig), key the action's name as listed at StandardShortcut, value
    key sequences in QKeySequence::PortableText separated by "; ", as in `copy=Ctrl+C; Ctrl+Insert`
    (the quoted form `copy="Ctrl+C; Ctrl+Insert"` reads the same). A value that does not parse
    (empty, or naming an unknown key) leaves the default in place.

    The table is built on first use and kept for the rest of the process: later changes of the
    configuration are not seen. Every accessor returns a reference that stays valid until exit.
*/
namespace TuoStandardShortcut {

/*!
    Identifiers of the standard actions; the comment gives the action's name in the configuration.
    The completion actions keep the fixed values 44 to 47, so that a key-binding type can be
    mapped to its action by adding it to TextCompletion.
*/
enum StandardShortcut {
    NoShortcut = 0,
    Copy, ///< "copy"
    Cut, ///< "cut"
    Paste, ///< "paste"
    PasteSelection, ///< "pasteSelection"
    Undo, ///< "undo"
    Redo, ///< "redo"
    DeleteWordBack, ///< "deleteWordBack"
    DeleteWordForward, ///< "deleteWordForward"
    BackwardWord, ///< "backwardWord"
    ForwardWord, ///< "forwardWord"
    BeginningOfLine, ///< "beginningOfLine"
    EndOfLine, ///< "endOfLine"
    RotateUp, ///< "rotateUp"
    RotateDown, ///< "rotateDown"
    TextCompletion = 44, ///< "textCompletion"
    PreviousCompletionMatch = 45, ///< "previousCompletionMatch"
    NextCompletionMatch = 46, ///< "nextCompletionMatch"
    SubstringCompletion = 47, ///< "substringCompletion"
};

/*! The key sequences bound to \a id; an empty list for NoShortcut and unknown identifiers. */
TUOCOMPLETION_TESTS_EXPORT const QList<QKeySequence> &shortcut(StandardShortcut id);

/*! The configuration key of \a id ("copy", "textCompletion", ...); empty for unknown identifiers. */
TUOCOMPLETION_TESTS_EXPORT QString name(StandardShortcut id);

TUOCOMPLETION_TESTS_EXPORT const QList<QKeySequence> &copy();
TUOCOMPLETION_TESTS_EXPORT const QList<QKeySequence> &cut();
TUOCOMPLETION_TESTS_EXPORT const QList<QKeySequence> &paste();
TUOCOMPLETION_TESTS_EXPORT const QList<QKeySequence> &pasteSelection();
TUOCOMPLETION_TESTS_EXPORT const QList<QKeySequence> &undo();
TUOCOMPLETION_TESTS_EXPORT const QList<QKeySequence> &redo();
TUOCOMPLETION_TESTS_EXPORT const QList<QKeySequence> &deleteWordBack();
TUOCOMPLETION_TESTS_EXPORT const QList<QKeySequence> &deleteWordForward();
TUOCOMPLETION_TESTS_EXPORT const QList<QKeySequence> &backwardWord();
TUOCOMPLETION_TESTS_EXPORT const QList<QKeySequence> &forwardWord();
TUOCOMPLETION_TESTS_EXPORT const QList<QKeySequence> &beginningOfLine();
TUOCOMPLETION_TESTS_EXPORT const QList<QKeySequence> &endOfLine();
TUOCOMPLETION_TESTS_EXPORT const QList<QKeySequence> &rotateUp();
TUOCOMPLETION_TESTS_EXPORT const QList<QKeySequence> &rotateDown();

} // namespace TuoStandardShortcut

#endif
