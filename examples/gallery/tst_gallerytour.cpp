// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
// Runs the gallery's tour headless, as the demo command does on a machine without a display, and
// checks what it wrote: every screenshot there, at the window's size, not blank, showing something new,
// with its popups painted; and the signal log holding what the tour's keys must have caused.
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

namespace {
// Share of pixels that must differ for two pictures to count as different.
double differingShare(const QImage &a, const QImage &b, const QRect &rect)
{
    // Clipping to both pictures keeps the loops from reading past the end of either one. A
    // rectangle that reaches over the edge is judged by the part inside.
    const QRect area = rect.intersected(a.rect()).intersected(b.rect());
    // No common area gives 0.0, which also keeps the division at the end away from zero.
    if (area.isEmpty()) {
        return 0.0;
    }
    qint64 differing = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        // Reading a line as QRgb needs 32 bits per pixel, which load() provides by converting each
        // picture it returns.
        const auto *lineA = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *lineB = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = lineA[x];
            const QRgb q = lineB[x];
            // A pixel counts once, as soon as one channel is off by more than 16: 100 against 116
            // is still equal, 100 against 117 is not. Slight differences in shade are thus
            // ignored.
            if (qAbs(qRed(p) - qRed(q)) > 16 || qAbs(qGreen(p) - qGreen(q)) > 16
                || qAbs(qBlue(p) - qBlue(q)) > 16) {
                ++differing;
            }
        }
    }
    // The product is computed in 64 bits, so a large area cannot overflow int. With 50 differing
    // pixels in an area of 20 by 10 the result is 0.25.
    return double(differing) / double(qint64(area.width()) * area.height());
}

// A menu entry's text as the tour's manifest gives it: without mnemonic and shortcut.
QString entryText(QString text)
{
    // Qt writes a shortcut behind a tab in the entry's text, so the part before the first tab is
    // the label.
    text = text.section(QLatin1Char('\t'), 0, 0);
    // A doubled ampersand stands for a literal one. It is parked as \x01 while the single mnemonic
    // marks are removed and then put back: "Cu&t && Paste" becomes "Cut & Paste".
    text.replace(QLatin1String("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&'));
    return text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

// A picture that cannot be read comes back as a null image, which callers have to test for. Others
// get the one format that differingShare() can compare.
QImage load(const QString &path)
{
    QImage image(path);
    return image.isNull() ? image : image.convertToFormat(QImage::Format_RGB32);
}
} // namespace

// initTestCase() runs the gallery once and fills the members; the later slots only read them.
// QtTest skips those slots when initTestCase() fails, so they may rely on a parsed manifest and a
// valid reference picture. A slot ending in _data supplies the rows for the slot it is named
// after.
class TestGalleryTour : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void tourSucceeded();
    void screenshots_data();
    void screenshots();
    void signalsLogged_data();
    void signalsLogged();
    void menusInOneLanguage_data();
    void menusInOneLanguage();

private:
    // Callers must check the index, as an empty object alone does not stop the test.
    QJsonObject stepNamed(const QString &name, int *index) const;
    QImage imageOfStep(int index) const;

    // The session's language: "en" or the language whose catalogs the gallery must speak.
    QString m_language;
    // Holds the gallery's whole output and is deleted with this object, so pictures can be loaded
    // at any time during the run.
    QTemporaryDir m_dir;
    // Stays at -1 unless the gallery ends normally, so a crash cannot pass for success.
    int m_exitCode = -1;
    QString m_stdout;
    QString m_stderr;
    QJsonObject m_manifest;
    QJsonArray m_steps;
    QImage m_empty;
    // In device pixels, the size that the screenshots must have.
    QSize m_windowPixels;
    QString m_log;
};

void TestGalleryTour::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QProcess gallery;
    // Headless, as on a server: the gallery must find Xvfb and start its own display.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // An inherited platform name would override Qt's own choice, and tourSucceeded() expects xcb.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    // For a language such as "de" the locale below becomes de_DE.UTF-8; without the variable the
    // session is English.
    m_language = qEnvironmentVariable("GALLERY_TOUR_LANGUAGE", QStringLiteral("en"));
    // A session in that language, as a desktop sets it up.
    const QString locale = m_language == QLatin1String("en")
        ? QStringLiteral("en_US.UTF-8")
        : m_language + QLatin1Char('_') + m_language.toUpper() + QStringLiteral(".UTF-8");
    env.insert(QStringLiteral("LANG"), locale);
    env.insert(QStringLiteral("LC_ALL"), locale);
    // For message catalogs LANGUAGE outranks LC_ALL and LANG, so a value inherited from the
    // tester's session must be replaced too.
    env.insert(QStringLiteral("LANGUAGE"), m_language);
    gallery.setProcessEnvironment(env);
    gallery.start(QStringLiteral(GALLERY_EXECUTABLE), { QStringLiteral("--tour"), m_dir.path() });
    // Four minutes, in milliseconds. A failed check leaves this function at once, so nothing below
    // runs on a half-finished tour.
    QVERIFY2(gallery.waitForFinished(240000), "the tour did not finish");
    // The exit code means something only after a normal exit. It is stored here and judged in
    // tourSucceeded(), so that the manifest is read even when steps failed.
    m_exitCode = gallery.exitStatus() == QProcess::NormalExit ? gallery.exitCode() : -1;
    m_stdout = QString::fromUtf8(gallery.readAllStandardOutput());
    m_stderr = QString::fromUtf8(gallery.readAllStandardError());

    QFile manifest(m_dir.filePath(QStringLiteral("tour.json")));
    // The gallery's output is the message, since the tests that would otherwise print it do not
    // run without a manifest.
    QVERIFY2(manifest.open(QIODevice::ReadOnly), qPrintable(m_stdout + m_stderr));
    m_manifest = QJsonDocument::fromJson(manifest.readAll()).object();
    m_steps = m_manifest.value(QStringLiteral("steps")).toArray();

    const QJsonObject window = m_manifest.value(QStringLiteral("window")).toObject();
    const double ratio = window.value(QStringLiteral("devicePixelRatio")).toDouble();
    // A window of 800 by 600 at a ratio of 1.5 must give pictures of 1200 by 900.
    m_windowPixels = QSize(qRound(window.value(QStringLiteral("width")).toInt() * ratio),
        qRound(window.value(QStringLiteral("height")).toInt() * ratio));
    // Missing JSON values read as 0, so this also stops at a manifest that did not parse or has no
    // window entry.
    QVERIFY(m_windowPixels.width() > 200 && m_windowPixels.height() > 200);

    m_empty = load(m_dir.filePath(m_manifest.value(QStringLiteral("emptyWindow")).toString()));
    QVERIFY(!m_empty.isNull());
    QCOMPARE(m_empty.size(), m_windowPixels);

    QFile log(m_dir.filePath(m_manifest.value(QStringLiteral("log")).toString()));
    QVERIFY(log.open(QIODevice::ReadOnly | QIODevice::Text));
    m_log = QString::fromUtf8(log.readAll());
}

