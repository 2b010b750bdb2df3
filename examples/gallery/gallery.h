// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#ifndef GALLERY_GALLERY_H
#define GALLERY_GALLERY_H

#include <tuocompletion.h>
#include <tuolineedit.h>

#include <QFile>
#include <QList>
#include <QMainWindow>
#include <QMap>
#include <QPair>
#include <QStringList>

#include <memory>
#include <vector>

class QBoxLayout;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStandardItemModel;
class TuoComboBox;
class TuoHistoryComboBox;

// What the fields complete from.
struct GalleryWords
{
    // Completion items of the mode fields, in the file's order.
    QStringList words;
    // Where they came from, for the item count.
    QString origin;
    // Whether possessive forms ("word's") were left out.
    bool possessivesDropped = false;
    // The sample text's words with their number of occurrences, most frequent first.
    QList<QPair<QString, int>> frequencies;

    // /usr/share/dict/words when it is there, else the word list shipped with the gallery.
    static GalleryWords load();
};

// The demo window: one section per widget family, each a function, and a log of the signals the
// widgets emit. The tour drives it through the accessors below.
class GalleryWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit GalleryWindow(const GalleryWords &words, QWidget *parent = nullptr);
    ~GalleryWindow() override;

    // The names the context menu gives the modes.
    static QString modeName(TuoCompletion::CompletionMode mode);

    // The field that completes in @p mode all the time.
    TuoLineEdit *modeField(TuoCompletion::CompletionMode mode) const { return m_modeFields.value(mode); }
    // The field whose mode the user picks from its context menu, and the label that shows the mode.
    TuoLineEdit *pickerField() const { return m_picker; }
    QLabel *pickerModeLabel() const { return m_pickerMode; }
    TuoLineEdit *weightedField() const { return m_weighted; }
    TuoLineEdit *sortedField() const { return m_sorted; }
    TuoLineEdit *squeezedField() const { return m_squeezed; }
    TuoComboBox *urlCombo() const { return m_urls; }
    TuoHistoryComboBox *historyCombo() const { return m_history; }
    QLineEdit *emailField() const { return m_email; }
    QLabel *emailStateLabel() const { return m_emailState; }
    TuoLineEdit *highlightedField() const { return m_highlighted; }
    TuoLineEdit *fuzzyField() const { return m_fuzzy; }
    TuoLineEdit *substringField() const { return m_substring; }
    TuoLineEdit *modelField() const { return m_modelField; }
    TuoLineEdit *pathField() const { return m_path; }
    QStandardItemModel *itemModel() const { return m_itemModel; }
    QPlainTextEdit *logView() const { return m_log; }
    QStringList logLines() const { return m_logLines; }

    // Also writes every later log line to @p path (truncated first). Returns false with @p error set
    // when the file cannot be opened.
    bool addLogFile(const QString &path, QString *error);

Q_SIGNALS:
    void logged(const QString &line);

private:
    QFormLayout *addSection(QBoxLayout *column, const QString &title, const QString &note = QString());
    void addModeSection(QBoxLayout *column);
    void addWeightedSection(QBoxLayout *column);
    void addSortedSection(QBoxLayout *column);
    void addSqueezedSection(QBoxLayout *column);
    void addComboSection(QBoxLayout *column);
    void addEmailSection(QBoxLayout *column);
    // The additions' sections, in extras.cpp.
    void addHighlightSection(QBoxLayout *column);
    void addHistoryStorageSection(QBoxLayout *column);
    void addModelSection(QBoxLayout *column);
    void addPathSection(QBoxLayout *column); // in sources.cpp
    void addRankedSection(QBoxLayout *column); // in ranked.cpp
    void addAddressBook(TuoLineEdit *field); // in addresses.cpp

    TuoLineEdit *addWordField(QFormLayout *form, const QString &name, TuoCompletion::CompletionMode mode,
        const QString &placeholder);
    // A word field in ModeDropdownList whose popup draws the matched parts in bold, in a row of its own.
    TuoLineEdit *addHighlightedField(QFormLayout *form, const QString &name,
        TuoLineEdit::PopupMatching matching, const QString &placeholder);
    void watchLineEdit(TuoLineEdit *edit, const QString &name);
    void watchCombo(TuoComboBox *combo, const QString &name);
    void watchCompletion(TuoCompletion *completion, const QString &name);
    void log(const QString &source, const QString &entry);

    const GalleryWords m_words;
    QMap<TuoCompletion::CompletionMode, TuoLineEdit *> m_modeFields;
    TuoLineEdit *m_picker = nullptr;
    QLabel *m_pickerMode = nullptr;
    TuoLineEdit *m_weighted = nullptr;
    TuoLineEdit *m_sorted = nullptr;
    TuoLineEdit *m_squeezed = nullptr;
    TuoComboBox *m_urls = nullptr;
    TuoHistoryComboBox *m_history = nullptr;
    QLineEdit *m_email = nullptr;
    QLabel *m_emailState = nullptr;
    TuoLineEdit *m_highlighted = nullptr;
    TuoLineEdit *m_fuzzy = nullptr;
    TuoLineEdit *m_substring = nullptr;
    TuoLineEdit *m_modelField = nullptr;
    TuoLineEdit *m_path = nullptr;
    QStandardItemModel *m_itemModel = nullptr;
    QPlainTextEdit *m_log = nullptr;
    QStringList m_logLines;
    std::vector<std::unique_ptr<QFile>> m_logFiles;
};

#endif // GALLERY_GALLERY_H
