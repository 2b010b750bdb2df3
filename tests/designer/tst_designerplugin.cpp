// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <QMetaProperty>
#include <QPluginLoader>
#include <QTest>
#include <QXmlStreamReader>

#include <tuocombobox.h>
#include <tuohistorycombobox.h>
#include <tuolineedit.h>

// Loads the widget plugin through QPluginLoader and checks what it hands to a form editor: the
// widgets on offer, the texts, icon and XML describing them, and the properties of the instances
// it creates. initTestCase() must succeed first, because it sets the collection pointer that the
// lookups go through; Qt Test runs no test function after it fails. The data-driven tests get a
// class name per row and look its interface up again, so they don't depend on the plugin's order,
// which offersTheThreeWidgets() pins separately.
class tst_DesignerPlugin : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void offersTheThreeWidgets();
    void describesWidget_data();
    void describesWidget();
    void createsWidget_data();
    void createsWidget();

private:
    QDesignerCustomWidgetInterface *widget(const QString &name) const;

    QPluginLoader m_loader;
    // Borrowed from the plugin's root instance, so it must not be deleted here. Null until
    // initTestCase() has loaded the library.
    QDesignerCustomWidgetCollectionInterface *m_collection = nullptr;
};

void tst_DesignerPlugin::initTestCase()
{
    m_loader.setFileName(QStringLiteral(TUO_DESIGNER_PLUGIN_FILE));
    // Designer reads the metadata before loading: a wrong interface id hides the plugin.
    QCOMPARE(m_loader.metaData().value(QLatin1String("IID")).toString(),
        QStringLiteral("org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface"));
    // instance() would load the library by itself; the separate load() reports the loader's own
    // error, apart from a failed interface cast below.
    QVERIFY2(m_loader.load(), qPrintable(m_loader.errorString()));
    m_collection = qobject_cast<QDesignerCustomWidgetCollectionInterface *>(m_loader.instance());
    QVERIFY(m_collection);
}

void tst_DesignerPlugin::cleanupTestCase()
{
    // Qt keeps plugins loaded until exit; unloading here would leave the collection dangling.
    m_collection = nullptr;
}

// Linear search by exact class name. An unknown name gives null, so callers verify the result
// before using it.
QDesignerCustomWidgetInterface *tst_DesignerPlugin::widget(const QString &name) const
{
    const QList<QDesignerCustomWidgetInterface *> widgets = m_collection->customWidgets();
    for (QDesignerCustomWidgetInterface *w : widgets) {
        if (w->name() == name)
            return w;
    }
    return nullptr;
}

void tst_DesignerPlugin::offersTheThreeWidgets()
{
    QStringList names;
    const QList<QDesignerCustomWidgetInterface *> widgets = m_collection->customWidgets();
    for (QDesignerCustomWidgetInterface *w : widgets)
        names << w->name();
    // List equality compares element by element, so a missing, additional or reordered widget
    // fails. The parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    QCOMPARE(names,
        (QStringList { QStringLiteral("TuoLineEdit"), QStringLiteral("TuoComboBox"),
            QStringLiteral("TuoHistoryComboBox") }));
}

void tst_DesignerPlugin::describesWidget_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("header");
    QTest::newRow("line edit") << QStringLiteral("TuoLineEdit") << QStringLiteral("tuolineedit.h");
    QTest::newRow("combo box") << QStringLiteral("TuoComboBox") << QStringLiteral("tuocombobox.h");
    QTest::newRow("history combo box")
        << QStringLiteral("TuoHistoryComboBox") << QStringLiteral("tuohistorycombobox.h");
}

