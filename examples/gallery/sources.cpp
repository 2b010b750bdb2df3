// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
// The gallery's section for completion sources: a path field whose entries arrive from a directory
// listed off the GUI thread, with folder and file icons in its popup.
#include "gallery.h"

#include <tuocompletionbox.h>
#include <tuolineedit.h>
#include <tuopathcompletion.h>

#include <QBoxLayout>
#include <QDir>
#include <QFormLayout>

void GalleryWindow::addPathSection(QBoxLayout *column)
{
    QFormLayout *form = addSection(column, QStringLiteral("File paths"),
        QStringLiteral("Completes the entries of the directory being typed, listed in the background; "
                       "directories end with \"/\". Shift+Delete on a row forgets it."));
    m_path = new TuoLineEdit(form->parentWidget());
    m_path->setObjectName(QStringLiteral("Path"));
    m_path->setPlaceholderText(QStringLiteral("type a path: /usr/sh, ~/, ./"));
    m_path->setCompletionMode(TuoCompletion::ModeDropdownList);
    auto *paths = new TuoPathCompletion;
    paths->setBaseDirectory(QDir::homePath());
    m_path->setCompletionObject(paths);
    m_path->setAutoDeleteCompletionObject(true);
    m_path->setEntryRemovalEnabled(true);
    m_path->completionBox(true)->setIconProvider(TuoCompletionBox::fileIconProvider());
    watchLineEdit(m_path, QStringLiteral("Path"));
    connect(m_path, &TuoLineEdit::entryRemoved, this, [this](const QString &text) {
        log(QStringLiteral("Path"), QStringLiteral("entryRemoved(%1)").arg(text));
    });
    form->addRow(QStringLiteral("Path:"), m_path);
}
