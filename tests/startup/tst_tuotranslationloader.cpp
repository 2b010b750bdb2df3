// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#include "tuotranslationloader_p.h"

#include <tuocompletion.h>
#include <tuocompletionbox.h>
#include <tuohistorycombobox.h>
#include <tuolineedit.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTranslator>
#include <QXmlStreamReader>

#include <cstdio>
#include <memory>
#include <utility>

namespace {

// Checks how the library finds, installs and reloads its translation catalogs, and whether the
// shipped catalogs are complete. The shipped .ts files are compiled first; start-up tests then lay
// out catalogs in a directory tree and run this same executable with --child, so that locale and
// data directories are set before its QApplication exists. The child prints tagged lines, which
// the parent parses into a ChildResult. The remaining tests work inside the parent, where
// translators and watchers on the application object carry over from one test to the next.
const QString catalogName = QStringLiteral("tuocompletion6_qt");
const QStringList shippedLanguages { QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("fr"),
    QStringLiteral("es") };

// One entry of a .ts file. Context, source and comment together identify it; an empty type means
// the translation is finished.
struct Message
{
    QString context;
    QString source;
    QString comment;
    QString translation;
    QString type; // the translation's type attribute: "unfinished", "vanished", ... or empty

    // The child prints this key, another tab and the translation, and the parent cuts at the last
    // tab, so the tabs inside the key do no harm.
    QString key() const { return context + QLatin1Char('\t') + source + QLatin1Char('\t') + comment; }
};

QStringList strings(std::initializer_list<const char *> items)
{
    QStringList list;
    for (const char *item : items)
        list.append(QString::fromUtf8(item));
    return list;
}

QString shippedTsFile(const QString &language)
{
    return QStringLiteral(TUO_TRANSLATIONS_DIR "/") + catalogName + QLatin1Char('_') + language
        + QStringLiteral(".ts");
}

// Makes one flat pass over the start elements and adds a message once its translation has been
// read, so source and comment must come before it, and a message without a translation element is
// left out. If the file cannot be opened the list is empty; after an XML error it holds what was
// read up to that point. error is written only on failure, so callers start with an empty string.
QList<Message> readTs(const QString &path, QString *error = nullptr)
{
    QList<Message> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return messages;
    }
    QXmlStreamReader xml(&file);
    QString context;
    Message message;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (name == QLatin1String("message")) {
            // Starting afresh keeps a message without a comment from inheriting the comment of the
            // one before it.
            message = Message { context, {}, {}, {}, {} };
        } else if (name == QLatin1String("source")) {
            message.source = xml.readElementText();
        } else if (name == QLatin1String("comment")) {
            message.comment = xml.readElementText();
        } else if (name == QLatin1String("translation")) {
            // The attributes belong to the current start element, so they are taken before
            // readElementText moves the reader on to the end tag.
            message.type = xml.attributes().value(QLatin1String("type")).toString();
            // With its default behaviour readElementText raises an error on a nested element, so a
            // translation made of plural forms ends the pass and is reported through error.
            message.translation = xml.readElementText();
            messages.append(message);
        }
    }
    // atEnd also becomes true after an error, so leaving the loop does not by itself mean that the
    // whole file was read.
    if (xml.hasError() && error)
        *error = xml.errorString();
    return messages;
}

// Asks the translators installed in the current process, the newest first. Without a match the
// source text comes back, which is how the tests recognise an untranslated title.
QString translate(const Message &m)
{
    const QByteArray context = m.context.toUtf8();
    const QByteArray source = m.source.toUtf8();
    const QByteArray comment = m.comment.toUtf8();
    return QCoreApplication::translate(context.constData(), source.constData(), comment.constData());
}

// Finds only translators parented directly to the application object. They come in the order they
// were added, which lets the tests compare against lists that begin with the English catalog.
QList<QTranslator *> translators()
{
    return qApp->findChildren<QTranslator *>(QString(), Qt::FindDirectChildrenOnly);
}

QList<TuoTranslation::LanguageChangeWatcher *> watchers()
{
    // The watcher has no meta-object of its own, so qobject_cast cannot tell it from other children.
    QList<TuoTranslation::LanguageChangeWatcher *> result;
    for (QObject *child : qApp->children()) {
        if (auto *watcher = dynamic_cast<TuoTranslation::LanguageChangeWatcher *>(child))
            result.append(watcher);
    }
    // Children keep the order in which they were added, so the first entry is the oldest watcher
    // and the last the newest; the tests use constFirst and constLast on that basis.
    return result;
}

