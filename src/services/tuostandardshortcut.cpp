// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#include "tuostandardshortcut_p.h"

#include "tuoconfig_p.h"

#include <array>
#include <initializer_list>
#include <optional>

using namespace TuoStandardShortcut;

namespace {
// Slots are indexed by identifier, so SubstringCompletion must stay the highest one. The enum is
// sparse: RotateDown is 14 and TextCompletion 44, so of the 48 slots number 0 and numbers 15 to 43
// stay empty.
constexpr int tableSize = SubstringCompletion + 1;

struct ActionName
{
    StandardShortcut id;
    const char *name;
};

// These strings are the keys looked up in the user's configuration; changing one makes existing
// overrides for that action go unnoticed.
constexpr ActionName actionNames[] = {
    { Copy, "copy" },
    { Cut, "cut" },
    { Paste, "paste" },
    { PasteSelection, "pasteSelection" },
    { Undo, "undo" },
    { Redo, "redo" },
    { DeleteWordBack, "deleteWordBack" },
    { DeleteWordForward, "deleteWordForward" },
    { BackwardWord, "backwardWord" },
    { ForwardWord, "forwardWord" },
    { BeginningOfLine, "beginningOfLine" },
    { EndOfLine, "endOfLine" },
    { RotateUp, "rotateUp" },
    { RotateDown, "rotateDown" },
    { TextCompletion, "textCompletion" },
    { PreviousCompletionMatch, "previousCompletionMatch" },
    { NextCompletionMatch, "nextCompletionMatch" },
    { SubstringCompletion, "substringCompletion" },
};

// Null for NoShortcut and for values in the gap of the enum, so an action needs its row above
// before ShortcutTable can look up its override.
const char *actionName(StandardShortcut id)
{
    for (const ActionName &entry : actionNames) {
        if (entry.id == id) {
            return entry.name;
        }
    }
    return nullptr;
}

// All or nothing: a single bad sequence rejects the whole value, so "Ctrl+C; Foo" yields nullopt
// and the caller falls back to the defaults instead of keeping half a list.
std::optional<QList<QKeySequence>> parseOverride(const QVariant &value)
{
    const QList<QKeySequence> sequences
        = QKeySequence::listFromString(value.toString(), QKeySequence::PortableText);
    if (sequences.isEmpty()) {
        return std::nullopt;
    }
    for (const QKeySequence &sequence : sequences) {
        // A value such as "Ctrl+C; " has nothing after the separator, which parses to an empty
        // sequence.
        if (sequence.isEmpty()) {
            return std::nullopt;
        }
        // A sequence can hold several chords, and the unknown key may be a later one, as in
        // "Ctrl+K, Foo".
        for (int i = 0; i < sequence.count(); ++i) {
            if (sequence[i].key() == Qt::Key_unknown) {
                return std::nullopt;
            }
        }
    }
    return sequences;
}

class ShortcutTable
{
public:
    ShortcutTable()
    {
        const TuoConfigGroup overrides(TuoSharedConfig::openConfig(), QStringLiteral("Shortcuts"));
        // An override replaces the default list, it does not extend it: `copy=Ctrl+Y` drops both
        // Ctrl+C and Ctrl+Insert. Defaults are appended, so calling this twice for one action
        // would pile them up.
        const auto set = [&](StandardShortcut id, std::initializer_list<QKeyCombination> keys) {
            // The invalid default value tells a missing key from one that is present.
            const QVariant value = overrides.readEntry(actionName(id), QVariant());
            if (value.isValid()) {
                if (auto parsed = parseOverride(value)) {
                    lists[id] = *parsed;
                    return;
                }
            }
            for (QKeyCombination key : keys) {
                // One sequence per key makes them alternatives: Copy gets two sequences of one
                // chord, not one sequence of two chords.
                lists[id].append(QKeySequence(key));
            }
        };
        set(Copy, { Qt::CTRL | Qt::Key_C, Qt::CTRL | Qt::Key_Insert });
        set(Cut, { Qt::CTRL | Qt::Key_X, Qt::SHIFT | Qt::Key_Delete });
        set(Paste, { Qt::CTRL | Qt::Key_V, Qt::SHIFT | Qt::Key_Insert });
        set(PasteSelection, { Qt::CTRL | Qt::SHIFT | Qt::Key_Insert });
        set(Undo, { Qt::CTRL | Qt::Key_Z });
        set(Redo, { Qt::CTRL | Qt::SHIFT | Qt::Key_Z });
        set(DeleteWordBack, { Qt::CTRL | Qt::Key_Backspace });
        set(DeleteWordForward, { Qt::CTRL | Qt::Key_Delete });
        set(BackwardWord, { Qt::CTRL | Qt::Key_Left });
        set(ForwardWord, { Qt::CTRL | Qt::Key_Right });
        set(BeginningOfLine, { QKeyCombination(Qt::Key_Home) });
        set(EndOfLine, { QKeyCombination(Qt::Key_End) });
        set(RotateUp, { QKeyCombination(Qt::Key_Up) });
        set(RotateDown, { QKeyCombination(Qt::Key_Down) });
        set(TextCompletion, { Qt::CTRL | Qt::Key_E });
        set(PreviousCompletionMatch, { Qt::CTRL | Qt::Key_Up });
        set(NextCompletionMatch, { Qt::CTRL | Qt::Key_Down });
        set(SubstringCompletion, { Qt::CTRL | Qt::Key_T });
    }

