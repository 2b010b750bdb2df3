// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#include <tuolineedit.h>

#include <QApplication>

// Shows one line edit that offers five fruit names in a drop-down list and logs the text when
// Return is pressed. Items, mode and connection are set up before the event loop starts.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);

    TuoLineEdit edit;
    edit.setPlaceholderText(QStringLiteral("Type a fruit"));
    edit.completionObject()->setItems({ QStringLiteral("apple"), QStringLiteral("apricot"),
        QStringLiteral("banana"), QStringLiteral("blackberry"), QStringLiteral("blueberry") });
    edit.setCompletionMode(TuoCompletion::ModeDropdownList);
    QObject::connect(&edit, &TuoLineEdit::returnKeyPressed, &app,
        [](const QString &text) { qInfo("chosen: %s", qPrintable(text)); });

    edit.show();
    return app.exec();
}