// Descends into submenus right after their own entry. Separators without text print nothing, and
// accelerator ampersands stay in, so the lines can be matched directly with catalog translations.
void printMenu(const QMenu *menu)
{
    for (const QAction *action : menu->actions()) {
        if (!action->text().isEmpty())
            std::printf("menu %s\n", qUtf8Printable(action->text()));
        if (action->menu())
            printMenu(action->menu());
    }
}

// Run as a child process with its own locale and data directories: reports which catalogs the start-up
// routine installed (oldest first), how every text of the library reads, and what the context menus of
// a line edit and a history combo box show, with the popup's accessible texts.
int runChild(int argc, char **argv)
{
    // The start-up routine runs inside this constructor, so the translators printed next are
    // already installed.
    QApplication app(argc, argv);
    for (QTranslator *translator : translators())
        std::printf("translator %s\n", qUtf8Printable(translator->filePath()));
    // The English catalog serves as the list of texts to ask for; the answers come from whatever
    // the chosen locale installed.
    for (const Message &m : readTs(shippedTsFile(QStringLiteral("en"))))
        std::printf("text %s\t%s\n", qUtf8Printable(m.key()), qUtf8Printable(translate(m)));

    // Outside ModeDropdownList the completion submenu also offers "Default".
    TuoLineEdit edit(QStringLiteral("some text"));
    edit.completionObject();
    edit.setCompletionMode(TuoCompletion::ModeAutomatic);
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    printMenu(menu.get());
    TuoHistoryComboBox combo;
    if (auto *comboEdit = qobject_cast<TuoLineEdit *>(combo.lineEdit())) {
        QMenu historyMenu;
        // The signal carries an empty menu, so the lines printed are what the connected slots add,
        // without the line edit's standard entries.
        Q_EMIT comboEdit->aboutToShowContextMenu(&historyMenu);
        printMenu(&historyMenu);
    }
    // The popup's texts are read out by assistive technology; listed with the menus' texts.
    TuoCompletionBox box(nullptr);
    std::printf("menu %s\n", qUtf8Printable(box.accessibleName()));
    std::printf("menu %s\n", qUtf8Printable(box.accessibleDescription()));
    std::printf("watchers %lld\n", static_cast<long long>(watchers().size()));
    return 0;
}

} // namespace

class tst_TuoTranslationLoader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void localeCandidates_data();
    void localeCandidates();

    // start-up in a child process with a chosen locale
    void startupInstallsBestCatalog_data();
    void startupInstallsBestCatalog();
    void startupShowsShippedTexts_data();
    void startupShowsShippedTexts();

    // in this process
    void startupRoutineRanAtConstruction();
    void startupRoutineOffThreadRunsOnApplicationThread();
    void languageChangeWithSameLocaleInstallsNothing();
    void localeChangeInstallsCatalogsOnTop();

    // the catalogs in the source tree
    void shippedCatalogComplete_data();
    void shippedCatalogComplete();
    void shippedCatalogsMatchSources();

private:
    // What the parent reads back from one child run. A run that failed leaves the lists empty.
    struct ChildResult
    {
        QStringList translators; // "<root>/<language>", root being home or dirs
        QMap<QString, QString> texts;
        QStringList menu; // texts of the context menu entries
        // Stays at -1 when the child failed or printed no count, which keeps that case apart from
        // a counted zero.
        int watchers = -1;
    };
    // Returns true only when the tool ended normally with exit code 0. A failed start or a run
    // over 60 seconds returns false and leaves output untouched; otherwise output gets the merged
    // standard output and error text, even if the exit code is not 0.
    bool lrelease(const QString &ts, const QString &qm, QString *output = nullptr);
    QString markerCatalog(const QString &label);
    void placeCatalogs(const QString &root, const QStringList &placements);
    ChildResult runChildProcess(const QString &root, const QString &locale);

    QTemporaryDir work;
    QMap<QString, QString> shippedQm; // language -> catalog built from the shipped .ts
};

