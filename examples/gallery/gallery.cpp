// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#include "gallery.h"

#include <tuocombobox.h>
#include <tuoemailvalidator.h>
#include <tuohistorycombobox.h>
#include <tuolineedit.h>

#include <QBoxLayout>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextStream>
#include <QUrl>

#include <algorithm>

namespace {
// The first choice of GalleryWords::load(); a system without it gets the shipped list.
const QString systemWordList = QStringLiteral("/usr/share/dict/words");

// Makes a null string and an empty one look different in the log: null is written as the bare
// word, empty as a pair of quotes. The whole concatenation belongs to the second branch, as +
// binds tighter than the conditional.
QString quoted(const QString &text)
{
    return text.isNull() ? QStringLiteral("null") : QLatin1Char('"') + text + QLatin1Char('"');
}

QString keyBindingName(TuoCompletionBase::KeyBindingType type)
{
    switch (type) {
    case TuoCompletionBase::CompletionKey:
        return QStringLiteral("CompletionKey");
    case TuoCompletionBase::PreviousMatchKey:
        return QStringLiteral("PreviousMatchKey");
    case TuoCompletionBase::NextMatchKey:
        return QStringLiteral("NextMatchKey");
    case TuoCompletionBase::SubstringCompletionKey:
        return QStringLiteral("SubstringCompletionKey");
    }
    // Reached only by a value without a case above, which is then logged as its number. Leaving
    // out a default lets the compiler warn when a new enumerator has no case.
    return QString::number(int(type));
}

// Lines of a shipped resource or a system word list; '#' starts a comment line in the shipped files.
QStringList readLines(QFile &file)
{
    // The file must already be open for reading; load() checks that before each call.
    QStringList lines;
    QTextStream in(&file);
    while (!in.atEnd()) {
        // Trimming comes before the test, so an indented '#' line counts as a comment and a line
        // of blanks as empty. The same filter runs on the system list.
        const QString line = in.readLine().trimmed();
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#'))) {
            lines.append(line);
        }
    }
    return lines;
}
} // namespace

// Fills the items first, from the system list or else the shipped one, and then counts the words
// of the sample text. A file that cannot be opened is no error: its part of the result stays
// empty, and the window shows a count of 0.
GalleryWords GalleryWords::load()
{
    GalleryWords result;
    QFile system(systemWordList);
    QFile shipped(QStringLiteral(":/gallery/words.txt"));
    QStringList lines;
    if (system.open(QIODevice::ReadOnly | QIODevice::Text)) {
        lines = readLines(system);
        result.origin = system.fileName();
    }
    // Tests the lines rather than the result of open(), so a system list that exists but holds no
    // usable line also falls back, and origin is overwritten to match.
    if (lines.isEmpty() && shipped.open(QIODevice::ReadOnly | QIODevice::Text)) {
        lines = readLines(shipped);
        result.origin = QStringLiteral("the word list shipped with the gallery");
    }
    // The system list holds a possessive form of most nouns; in a popup they only double every row.
    result.words.reserve(lines.size());
    for (const QString &line : std::as_const(lines)) {
        // "dog's" is dropped and "dogs" stays. The test also runs on the shipped list, and the
        // flag is set only if something was really left out, so that the item count can say so.
        if (line.endsWith(QLatin1String("'s"))) {
            result.possessivesDropped = true;
        } else {
            result.words.append(line);
        }
    }

    QFile text(QStringLiteral(":/gallery/sample-text.txt"));
    if (text.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QHash<QString, int> counts;
        // Every run of characters that are not letters in the Unicode sense separates two words,
        // so digits and apostrophes split: "don't" counts as "don" and "t".
        const QRegularExpression nonLetters(QStringLiteral("[^\\p{L}]+"));
        const QStringList textLines = readLines(text);
        for (const QString &line : textLines) {
            // Lower case first, so that "The" and "the" share one count. "The cat, the dog." gives
            // the, cat, the, dog; the empty part after the full stop is skipped.
            const QStringList tokens = line.toLower().split(nonLetters, Qt::SkipEmptyParts);
            for (const QString &token : tokens) {
                // A token not seen before is inserted with 0 and then raised to 1, so no count
                // below 1 can occur.
                ++counts[token];
            }
        }
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            result.frequencies.append(qMakePair(it.key(), it.value()));
        }
        // A hash has no useful order, so the pairs are sorted by falling count and, for equal
        // counts, by the word. As each word occurs once, the result is the same on every run. The
        // example above gives the (2), cat (1), dog (1).
        std::sort(result.frequencies.begin(), result.frequencies.end(), [](const auto &a, const auto &b) {
            return a.second != b.second ? a.second > b.second : a.first < b.first;
        });
    }
    return result;
}

