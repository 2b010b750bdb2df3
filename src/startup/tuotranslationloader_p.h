// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#ifndef TUOTRANSLATIONLOADER_P_H
#define TUOTRANSLATIONLOADER_P_H

#include "tuocompletion_export.h"

#include <QObject>
#include <QString>
#include <QStringList>

// Installs the library's translation catalog "tuocompletion6_qt" when the application object is
// constructed, and again when a language change comes with a new system locale. Nothing here is
// called by the rest of the library; the widgets get their texts through Qt's translation lookup.
namespace TuoTranslation {

// Runs the catalog installation on the application object's thread when the start-up routine was
// called on another one. Deletes itself afterwards.
class TUOCOMPLETION_TESTS_EXPORT Loader : public QObject
{
public:
    Loader() = default;
    ~Loader() override;

protected:
    void timerEvent(QTimerEvent *event) override;
};

// Event filter on the application object (its parent) that reinstalls the catalogs when a language
// change arrives and the system locale's name is no longer the one they were installed for.
class TUOCOMPLETION_TESTS_EXPORT LanguageChangeWatcher : public QObject
{
public:
    explicit LanguageChangeWatcher(QObject *parent);
    ~LanguageChangeWatcher() override;

    bool eventFilter(QObject *watched, QEvent *event) override;

    // QLocale::system().name() (underscore form, e.g. de_DE) when catalogs were last installed.
    QString lastLocaleName;
};

// Where the catalog of language lies below a data directory: locale/<language>/LC_MESSAGES/....
TUOCOMPLETION_TESTS_EXPORT QString catalogRelativePath(const QString &language);

// The languages tried after "en", best first, for a locale with the given underscore name and
// BCP 47 name: none for "en"; else the name, the BCP 47 name and, when the name has a territory
// part, the language before the first underscore.
TUOCOMPLETION_TESTS_EXPORT QStringList localeCandidates(const QString &name, const QString &bcp47Name);

// Installs the catalog of language, if one can be loaded, in the application. On Android it is read
// from the application assets ("assets:/share/..."); elsewhere from the first data directory
// (QStandardPaths::GenericDataLocation, in its order) that holds a loadable one.
TUOCOMPLETION_TESTS_EXPORT bool tryCatalog(const QString &language);

// Installs the English catalog and then the best catalog for the system locale; unless reload is
// set, also installs the LanguageChangeWatcher.
TUOCOMPLETION_TESTS_EXPORT void installCatalogs(bool reload);

// The start-up routine, registered with qAddPreRoutine when the library is loaded.
TUOCOMPLETION_TESTS_EXPORT void loadTranslationsAtStartup();

} // namespace TuoTranslation

#endif