QJsonObject TestGalleryTour::stepNamed(const QString &name, int *index) const
{
    // Only the end of the file name is compared, so a step's name is found whatever stands before
    // the dash.
    const QString suffix = QLatin1Char('-') + name + QStringLiteral(".png");
    for (int i = 0; i < m_steps.size(); ++i) {
        const QJsonObject step = m_steps.at(i).toObject();
        if (step.value(QStringLiteral("file")).toString().endsWith(suffix)) {
            *index = i;
            // The first match in the tour's order wins.
            return step;
        }
    }
    *index = -1;
    return QJsonObject();
}

// Loads the file anew at each call; screenshots() reads up to three pictures for one row.
QImage TestGalleryTour::imageOfStep(int index) const
{
    return load(m_dir.filePath(m_steps.at(index).toObject().value(QStringLiteral("file")).toString()));
}

void TestGalleryTour::tourSucceeded()
{
    QVERIFY2(m_exitCode == 0, qPrintable(m_stderr));
    // With DISPLAY removed, xcb shows that the gallery really drew on an X server it had started
    // itself.
    QCOMPARE(m_manifest.value(QStringLiteral("platform")).toString(), QStringLiteral("xcb"));
    QVERIFY2(m_manifest.value(QStringLiteral("failures")).toArray().isEmpty(), qPrintable(m_stderr));
    // So is the reference picture, which is not a step.
    QVERIFY(m_stdout.contains(
        m_dir.filePath(QStringLiteral("empty-window.png")) + QStringLiteral(": not a step")));
    // Every screenshot is announced with its path and what it shows.
    for (const QJsonValue &value : std::as_const(m_steps)) {
        const QJsonObject step = value.toObject();
        // Path, colon and description must stand together in the output exactly as the manifest
        // gives them.
        const QString line = m_dir.filePath(step.value(QStringLiteral("file")).toString())
            + QStringLiteral(": ") + step.value(QStringLiteral("description")).toString();
        QVERIFY2(m_stdout.contains(line), qPrintable(line));
        QVERIFY(step.value(QStringLiteral("reached")).toBool());
    }
}