// Keeps its own copy of the words, which the section functions read while the body runs. The page
// is a line with the item count, two columns of sections and the log below them. The columns must
// already belong to the page when sections are added, because addSection() relies on the layout to
// give its boxes their final parent.
GalleryWindow::GalleryWindow(const GalleryWords &words, QWidget *parent)
    : QMainWindow(parent)
    , m_words(words)
{
    setWindowTitle(QStringLiteral("TuoCompletion gallery"));

    auto *central = new QWidget(this);
    auto *page = new QVBoxLayout(central);

    const QLocale locale;
    // Both values go in with one arg() call, which replaces the two markers in a single pass, so a
    // '%' in the origin cannot be taken for a marker. The locale groups the digits, as in 12,345
    // for English.
    QString count = QStringLiteral("Items: %1 words from %2")
                        .arg(locale.toString(qlonglong(m_words.words.size())), m_words.origin);
    if (m_words.possessivesDropped) {
        count += QStringLiteral(" (possessive forms left out)");
    }
    // The arg() applies to this new piece alone, before it is appended; the text collected so far
    // is not searched for markers again.
    count += QStringLiteral(" in every mode field; %1 words of a sample text, weighted by frequency, in the "
                            "weighted field.")
                 .arg(locale.toString(qlonglong(m_words.frequencies.size())));
    auto *countLabel = new QLabel(count, central);
    countLabel->setObjectName(QStringLiteral("itemCount"));
    countLabel->setWordWrap(true);
    page->addWidget(countLabel);

    auto *columns = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    page->addLayout(columns);

    // One function per section: a new widget gets its own section and its own part of the tour.
    addModeSection(left);
    // Within a column the sections stand in the order of these calls, whatever is added to the
    // other column in between.
    addSqueezedSection(left);
    addWeightedSection(right);
    addSortedSection(right);
    addComboSection(right);
    // Has to follow addComboSection(): its note speaks of the history combo box above it, and its
    // buttons use that combo box.
    addHistoryStorageSection(right);
    addEmailSection(right);
    addHighlightSection(left);
    addModelSection(left);
    addPathSection(left);
    addRankedSection(right);
    // The stretch takes the spare height of the shorter column, so that its sections stay together
    // at the top.
    left->addStretch(1);
    right->addStretch(1);

    auto *logBox = new QGroupBox(QStringLiteral("Signals"), central);
    auto *logLayout = new QVBoxLayout(logBox);
    // Until this line m_log is null. Anything logged while the sections are built is kept in
    // m_logLines and does not appear in the view.
    m_log = new QPlainTextEdit(logBox);
    m_log->setObjectName(QStringLiteral("log"));
    m_log->setReadOnly(true);
    m_log->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // The view drops its oldest lines beyond 5000; m_logLines and the log files keep them all.
    m_log->setMaximumBlockCount(5000);
    // Tab passes over the log and stays among the fields; a click still gives it focus for
    // selecting and copying.
    m_log->setFocusPolicy(Qt::ClickFocus);
    m_log->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_log->setPlaceholderText(QStringLiteral("The signals the widgets emit appear here."));
    logLayout->addWidget(m_log);
    // The only stretch on the page, so extra window height goes to the log and not to the columns.
    page->addWidget(logBox, 1);

    setCentralWidget(central);
    resize(1180, 860);
}

// Destroying m_logFiles closes the log files; the widgets are deleted by their parents.
GalleryWindow::~GalleryWindow() = default;

