// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#include "tuolineediturldropeventfilter_p.h"

#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

using UrlList = QList<QUrl>;

class TestTuoLineEditUrlDropEventFilter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void urlDrop_data();
    void urlDrop();
    void neverAcceptsAMove();
    void otherDropsPassUnchanged();
    void readOnlyPassesUnchanged();
    void filterDiesWithItsParent();

private:
    // Sends the drag-enter, drag-move and drop sequence; returns whether each was accepted.
    QList<bool> dragAndDrop(
        const QMimeData &data, Qt::DropActions actions, Qt::DropAction *dropAction = nullptr);

    std::unique_ptr<QLineEdit> lineEdit;
};

void TestTuoLineEditUrlDropEventFilter::init()
{
    lineEdit = std::make_unique<QLineEdit>(QStringLiteral("old text"));
    lineEdit->installEventFilter(new TuoLineEditUrlDropEventFilter(lineEdit.get()));
}

void TestTuoLineEditUrlDropEventFilter::cleanup()
{
    lineEdit.reset();
}

QList<bool> TestTuoLineEditUrlDropEventFilter::dragAndDrop(
    const QMimeData &data, Qt::DropActions actions, Qt::DropAction *dropAction)
{
    const QPoint pos(2, 2);
    QDragEnterEvent enter(pos, actions, &data, Qt::LeftButton, Qt::NoModifier);
    enter.ignore();
    QCoreApplication::sendEvent(lineEdit.get(), &enter);
    QDragMoveEvent move(pos, actions, &data, Qt::LeftButton, Qt::NoModifier);
    move.ignore();
    QCoreApplication::sendEvent(lineEdit.get(), &move);
    QDropEvent drop(pos, actions, &data, Qt::LeftButton, Qt::NoModifier);
    drop.ignore();
    QCoreApplication::sendEvent(lineEdit.get(), &drop);
    if (dropAction) {
        *dropAction = drop.dropAction();
    }
    return { enter.isAccepted(), move.isAccepted(), drop.isAccepted() };
}

void TestTuoLineEditUrlDropEventFilter::urlDrop_data()
{
    QTest::addColumn<UrlList>("urls");
    QTest::addColumn<QString>("expected");

    QTest::newRow("one url") << UrlList { QUrl(QStringLiteral("https://example.com/a")) }
                             << QStringLiteral("https://example.com/a");
    QTest::newRow("password removed") << UrlList { QUrl(QStringLiteral("ftp://user:secret@example.com/pub")) }
                                      << QStringLiteral("ftp://user@example.com/pub");
    QTest::newRow("several, separated by spaces")
        << UrlList { QUrl::fromLocalFile(QStringLiteral("/tmp/my file.txt")),
               QUrl(QStringLiteral("https://example.com/a%20b?q=%C3%A4")) }
        << QStringLiteral("file:///tmp/my file.txt https://example.com/a b?q=ä");
    QTest::newRow("empty urls skipped") << UrlList { QUrl(), QUrl(QStringLiteral("mailto:a@example.com")) }
                                        << QStringLiteral("mailto:a@example.com");
}

void TestTuoLineEditUrlDropEventFilter::urlDrop()
{
    QFETCH(UrlList, urls);
    QFETCH(QString, expected);
    QMimeData data;
    data.setUrls(urls);
    data.setText(QStringLiteral("plain text that must not win"));
    QSignalSpy edited(lineEdit.get(), &QLineEdit::textEdited);

    Qt::DropAction action = Qt::IgnoreAction;
    QCOMPARE(dragAndDrop(data, Qt::CopyAction | Qt::MoveAction, &action), (QList<bool> { true, true, true }));
    QCOMPARE(action, Qt::CopyAction);
    QCOMPARE(lineEdit->text(), expected);
    QVERIFY(!lineEdit->text().contains(QLatin1String("secret")));
    QCOMPARE(edited.count(), 1);

    lineEdit->undo();
    QCOMPARE(lineEdit->text(), QStringLiteral("old text"));
}

void TestTuoLineEditUrlDropEventFilter::neverAcceptsAMove()
{
    QMimeData data;
    data.setUrls({ QUrl::fromLocalFile(QStringLiteral("/tmp/file")) });

    Qt::DropAction action = Qt::IgnoreAction;
    QCOMPARE(dragAndDrop(data, Qt::MoveAction | Qt::LinkAction, &action), (QList<bool> { true, true, true }));
    QCOMPARE(action, Qt::LinkAction);

    lineEdit->setText(QStringLiteral("old text"));
    QCOMPARE(dragAndDrop(data, Qt::MoveAction), (QList<bool> { false, false, false }));
    QCOMPARE(lineEdit->text(), QStringLiteral("old text"));
}

void TestTuoLineEditUrlDropEventFilter::otherDropsPassUnchanged()
{
    // Without URLs the line edit's own handling inserts the text where it is dropped.
    QMimeData data;
    data.setText(QStringLiteral("dropped "));
    lineEdit->setText(QString());
    QCOMPARE(dragAndDrop(data, Qt::CopyAction), (QList<bool> { true, true, true }));
    QCOMPARE(lineEdit->text(), QStringLiteral("dropped "));

    QMimeData noUrls;
    noUrls.setUrls({ QUrl() });
    noUrls.setText(QStringLiteral("x"));
    lineEdit->setText(QString());
    dragAndDrop(noUrls, Qt::CopyAction);
    QCOMPARE(lineEdit->text(), QStringLiteral("x"));

    // Other events are untouched as well.
    QSignalSpy edited(lineEdit.get(), &QLineEdit::textEdited);
    QTest::keyClicks(lineEdit.get(), QStringLiteral("yz"));
    QCOMPARE(lineEdit->text(), QStringLiteral("xyz"));
    QCOMPARE(edited.count(), 2);
}

void TestTuoLineEditUrlDropEventFilter::readOnlyPassesUnchanged()
{
    lineEdit->setReadOnly(true);
    QMimeData data;
    data.setUrls({ QUrl(QStringLiteral("https://example.com/")) });
    data.setText(QStringLiteral("https://example.com/"));
    QCOMPARE(dragAndDrop(data, Qt::CopyAction), (QList<bool> { false, false, false }));
    QCOMPARE(lineEdit->text(), QStringLiteral("old text"));
}

void TestTuoLineEditUrlDropEventFilter::filterDiesWithItsParent()
{
    QPointer<TuoLineEditUrlDropEventFilter> filter = lineEdit->findChild<TuoLineEditUrlDropEventFilter *>();
    QVERIFY(filter);
    lineEdit.reset();
    QVERIFY(filter.isNull());
}

QTEST_MAIN(TestTuoLineEditUrlDropEventFilter)
#include "tst_tuolineediturldropeventfilter.moc"
