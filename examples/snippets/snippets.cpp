// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
// The examples of the API reference's class pages (quoted with \snippet between the //! [name] marks).
// Built and run by CTest, so that every example compiles and does what its page says it does.
#include <tuocombobox.h>
#include <tuocompletion.h>
#include <tuocompletionbox.h>
#include <tuocompletionmodeladapter.h>
#include <tuoemailvalidator.h>
#include <tuohistorycombobox.h>
#include <tuolineedit.h>
#include <tuopathcompletion.h>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QSettings>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QUrl>
#include <QVBoxLayout>

#include <cstdio>

namespace {
int failures = 0;

void check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "snippets: %s\n", what);
        ++failures;
    }
}

void engine()
{
    //! [engine]
    TuoCompletion completion;
    completion.setOrder(TuoCompletion::Sorted);
    completion.setItems({ QStringLiteral("apple"), QStringLiteral("apricot"), QStringLiteral("applet"),
        QStringLiteral("banana") });

    completion.setCompletionMode(TuoCompletion::ModeShortAutomatic);
    const QString common
        = completion.makeCompletion(QStringLiteral("a")); // "ap": where apple and apricot part
    const QStringList all = completion.allMatches(QStringLiteral("app")); // { "apple", "applet" }
    const QStringList inside = completion.substringCompletion(QStringLiteral("ric")); // { "apricot" }
    //! [engine]
    check(common == QLatin1String("ap"), "makeCompletion(\"a\") is not \"ap\"");
    check(all == QStringList({ QStringLiteral("apple"), QStringLiteral("applet") }), "allMatches(\"app\")");
    check(inside == QStringList { QStringLiteral("apricot") }, "substringCompletion(\"ric\")");
}

void weighted()
{
    //! [weighted]
    TuoCompletion completion;
    completion.setOrder(TuoCompletion::Weighted);
    completion.addItem(QStringLiteral("the"), 59);
    completion.addItem(QStringLiteral("then"), 4);
    completion.addItem(QStringLiteral("that"), 16);

    const TuoCompletionMatches matches = completion.allWeightedMatches(QStringLiteral("th"));
    const QStringList heaviestFirst = matches.list(); // { "the", "that", "then" }
    //! [weighted]
    check(heaviestFirst
            == QStringList({ QStringLiteral("the"), QStringLiteral("that"), QStringLiteral("then") }),
        "weighted matches are not heaviest first");
}

void lineEdit(QWidget *window)
{
    //! [lineedit]
    auto *edit = new TuoLineEdit(window);
    edit->completionObject()->setItems(
        { QStringLiteral("Berlin"), QStringLiteral("Bern"), QStringLiteral("Bratislava") });
    // Inline and in the popup; the user may pick another mode from the context menu.
    edit->setCompletionMode(TuoCompletion::ModeDropdownListAutomatic);
    QObject::connect(edit, &TuoLineEdit::returnKeyPressed, window,
        [](const QString &text) { qInfo("search for %s", qPrintable(text)); });
    QObject::connect(edit, &TuoLineEdit::completionModeChanged, window,
        [](TuoCompletion::CompletionMode mode) { qInfo() << "the user chose" << mode; });
    //! [lineedit]
    check(edit->completionObject()->completionMode() == TuoCompletion::ModeDropdownListAutomatic,
        "the completion object did not take the line edit's mode");
}

void base(QWidget *window)
{
    //! [base]
    auto *edit = new TuoLineEdit(window);
    // Ctrl+Space completes instead of the standard Ctrl+E; an empty list brings the standard back.
    edit->setKeyBinding(TuoCompletionBase::CompletionKey, { QKeySequence(QStringLiteral("Ctrl+Space")) });
    // One completion object shared by two fields: neither owns it.
    auto *shared = new TuoCompletion;
    shared->setParent(window);
    shared->setItems({ QStringLiteral("alpha"), QStringLiteral("beta") });
    auto *other = new TuoLineEdit(window);
    edit->setCompletionObject(shared, false);
    other->setCompletionObject(shared, false);
    //! [base]
    check(edit->keyBinding(TuoCompletionBase::CompletionKey)
            == QList<QKeySequence> { QKeySequence(QStringLiteral("Ctrl+Space")) },
        "the completion key binding did not take");
    check(other->completionObject() == shared, "the shared completion object was not taken");
}