// The name is more than a label: addModeSection() also makes it the object name of the field and
// the source of its log entries. Changing a text here changes those too.
QString GalleryWindow::modeName(TuoCompletion::CompletionMode mode)
{
    switch (mode) {
    case TuoCompletion::ModeNone:
        return QStringLiteral("None");
    case TuoCompletion::ModeAutomatic:
        return QStringLiteral("Automatic");
    case TuoCompletion::ModeShortAutomatic:
        return QStringLiteral("Short Automatic");
    case TuoCompletion::ModeManual:
        return QStringLiteral("Manual");
    case TuoCompletion::ModeDropdownList:
        return QStringLiteral("Dropdown List");
    case TuoCompletion::ModeDropdownListAutomatic:
        return QStringLiteral("Dropdown List & Automatic");
    }
    // For a value without a case above, as in keyBindingName().
    return QString::number(int(mode));
}

// The file joins m_logFiles only once it is open, so log() can write to each entry without asking.
// On failure the file is released and the reason goes to error, which must not be null. Lines
// logged earlier are not written to it.
bool GalleryWindow::addLogFile(const QString &path, QString *error)
{
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        *error = file->errorString();
        return false;
    }
    m_logFiles.push_back(std::move(file));
    return true;
}

// Returns the form for the caller to fill. Because the form is installed on the group box,
// form->parentWidget() is that box, and the section functions use it as the parent of their
// widgets.
QFormLayout *GalleryWindow::addSection(QBoxLayout *column, const QString &title, const QString &note)
{
    // While the constructor runs there is no central widget yet, as it is set last. The box then
    // starts as a child of the window, and addWidget() below moves it to the widget that holds the
    // column.
    auto *box = new QGroupBox(title, centralWidget() ? centralWidget() : this);
    auto *form = new QFormLayout(box);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // Without a note there is no row for it, so no gap appears above the first field.
    if (!note.isEmpty()) {
        auto *label = new QLabel(note, box);
        label->setWordWrap(true);
        form->addRow(label);
    }
    column->addWidget(box);
    return form;
}

// Makes a field on the shared word list but adds no row, so the caller decides on label and place.
// Watching comes last: whatever the setup makes the field emit stays out of the log. The name
// serves as object name and as log source.
TuoLineEdit *GalleryWindow::addWordField(
    QFormLayout *form, const QString &name, TuoCompletion::CompletionMode mode, const QString &placeholder)
{
    auto *edit = new TuoLineEdit(form->parentWidget());
    edit->setObjectName(name);
    edit->setPlaceholderText(placeholder);
    edit->completionObject()->setItems(m_words.words);
    edit->setCompletionMode(mode);
    watchLineEdit(edit, name);
    return edit;
}

// Unlike addWordField(), also adds the row. The name goes into the label as it is, so an '&' in it
// would mark a shortcut letter.
TuoLineEdit *GalleryWindow::addHighlightedField(
    QFormLayout *form, const QString &name, TuoLineEdit::PopupMatching matching, const QString &placeholder)
{
    TuoLineEdit *edit = addWordField(form, name, TuoCompletion::ModeDropdownList, placeholder);
    edit->setPopupMatching(matching);
    edit->setHighlightMatches(true);
    form->addRow(name + QLatin1Char(':'), edit);
    return edit;
}

