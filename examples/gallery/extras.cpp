// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
// The gallery's sections for the additions: matched-part highlighting in the popup, a history that
// survives a restart, and completion from an item model.
#include "gallery.h"

#include <tuocompletionmodeladapter.h>
#include <tuohistorycombobox.h>
#include <tuolineedit.h>

#include <QBoxLayout>
#include <QFormLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSettings>
#include <QStandardItemModel>

#include <memory>

namespace {
// Saving and restoring share this one key, so a restore looks exactly where the last save wrote.
const QString historyKey = QStringLiteral("History/entries");
}

// Builds on addHighlightedField(), which creates the word field, turns the bold drawing on and
// adds the row, so nothing is left to place here.
void GalleryWindow::addHighlightSection(QBoxLayout *column)
{
    QFormLayout *form = addSection(column, QStringLiteral("Matched-part highlighting"),
        QStringLiteral("The popup draws what matched in bold: the typed prefix, or after Ctrl+T every "
                       "place the typed text occurs."));
    m_highlighted = addHighlightedField(form, QStringLiteral("Highlighted"), TuoLineEdit::Prefix,
        QStringLiteral("type, or type and Ctrl+T: the match is bold"));
}

// Both buttons act on m_history, which addComboSection() creates. The handlers read the member
// when clicked, so it must be set before the first click.
void GalleryWindow::addHistoryStorageSection(QBoxLayout *column)
{
    QFormLayout *form = addSection(column, QStringLiteral("Stored history"),
        QStringLiteral("Saves the history combo box above to a settings file and reads it back, as an "
                       "application would at exit and start."));
    auto *row = new QWidget(form->parentWidget());
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *save = new QPushButton(QStringLiteral("Save"), row);
    save->setObjectName(QStringLiteral("saveHistory"));
    auto *restore = new QPushButton(QStringLiteral("Restore"), row);
    restore->setObjectName(QStringLiteral("restoreHistory"));
    auto *state = new QLabel(row);
    state->setObjectName(QStringLiteral("historyStorageState"));
    state->setWordWrap(true);
    layout->addWidget(save);
    layout->addWidget(restore);
    layout->addWidget(state, 1);

    // Each click opens the settings anew and drops them when the handler ends. The lambda captures
    // nothing, so both handlers can hold a copy. The ini format makes fileName() a real path on
    // every platform, which the save message shows.
    const auto settings = [] {
        return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
            QStringLiteral("TuoCompletion"), QStringLiteral("gallery"));
    };
    connect(save, &QPushButton::clicked, this, [this, settings, state] {
        const auto file = settings();
        m_history->saveHistory(*file, historyKey);
        // Writes the pending changes now instead of leaving them to the destructor, so the write
        // comes before the message below.
        file->sync();
        // The path goes in last: arg() fills the lowest marker left, so a path containing "%2" put
        // in earlier could be mistaken for one.
        state->setText(
            QStringLiteral("%1 entries saved to %2").arg(m_history->count()).arg(file->fileName()));
        log(QStringLiteral("Stored history"),
            QStringLiteral("saveHistory(%1 entries)").arg(m_history->count()));
    });
    connect(restore, &QPushButton::clicked, this, [this, settings, state] {
        const auto file = settings();
        const bool found = m_history->restoreHistory(*file, historyKey);
        // The count is read after the restore, so it is that of the restored list. A false result
        // shows up only as this message and the log entry.
        state->setText(found ? QStringLiteral("%1 entries restored").arg(m_history->count())
                             : QStringLiteral("nothing saved yet"));
        log(QStringLiteral("Stored history"),
            QStringLiteral("restoreHistory() = %1")
                .arg(found ? QStringLiteral("true") : QStringLiteral("false")));
    });
    form->addRow(QStringLiteral("History:"), row);
}

// One model feeds both the list view and, through the adapter, the completion object of the field.
// The buttons therefore change only the model.
void GalleryWindow::addModelSection(QBoxLayout *column)
{
    QFormLayout *form = addSection(column, QStringLiteral("Completion from a model"),
        QStringLiteral("The field completes from the list's rows: edit a row (double-click), add or "
                       "remove one, and the completion follows."));
    // The window owns the model, because a view does not take ownership of the model it shows.
    m_itemModel = new QStandardItemModel(this);
    const char *const cities[] = { "Amsterdam", "Antwerp", "Athens", "Barcelona", "Berlin", "Bern",
        "Bratislava", "Brussels", "Bucharest", "Budapest" };
    for (const char *city : cities) {
        m_itemModel->appendRow(new QStandardItem(QString::fromLatin1(city)));
    }

    auto *row = new QWidget(form->parentWidget());
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *view = new QListView(row);
    view->setObjectName(QStringLiteral("modelRows"));
    view->setModel(m_itemModel);
    // About five lines of text; further rows scroll.
    view->setMaximumHeight(view->fontMetrics().height() * 5);
    auto *buttons = new QVBoxLayout;
    auto *add = new QPushButton(QStringLiteral("Add"), row);
    auto *remove = new QPushButton(QStringLiteral("Remove"), row);
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    layout->addWidget(view, 1);
    layout->addLayout(buttons);
    form->addRow(QStringLiteral("Rows:"), row);

    m_modelField = new TuoLineEdit(form->parentWidget());
    m_modelField->setObjectName(QStringLiteral("Model"));
    m_modelField->setPlaceholderText(QStringLiteral("type: B..."));
    m_modelField->setCompletionMode(TuoCompletion::ModeDropdownList);
    // Column 0 and the display role are the text the view shows. An edit in the view reaches it
    // too, since QStandardItem keeps one value for the edit and display roles.
    new TuoCompletionModelAdapter(
        m_itemModel, m_modelField->completionObject(), 0, Qt::DisplayRole, m_modelField);
    watchLineEdit(m_modelField, QStringLiteral("Model"));
    form->addRow(QStringLiteral("Completes:"), m_modelField);

    connect(add, &QPushButton::clicked, this, [this, view] {
        // Numbered by the row count: with the ten cities the first is "New city 11". Remove
        // another row and add again, and the count is back at 10, so 11 is given twice.
        auto *item = new QStandardItem(QStringLiteral("New city %1").arg(m_itemModel->rowCount() + 1));
        // The item must be in the model, which then owns it, before index() is asked for: an item
        // without a model has only an invalid index, and there would be nothing to edit.
        m_itemModel->appendRow(item);
        view->setCurrentIndex(item->index());
        view->edit(item->index());
    });
    connect(remove, &QPushButton::clicked, this, [this, view] {
        const QModelIndex current = view->currentIndex();
        // With no current row, as in an empty list, the index is invalid and the click does
        // nothing.
        if (current.isValid()) {
            m_itemModel->removeRow(current.row());
        }
    });
}
