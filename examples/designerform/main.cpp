// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
// Shows a form drawn in Qt Widgets Designer with the three completion widgets.
// Usage: designerform [--quit]   (--quit checks what uic built from the form and exits)
#include "ui_searchform.h"

#include <tuocompletion.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QTextStream>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Shows a form with the completion widgets."));
    parser.addHelpOption();
    const QCommandLineOption quitOption(
        QStringLiteral("quit"), QStringLiteral("Check the form built from the .ui file and exit."));
    parser.addOption(quitOption);
    parser.process(app);

    QWidget form;
    Ui::SearchForm ui;
    ui.setupUi(&form);

    // The form holds the widgets; what they complete from is the application's business.
    ui.nameEdit->completionObject()->setItems(
        { QStringLiteral("red"), QStringLiteral("green"), QStringLiteral("blue"), QStringLiteral("grey") });
    QStringList fruits;
    for (int i = 0; i < ui.fruitCombo->count(); ++i)
        fruits << ui.fruitCombo->itemText(i);
    ui.fruitCombo->completionObject()->setItems(fruits);

    if (!parser.isSet(quitOption)) {
        form.show();
        return app.exec();
    }

    // The properties set in Designer must arrive in the widgets uic created.
    QTextStream out(stdout);
    QStringList problems;
    if (!ui.nameEdit->trapReturnKey())
        problems << QStringLiteral("nameEdit does not trap Return");
    if (ui.nameEdit->completionMode() != TuoCompletion::ModeShortAutomatic)
        problems << QStringLiteral("nameEdit is not in ModeShortAutomatic");
    if (ui.searchHistory->completionMode() != TuoCompletion::ModeDropdownListAutomatic)
        problems << QStringLiteral("searchHistory is not in ModeDropdownListAutomatic");
    if (!ui.fruitCombo->isEditable() || !qobject_cast<TuoLineEdit *>(ui.fruitCombo->lineEdit()))
        problems << QStringLiteral("fruitCombo does not edit through a TuoLineEdit");
    if (!ui.fruitCombo->autoCompletion())
        problems << QStringLiteral("fruitCombo does not complete automatically");
    if (fruits.size() != 3)
        problems << QStringLiteral("fruitCombo has %1 items instead of 3").arg(fruits.size());
    const QStringList history { QStringLiteral("completion modes"), QStringLiteral("completion popup"),
        QStringLiteral("history") };
    if (ui.searchHistory->historyItems() != history)
        problems << QStringLiteral("searchHistory holds \"%1\"")
                        .arg(ui.searchHistory->historyItems().join(QStringLiteral("\", \"")));

    for (const QString &problem : std::as_const(problems))
        out << "designerform: " << problem << Qt::endl;
    if (!problems.isEmpty())
        return 1;
    out << "designerform: TuoLineEdit, TuoComboBox and TuoHistoryComboBox built from searchform.ui"
        << Qt::endl;
    return 0;
}
