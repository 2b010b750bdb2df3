// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#include <tuocompletion.h>
#include <tuocompletionbox.h>
#include <tuolineedit.h>

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QTest>

#include <algorithm>
#include <climits>

#include "widgettesthelpers.h"

namespace {

using TestHelpers::showAndFocus;

// Records the text runs painted on it with their weight; draws nothing.
class RecordingEngine : public QPaintEngine
{
public:
    // Claiming every feature keeps QPainter from emulating what an engine lacks, so text arrives
    // at drawTextItem as text with its font.
    RecordingEngine()
        : QPaintEngine(QPaintEngine::AllFeatures)
    { }
    // Must return true: on false QPainter::begin fails, and nothing would be painted or recorded.
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    // State changes need no handling here, since drawTextItem reads the font from the item and the
    // pen from the active painter.
    void updateState(const QPaintEngineState &) override { }
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { }
    void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override { }
    void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override { }
    void drawPath(const QPainterPath &) override { }
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override { }
    void drawRects(const QRectF *, int) override { }
    void drawLines(const QLineF *, int) override { }
    void drawEllipse(const QRectF &) override { }
    void drawTextItem(const QPointF &position, const QTextItem &item) override
    {
        // The colour must be copied now, because the pen changes between runs. The position is the
        // start of the text on its baseline, so parts of one row share nearly the same y even when
        // their weights differ. Weights below QFont::Bold, such as DemiBold, count as plain.
        runs.append({ position, item.text(), item.font().weight() >= QFont::Bold, painter()->pen().color() });
    }
    Type type() const override { return QPaintEngine::User; }

    struct Run
    {
        QPointF position;
        QString text;
        bool bold;
        QColor colour;
    };
    // Kept in painting order, which lines() relies on for the order of the parts within a row.
    QList<Run> runs;
};

// A paint device without pixels: it hands QPainter the recording engine and reports a fixed size
// and resolution, so that a widget rendered on it leaves a list of text runs to compare.
class RecordingDevice : public QPaintDevice
{
public:
    explicit RecordingDevice(QSize deviceSize)
        : size(deviceSize)
    { }
    // The function is const but must return a pointer to a modifiable engine, which is why the
    // engine member is mutable.
    QPaintEngine *paintEngine() const override { return &engine; }

    // The runs of each line, top to bottom, written with the bold parts in brackets: "[foo]bar".
    QStringList lines() const
    {
        QList<RecordingEngine::Run> sorted = engine.runs;
        // Stable, because runs of one row have equal y and must stay in the order they were
        // painted. An unstable sort could turn "[foo]bar" into "bar[foo]".
        std::stable_sort(sorted.begin(), sorted.end(),
            [](const auto &a, const auto &b) { return a.position.y() < b.position.y(); });
        QStringList result;
        qreal y = -1;
        // True while a bracket is open in the last line of the result.
        bool bold = false;
        for (const auto &run : std::as_const(sorted)) {
            // The empty check starts the first line whatever its y, even one within a pixel of the
            // initial -1. After that, y stays that of the line's first run: with a line begun at
            // 12, a run at 12.5 joins it and one at 30 starts a new line.
            if (result.isEmpty() || qAbs(run.position.y() - y) > 1) {
                // A line that ended in bold gets its closing bracket before the next one begins.
                // bold can be true only after a run was appended, so last() has a line to work on.
                if (bold) {
                    result.last().append(QLatin1Char(']'));
                }
                result.append(QString());
                y = run.position.y();
                bold = false;
            }
            // Brackets are written only where the weight changes, so neighbouring bold runs share
            // one pair. Bold "foo" followed by plain "bar" gives "[", "foo", "]", "bar"; bold "f"
            // and "oo" still give "[foo]".
            if (run.bold != bold) {
                result.last().append(run.bold ? QLatin1Char('[') : QLatin1Char(']'));
                bold = run.bold;
            }
            result.last().append(run.text);
        }
        // The loop closes a bracket only when another run follows, so a last line ending in bold,
        // such as "[same]", is closed here.
        if (bold) {
            result.last().append(QLatin1Char(']'));
        }
        return result;
    }

