// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#ifndef TUOCONFIG_P_H
#define TUOCONFIG_P_H

#include "tuocompletion_export.h"

#include <QExplicitlySharedDataPointer>
#include <QFlags>
#include <QHash>
#include <QSharedData>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace TuoConfig {
/*! Which files a shared configuration reads besides the one it is opened on. */
enum OpenFlag {
    ReadFileOnly = 0x0, ///< only the named file
    ReadGlobals = 0x1, ///< also the global file "tuoglobals", for keys the named file lacks
    ReadSystemFiles = 0x2, ///< also the files of the same name in the location's system directories
    ReadAll = ReadGlobals | ReadSystemFiles,
};
Q_DECLARE_FLAGS(OpenFlags, OpenFlag)
} // namespace TuoConfig
Q_DECLARE_OPERATORS_FOR_FLAGS(TuoConfig::OpenFlags)

/*!
    A read-only view of the user's configuration, stored as plain INI files.

    Files are looked up in precedence order: the named file in the location's writable directory,
    then (ReadSystemFiles) the same name in the location's other directories, then (ReadGlobals)
    "tuoglobals" in the same way. Each file is parsed from its bytes when the handle is opened, so
    a changed file is seen by the next handle. A missing or unreadable file, one that is not a
    regular file (a FIFO, a device) or one that is not valid UTF-8 reads as empty; nothing is ever
    written. No QSettings object is involved, so an application that reads or writes the same files
    through QSettings, before or after, neither sees nor changes what is read here.

    A file holds `[Group]` headers and `key=value` lines, UTF-8. Keys and values are trimmed; a
    value is the rest of the line taken literally (no comments after it, no escapes, no lists),
    less a pair of double quotes around the whole of it. Lines starting with ';' or '#' are
    comments. Keys before the first header, and the section [General], form the group "General",
    which is also the group with an empty name. A line that is neither is skipped; after a
    malformed header (no closing ']', empty name, or a name over 256 characters) the lines up to
    the next header are skipped as well. Keys and group names are case-sensitive; of two equal keys
    in a group the later one counts. The escapes QSettings writes into the names of keys and
    groups (`%20`, `%U00FC`, `[%General]`) are decoded, so a file rewritten by an application's
    QSettings still reads the same.
*/
class TUOCOMPLETION_TESTS_EXPORT TuoSharedConfig : public QSharedData
{
public:
    using Ptr = QExplicitlySharedDataPointer<TuoSharedConfig>;
    /// Group name -> key -> value, as read from one file.
    using Groups = QHash<QString, QHash<QString, QString>>;

    /*!
        Opens the configuration \a fileName in \a location; an empty name opens the global file
        "tuoglobals". An absolute \a fileName is used as it is, without system directories.
    */
    static Ptr openConfig(const QString &fileName = QString(),
        TuoConfig::OpenFlags flags = TuoConfig::ReadAll,
        QStandardPaths::StandardLocation location = QStandardPaths::GenericConfigLocation);

    ~TuoSharedConfig();

    /*! The files read, in precedence order (they need not exist). */
    QStringList files() const;

private:
    friend class TuoConfigGroup;
    TuoSharedConfig();
    Q_DISABLE_COPY(TuoSharedConfig)

    bool lookup(const QString &group, const QString &key, QVariant *value) const;

    QStringList fileNames;
    std::vector<Groups> sources; // one per file, in precedence order
};

/*!
    A named group of a shared configuration. It keeps the configuration alive while it exists.
*/
class TUOCOMPLETION_TESTS_EXPORT TuoConfigGroup
{
public:
    TuoConfigGroup(const QExplicitlySharedDataPointer<TuoSharedConfig> &config, const QString &group);
    ~TuoConfigGroup();

    QString name() const;

    bool hasKey(const char *key) const;
    bool hasKey(const QString &key) const;

    /*!
        The text stored for \a key (UTF-8) as a QString, or \a defaultValue when the key is
        absent.
    */
    QVariant readEntry(const char *key, const QVariant &defaultValue) const;
    QVariant readEntry(const QString &key, const QVariant &defaultValue) const;

    /*!
        The boolean stored for \a key: "true", "yes", "on" and "1" are true, "false", "no", "off"
        and "0" false, in any case and with surrounding white space ignored. Any other text, an
        empty one included, and an absent key give \a defaultValue.
    */
    bool readBoolEntry(const char *key, bool defaultValue) const;
    bool readBoolEntry(const QString &key, bool defaultValue) const;

private:
    QExplicitlySharedDataPointer<TuoSharedConfig> config;
    QString group;
};

#endif