bool tst_TuoTranslationLoader::lrelease(const QString &ts, const QString &qm, QString *output)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(TUO_LRELEASE), { ts, QStringLiteral("-qm"), qm });
    if (!process.waitForFinished(60000))
        return false;
    if (output)
        *output = QString::fromLocal8Bit(process.readAll());
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// A catalog that translates only the submenu title, to "marker <label>", so a test can tell which one
// the lookup used.
QString tst_TuoTranslationLoader::markerCatalog(const QString &label)
{
    // The slash would make a subdirectory, so the label home/de_AT is stored as
    // markers/home-de_AT.qm, while the translation keeps the slash.
    QString name = label;
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    const QString qm = work.filePath(QStringLiteral("markers/") + name + QStringLiteral(".qm"));
    // The content depends on the label alone, so a catalog built for an earlier row or test can be
    // used again.
    if (QFile::exists(qm))
        return qm;
    QDir().mkpath(work.filePath(QStringLiteral("markers")));
    const QString ts = work.filePath(QStringLiteral("markers/") + name + QStringLiteral(".ts"));
    QFile file(ts);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    // The lookup matches on context, source and comment together, so all three have to equal those
    // of the library's submenu title.
    file.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n"
                              "<TS version=\"2.1\" sourcelanguage=\"en\">\n<context>\n"
                              "    <name>TuoLineEdit</name>\n    <message>\n"
                              "        <source>Text Completion</source>\n"
                              "        <comment>@title:menu</comment>\n"
                              "        <translation>marker %1</translation>\n"
                              "    </message>\n</context>\n</TS>\n")
                   .arg(label)
                   .toUtf8());
    // lrelease is a separate process and reads the file from disk, so the text has to be written
    // out first.
    file.close();
    // An empty path stands for failure; placeCatalogs turns it into a failed check that names the
    // placement.
    return lrelease(ts, qm) ? qm : QString();
}

// placements: "<home|dirs>/<language>[=marker|shipped|garbage]"
void tst_TuoTranslationLoader::placeCatalogs(const QString &root, const QStringList &placements)
{
    // For example, home/de=shipped gives the base home, the language de and the kind shipped, and
    // ends up under root/home/locale/de/LC_MESSAGES. Without an equals sign the kind is marker.
    for (const QString &placement : placements) {
        const QStringList parts = placement.split(QLatin1Char('='));
        const QString where = parts.at(0);
        const QString kind = parts.value(1, QStringLiteral("marker"));
        const QString base = where.section(QLatin1Char('/'), 0, 0);
        const QString language = where.section(QLatin1Char('/'), 1);
        // Spelled out rather than asked of the library: this is where installers put the catalogs.
        const QString target = root + QLatin1Char('/') + base + QStringLiteral("/locale/") + language
            + QStringLiteral("/LC_MESSAGES/tuocompletion6_qt.qm");
        // A failed check returns from this helper only, not from the test that called it, so
        // callers look at QTest::currentTestFailed before going on.
        QVERIFY(QDir().mkpath(QFileInfo(target).path()));
        // QFile::copy does not overwrite, and several tests place catalogs in the same self tree,
        // so an older file has to go first.
        QFile::remove(target);
        if (kind == QLatin1String("garbage")) {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("this is not a catalog");
        } else {
            // A marker is labelled with base and language, so its text, such as marker dirs/de,
            // tells which data directory won as well as which language.
            const QString source
                = kind == QLatin1String("shipped") ? shippedQm.value(language) : markerCatalog(where);
            QVERIFY2(!source.isEmpty(), qPrintable(placement));
            QVERIFY(QFile::copy(source, target));
        }
    }
}