    mutable RecordingEngine engine;

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return size.width();
        case PdmHeight:
            return size.height();
        case PdmWidthMM:
            // Millimetres at 96 dots per inch, in whole numbers: 25.4 / 96 equals 254 / 960, so 96
            // pixels give 25. It must agree with the dpi values returned below.
            return size.width() * 254 / 960;
        case PdmHeightMM:
            return size.height() * 254 / 960;
        case PdmNumColors:
            // The number of colours at 32 bits does not fit in an int, so the largest int stands
            // for it.
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // Qt divides this value by the same scale to get the fractional pixel ratio, so
            // returning the scale itself means a ratio of exactly 1. Falling through to 0 would
            // give a ratio of 0.
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    QSize size;
};

// The rows of @p box as painted.
QStringList paintedRows(QWidget *box)
{
    RecordingDevice device(box->size());
    QPainter painter(&device);
    box->render(&painter);
    // Painting is ended explicitly before the recorded runs are read. The device is also declared
    // before the painter, so it outlives it.
    painter.end();
    return device.lines();
}

// The first text run painted of @p box.
RecordingEngine::Run firstPaintedRun(QWidget *box)
{
    RecordingDevice device(box->size());
    QPainter painter(&device);
    box->render(&painter);
    painter.end();
    // First in painting order, not sorted by position. If nothing was painted, value(0) returns an
    // empty run instead of asserting, and the caller's comparison of the text then fails.
    return device.engine.runs.value(0);
}

} // namespace

class tst_TuoCompletionBoxHighlight : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaults();
    // Qt Test calls a slot ending in _data first and then runs the slot of the same name once for
    // each row it added.
    void paintedRuns_data();
    void paintedRuns();
    void elidedRowKeepsHighlight();
    void renderingUnchangedWithoutMatch();
    void rowsAndAccessibleNamesUnchanged();
    void switchingOffRestoresDelegate();
    void lineEditPassesTypedText();
    void lineEditSettingReachesLaterPopups();
    void rankedPositionsInBold();
    void textPlacedAndColouredAsThePlainRow_data();
    void textPlacedAndColouredAsThePlainRow();
};

void tst_TuoCompletionBoxHighlight::defaults()
{
    TuoCompletionBox box(nullptr);
    QVERIFY(!box.highlightMatches());
    // isNull is stricter than isEmpty: it holds only for a string that was never given a value.
    QVERIFY(box.highlightText().isNull());
    QCOMPARE(box.highlightMode(), TuoCompletionBox::HighlightPrefix);
    // Reading through the property system also checks that the property is registered, since an
    // unknown name gives an invalid QVariant, which differs from QVariant(false).
    QCOMPARE(box.property("highlightMatches"), QVariant(false));

    TuoLineEdit edit;
    QVERIFY(!edit.highlightMatches());
    QVERIFY(!edit.completionBox(true)->highlightMatches());
}

void tst_TuoCompletionBoxHighlight::paintedRuns_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<TuoCompletionBox::HighlightMode>("mode");
    // Expected rows in the notation of RecordingDevice::lines(), with bold parts in brackets.
    QTest::addColumn<QStringList>("painted");
    const auto prefix = TuoCompletionBox::HighlightPrefix;
    const auto substring = TuoCompletionBox::HighlightSubstring;
    const QStringList words { QStringLiteral("foobar"), QStringLiteral("Football"),
        QStringLiteral("barfoo") };

    QTest::newRow("prefix") << words << QStringLiteral("foo") << prefix
                            << QStringList { QStringLiteral("[foo]bar"), QStringLiteral("[Foo]tball"),
                                   QStringLiteral("barfoo") };
    // Case is ignored in the comparison, while the row keeps its own spelling: "FOOT" marks "Foot"
    // in "Football", and "foobar" has no such prefix.
    QTest::newRow("prefix typed in capitals")
        << words << QStringLiteral("FOOT") << prefix
        << QStringList { QStringLiteral("foobar"), QStringLiteral("[Foot]ball"), QStringLiteral("barfoo") };
    QTest::newRow("substring, every occurrence")
        << QStringList { QStringLiteral("Hello, all"), QStringLiteral("world") } << QStringLiteral("LL")
        << substring << QStringList { QStringLiteral("He[ll]o, a[ll]"), QStringLiteral("world") };
    // Matches at index 0 and index 7, so there is no plain text before the first or after the
    // last. The "ab" between them must stay plain.
    QTest::newRow("substring at both ends")
        << QStringList { QStringLiteral("ba, ab ba") } << QStringLiteral("ba") << substring
        << QStringList { QStringLiteral("[ba], ab [ba]") };
    QTest::newRow("whole row") << QStringList { QStringLiteral("same") } << QStringLiteral("same") << prefix
                               << QStringList { QStringLiteral("[same]") };
    // An empty string occurs at every position of a text, so it needs its own case: nothing may
    // become bold.
    QTest::newRow("empty typed text") << words << QString() << substring << words;
}