void tst_DesignerPlugin::describesWidget()
{
    QFETCH(QString, name);
    QFETCH(QString, header);
    QDesignerCustomWidgetInterface *w = widget(name);
    QVERIFY(w);

    QCOMPARE(w->group(), QStringLiteral("TuoCompletion"));
    // uic writes this include into the generated form code: it must be an installed header.
    QCOMPARE(w->includeFile(), header);
    QVERIFY(!w->toolTip().isEmpty());
    // Strictly longer, so returning the tool tip again as the long help fails.
    QVERIFY(w->whatsThis().size() > w->toolTip().size());
    QVERIFY(!w->isContainer());

    // The icon comes from the plugin's resources; a wrong path gives a null pixmap.
    const QPixmap pixmap = w->icon().pixmap(22, 22);
    QVERIFY(!pixmap.isNull());
    // QIcon doesn't scale a bitmap up: an icon with just smaller images would give a smaller
    // pixmap here.
    QCOMPARE(pixmap.size(), QSize(22, 22));

    // Designer builds the new widget from this XML: its class must be the widget's.
    QXmlStreamReader xml(w->domXml());
    QString widgetClass;
    QString objectName;
    // Each call enters the next start element, so for a widget inside a ui element the first pass
    // sees ui and the second widget. An end element stops the loop: a widget placed after a closed
    // sibling isn't found, and the class comparison then fails on an empty string.
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("widget")) {
            widgetClass = xml.attributes().value(QLatin1String("class")).toString();
            objectName = xml.attributes().value(QLatin1String("name")).toString();
            break;
        }
    }
    // Malformed XML ends the loop too; checking it first shows the parser's message instead of an
    // empty class name.
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(widgetClass, name);
    QVERIFY(!objectName.isEmpty());
}

void tst_DesignerPlugin::createsWidget_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("properties");
    // Read for combo boxes alone; the value in the line edit row has no effect.
    QTest::addColumn<bool>("editable");
    QTest::newRow("line edit") << QStringLiteral("TuoLineEdit")
                               << QStringList { QStringLiteral("trapEnterKeyEvent"),
                                      QStringLiteral("squeezedTextEnabled"),
                                      QStringLiteral("completionMode") }
                               << true;
    QTest::newRow("combo box") << QStringLiteral("TuoComboBox")
                               << QStringList { QStringLiteral("autoCompletion"),
                                      QStringLiteral("trapReturnKey"), QStringLiteral("completionMode") }
                               << false;
    QTest::newRow("history combo box")
        << QStringLiteral("TuoHistoryComboBox")
        << QStringList { QStringLiteral("historyItems"), QStringLiteral("autoCompletion"),
               QStringLiteral("trapReturnKey"), QStringLiteral("completionMode") }
        << true;
}

void tst_DesignerPlugin::createsWidget()
{
    QFETCH(QString, name);
    QFETCH(QStringList, properties);
    QFETCH(bool, editable);
    QDesignerCustomWidgetInterface *w = widget(name);
    QVERIFY(w);

    // No form editor core exists in this test, so initialize() has to accept null.
    w->initialize(nullptr);
    QVERIFY(w->isInitialized());

    // Parent of the created widget, which it deletes when it goes out of scope at the end of the
    // row.
    QWidget form;
    QWidget *created = w->createWidget(&form);
    QVERIFY(created);
    QCOMPARE(created->parentWidget(), &form);
    QCOMPARE(QString::fromLatin1(created->metaObject()->className()), name);

    // Designer's property editor shows what the meta-object marks designable and writable.
    const QMetaObject *mo = created->metaObject();
    for (const QString &property : std::as_const(properties)) {
        // Inherited properties are found as well; -1 means that no class in the chain declares the
        // name.
        const int index = mo->indexOfProperty(property.toLatin1().constData());
        QVERIFY2(index >= 0, qPrintable(property));
        const QMetaProperty p = mo->property(index);
        QVERIFY2(p.isDesignable() && p.isWritable() && p.isStored(), qPrintable(property));
    }

    // Null for the line edit row, which ends its checks here.
    if (auto *combo = qobject_cast<TuoComboBox *>(created)) {
        QCOMPARE(combo->isEditable(), editable);
        // An editable completion combo box edits through the completing line edit.
        if (editable)
            QVERIFY(qobject_cast<TuoLineEdit *>(combo->lineEdit()));
    }
}

QTEST_MAIN(tst_DesignerPlugin)
#include "tst_designerplugin.moc"
