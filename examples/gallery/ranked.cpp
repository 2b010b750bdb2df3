// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
// The gallery's section for matching beyond the prefix: a fuzzy field and a substring field.
#include "gallery.h"

#include <tuolineedit.h>

#include <QBoxLayout>
#include <QFormLayout>

void GalleryWindow::addRankedSection(QBoxLayout *column)
{
    QFormLayout *form = addSection(column, QStringLiteral("Fuzzy and substring matching"),
        QStringLiteral("The popup lists ranked matches as you type, the matched characters in bold: "
                       "the typed characters in order anywhere, or the typed text anywhere."));
    m_fuzzy = addHighlightedField(form, QStringLiteral("Fuzzy"), TuoLineEdit::Fuzzy,
        QStringLiteral("type a few letters of a word, e.g. cmpltn"));
    m_substring = addHighlightedField(form, QStringLiteral("Substring"), TuoLineEdit::Substring,
        QStringLiteral("type a part of a word, e.g. tion"));
}
