// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#ifndef TUODESIGNERPLUGIN_H
#define TUODESIGNERPLUGIN_H

#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <QIcon>
#include <QObject>

// One widget of the box: everything Designer asks about a class, and how to create it.
class TuoDesignerWidget : public QObject, public QDesignerCustomWidgetInterface
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)

public:
    using Factory = QWidget *(*)(QWidget *parent);

    // The class name needs a three-character prefix with more text after it, because domXml() cuts
    // the prefix off. The factory must not be null, as createWidget() calls it unchecked.
    TuoDesignerWidget(const QString &className, const QString &includeFile, const QString &iconPath,
        const QString &toolTip, const QString &whatsThis, Factory factory, QObject *parent);

    QString name() const override;
    QString group() const override;
    QString toolTip() const override;
    QString whatsThis() const override;
    QString includeFile() const override;
    QIcon icon() const override;
    bool isContainer() const override;
    QWidget *createWidget(QWidget *parent) override;
    bool isInitialized() const override;
    void initialize(QDesignerFormEditorInterface *core) override;
    QString domXml() const override;

private:
    QString m_className;
    QString m_includeFile;
    // Kept as a path rather than a QIcon, so no image is touched until icon() is called.
    QString m_iconPath;
    QString m_toolTip;
    QString m_whatsThis;
    // A bare function pointer carries no state, so a factory gets nothing but the parent widget to
    // work with.
    Factory m_factory;
    // Set by initialize() and not reset afterwards.
    bool m_initialized = false;
};

// The plugin's entry point: the widgets of the group "TuoCompletion".
class TuoDesignerPlugin : public QObject, public QDesignerCustomWidgetCollectionInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface")
    Q_INTERFACES(QDesignerCustomWidgetCollectionInterface)

public:
    // The default argument lets Qt's plugin loader create the object without passing a parent.
    explicit TuoDesignerPlugin(QObject *parent = nullptr);

    QList<QDesignerCustomWidgetInterface *> customWidgets() const override;

private:
    // Filled once in the constructor. The entries are QObject children of the plugin, which
    // deletes them, so the list itself must not.
    QList<QDesignerCustomWidgetInterface *> m_widgets;
};

#endif // TUODESIGNERPLUGIN_H