void GalleryWindow::addModeSection(QBoxLayout *column)
{
    QFormLayout *form = addSection(column, QStringLiteral("Completion modes"),
        QStringLiteral("Each field completes the same words, in its own mode."));
    // One row per mode. Label, object name and log name all come from modeName(), so a new mode
    // needs a row here and a case there. The placeholders are read as Latin-1 and should stay
    // plain ASCII.
    const struct
    {
        TuoCompletion::CompletionMode mode;
        const char *placeholder;
    } rows[] = {
        { TuoCompletion::ModeNone, "no completion: the text stays as typed" },
        { TuoCompletion::ModeAutomatic, "type: the best match appears; Ctrl+Up/Down rotate" },
        { TuoCompletion::ModeShortAutomatic, "type: completes up to where the matches part" },
        { TuoCompletion::ModeManual, "type, then Ctrl+E twice: the matches appear as a list" },
        { TuoCompletion::ModeDropdownList, "type: Up/Down walk the popup; Ctrl+T finds substrings" },
        { TuoCompletion::ModeDropdownListAutomatic, "the popup and the best match at once" },
    };
    for (const auto &row : rows) {
        const QString name = modeName(row.mode);
        TuoLineEdit *edit = addWordField(form, name, row.mode, QString::fromLatin1(row.placeholder));
        // The key for modeField(), which returns null for a mode without a row.
        m_modeFields.insert(row.mode, edit);
        // A label's '&' marks its shortcut letter; the mode's own '&' must stay a character.
        form->addRow(QString(name).replace(QLatin1Char('&'), QStringLiteral("&&")) + QLatin1Char(':'), edit);
    }

    // Not entered in m_modeFields: its mode changes with the user's choice, while a field in the
    // map stands for one fixed mode.
    m_picker = addWordField(form, QStringLiteral("Your pick"), TuoCompletion::ModeDropdownList,
        QStringLiteral("right-click or Menu key: Text Completion"));
    // The mode on a line of its own, so that the field has the whole width for its placeholder.
    m_pickerMode = new QLabel(form->parentWidget());
    m_pickerMode->setObjectName(QStringLiteral("pickerMode"));
    // Serves the first display and every later change. It uses m_pickerMode, so the label must
    // exist before the first call.
    const auto showMode = [this](TuoCompletion::CompletionMode mode) {
        m_pickerMode->setText(QStringLiteral("mode: ") + modeName(mode));
    };
    // The signal tells only of changes, so the starting mode has to be shown by hand.
    showMode(m_picker->completionMode());
    connect(m_picker, &TuoLineEdit::completionModeChanged, m_pickerMode, showMode);
    form->addRow(QStringLiteral("Your pick:"), m_picker);
    // The empty label keeps the mode text in the field column, right below the field it describes.
    form->addRow(QString(), m_pickerMode);
}

// Does not use addWordField(), since each item here needs its own weight: the pairs from load()
// are added one by one with their count.
void GalleryWindow::addWeightedSection(QBoxLayout *column)
{
    QStringList top;
    // The list is already sorted, so its first entries are the heaviest. With fewer than five
    // words the loop stops at the end; the type is spelled out because 5 is an int and size() is
    // not.
    for (int i = 0; i < std::min<qsizetype>(5, m_words.frequencies.size()); ++i) {
        top.append(QStringLiteral("%1 (%2)")
                       .arg(m_words.frequencies.at(i).first)
                       .arg(m_words.frequencies.at(i).second));
    }
    QFormLayout *form = addSection(column, QStringLiteral("Weighted order"),
        QStringLiteral(
            "Words of a sample text, each weighted by how often it occurs; the heaviest come first: ")
            + top.join(QStringLiteral(", ")) + QStringLiteral(", ..."));
    m_weighted = new TuoLineEdit(form->parentWidget());
    m_weighted->setObjectName(QStringLiteral("Weighted"));
    m_weighted->setPlaceholderText(QStringLiteral("type: the most frequent words lead the popup"));
    TuoCompletion *completion = m_weighted->completionObject();
    completion->setOrder(TuoCompletion::Weighted);
    for (const auto &entry : m_words.frequencies) {
        // The cast loses nothing, as each count is at least 1.
        completion->addItem(entry.first, uint(entry.second));
    }
    m_weighted->setCompletionMode(TuoCompletion::ModeDropdownList);
    watchLineEdit(m_weighted, QStringLiteral("Weighted"));
    form->addRow(QStringLiteral("Weighted:"), m_weighted);
}