tst_TuoTranslationLoader::ChildResult tst_TuoTranslationLoader::runChildProcess(
    const QString &root, const QString &locale)
{
    // Starts out with empty lists and a watcher count of -1, and goes back in that state if the
    // child fails, so the caller's comparisons report the failure.
    ChildResult result;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Inherited values could name a language other than the one under test; LANGUAGE in particular
    // is consulted besides LANG and LC_ALL.
    for (const char *name : { "LANGUAGE", "LC_MESSAGES", "LC_CTYPE" })
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("LANG"), locale);
    env.insert(QStringLiteral("LC_ALL"), locale);
    // home and dirs are the base names used in placements. Setting both variables also hides
    // catalogs installed on the machine.
    env.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/home"));
    env.insert(QStringLiteral("XDG_DATA_DIRS"), root + QStringLiteral("/dirs"));
    // The child creates widgets and menus, and this platform plugin lets it do so without a
    // display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--child") });
    // waitForFinished also returns false when the child could not be started, so the three
    // conditions cover a failed start, a timeout, a crash and a non-zero exit code.
    if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit
        || child.exitCode() != 0) {
        qWarning("child failed: %s", child.readAllStandardError().constData());
        return result;
    }
    const QStringList lines = QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("translator "))) {
            QString path = line.mid(11);
            // home/locale/de/LC_MESSAGES/... -> home/de
            path = path.mid(root.size() + 1);
            result.translators.append(path.section(QLatin1Char('/'), 0, 0) + QLatin1Char('/')
                + path.section(QLatin1Char('/'), 2, 2));
        } else if (line.startsWith(QLatin1String("text "))) {
            // The prefix takes five characters and the key itself contains two tabs, hence the
            // search from the end. With one-letter fields A, B, C and translation D the last tab
            // is at 10: mid(5, 5) gives the key A, B, C with its tabs, and mid(11) gives D. This
            // relies on translations without tabs and texts without line breaks.
            const qsizetype tab = line.lastIndexOf(QLatin1Char('\t'));
            result.texts.insert(line.mid(5, tab - 5), line.mid(tab + 1));
        } else if (line.startsWith(QLatin1String("menu "))) {
            result.menu.append(line.mid(5));
        } else if (line.startsWith(QLatin1String("watchers "))) {
            result.watchers = line.mid(9).toInt();
        }
    }
    return result;
}

void tst_TuoTranslationLoader::initTestCase()
{
    QVERIFY(work.isValid());
    for (const QString &language : shippedLanguages) {
        const QString qm = work.filePath(QStringLiteral("shipped-") + language + QStringLiteral(".qm"));
        // A failure here ends the run before the first test, since the shipped placements would
        // have nothing to copy.
        QVERIFY2(lrelease(shippedTsFile(language), qm), qPrintable(language));
        shippedQm.insert(language, qm);
    }
    // This process looks for catalogs only where the tests put them.
    qputenv("XDG_DATA_HOME", QFile::encodeName(work.filePath(QStringLiteral("self/home"))));
    // main has already constructed the application by now, so these variables affect later
    // searches in this process, not the one made at start-up.
    qputenv("XDG_DATA_DIRS", QFile::encodeName(work.filePath(QStringLiteral("self/dirs"))));
}

void tst_TuoTranslationLoader::localeCandidates_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("bcp47Name");
    QTest::addColumn<QStringList>("candidates");

    QTest::newRow("de_DE") << QStringLiteral("de_DE") << QStringLiteral("de-DE")
                           << QStringList { QStringLiteral("de_DE"), QStringLiteral("de-DE"),
                                  QStringLiteral("de") };
    // Plain English yields no candidates at all; the English catalog is installed as the base in
    // any case.
    QTest::newRow("en only") << QStringLiteral("en") << QStringLiteral("en") << QStringList {};
    // The BCP 47 name and the part before the underscore are both en, and the repetition is kept
    // in the list.
    QTest::newRow("en_US") << QStringLiteral("en_US") << QStringLiteral("en")
                           << QStringList { QStringLiteral("en_US"), QStringLiteral("en"),
                                  QStringLiteral("en") };
    QTest::newRow("no underscore") << QStringLiteral("C") << QStringLiteral("en")
                                   << QStringList { QStringLiteral("C"), QStringLiteral("en") };
    // The underscore is at position 0, so the part before it is empty and adds no third candidate.
    QTest::newRow("underscore first") << QStringLiteral("_DE") << QStringLiteral("und-DE")
                                      << QStringList { QStringLiteral("_DE"), QStringLiteral("und-DE") };
    // Only the text before the first underscore counts as the language, so sr_Latn_RS gives sr and
    // not sr_Latn.
    QTest::newRow("cut at first underscore")
        << QStringLiteral("sr_Latn_RS") << QStringLiteral("sr-Latn-RS")
        << QStringList { QStringLiteral("sr_Latn_RS"), QStringLiteral("sr-Latn-RS"), QStringLiteral("sr") };
    // What the start-up routine passes for a real locale.
    const QLocale austria(QLocale::German, QLocale::Austria);
    QTest::newRow("QLocale de_AT") << austria.name() << austria.bcp47Name()
                                   << QStringList { QStringLiteral("de_AT"), QStringLiteral("de-AT"),
                                          QStringLiteral("de") };
}

void tst_TuoTranslationLoader::localeCandidates()
{
    QFETCH(QString, name);
    QFETCH(QString, bcp47Name);
    QFETCH(QStringList, candidates);
    QCOMPARE(TuoTranslation::localeCandidates(name, bcp47Name), candidates);
}

