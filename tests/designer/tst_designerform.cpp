// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#include <QFile>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QTest>
#include <QUiLoader>

#include <tuocombobox.h>
#include <tuocompletion.h>
#include <tuohistorycombobox.h>
#include <tuolineedit.h>

#include <memory>

// Builds the Designer example's form at run time through the plugin, as Designer's preview and
// applications using QUiLoader do, and checks that what the form sets arrives in the widgets.
class tst_DesignerForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void completionModeIsAnEnum();
    void formSetsTheMode_data();
    void formSetsTheMode();
    void modeSetByName_data();
    void modeSetByName();

private:
    std::unique_ptr<QWidget> m_form;
};

void tst_DesignerForm::initTestCase()
{
    QUiLoader loader;
    // Only the plugin of this build: an installed copy must not stand in for it.
    loader.clearPluginPaths();
    loader.addPluginPath(QStringLiteral(TUO_DESIGNER_PLUGIN_DIR));
    QVERIFY2(
        loader.availableWidgets().contains(QStringLiteral("TuoLineEdit")), qPrintable(loader.errorString()));

    QFile file(QStringLiteral(TUO_DESIGNER_FORM));
    QVERIFY(file.open(QIODevice::ReadOnly));
    m_form.reset(loader.load(&file));
    QVERIFY2(m_form, qPrintable(loader.errorString()));
}

void tst_DesignerForm::completionModeIsAnEnum()
{
    // Registered, debug output and property editors show names rather than numbers.
    const QMetaEnum e = QMetaEnum::fromType<TuoCompletion::CompletionMode>();
    QCOMPARE(e.scope(), "TuoCompletion");
    QCOMPARE(e.valueToKey(TuoCompletion::ModeDropdownList), "ModeDropdownList");
    QCOMPARE(e.keyCount(), 6);

    for (const QMetaObject *mo : { &TuoLineEdit::staticMetaObject, &TuoComboBox::staticMetaObject,
             &TuoHistoryComboBox::staticMetaObject }) {
        const QMetaProperty p = mo->property(mo->indexOfProperty("completionMode"));
        QVERIFY2(p.isValid(), mo->className());
        QVERIFY(p.isDesignable() && p.isWritable() && p.isStored());
        QVERIFY(p.isEnumType());
        QCOMPARE(p.enumerator().name(), "CompletionMode");
        QCOMPARE(p.notifySignal().name(), QByteArray("completionModeChanged"));
    }
}

void tst_DesignerForm::formSetsTheMode_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<int>("mode");
    QTest::newRow("line edit") << QStringLiteral("nameEdit") << QStringLiteral("TuoLineEdit")
                               << int(TuoCompletion::ModeShortAutomatic);
    // autoCompletion in the form is the same as ModeAutomatic.
    QTest::newRow("combo box") << QStringLiteral("fruitCombo") << QStringLiteral("TuoComboBox")
                               << int(TuoCompletion::ModeAutomatic);
    QTest::newRow("history combo box")
        << QStringLiteral("searchHistory") << QStringLiteral("TuoHistoryComboBox")
        << int(TuoCompletion::ModeDropdownListAutomatic);
}

void tst_DesignerForm::formSetsTheMode()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(int, mode);
    QWidget *widget = m_form->findChild<QWidget *>(name);
    QVERIFY(widget);
    // Without the plugin QUiLoader would fall back to the base class named in the form.
    QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), className);
    auto *base = dynamic_cast<TuoCompletionBase *>(widget);
    QVERIFY(base);
    QCOMPARE(int(base->completionMode()), mode);
    QCOMPARE(widget->property("completionMode").toInt(), mode);

    // A combo box completes in its line edit: the mode must have reached it.
    if (auto *combo = qobject_cast<TuoComboBox *>(widget)) {
        auto *edit = qobject_cast<TuoLineEdit *>(combo->lineEdit());
        QVERIFY(edit);
        QCOMPARE(int(edit->completionMode()), mode);
    }
}

void tst_DesignerForm::modeSetByName_data()
{
    QTest::addColumn<QString>("className");
    QTest::newRow("line edit") << QStringLiteral("TuoLineEdit");
    QTest::newRow("combo box") << QStringLiteral("TuoComboBox");
    QTest::newRow("history combo box") << QStringLiteral("TuoHistoryComboBox");
}

void tst_DesignerForm::modeSetByName()
{
    // Property editors and scripts set the enum by its key.
    QFETCH(QString, className);
    QUiLoader loader;
    loader.clearPluginPaths();
    loader.addPluginPath(QStringLiteral(TUO_DESIGNER_PLUGIN_DIR));
    std::unique_ptr<QWidget> widget(loader.createWidget(className));
    QVERIFY(widget);
    QVERIFY(widget->setProperty("completionMode", QStringLiteral("ModeManual")));
    QCOMPARE(dynamic_cast<TuoCompletionBase *>(widget.get())->completionMode(), TuoCompletion::ModeManual);
    QCOMPARE(
        widget->property("completionMode").value<TuoCompletion::CompletionMode>(), TuoCompletion::ModeManual);
}

QTEST_MAIN(tst_DesignerForm)
#include "tst_designerform.moc"