// The same field as in dropdown mode above, with only the order and the case handling of its
// completion object changed afterwards.
void GalleryWindow::addSortedSection(QBoxLayout *column)
{
    QFormLayout *form = addSection(column, QStringLiteral("Sorted order"),
        QStringLiteral("The same words ignoring case, listed in the collation order of your locale (%1) "
                       "rather than the word file's, where capitalised words come first.")
            .arg(QLocale().name()));
    m_sorted = addWordField(form, QStringLiteral("Sorted"), TuoCompletion::ModeDropdownList,
        QStringLiteral("type \"ital\": Italian, italic, ..., Italy"));
    m_sorted->completionObject()->setOrder(TuoCompletion::Sorted);
    m_sorted->completionObject()->setIgnoreCase(true);
    form->addRow(QStringLiteral("Sorted:"), m_sorted);
}

// This field is not passed to watchLineEdit(), so its signals do not appear in the log.
void GalleryWindow::addSqueezedSection(QBoxLayout *column)
{
    QFormLayout *form = addSection(column, QStringLiteral("Squeezed read-only text"),
        QStringLiteral("A path too long for the field, shown around \"...\"; "
                       "the tool tip and copying give the full text."));
    m_squeezed = new TuoLineEdit(form->parentWidget());
    m_squeezed->setObjectName(QStringLiteral("Squeezed"));
    m_squeezed->setReadOnly(true);
    m_squeezed->setSqueezedTextEnabled(true);
    m_squeezed->setText(
        QStringLiteral("/home/ann/Documents/Projects/2026/Completion widgets/gallery/screenshots/"
                       "a folder with a rather long name/and one more level/"
                       "step-17-squeezed-read-only-path.png"));
    form->addRow(QStringLiteral("Path:"), m_squeezed);
}

// Creates both combo boxes. Each is filled or connected first and passed to watchCombo()
// afterwards, so the setup of the URL box is not logged.
void GalleryWindow::addComboSection(QBoxLayout *column)
{
    QFormLayout *form = addSection(column, QStringLiteral("Combo boxes"),
        QStringLiteral("An editable combo box with URL items, and a history combo box "
                       "that adds what you enter with Return."));
    m_urls = new TuoComboBox(true, form->parentWidget());
    m_urls->setObjectName(QStringLiteral("URLs"));
    const char *const urls[] = {
        "https://www.debian.org/",
        "https://www.debian.org/releases/bookworm/",
        "https://packages.debian.org/bookworm/wamerican",
        "https://doc.qt.io/qt-6/qlineedit.html",
        "https://doc.qt.io/qt-6/qcombobox.html",
        "https://doc.qt.io/qt-6/qcompleter.html",
        "https://cmake.org/cmake/help/latest/",
        "https://www.example.org/",
        "https://www.example.com/search?q=completion",
        "ftp://ftp.debian.org/debian/",
        "file:///usr/share/dict/words",
    };
    QStringList texts;
    for (const char *url : urls) {
        const QUrl parsed(QString::fromLatin1(url));
        m_urls->addUrl(parsed);
        // The completion items are the display form of the URLs, collected separately because the
        // completion object gets its list in one call after the loop.
        texts.append(parsed.toDisplayString());
    }
    m_urls->completionObject()->setItems(texts);
    // A combo box selects the first item added to it while empty. Without a current item the edit
    // line is empty and the placeholder can show.
    m_urls->setCurrentIndex(-1);
    m_urls->lineEdit()->setPlaceholderText(QStringLiteral("type a URL: https://d..."));
    watchCombo(m_urls, QStringLiteral("URLs"));
    form->addRow(QStringLiteral("URLs:"), m_urls);

    m_history = new TuoHistoryComboBox(form->parentWidget());
    m_history->setObjectName(QStringLiteral("History"));
    m_history->lineEdit()->setPlaceholderText(QStringLiteral("type, Return adds; Up/Down walk the history"));
    // Return alone only emits the signal; this connection is what adds the text. Slots run in the
    // order they were connected, so the entry is in the history before watchCombo() logs
    // returnPressed.
    connect(m_history, &TuoComboBox::returnPressed, m_history, &TuoHistoryComboBox::addToHistory);
    // Connected here because watchCombo() takes a TuoComboBox and knows only the signals of that
    // class.
    connect(m_history, &TuoHistoryComboBox::cleared, this,
        [this] { log(QStringLiteral("History"), QStringLiteral("cleared()")); });
    watchCombo(m_history, QStringLiteral("History"));
    form->addRow(QStringLiteral("History:"), m_history);
}