void tst_TuoCompletionBoxHighlight::paintedRuns()
{
    QFETCH(QStringList, rows);
    QFETCH(QString, typed);
    QFETCH(TuoCompletionBox::HighlightMode, mode);
    QFETCH(QStringList, painted);

    TuoCompletionBox box(nullptr);
    box.setItems(rows);
    // Large enough to show the rows in full, since a row that is cut short or outside the viewport
    // would be missing from the painted lines.
    box.resize(300, 200);
    box.setHighlightText(typed, mode);
    QCOMPARE(paintedRows(&box), rows); // off: plain text

    box.setHighlightMatches(true);
    QCOMPARE(paintedRows(&box), painted);
    // The bold parts exist in the painting alone; the texts the popup hands out carry no markup.
    QCOMPARE(box.items(), rows);
}

void tst_TuoCompletionBoxHighlight::elidedRowKeepsHighlight()
{
    // 203 characters, far more than 120 pixels can show, so the row has to be cut.
    const QString longText = QStringLiteral("foo") + QString(200, QLatin1Char('x'));
    TuoCompletionBox box(nullptr);
    box.setItems({ longText });
    box.resize(120, 100);
    box.setHighlightText(QStringLiteral("foo"));
    box.setHighlightMatches(true);
    const QStringList rows = paintedRows(&box);
    QCOMPARE(rows.size(), 1);
    // The bold part must end where the match ends, with plain text right after it. An ellipsis
    // painted in bold would be followed by "]" and fail the next check.
    QVERIFY2(rows.first().startsWith(QStringLiteral("[foo]x")), qPrintable(rows.first()));
    QVERIFY2(rows.first().endsWith(QChar(0x2026)), qPrintable(rows.first()));
    // The count includes the two brackets and the ellipsis. A row that was not cut would have over
    // 200 characters.
    QVERIFY(rows.first().size() < 60);
}

void tst_TuoCompletionBoxHighlight::renderingUnchangedWithoutMatch()
{
    TuoCompletionBox box(nullptr);
    box.setItems({ QStringLiteral("alpha"), QStringLiteral("beta") });
    box.resize(200, 80);
    box.setCurrentRow(1);
    // The reference picture, taken with the standard delegate and with the second row selected.
    const QImage plain = box.grab().toImage();

    box.setHighlightMatches(true);
    box.setHighlightText(QStringLiteral("zzz"), TuoCompletionBox::HighlightSubstring);
    // Highlighting is on here but matches nothing, so the rows must come out pixel for pixel as
    // the standard delegate paints them.
    QCOMPARE(box.grab().toImage(), plain);

    box.setHighlightText(QStringLiteral("al"));
    const QImage highlighted = box.grab().toImage();
    // Shows that a grabbed picture does reveal highlighting; without this, the equality checks
    // around it would prove little.
    QVERIFY(highlighted != plain);
    // Only the matching row changes: the selected second row is painted as before.
    const QRect second = box.visualItemRect(box.item(1)).translated(box.viewport()->pos());
    // visualItemRect counts from the viewport while the grabbed picture includes the frame, hence
    // the shift by the viewport's position above.
    QCOMPARE(highlighted.copy(second), plain.copy(second));

    // The highlight text "al" is still set, so the switch alone has to bring back the plain
    // picture.
    box.setHighlightMatches(false);
    QCOMPARE(box.grab().toImage(), plain);
}