void TestGalleryTour::screenshots_data()
{
    QTest::addColumn<int>("popups");
    // The steps and how many popup windows each must show.
    const struct
    {
        // Doubles as the row's tag, from which screenshots() looks up the step, so a renamed step
        // must be renamed here too.
        const char *name;
        int popups;
    } rows[] = {
        { "window", 0 },
        { "dropdown-popup", 1 },
        { "dropdown-walk", 1 },
        { "dropdown-return", 0 },
        { "dropdown-substring", 1 },
        { "automatic", 0 },
        { "automatic-rotate", 0 },
        { "short-automatic", 0 },
        { "manual-typed", 0 },
        { "manual-list", 1 },
        { "dropdown-automatic", 1 },
        { "none", 0 },
        { "picker-menu", 1 },
        { "picker-submenu", 2 },
        { "picker-chosen", 0 },
        { "picker-typing", 0 },
        { "squeezed-tooltip", 1 },
        { "weighted", 1 },
        { "sorted", 1 },
        { "url-popup", 1 },
        { "url-chosen", 0 },
        { "url-list", 1 },
        { "history-added", 0 },
        { "history-list", 1 },
        { "history-walk", 0 },
        { "history-complete", 1 },
        { "email-intermediate", 0 },
        { "email-acceptable", 0 },
        { "email-invalid", 0 },
        { "input-method-preedit", 0 },
        { "input-method-commit", 1 },
        { "undo", 0 },
        { "redo", 0 },
        { "path-listing", 1 },
        { "path-narrowed", 1 },
        { "fuzzy", 1 },
        { "substring", 1 },
        { "substring-closed", 0 },
        { "log", 0 },
    };
    for (const auto &row : rows) {
        QTest::newRow(row.name) << row.popups;
    }
}

void TestGalleryTour::screenshots()
{
    QFETCH(int, popups);
    int index = -1;
    const QJsonObject step = stepNamed(QString::fromLatin1(QTest::currentDataTag()), &index);
    QVERIFY2(index >= 0, "no such screenshot in the manifest");
    const QString file = step.value(QStringLiteral("file")).toString();
    QVERIFY2(QFile::exists(m_dir.filePath(file)), qPrintable(file));

    const QImage image = imageOfStep(index);
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), m_windowPixels);

    // Not blank: a real share of the picture differs from an empty window.
    const double fromEmpty = differingShare(image, m_empty, image.rect());
    // More than 3 percent must differ; for 1000 by 700 pixels that is over 21000.
    QVERIFY2(fromEmpty > 0.03, qPrintable(QString::number(fromEmpty)));
    // Each step changes what is on screen.
    if (index > 0) {
        // One differing pixel is enough, since a step may change no more than a few characters.
        // The first step has no predecessor and is left out.
        const double fromPrevious = differingShare(image, imageOfStep(index - 1), image.rect());
        QVERIFY2(fromPrevious > 0.0, "the same picture as the step before");
    }

    // Popup windows are painted where the manifest says, over what the window showed at the start.
    const QJsonArray rects = step.value(QStringLiteral("popups")).toArray();
    // An exact count, so a popup left open fails the row just as a missing one does.
    QCOMPARE(rects.size(), popups);
    // Compared with the first step and not the previous one, because a popup that stays open over
    // two steps may hardly change between them.
    const QImage opening = imageOfStep(0);
    for (const QJsonValue &value : rects) {
        const QJsonArray r = value.toArray();
        // Position, width and height, used directly as pixels of the picture. A missing width or
        // height reads as 0 and fails the next check.
        const QRect rect(r.at(0).toInt(), r.at(1).toInt(), r.at(2).toInt(), r.at(3).toInt());
        QVERIFY2(rect.width() > 20 && rect.height() > 10, "a popup too small to show anything");
        const double changed = differingShare(image, opening, rect);
        // A popup of 200 by 100 needs more than 3000 changed pixels. One that lies wholly outside
        // the picture scores 0.0 and fails as well.
        QVERIFY2(changed > 0.15, qPrintable(QStringLiteral("popup area changed by %1 only").arg(changed)));
    }
}

void TestGalleryTour::signalsLogged_data()
{
    QTest::addColumn<QString>("entry");
    // An entry that ends in an open quote or parenthesis fixes the sender and the signal but
    // leaves the argument free.
    const char *const entries[] = {
        "Dropdown List: completion(\"comp\")",
        "Dropdown List: match(\"",
        "Dropdown List: returnKeyPressed(\"",
        "Dropdown List: substringCompletion(\"ture\")",
        "Automatic: completion(\"compl\")",
        "Automatic: textRotation(NextMatchKey)",
        "Short Automatic: completion(\"interro\")",
        "Manual: completion(\"obliv\")",
        "Manual: matches(",
        "Dropdown List & Automatic: completion(\"quar\")",
        "Your pick: aboutToShowContextMenu()",
        "Your pick: completionModeChanged(Automatic)",
        "Weighted: completion(\"th\")",
        "Sorted: completion(\"ital\")",
        "URLs: completion(\"https://doc\")",
        "URLs: returnPressed(\"",
        "URLs: textActivated(\"",
        "History: returnPressed(\"completion modes\")",
        "History: textActivated(\"history walk\")",
        "History: completion(\"comp\")",
    };
    for (const char *entry : entries) {
        QTest::newRow(entry) << QString::fromUtf8(entry);
    }
}