// The verdict is computed beside the field, not by it: each text change runs the validator by hand
// and the result goes to the label.
void GalleryWindow::addEmailSection(QBoxLayout *column)
{
    QFormLayout *form = addSection(column, QStringLiteral("E-mail validation"),
        QStringLiteral("The validator's verdict on the text, as you type. It is not "
                       "installed on the field, so that invalid text stays visible. The field takes a "
                       "list of addresses and completes each from a small address book."));
    auto *row = new QWidget(form->parentWidget());
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // m_email is a plain QLineEdit pointer, while addAddressBook() needs the derived type, hence
    // the second variable.
    auto *addressField = new TuoLineEdit(row);
    m_email = addressField;
    m_email->setObjectName(QStringLiteral("E-mail"));
    m_email->setPlaceholderText(QStringLiteral("name@example.org"));
    // Also calls watchLineEdit(), so no separate call is needed here; a second one would log each
    // signal twice.
    addAddressBook(addressField);
    m_emailState = new QLabel(row);
    m_emailState->setObjectName(QStringLiteral("emailState"));
    // The verdict is bold: as wide as the widest verdict in bold, so that the field never changes width.
    QFont bold = m_emailState->font();
    bold.setBold(true);
    const QFontMetrics boldMetrics(bold);
    int verdictWidth = 0;
    for (const char *verdict : { "Acceptable", "Intermediate", "Invalid" }) {
        // Measured with the bold font made above, because the label gets its bold only from the
        // style sheet. If the three texts were 78, 86 and 46 pixels wide, the label would be fixed
        // at 86 + 8 = 94.
        verdictWidth = std::max(verdictWidth, boldMetrics.horizontalAdvance(QString::fromLatin1(verdict)));
    }
    m_emailState->setFixedWidth(verdictWidth + 8);
    layout->addWidget(m_email, 1);
    layout->addWidget(m_emailState);

    auto *validator = new TuoEmailValidator(this);
    // The field takes several addresses, so the text is to be judged as a list.
    validator->setListMode(true);
    const auto showState = [this, validator](const QString &text) {
        // validate() takes text and position by reference and may change both, so it gets a copy
        // and the field's own text stays as typed.
        QString copy = text;
        int position = int(copy.size());
        QString state;
        QString colour;
        switch (validator->validate(copy, position)) {
        case QValidator::Acceptable:
            state = QStringLiteral("Acceptable");
            colour = QStringLiteral("#1b7f1b");
            break;
        case QValidator::Intermediate:
            state = QStringLiteral("Intermediate");
            colour = QStringLiteral("#a06000");
            break;
        case QValidator::Invalid:
            state = QStringLiteral("Invalid");
            colour = QStringLiteral("#c01c1c");
            break;
        }
        m_emailState->setText(state);
        m_emailState->setStyleSheet(QStringLiteral("QLabel { color: %1; font-weight: bold; }").arg(colour));
    };
    // An empty field has not changed yet and sends no signal, so the first verdict is set here.
    showState(QString());
    connect(m_email, &QLineEdit::textChanged, m_emailState, showState);
    form->addRow(QStringLiteral("Address:"), row);
}

