// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#include "tuotranslationloader_p.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QLocale>
#include <QStandardPaths>
#include <QThread>
#include <QTimerEvent>
#include <QTranslator>

namespace TuoTranslation {

Loader::~Loader() = default;

// The event is posted by loadTranslationsAtStartup() as a plain message; no timer is running, so
// this happens once per loader.
void Loader::timerEvent(QTimerEvent *event)
{
    Q_UNUSED(event)
    installCatalogs(false);
    // Deferred because the loader is still handling its own event.
    deleteLater();
}

LanguageChangeWatcher::LanguageChangeWatcher(QObject *parent)
    : QObject(parent)
{ }

LanguageChangeWatcher::~LanguageChangeWatcher() = default;

// As a filter on the application it sees the events of every object on that thread, so one
// language change may arrive many times; comparing names reduces that to one reinstallation.
bool LanguageChangeWatcher::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        const QString name = QLocale::system().name();
        if (name != lastLocaleName) {
            // Stored first: installing a translator sends language changes of its own, which must
            // find the name unchanged and do nothing.
            lastLocaleName = name;
            // With reload set no second watcher is created.
            installCatalogs(true);
        }
    }
    return QObject::eventFilter(watched, event);
}

QString catalogRelativePath(const QString &language)
{
    return QStringLiteral("locale/") + language + QStringLiteral("/LC_MESSAGES/tuocompletion6_qt.qm");
}

QStringList localeCandidates(const QString &name, const QString &bcp47Name)
{
    // installCatalogs() has already tried "en" by then. Only the bare name matches: "en_US" still
    // yields candidates.
    if (name == QLatin1String("en"))
        return {};
    QStringList candidates { name, bcp47Name };
    const qsizetype underscore = name.indexOf(QLatin1Char('_'));
    // "de_DE" adds "de". A name without an underscore, or starting with one, adds nothing, which
    // avoids an empty language. Duplicates of the BCP 47 name merely cost a second attempt.
    if (underscore >= 1)
        candidates.append(name.left(underscore));
    return candidates;
}

bool tryCatalog(const QString &language)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (Q_UNLIKELY(!app))
        return false;
    const QString relativePath = catalogRelativePath(language);
#ifdef Q_OS_ANDROID
    const QStringList paths { QStringLiteral("assets:/share/") + relativePath };
#else
    const QStringList paths = QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, relativePath);
#endif
    // Empty but not null: QTranslator would otherwise fall back to the default suffix and delimiters
    // and might load some other file near the one asked for.
    const QString none = QStringLiteral("");
    for (const QString &path : paths) {
        if (!QFile::exists(path))
            continue;
        auto *translator = new QTranslator(app);
        // If loading or installing fails, the translator is deleted and the next path gets its
        // turn.
        if (translator->load(path, none, none, none) && QCoreApplication::installTranslator(translator))
            return true;
        delete translator;
    }
    return false;
}

void installCatalogs(bool reload)
{
    // Qt asks the most recently installed translator first, so English goes in before the locale's
    // catalog and serves only texts that one lacks.
    tryCatalog(QStringLiteral("en"));
    const QLocale system = QLocale::system();
    const QStringList candidates = localeCandidates(system.name(), system.bcp47Name());
    for (const QString &language : candidates) {
        if (tryCatalog(language))
            break;
    }
    if (!reload) {
        QCoreApplication *app = QCoreApplication::instance();
        if (Q_UNLIKELY(!app))
            return;
        auto *watcher = new LanguageChangeWatcher(app);
        // Set before the filter is installed, so that the first language change is compared with
        // the current locale and not with an empty name.
        watcher->lastLocaleName = QLocale::system().name();
        app->installEventFilter(watcher);
    }
}

void loadTranslationsAtStartup()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (Q_UNLIKELY(!app))
        return;
    // Qt runs a start-up routine immediately when the application object already exists, on
    // whichever thread is loading the library.
    if (QThread::currentThread() == app->thread()) {
        installCatalogs(false);
        return;
    }
    // The translators must be created on the application's thread, where their parent lives.
    auto *loader = new Loader;
    // Only an object without a parent can change threads, hence the bare loader. The move comes
    // before posting, so the event is delivered once the application's thread processes its
    // events.
    loader->moveToThread(app->thread());
    QCoreApplication::postEvent(loader, new QTimerEvent(0), Qt::HighEventPriority);
}

Q_COREAPP_STARTUP_FUNCTION(loadTranslationsAtStartup)

} // namespace TuoTranslation