void box(QWidget *window)
{
    //! [box]
    auto *field = new QLineEdit(window);
    auto *popup = new TuoCompletionBox(field); // owned by the field, shown under it
    popup->setItems({ QStringLiteral("first"), QStringLiteral("second") });
    QObject::connect(popup, &TuoCompletionBox::textActivated, field, &QLineEdit::setText);
    //! [box]
    check(popup->items().size() == 2, "the popup does not hold its two rows");
}

void combos(QWidget *window)
{
    //! [combobox]
    auto *urls = new TuoComboBox(true, window); // editable, with a completing TuoLineEdit
    urls->addUrl(QUrl(QStringLiteral("https://www.debian.org/")));
    urls->addUrl(QUrl(QStringLiteral("https://doc.qt.io/")));
    urls->completionObject()->setItems(
        { QStringLiteral("https://www.debian.org/"), QStringLiteral("https://doc.qt.io/") });
    urls->setCompletionMode(TuoCompletion::ModeDropdownList);
    //! [combobox]
    check(qobject_cast<TuoLineEdit *>(urls->lineEdit()), "the combo box does not edit through a TuoLineEdit");
    check(urls->count() == 2, "the combo box does not hold two URLs");

    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("app.ini")), QSettings::IniFormat);
    //! [history]
    auto *search = new TuoHistoryComboBox(window);
    // What the user enters goes into the history, newest first, and completes from then on.
    QObject::connect(search, &TuoComboBox::returnPressed, search, &TuoHistoryComboBox::addToHistory);
    search->addToHistory(QStringLiteral("completion modes"));
    search->saveHistory(settings, QStringLiteral("search/history")); // at exit
    search->restoreHistory(settings, QStringLiteral("search/history")); // at the next start
    //! [history]
    check(search->historyItems() == QStringList { QStringLiteral("completion modes") },
        "the history did not survive saving and restoring");
}

void validator(QWidget *window)
{
    //! [validator]
    auto *address = new QLineEdit(window);
    address->setValidator(new TuoEmailValidator(address));
    //! [validator]
    QString text = QStringLiteral("ann@example.org");
    int position = 0;
    check(address->validator()->validate(text, position) == QValidator::Acceptable,
        "a plain address is not acceptable");
}

void adapter(QWidget *window)
{
    //! [adapter]
    auto *model = new QStandardItemModel(window);
    model->appendRow(new QStandardItem(QStringLiteral("Amsterdam")));
    auto *edit = new TuoLineEdit(window);
    // The completion follows the model's first column: rows added, removed or edited later too.
    new TuoCompletionModelAdapter(model, edit->completionObject(), 0, Qt::DisplayRole, edit);
    model->appendRow(new QStandardItem(QStringLiteral("Antwerp")));
    //! [adapter]
    check(edit->completionObject()->allMatches(QStringLiteral("A")).size() == 2,
        "the completion did not follow the model");
}
void paths(QWidget *window)
{
    QTemporaryDir home;
    QDir(home.path()).mkdir(QStringLiteral("Documents"));
    //! [path]
    auto *edit = new TuoLineEdit(window);
    auto *paths = new TuoPathCompletion;
    paths->setFilter(TuoPathCompletion::DirectoriesOnly);
    edit->setCompletionObject(paths);
    edit->setAutoDeleteCompletionObject(true); // deleted with the line edit
    //! [path]
    QEventLoop loop;
    QObject::connect(paths, &TuoPathCompletion::listingFinished, &loop, &QEventLoop::quit);
    paths->makeCompletion(home.path() + QStringLiteral("/Doc"));
    if (paths->isListing())
        loop.exec();
    check(paths->allMatches(home.path() + QStringLiteral("/Doc"))
            == QStringList { home.path() + QStringLiteral("/Documents/") },
        "path completion did not list the directory");
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    new QVBoxLayout(&window);
    engine();
    weighted();
    lineEdit(&window);
    base(&window);
    box(&window);
    combos(&window);
    validator(&window);
    adapter(&window);
    paths(&window);
    if (failures == 0)
        std::printf("snippets: all examples of the API reference do what their pages say\n");
    return failures == 0 ? 0 : 1;
}
