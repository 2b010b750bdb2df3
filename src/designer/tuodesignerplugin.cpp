// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#include "tuodesignerplugin.h"

#include <tuocombobox.h>
#include <tuohistorycombobox.h>
#include <tuolineedit.h>

// The parent takes ownership through QObject, so the descriptor lives as long as the plugin that
// passes itself here. The strings and the factory are stored as given, without any check.
TuoDesignerWidget::TuoDesignerWidget(const QString &className, const QString &includeFile,
    const QString &iconPath, const QString &toolTip, const QString &whatsThis, Factory factory,
    QObject *parent)
    : QObject(parent)
    , m_className(className)
    , m_includeFile(includeFile)
    , m_iconPath(iconPath)
    , m_toolTip(toolTip)
    , m_whatsThis(whatsThis)
    , m_factory(factory)
{ }

QString TuoDesignerWidget::name() const
{
    return m_className;
}

QString TuoDesignerWidget::group() const
{
    // All three widgets return the same text, which puts them under one heading in Designer's
    // widget box.
    return QStringLiteral("TuoCompletion");
}

QString TuoDesignerWidget::toolTip() const
{
    return m_toolTip;
}

QString TuoDesignerWidget::whatsThis() const
{
    return m_whatsThis;
}

QString TuoDesignerWidget::includeFile() const
{
    return m_includeFile;
}

QIcon TuoDesignerWidget::icon() const
{
    // The path names a Qt resource (":/..."), and the icon is built from it anew on each call.
    return QIcon(m_iconPath);
}

bool TuoDesignerWidget::isContainer() const
{
    // False keeps Designer from letting the user drop other widgets inside this one.
    return false;
}

QWidget *TuoDesignerWidget::createWidget(QWidget *parent)
{
    // The new widget is handed straight to the caller and not remembered here; its parent, if
    // there is one, owns it.
    return m_factory(parent);
}

bool TuoDesignerWidget::isInitialized() const
{
    return m_initialized;
}

void TuoDesignerWidget::initialize(QDesignerFormEditorInterface *core)
{
    // Nothing is registered with the form editor, so the core is not needed. A repeated call only
    // sets the flag again.
    Q_UNUSED(core)
    m_initialized = true;
}

// Dropping three characters and then reading the first one left requires a class name of at least
// four characters.
QString TuoDesignerWidget::domXml() const
{
    // The object name Designer proposes for a new widget: the class name without the prefix,
    // in lower camel case ("lineEdit", "historyComboBox").
    QString objectName = m_className.mid(3);
    // Only the first letter changes, so inner capitals survive: "HistoryComboBox" becomes
    // "historyComboBox". m_className itself is untouched, since mid() returned a separate string.
    objectName[0] = objectName.at(0).toLower();
    // For "TuoLineEdit" this yields class="TuoLineEdit" and name="lineEdit". The two-argument
    // arg() fills both places in one pass, so text put in for %1 is not searched for %2.
    return QStringLiteral("<ui language=\"c++\">\n"
                          " <widget class=\"%1\" name=\"%2\"/>\n"
                          "</ui>\n")
        .arg(m_className, objectName);
}

TuoDesignerPlugin::TuoDesignerPlugin(QObject *parent)
    : QObject(parent)
{
    // The lambda captures nothing, which lets it convert to the plain function pointer Factory.
    // Class name, header and factory must all refer to the same widget type.
    m_widgets << new TuoDesignerWidget(
        QStringLiteral("TuoLineEdit"), QStringLiteral("tuolineedit.h"),
        QStringLiteral(":/tuocompletion/designer/tuolineedit.png"),
        QStringLiteral("Line edit with text completion"),
        QStringLiteral("A line edit that completes what the user types: inline as a dimmed suggestion, "
                       "in a popup list of matches below the field, or both. The user picks the "
                       "completion mode from the context menu."),
        [](QWidget *p) -> QWidget * { return new TuoLineEdit(p); }, this);
    m_widgets << new TuoDesignerWidget(
        QStringLiteral("TuoComboBox"), QStringLiteral("tuocombobox.h"),
        QStringLiteral(":/tuocompletion/designer/tuocombobox.png"),
        QStringLiteral("Combo box with text completion"),
        QStringLiteral("A combo box whose edit field completes what the user types. It completes "
                       "while it is editable; its completion mode is that of its line edit."),
        [](QWidget *p) -> QWidget * { return new TuoComboBox(p); }, this);
    m_widgets << new TuoDesignerWidget(
        QStringLiteral("TuoHistoryComboBox"), QStringLiteral("tuohistorycombobox.h"),
        QStringLiteral(":/tuocompletion/designer/tuohistorycombobox.png"),
        QStringLiteral("Combo box with a history of entries"),
        QStringLiteral("An always editable combo box that keeps the texts entered before, newest "
                       "first, completes from them and lets the user step through them with the "
                       "rotate keys or the mouse wheel."),
        [](QWidget *p) -> QWidget * { return new TuoHistoryComboBox(p); }, this);
}

QList<QDesignerCustomWidgetInterface *> TuoDesignerPlugin::customWidgets() const
{
    // The copy holds the same pointers as the member, so every call hands out the same three
    // objects, still owned by the plugin.
    return m_widgets;
}