void tst_TuoCompletionBoxHighlight::rowsAndAccessibleNamesUnchanged()
{
    const QStringList rows { QStringLiteral("foobar"), QStringLiteral("foo") };
    TuoCompletionBox box(nullptr);
    box.setItems(rows);
    box.setHighlightMatches(true);
    box.setHighlightText(QStringLiteral("foo"));
    QCOMPARE(box.items(), rows);
    QCOMPARE(box.item(0)->data(Qt::DisplayRole).toString(), rows.at(0));

    // Qt keeps the interface in its own cache, so the test must not delete it.
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(&box);
    QVERIFY(list);
    QStringList names;
    for (int i = 0; i < list->childCount(); ++i) {
        names.append(list->child(i)->text(QAccessible::Name));
    }
    QCOMPARE(names, rows);
}

void tst_TuoCompletionBoxHighlight::switchingOffRestoresDelegate()
{
    TuoCompletionBox box(nullptr);
    QAbstractItemDelegate *standard = box.itemDelegate();
    box.setHighlightMatches(true);
    // Highlighting works by exchanging the item delegate, so the same pointer coming back shows
    // that the standard one was kept alive meanwhile.
    QVERIFY(box.itemDelegate() != standard);
    box.setHighlightMatches(false);
    QCOMPARE(box.itemDelegate(), standard);

    // A delegate the application sets while highlighting is on stays when it is switched off.
    box.setHighlightMatches(true);
    QStyledItemDelegate own;
    box.setItemDelegate(&own);
    // Switching off may put the standard delegate back only if the popup's own highlighting
    // delegate is still in place.
    box.setHighlightMatches(false);
    QCOMPARE(box.itemDelegate(), &own);
    // A view does not own its delegate, and own is destroyed before box, so the view is pointed
    // back at the standard one first.
    box.setItemDelegate(standard);
}

void tst_TuoCompletionBoxHighlight::lineEditPassesTypedText()
{
    TuoLineEdit edit;
    edit.completionObject()->setItems(
        { QStringLiteral("foobar"), QStringLiteral("fob"), QStringLiteral("Hobo") });
    edit.setHighlightMatches(true);
    showAndFocus(&edit);

    QTest::keyClicks(&edit, QStringLiteral("fo"));
    TuoCompletionBox *box = edit.completionBox(false);
    // Asked with false, so the popup must already have come into being through the typing.
    QVERIFY(box);
    QTRY_VERIFY(box->isVisible());
    QVERIFY(box->highlightMatches());
    QCOMPARE(box->highlightText(), QStringLiteral("fo"));
    QCOMPARE(box->highlightMode(), TuoCompletionBox::HighlightPrefix);
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas.
    QCOMPARE(paintedRows(box), (QStringList { QStringLiteral("[fo]obar"), QStringLiteral("[fo]b") }));

    // Moving through the rows changes the field's text, not what the rows highlight.
    QTest::keyClick(&edit, Qt::Key_Down);
    QCOMPARE(edit.text(), QStringLiteral("foobar"));
    QCOMPARE(box->highlightText(), QStringLiteral("fo"));
    QTest::keyClick(&edit, Qt::Key_Escape);
    QTRY_VERIFY(!box->isVisible());

    edit.clear();
    QTest::keyClicks(&edit, QStringLiteral("ob"));
    // No item begins with "ob", so prefix completion has nothing to show. This makes sure that the
    // popup seen next comes from the substring request.
    QVERIFY(!box->isVisible());
    QTest::keyClick(&edit, Qt::Key_T, Qt::ControlModifier); // substring completion
    QTRY_VERIFY(box->isVisible());
    QCOMPARE(box->highlightText(), QStringLiteral("ob"));
    QCOMPARE(box->highlightMode(), TuoCompletionBox::HighlightSubstring);
    QCOMPARE(paintedRows(box),
        (QStringList { QStringLiteral("fo[ob]ar"), QStringLiteral("f[ob]"), QStringLiteral("H[ob]o") }));

    // The next typed character is a prefix request again.
    QTest::keyClick(&edit, Qt::Key_Escape);
    edit.clear();
    QTest::keyClicks(&edit, QStringLiteral("f"));
    QTRY_VERIFY(box->isVisible());
    QCOMPARE(box->highlightText(), QStringLiteral("f"));
    QCOMPARE(box->highlightMode(), TuoCompletionBox::HighlightPrefix);
}