// Each row gives the locale, the catalogs to place, the translators expected in order of
// installation and the resulting title. Where an English catalog is present it comes first as the
// base, and the best match is installed over it.
void tst_TuoTranslationLoader::startupInstallsBestCatalog_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("catalogs");
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("title"); // how "Text Completion" reads

    const QString untranslated = QStringLiteral("Text Completion");
    const QString german = QStringLiteral("Textvervollst\u00e4ndigung");
    const QString deAt = QStringLiteral("de_AT.UTF-8");
    const QString deDe = QStringLiteral("de_DE.UTF-8");

    // de_AT: the BCP 47 name de-AT differs from both the name and the language, so every candidate shows.
    QTest::newRow("de_AT: name first")
        << deAt << strings({ "home/en", "home/de_AT", "home/de-AT", "home/de" })
        << strings({ "home/en", "home/de_AT" }) << QStringLiteral("marker home/de_AT");
    QTest::newRow("de_AT: then BCP 47 name")
        << deAt << strings({ "home/en", "home/de-AT", "home/de" }) << strings({ "home/en", "home/de-AT" })
        << QStringLiteral("marker home/de-AT");
    QTest::newRow("de_AT: then language")
        << deAt << strings({ "home/en", "home/de" }) << strings({ "home/en", "home/de" })
        << QStringLiteral("marker home/de");
    QTest::newRow("de_AT: none") << deAt << strings({ "home/en", "home/fr" }) << strings({ "home/en" })
                                 << QStringLiteral("marker home/en");
    // Qt gives de_DE the BCP 47 name "de" (the territory is the likely one), so a de-DE catalog is never
    // asked for; de_DE and de are.
    QTest::newRow("de_DE: name first")
        << deDe << strings({ "home/en", "home/de_DE", "home/de" }) << strings({ "home/en", "home/de_DE" })
        << QStringLiteral("marker home/de_DE");
    // The de-DE marker is there as a decoy: were it picked, the title would be a marker text
    // instead of the shipped German one.
    QTest::newRow("de_DE: en and de only")
        << deDe << strings({ "home/en=shipped", "home/de-DE", "home/de=shipped" })
        << strings({ "home/en", "home/de" }) << german;
    // The same file is installed twice, once as the base and once because en is also a candidate
    // for en_US.
    QTest::newRow("en_US: en only") << QStringLiteral("en_US.UTF-8")
                                    << strings({ "home/en=shipped", "home/de" })
                                    << strings({ "home/en", "home/en" }) << untranslated;
    QTest::newRow("no catalogs") << deDe << QStringList {} << QStringList {} << untranslated;
    // The file exists but does not load, so the search moves on from de_DE to de. No English
    // catalog is placed, which leaves a single translator.
    QTest::newRow("unreadable catalog skipped") << deDe << strings({ "home/de_DE=garbage", "home/de" })
                                                << strings({ "home/de" }) << QStringLiteral("marker home/de");
    // The data directories are searched in their order: XDG_DATA_HOME before XDG_DATA_DIRS.
    QTest::newRow("data home first") << deDe << strings({ "dirs/de", "home/de" }) << strings({ "home/de" })
                                     << QStringLiteral("marker home/de");
    // An unreadable file does not end the search for its language: de is tried in the next data
    // directory.
    QTest::newRow("data dirs after unreadable home")
        << deDe << strings({ "dirs/de", "home/de=garbage" }) << strings({ "dirs/de" })
        << QStringLiteral("marker dirs/de");
    // The candidate order outranks the directory order, so de_DE in the later directory beats de
    // in the earlier one.
    QTest::newRow("better language in data dirs")
        << deDe << strings({ "dirs/de_DE", "home/de" }) << strings({ "dirs/de_DE" })
        << QStringLiteral("marker dirs/de_DE");
}

void tst_TuoTranslationLoader::startupInstallsBestCatalog()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, catalogs);
    QFETCH(QStringList, installed);
    QFETCH(QString, title);

    // The row name becomes the directory name. A colon separates entries in XDG_DATA_DIRS, so one
    // left in the path would split it in two.
    const QString root = work.filePath(
        QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(':'), QLatin1Char('-')));
    placeCatalogs(root, catalogs);
    if (QTest::currentTestFailed())
        return;
    const ChildResult child = runChildProcess(root, locale);
    QCOMPARE(child.translators, installed);
    QCOMPARE(child.texts.value(QStringLiteral("TuoLineEdit\tText Completion\t@title:menu")), title);
    // This holds for the row without catalogs too: the watcher is there even if nothing could be
    // installed.
    QCOMPARE(child.watchers, 1);
}

