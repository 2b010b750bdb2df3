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
    m_fuzzy = addWordField(form, QStringLiteral("Fuzzy"), TuoCompletion::ModeDropdownList,
        QStringLiteral("type a few letters of a word, e.g. cmpltn"));
    m_fuzzy->setPopupMatching(TuoLineEdit::Fuzzy);
    m_fuzzy->setHighlightMatches(true);
    form->addRow(QStringLiteral("Fuzzy:"), m_fuzzy);
    m_substring = addWordField(form, QStringLiteral("Substring"), TuoCompletion::ModeDropdownList,
        QStringLiteral("type a part of a word, e.g. tion"));
    m_substring->setPopupMatching(TuoLineEdit::Substring);
    m_substring->setHighlightMatches(true);
    form->addRow(QStringLiteral("Substring:"), m_substring);
}