void tst_TuoCompletionBoxHighlight::lineEditSettingReachesLaterPopups()
{
    // Set before the popup exists: the popup created later gets it.
    TuoLineEdit early;
    early.setHighlightMatches(true);
    QVERIFY(early.highlightMatches());
    QVERIFY(early.completionBox(true)->highlightMatches());
    early.setHighlightMatches(false);
    // The popup exists by now, so a change on the line edit has to reach it at once.
    QVERIFY(!early.completionBox(false)->highlightMatches());
    QVERIFY(!early.highlightMatches());

    // A popup handed in keeps its own setting until the line edit is told.
    TuoCompletionBox own(nullptr);
    own.setHighlightMatches(true);
    TuoLineEdit untouched;
    untouched.setCompletionBox(&own);
    QVERIFY(own.highlightMatches());
    // The line edit was never told anything, so it reports the setting of the popup it was given.
    QVERIFY(untouched.highlightMatches());

    TuoCompletionBox other(nullptr);
    other.setHighlightMatches(true);
    TuoLineEdit told;
    // Off is also the initial value, yet setting it explicitly counts: a popup handed in
    // afterwards is switched off, unlike the one given to the untouched line edit.
    told.setHighlightMatches(false);
    told.setCompletionBox(&other);
    QVERIFY(!other.highlightMatches());
}

void tst_TuoCompletionBoxHighlight::rankedPositionsInBold()
{
    // Out-of-range positions and rows without positions are drawn plain.
    TuoCompletionBox box(nullptr);
    box.setItems({ QStringLiteral("abc"), QStringLiteral("xyz"), QStringLiteral("last") });
    box.resize(300, 200);
    box.setHighlightMatches(true);
    // One list of positions per row, in row order. In "abc" positions 0 and 2 turn bold and 7 lies
    // past the end; "xyz" has an empty list, and "last" has none at all.
    box.setHighlightPositions({ { 0, 2, 7 }, {} });
    QCOMPARE(box.highlightMode(), TuoCompletionBox::HighlightPositions);
    QCOMPARE(paintedRows(&box),
        (QStringList { QStringLiteral("[a]b[c]"), QStringLiteral("xyz"), QStringLiteral("last") }));

    for (const auto matching : { TuoLineEdit::Fuzzy, TuoLineEdit::Substring }) {
        TuoLineEdit edit;
        edit.completionObject()->setItems(
            { QStringLiteral("foo_bar"), QStringLiteral("fabulous"), QStringLiteral("xfxb") });
        edit.setHighlightMatches(true);
        edit.setPopupMatching(matching);
        showAndFocus(&edit);
        // "fb" is not a substring of any item, but its letters occur in order in each: at 0 and 4
        // in "foo_bar", 0 and 2 in "fabulous", 1 and 3 in "xfxb". For substring matching, "b"
        // occurs in all three.
        QTest::keyClicks(&edit, matching == TuoLineEdit::Fuzzy ? QStringLiteral("fb") : QStringLiteral("b"));
        TuoCompletionBox *popup = edit.completionBox(false);
        QVERIFY(popup);
        QTRY_VERIFY(popup->isVisible());
        const QStringList expected = matching == TuoLineEdit::Fuzzy
            ? QStringList { QStringLiteral("[f]oo_[b]ar"), QStringLiteral("[f]a[b]ulous"),
                  QStringLiteral("x[f]x[b]") }
            : QStringList { QStringLiteral("foo_[b]ar"), QStringLiteral("fa[b]ulous"),
                  QStringLiteral("xfx[b]") };
        // Compares the order of the rows as well as their bold parts.
        QCOMPARE(paintedRows(popup), expected);
    }
}