void tst_TuoTranslationLoader::startupShowsShippedTexts_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("installed");

    QTest::newRow("de_DE") << QStringLiteral("de_DE.UTF-8") << QStringLiteral("de")
                           << strings({ "home/en", "home/de" });
    QTest::newRow("fr_FR") << QStringLiteral("fr_FR.UTF-8") << QStringLiteral("fr")
                           << strings({ "home/en", "home/fr" });
    QTest::newRow("es_ES") << QStringLiteral("es_ES.UTF-8") << QStringLiteral("es")
                           << strings({ "home/en", "home/es" });
    QTest::newRow("en_US") << QStringLiteral("en_US.UTF-8") << QStringLiteral("en")
                           << strings({ "home/en", "home/en" });
}

void tst_TuoTranslationLoader::startupShowsShippedTexts()
{
    QFETCH(QString, locale);
    QFETCH(QString, language);
    QFETCH(QStringList, installed);

    const QString root
        = work.filePath(QStringLiteral("shipped-") + QString::fromLatin1(QTest::currentDataTag()));
    QStringList catalogs;
    // All shipped languages are placed in each run, so the right one has to be chosen by locale
    // and not for want of others.
    for (const QString &lang : shippedLanguages)
        catalogs.append(QStringLiteral("home/") + lang + QStringLiteral("=shipped"));
    placeCatalogs(root, catalogs);
    if (QTest::currentTestFailed())
        return;
    const ChildResult child = runChildProcess(root, locale);
    QCOMPARE(child.translators, installed);

    const QList<Message> expected = readTs(shippedTsFile(language));
    QVERIFY(!expected.isEmpty());
    // The child asks for the keys of the English catalog. Equal counts, together with the lookup
    // of each key below, show that this language has neither fewer nor more texts.
    QCOMPARE(child.texts.size(), expected.size());
    for (const Message &m : expected) {
        QCOMPARE(child.texts.value(m.key()), m.translation);
        if (m.source != QLatin1String("1")) // the italic-placeholder flag is no menu text
            QVERIFY2(child.menu.contains(m.translation),
                qPrintable(m.translation + QLatin1String(" not in ") + child.menu.join(QLatin1String(", "))));
    }
}

void tst_TuoTranslationLoader::startupRoutineRanAtConstruction()
{
    // Registered by the library's static initialiser and run by the QApplication constructor.
    QCOMPARE(watchers().size(), 1);
    // The watcher remembers the locale name it last loaded for; the reload tests below depend on
    // this starting value.
    QCOMPARE(watchers().constFirst()->lastLocaleName, QLocale::system().name());
}

void tst_TuoTranslationLoader::startupRoutineOffThreadRunsOnApplicationThread()
{
    const QString root = work.filePath(QStringLiteral("self"));
    // The catalog is named after the locale of the machine running the test, so no particular
    // language has to be configured.
    placeCatalogs(root, { QStringLiteral("home/en"), QStringLiteral("home/") + QLocale::system().name() });
    if (QTest::currentTestFailed())
        return;
    const qsizetype translatorsBefore = translators().size();
    const qsizetype watchersBefore = watchers().size();

    // The started function is the whole body of the thread, which has no event loop of its own;
    // wait therefore returns as soon as the call does.
    std::unique_ptr<QThread> thread(QThread::create(&TuoTranslation::loadTranslationsAtStartup));
    thread->start();
    QVERIFY(thread->wait(10000));
    // Nothing happens on the other thread; the work waits for the application's event loop.
    QCOMPARE(translators().size(), translatorsBefore);

    // This macro runs the event loop until the condition holds, which lets the waiting work
    // execute. The two additions are the English base and the catalog for the system locale.
    QTRY_COMPARE(translators().size(), translatorsBefore + 2);
    QCOMPARE(watchers().size(), watchersBefore + 1);
    // As children of the application object the new translators live on its thread.
    for (QTranslator *translator : translators())
        QCOMPARE(translator->thread(), qApp->thread());
    QCOMPARE(QCoreApplication::translate("TuoLineEdit", "Text Completion", "@title:menu"),
        QStringLiteral("marker home/") + QLocale::system().name());

    // Leave one watcher, as at start-up, for the tests below.
    delete watchers().constLast();
    QCOMPARE(watchers().size(), watchersBefore);
}