void TestGalleryTour::signalsLogged()
{
    QFETCH(QString, entry);
    // The entry may stand anywhere in the log; order and repetition are not checked. A failure
    // prints just the last 2000 characters.
    QVERIFY2(m_log.contains(entry), qPrintable(m_log.right(2000)));
}

void TestGalleryTour::menusInOneLanguage_data()
{
    // Index into the menus of the "picker-submenu" step: 0 is the context menu, 1 the submenu
    // opened from it.
    QTest::addColumn<int>("menu");
    QTest::addColumn<QString>("catalog");
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    // The disambiguation is part of the key under which a translation is filed; Qt's own entries
    // here have none.
    QTest::addColumn<QString>("comment");
    const QString qt = QStringLiteral("qt");
    const QString ours = QStringLiteral("ours");
    const QString edit = QStringLiteral("QLineEdit");
    const QString tuo = QStringLiteral("TuoLineEdit");
    // Qt's own entries of the line edit's menu, and the library's beside them.
    QTest::newRow("Undo") << 0 << qt << edit << QStringLiteral("&Undo") << QString();
    QTest::newRow("Copy") << 0 << qt << edit << QStringLiteral("&Copy") << QString();
    QTest::newRow("Paste") << 0 << qt << edit << QStringLiteral("&Paste") << QString();
    QTest::newRow("Select All") << 0 << qt << edit << QStringLiteral("Select All") << QString();
    QTest::newRow("Clear") << 0 << ours << tuo << QStringLiteral("C&lear")
                           << QStringLiteral("@action:inmenu");
    QTest::newRow("Text Completion") << 0 << ours << tuo << QStringLiteral("Text Completion")
                                     << QStringLiteral("@title:menu");
    QTest::newRow("Automatic") << 1 << ours << tuo << QStringLiteral("Automatic")
                               << QStringLiteral("@item:inmenu Text Completion");
}

void TestGalleryTour::menusInOneLanguage()
{
    QFETCH(int, menu);
    QFETCH(QString, catalog);
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(QString, comment);

    // In an English session the source text itself is what the menu must show.
    QString expected = source;
    if (m_language != QLatin1String("en")) {
        QTranslator translator;
        const bool loaded = catalog == QLatin1String("qt")
            ? translator.load(
                QStringLiteral("qtbase_") + m_language, QLibraryInfo::path(QLibraryInfo::TranslationsPath))
            : translator.load(QStringLiteral(GALLERY_CATALOG_DIR "/locale/") + m_language
                + QStringLiteral("/LC_MESSAGES/tuocompletion6_qt.qm"));
        QVERIFY2(loaded, "catalog missing (Qt's come with Debian's qt6-translations-l10n)");
        // The temporary byte arrays live until the end of the whole statement, so the pointers
        // stay valid during the call.
        expected = translator.translate(context.toLatin1().constData(), source.toUtf8().constData(),
            comment.isEmpty() ? nullptr : comment.toUtf8().constData());
        // translate() gives an empty string when the catalog has no such entry.
        QVERIFY2(!expected.isEmpty(), "no translation in the catalog");
        // A translation equal to its source would prove nothing, as an untranslated menu would
        // pass too. Each source text listed must therefore differ in the language under test.
        QVERIFY(expected != source);
    }

    int index = -1;
    const QJsonObject step = stepNamed(QStringLiteral("picker-submenu"), &index);
    QVERIFY(index >= 0);
    const QJsonArray menus = step.value(QStringLiteral("menus")).toArray();
    // Must hold before the rows' 0 or 1 is used as an index.
    QCOMPARE(menus.size(), 2);
    QStringList entries;
    for (const QJsonValue &entry : menus.at(menu).toArray())
        entries << entry.toString();
    // The expected text still carries its mnemonic, so "&Undo" is reduced to "Undo" first. Whole
    // entries are compared, not parts of them.
    QVERIFY2(entries.contains(entryText(expected)), qPrintable(entries.join(QStringLiteral(" | "))));
}

// Creates no GUI application, so the test itself needs no display; QImage works without one.
QTEST_GUILESS_MAIN(TestGalleryTour)
#include "tst_gallerytour.moc"