    // Indexed directly by identifier without a range check; shortcut() does that check first.
    std::array<QList<QKeySequence>, tableSize> lists;
};

// Building the table must not lead back here, since re-entering the initialisation of a local
// static is undefined behaviour.
const ShortcutTable &table()
{
    // Built on first use, once per process; the lists never change afterwards, so references
    // handed out stay valid until exit.
    static const ShortcutTable instance;
    return instance;
}
} // namespace

const QList<QKeySequence> &TuoStandardShortcut::shortcut(StandardShortcut id)
{
    // An enum variable can carry a value without an enumerator. 48 is stopped here, while 20
    // passes and finds a slot that was never filled, so both give an empty list.
    if (id <= NoShortcut || id >= tableSize) {
        // Static because the caller receives a reference that has to outlive this call.
        static const QList<QKeySequence> none;
        return none;
    }
    return table().lists[id];
}

QString TuoStandardShortcut::name(StandardShortcut id)
{
    return QString::fromLatin1(actionName(id));
}

// This accessor and those below go through shortcut(), so user overrides are already applied. The
// four completion actions have no accessor here and are reached by identifier.
const QList<QKeySequence> &TuoStandardShortcut::copy()
{
    return shortcut(Copy);
}

const QList<QKeySequence> &TuoStandardShortcut::cut()
{
    return shortcut(Cut);
}

const QList<QKeySequence> &TuoStandardShortcut::paste()
{
    return shortcut(Paste);
}

const QList<QKeySequence> &TuoStandardShortcut::pasteSelection()
{
    return shortcut(PasteSelection);
}

const QList<QKeySequence> &TuoStandardShortcut::undo()
{
    return shortcut(Undo);
}

const QList<QKeySequence> &TuoStandardShortcut::redo()
{
    return shortcut(Redo);
}

const QList<QKeySequence> &TuoStandardShortcut::deleteWordBack()
{
    return shortcut(DeleteWordBack);
}

const QList<QKeySequence> &TuoStandardShortcut::deleteWordForward()
{
    return shortcut(DeleteWordForward);
}

const QList<QKeySequence> &TuoStandardShortcut::backwardWord()
{
    return shortcut(BackwardWord);
}

const QList<QKeySequence> &TuoStandardShortcut::forwardWord()
{
    return shortcut(ForwardWord);
}

const QList<QKeySequence> &TuoStandardShortcut::beginningOfLine()
{
    return shortcut(BeginningOfLine);
}

const QList<QKeySequence> &TuoStandardShortcut::endOfLine()
{
    return shortcut(EndOfLine);
}

const QList<QKeySequence> &TuoStandardShortcut::rotateUp()
{
    return shortcut(RotateUp);
}

const QList<QKeySequence> &TuoStandardShortcut::rotateDown()
{
    return shortcut(RotateDown);
}
