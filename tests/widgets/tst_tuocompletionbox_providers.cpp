// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
// Icons and tool tips that an application provides per row text.
#include <tuocompletionbox.h>
#include <tuolineedit.h>

#include "widgettesthelpers.h"

#include <QApplication>
#include <QHelpEvent>
#include <QSet>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTest>
#include <QToolTip>

using TestHelpers::showAndFocus;

// An application hands the popup functions that turn a row's text into an icon or a tool tip. The
// tests open the popup by typing, set such a function and then paint, hover or swap delegates to
// see when it is asked and what it changes.
class tst_TuoCompletionBoxProviders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void iconsForShownRowsOnly();
    void noProviderKeepsTheDelegate();
    void toolTipFromProvider();
    void fileIcons_data();
    void fileIcons();

private:
    // A line edit with its popup open on many rows.
    void openPopup(TuoLineEdit &edit, int rows);
};

// Not a slot, so QtTest does not run it as a test. The numbers are padded to four digits (7 gives
// "row0007"), so that sorting by text keeps them in numeric order. The edit needs the focus before
// the keys are sent.
void tst_TuoCompletionBoxProviders::openPopup(TuoLineEdit &edit, int rows)
{
    QStringList items;
    for (int i = 0; i < rows; ++i)
        items.append(QStringLiteral("row%1").arg(i, 4, 10, QLatin1Char('0')));
    edit.completionObject()->setItems(items);
    showAndFocus(&edit);
    QTest::keyClicks(&edit, QStringLiteral("row"));
    QTRY_VERIFY(edit.completionBox(false) && edit.completionBox(false)->isVisible());
}

void tst_TuoCompletionBoxProviders::iconsForShownRowsOnly()
{
    TuoLineEdit edit;
    openPopup(edit, 500);
    TuoCompletionBox *box = edit.completionBox(false);
    // Measured before there are icons, to show at the end that they do not make rows lower.
    const int plainHeight = box->visualItemRect(box->item(0)).height();
    // A set, so a text that is asked for both by the size hint and by painting counts once.
    QSet<QString> asked;
    QPixmap red(64, 64);
    red.fill(Qt::red);
    box->setIconProvider([&asked, &red](const QString &text) {
        asked.insert(text);
        return QIcon(red);
    });
    // grab() paints right away, so the provider has been asked by the time it returns.
    const QImage shot = box->viewport()->grab().toImage();
    QVERIFY(asked.contains(QStringLiteral("row0000")));
    // Painting asks for what is on screen (and size hints for a few more), not for all 500 rows.
    QVERIFY2(asked.size() < 100, qPrintable(QString::number(asked.size())));
    bool redSeen = false;
    // Walks along the middle of row 0 until it meets a pure red pixel. The pixmap is one solid
    // colour, so scaling it down to icon size does not change that colour.
    for (int x = 0; x < shot.width() && !redSeen; ++x)
        redSeen = shot.pixelColor(x, box->visualItemRect(box->item(0)).center().y()) == QColor(Qt::red);
    QVERIFY(redSeen);
    QVERIFY(box->visualItemRect(box->item(0)).height() >= plainHeight);

    // Highlighting on and off again keeps the icons: both come from the same delegate.
    box->setHighlightMatches(true);
    box->setHighlightMatches(false);
    // Emptied so that only calls made after the switching count.
    asked.clear();
    box->viewport()->grab();
    QVERIFY(!asked.isEmpty());
}

void tst_TuoCompletionBoxProviders::noProviderKeepsTheDelegate()
{
    TuoLineEdit edit;
    openPopup(edit, 3);
    TuoCompletionBox *box = edit.completionBox(false);
    QAbstractItemDelegate *original = box->itemDelegate();
    box->setIconProvider([](const QString &) { return QIcon(); });
    QVERIFY(box->itemDelegate() != original);
    // An empty function removes the provider, and the delegate from before it must be back, as the
    // same object and not merely an equal one.
    box->setIconProvider({});
    QCOMPARE(box->itemDelegate(), original);
    // An application's own delegate stays when the provider goes.
    auto *own = new QStyledItemDelegate(box);
    box->setIconProvider([](const QString &) { return QIcon(); });
    // Set while the provider's delegate is in use. Removing the provider must then leave this one
    // alone instead of restoring the remembered original.
    box->setItemDelegate(own);
    box->setIconProvider({});
    QCOMPARE(box->itemDelegate(), own);
}

void tst_TuoCompletionBoxProviders::toolTipFromProvider()
{
    TuoLineEdit edit;
    openPopup(edit, 3);
    TuoCompletionBox *box = edit.completionBox(false);
    // The empty text for row0001 means that the provider has nothing to say about that row.
    box->setToolTipProvider([](const QString &text) {
        return text == QLatin1String("row0001") ? QString() : QStringLiteral("tip for ") + text;
    });
    const auto hover = [box](int row) {
        const QPoint pos = box->visualItemRect(box->item(row)).center();
        QHelpEvent event(QEvent::ToolTip, pos, box->viewport()->mapToGlobal(pos));
        QApplication::sendEvent(box->viewport(), &event);
    };
    hover(0);
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("tip for row0000"));
    hover(2);
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("tip for row0002"));
    // No text from the provider: the row's own (here none, the row fits) applies.
    hover(1);
    // Row 1 comes last on purpose: the tip of row 2 is still up and has to go. Hiding takes a
    // moment, so the check is repeated, and either sign of it is accepted.
    QTRY_VERIFY(QToolTip::text().isEmpty() || !QToolTip::isVisible());
}

void tst_TuoCompletionBoxProviders::fileIcons_data()
{
    // A trailing slash makes a text a directory. The last case names a path that does not exist
    // and still expects the file icon.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pixmap");
    QTest::newRow("directory") << QStringLiteral("docs/") << int(QStyle::SP_DirIcon);
    QTest::newRow("nested directory") << QStringLiteral("/usr/share/") << int(QStyle::SP_DirIcon);
    QTest::newRow("file") << QStringLiteral("docs/notes.txt") << int(QStyle::SP_FileIcon);
    QTest::newRow("missing file") << QStringLiteral("/no/such/file") << int(QStyle::SP_FileIcon);
}

void tst_TuoCompletionBoxProviders::fileIcons()
{
    QFETCH(QString, text);
    QFETCH(int, pixmap);
    // fileIconProvider() returns the function to pass to setIconProvider(); here it is called
    // directly, without a popup.
    const QIcon icon = TuoCompletionBox::fileIconProvider()(text);
    const QIcon expected = QApplication::style()->standardIcon(QStyle::StandardPixmap(pixmap));
    QVERIFY(!icon.isNull());
    // QIcon has no comparison of its own, so both icons are drawn at 16 pixels and compared as
    // images.
    QCOMPARE(icon.pixmap(16).toImage(), expected.pixmap(16).toImage());
}

QTEST_MAIN(tst_TuoCompletionBoxProviders)
#include "tst_tuocompletionbox_providers.moc"