void tst_TuoTranslationLoader::languageChangeWithSameLocaleInstallsNothing()
{
    const QString root = work.filePath(QStringLiteral("self"));
    // Both catalogs are within reach, so an unwanted reload would raise the count; with empty
    // directories the test would prove nothing.
    placeCatalogs(root, { QStringLiteral("home/en"), QStringLiteral("home/") + QLocale::system().name() });
    if (QTest::currentTestFailed())
        return;
    const qsizetype before = translators().size();

    QEvent toApp(QEvent::LanguageChange);
    QCoreApplication::sendEvent(qApp, &toApp);
    // Event filters on the application also see events meant for other objects, so a change sent
    // to an unrelated object is tried as well.
    QObject other;
    QEvent toOther(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&other, &toOther);
    // The queue takes ownership of a posted event, hence the heap allocation, unlike the stack
    // events sent directly above. processEvents delivers it before the translators are counted.
    QCoreApplication::postEvent(qApp, new QEvent(QEvent::LanguageChange));
    QCoreApplication::processEvents();

    QCOMPARE(translators().size(), before);
}

void tst_TuoTranslationLoader::localeChangeInstallsCatalogsOnTop()
{
    const QString root = work.filePath(QStringLiteral("self"));
    const QString name = QLocale::system().name();
    placeCatalogs(root, { QStringLiteral("home/en"), QStringLiteral("home/") + name });
    if (QTest::currentTestFailed())
        return;
    const QList<QTranslator *> before = translators();
    const qsizetype watchersBefore = watchers().size();
    // The remembered name is changed on the first watcher only, so a second one left over from an
    // earlier test would blur the result.
    QCOMPARE(watchersBefore, 1);

    // The system locale cannot be changed under a running process, so the watcher is made to remember
    // another one, as if the locale had changed since.
    watchers().constFirst()->lastLocaleName = QStringLiteral("xx_XX");
    QEvent change(QEvent::LanguageChange);
    // sendEvent returns after the event has been handled, so the translators can be read at once,
    // without running the event loop.
    QCoreApplication::sendEvent(qApp, &change);

    const QList<QTranslator *> after = translators();
    // Installing a translator causes a language change itself. Exactly two additions therefore
    // also show that the reload did not set off another one.
    QCOMPARE(after.size(), before.size() + 2);
    for (QTranslator *old : before)
        QVERIFY(after.contains(old)); // nothing removed
    QCOMPARE(watchers().constFirst()->lastLocaleName, name);
    QCOMPARE(watchers().size(), watchersBefore); // a reload adds no watcher
    // The newest translators are asked first, so the reloaded catalog answers even though the
    // earlier ones are still installed.
    QCOMPARE(QCoreApplication::translate("TuoLineEdit", "Text Completion", "@title:menu"),
        QStringLiteral("marker home/") + name);

    // The installation's own language changes, and any later one, find the name unchanged.
    QCoreApplication::sendEvent(qApp, &change);
    QCOMPARE(translators().size(), after.size());
}

void tst_TuoTranslationLoader::shippedCatalogComplete_data()
{
    QTest::addColumn<QString>("language");
    for (const QString &language : shippedLanguages)
        QTest::newRow(qPrintable(language)) << language;
}