void tst_TuoCompletionBoxHighlight::textPlacedAndColouredAsThePlainRow_data()
{
    QTest::addColumn<Qt::Alignment>("alignment");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("top") << Qt::Alignment(Qt::AlignLeft | Qt::AlignTop) << false << true;
    QTest::newRow("centred") << Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter) << false << true;
    QTest::newRow("bottom") << Qt::Alignment(Qt::AlignLeft | Qt::AlignBottom) << false << true;
    QTest::newRow("right") << Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter) << false << true;
    QTest::newRow("selected") << Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter) << true << true;
    QTest::newRow("disabled") << Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter) << false << false;
}

void tst_TuoCompletionBoxHighlight::textPlacedAndColouredAsThePlainRow()
{
    QFETCH(Qt::Alignment, alignment);
    QFETCH(bool, selected);
    QFETCH(bool, enabled);
    TuoCompletionBox box(nullptr);
    box.setItems({ QStringLiteral("foobar") });
    // A row much taller than its text, so that the alignment shows.
    box.item(0)->setSizeHint(QSize(200, 60));
    box.item(0)->setTextAlignment(alignment);
    box.resize(300, 100);
    box.setEnabled(enabled);
    if (selected) {
        // Making the row current also selects it, so its text is painted in the HighlightedText
        // colour.
        box.setCurrentRow(0);
    }
    QPalette palette = box.palette();
    // Three different colours, so that the painted colour tells which palette entry was used; a
    // default palette might share one between states.
    palette.setColor(QPalette::Text, Qt::darkGreen);
    palette.setColor(QPalette::HighlightedText, Qt::darkRed);
    palette.setColor(QPalette::Disabled, QPalette::Text, Qt::darkGray);
    box.setPalette(palette);
    box.setHighlightText(QStringLiteral("foo"));
    // Highlighting is still off, so this is the reference: the whole text in one run from the
    // standard delegate.
    const RecordingEngine::Run plain = firstPaintedRun(&box);
    QCOMPARE(plain.text, QStringLiteral("foobar"));

    box.setHighlightMatches(true);
    QCOMPARE(paintedRows(&box), QStringList { QStringLiteral("[foo]bar") });
    // The first run is now the bold "foo", which begins where the plain "foobar" began unless the
    // text is right-aligned.
    const RecordingEngine::Run highlighted = firstPaintedRun(&box);
    QVERIFY(highlighted.bold);
    QCOMPARE(highlighted.colour, plain.colour);
    // The selected row of the data is enabled and the disabled one is not selected, so the order
    // of the two conditions never has to settle a conflict.
    QCOMPARE(highlighted.colour, QColor(selected ? Qt::darkRed : enabled ? Qt::darkGreen : Qt::darkGray));
    // Bold text is wider: right-aligned, its start moves left by the difference.
    const qreal slack = alignment & Qt::AlignRight ? 10 : 1;
    QVERIFY2(qAbs(highlighted.position.x() - plain.position.x()) <= slack,
        qPrintable(QStringLiteral("%1 vs %2").arg(highlighted.position.x()).arg(plain.position.x())));
    // Compares baselines, so a bold font with other metrics must not move the text up or down
    // within the 60 pixel row.
    QVERIFY2(qAbs(highlighted.position.y() - plain.position.y()) <= 1,
        qPrintable(QStringLiteral("%1 vs %2").arg(highlighted.position.y()).arg(plain.position.y())));
}

// The test class is declared in this source file, so the generated moc code is included after it
// rather than compiled separately.
QTEST_MAIN(tst_TuoCompletionBoxHighlight)
#include "tst_tuocompletionbox_highlight.moc"