// Call it once per field, after its setup: each call connects again, and a second would double
// every line. The lambdas copy the name because they run long after this function has returned.
// The completion object's own signals are added at the end.
void GalleryWindow::watchLineEdit(TuoLineEdit *edit, const QString &name)
{
    connect(edit, &TuoLineEdit::completion, this,
        [this, name](const QString &text) { log(name, QStringLiteral("completion(%1)").arg(quoted(text))); });
    connect(edit, &TuoLineEdit::substringCompletion, this, [this, name](const QString &text) {
        log(name, QStringLiteral("substringCompletion(%1)").arg(quoted(text)));
    });
    connect(edit, &TuoLineEdit::textRotation, this, [this, name](TuoCompletionBase::KeyBindingType type) {
        log(name, QStringLiteral("textRotation(%1)").arg(keyBindingName(type)));
    });
    connect(edit, &TuoLineEdit::returnKeyPressed, this, [this, name](const QString &text) {
        log(name, QStringLiteral("returnKeyPressed(%1)").arg(quoted(text)));
    });
    connect(
        edit, &TuoLineEdit::completionModeChanged, this, [this, name](TuoCompletion::CompletionMode mode) {
            log(name, QStringLiteral("completionModeChanged(%1)").arg(modeName(mode)));
        });
    connect(edit, &TuoLineEdit::completionBoxActivated, this, [this, name](const QString &text) {
        log(name, QStringLiteral("completionBoxActivated(%1)").arg(quoted(text)));
    });
    connect(edit, &TuoLineEdit::aboutToShowContextMenu, this,
        [this, name] { log(name, QStringLiteral("aboutToShowContextMenu()")); });
    watchCompletion(edit->completionObject(), name);
}

// The counterpart of watchLineEdit() for combo boxes, with the same rule of one call after setup.
void GalleryWindow::watchCombo(TuoComboBox *combo, const QString &name)
{
    connect(combo, &TuoComboBox::returnPressed, this, [this, name](const QString &text) {
        log(name, QStringLiteral("returnPressed(%1)").arg(quoted(text)));
    });
    connect(combo, &TuoComboBox::completion, this,
        [this, name](const QString &text) { log(name, QStringLiteral("completion(%1)").arg(quoted(text))); });
    connect(combo, &TuoComboBox::substringCompletion, this, [this, name](const QString &text) {
        log(name, QStringLiteral("substringCompletion(%1)").arg(quoted(text)));
    });
    connect(combo, &TuoComboBox::textRotation, this, [this, name](TuoCompletionBase::KeyBindingType type) {
        log(name, QStringLiteral("textRotation(%1)").arg(keyBindingName(type)));
    });
    connect(
        combo, &TuoComboBox::completionModeChanged, this, [this, name](TuoCompletion::CompletionMode mode) {
            log(name, QStringLiteral("completionModeChanged(%1)").arg(modeName(mode)));
        });
    // Qt emits this only when the user picks an item, so setCurrentIndex() in the code leaves no
    // such line.
    connect(combo, &QComboBox::textActivated, this, [this, name](const QString &text) {
        log(name, QStringLiteral("textActivated(%1)").arg(quoted(text)));
    });
    // A combo box without a completion object is still watched, just without the match lines.
    if (TuoCompletion *completion = combo->completionObject()) {
        watchCompletion(completion, name);
    }
}

// Used for fields and combo boxes alike, so match lines carry the name of the widget and look the
// same for both.
void GalleryWindow::watchCompletion(TuoCompletion *completion, const QString &name)
{
    connect(completion, &TuoCompletion::match, this,
        [this, name](const QString &item) { log(name, QStringLiteral("match(%1)").arg(quoted(item))); });
    // Only the number of matches is logged, since one typed letter can match thousands of words.
    connect(completion, &TuoCompletion::matches, this, [this, name](const QStringList &list) {
        log(name, QStringLiteral("matches(%1 items)").arg(list.size()));
    });
}

// Every watched signal ends here. The source Sorted with the entry match("Italy") becomes the line
// Sorted: match("Italy"), the same text for the list, the view, the files and the signal.
void GalleryWindow::log(const QString &source, const QString &entry)
{
    const QString line = source + QStringLiteral(": ") + entry;
    m_logLines.append(line);
    // Null while the constructor is still building the sections.
    if (m_log) {
        m_log->appendPlainText(line);
    }
    for (const auto &file : m_logFiles) {
        file->write(line.toUtf8() + '\n');
        // Flushed after each line, so a log file can be followed while the gallery runs and holds
        // what was logged even if the program ends abruptly.
        file->flush();
    }
    // Emitted last, so a connected slot finds the line already in logLines() and written to the
    // files.
    Q_EMIT logged(line);
}