// Every catalog holds every text of the English one, translated, with its keyboard accelerator and its
// literal ampersands kept.
void tst_TuoTranslationLoader::shippedCatalogComplete()
{
    QFETCH(QString, language);

    QString error;
    const QList<Message> messages = readTs(shippedTsFile(language), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(!messages.isEmpty());

    QSet<QString> keys;
    for (const Message &m : messages)
        keys.insert(m.key());
    // A set drops repeated keys, so a smaller size would mean that the catalog holds the same
    // message twice.
    QCOMPARE(keys.size(), messages.size());
    QSet<QString> englishKeys;
    for (const Message &m : readTs(shippedTsFile(QStringLiteral("en"))))
        englishKeys.insert(m.key());
    QCOMPARE(keys, englishKeys);

    // Matches an ampersand with no other ampersand on either side: one match in &Copy, none in A
    // && B. Only the number of accelerators is compared, so a language is free to choose another
    // letter.
    static const QRegularExpression accelerator(QStringLiteral("(?<!&)&(?!&)"));
    for (const Message &m : messages) {
        const QByteArray where = m.key().toUtf8();
        QVERIFY2(m.type.isEmpty(), where.constData());
        QVERIFY2(!m.translation.trimmed().isEmpty(), where.constData());
        // A message needs its comment, since the comment is part of the key and of the lookup.
        QVERIFY2(!m.comment.isEmpty(), where.constData());
        QVERIFY2(m.translation.count(accelerator) == m.source.count(accelerator), where.constData());
        QVERIFY2(m.translation.count(QLatin1String("&&")) == m.source.count(QLatin1String("&&")),
            where.constData());
        if (language == QLatin1String("en"))
            QCOMPARE(m.translation, m.source);
        // This source is a flag, not a text, so a language may answer 0 or 1 and nothing else.
        if (m.source == QLatin1String("1"))
            QVERIFY2(m.translation == QLatin1String("0") || m.translation == QLatin1String("1"),
                where.constData());
    }

    QString report;
    QVERIFY(lrelease(shippedTsFile(language),
        work.filePath(QStringLiteral("complete-") + language + QStringLiteral(".qm")), &report));
    // A single arg call fills both places marked %1, so 40 messages give 40 generated and 40
    // finished. The check depends on the wording of lrelease's report.
    const QString summary
        = QStringLiteral("Generated %1 translation(s) (%1 finished and 0 unfinished)").arg(messages.size());
    QVERIFY2(report.contains(summary), qPrintable(report));
    QVERIFY2(!report.contains(QLatin1String("untranslated"), Qt::CaseInsensitive), qPrintable(report));
}

// What lupdate extracts from the library sources is exactly what the catalogs hold: a refresh would
// neither add an unfinished entry nor drop a vanished one.
void tst_TuoTranslationLoader::shippedCatalogsMatchSources()
{
    // lupdate rewrites the file it is given, so it works on a copy and the source tree stays
    // unchanged. One language is enough here, because shippedCatalogComplete holds the keys of all
    // catalogs equal.
    const QString copy = work.filePath(QStringLiteral("lupdate.ts"));
    QVERIFY(QFile::copy(shippedTsFile(QStringLiteral("de")), copy));
    // QFile::copy carries the permissions over, so a copy made from a read-only source tree could
    // not be updated without this.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);

    QProcess lupdate;
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    lupdate.start(QStringLiteral(TUO_LUPDATE),
        { QStringLiteral("-locations"), QStringLiteral("none"), QStringLiteral("-no-ui-lines"),
            QStringLiteral(TUO_LIBRARY_SOURCE_DIR), QStringLiteral("-ts"), copy });
    QVERIFY(lupdate.waitForFinished(120000));
    const QByteArray output = lupdate.readAll();
    QVERIFY2(lupdate.exitStatus() == QProcess::NormalExit && lupdate.exitCode() == 0, output.constData());

    QMap<QString, Message> shipped;
    for (const Message &m : readTs(shippedTsFile(QStringLiteral("de"))))
        shipped.insert(m.key(), m);
    QMap<QString, Message> refreshed;
    for (const Message &m : readTs(copy))
        refreshed.insert(m.key(), m);

    for (const Message &m : std::as_const(refreshed)) {
        const QByteArray where = m.key().toUtf8();
        // A key found only after the refresh is a text in the sources that the catalogs lack.
        QVERIFY2(shipped.contains(m.key()), QByteArray("not in the catalogs: " + where).constData());
        // lupdate keeps entries it no longer finds and marks them in the type attribute, so a
        // non-empty type here points to a text that has gone from the sources.
        QVERIFY2(m.type.isEmpty(), QByteArray("no longer in the sources: " + where).constData());
    }
    // Each refreshed key was found among the shipped ones, so equal sizes make the two sets
    // identical.
    QCOMPARE(refreshed.size(), shipped.size());
}

// A main of its own is needed because the executable plays two parts. The --child argument is
// handled before a QApplication exists, since runChild creates its own, and before QTest could
// reject it as an unknown option.
int main(int argc, char **argv)
{
    if (argc >= 2 && qstrcmp(argv[1], "--child") == 0)
        return runChild(argc, argv);
    QApplication app(argc, argv);
    // Created after the application and destroyed before it; the temporary directory with the
    // built catalogs goes with it.
    tst_TuoTranslationLoader test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_tuotranslationloader.moc"
