// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#include "tuoconfig_p.h"

#include <QDir>
#include <QIODevice>
#include <QSettings>

namespace {
const QString globalsName()
{
    return QStringLiteral("tuoglobals");
}

QString generalGroup()
{
    return QStringLiteral("General");
}

// Every key of the flat map repeats its group's name, so a bound on that name keeps the map,
// and the time to build it, linear in the file size.
constexpr qsizetype maxGroupNameLength = 256;

QString unquoted(const QString &value)
{
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"'))) {
        const QStringView inner = QStringView(value).sliced(1, value.size() - 2);
        if (!inner.contains(QLatin1Char('"'))) {
            return inner.toString();
        }
    }
    return value;
}

// Plain INI as users write it: QSettings' own INI parser would end a value at an unquoted ';',
// split it at commas, unescape backslashes and file [General] at the top level.
bool readPlainIni(QIODevice &device, QSettings::SettingsMap &map)
{
    const QByteArray data = device.readAll();
    const qsizetype size = data.size();
    qsizetype lineStart = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;

    // Keys before the first header belong to "General", as in QSettings' files.
    QString group = generalGroup();
    // After a malformed header nothing is read until the next good one, so that no key lands in
    // a group the user did not put it in.
    bool skipSection = false;
    while (lineStart < size) {
        qsizetype lineEnd = lineStart;
        while (lineEnd < size && data[lineEnd] != '\n' && data[lineEnd] != '\r') {
            ++lineEnd;
        }
        const QString line = QString::fromUtf8(data.constData() + lineStart, lineEnd - lineStart).trimmed();
        lineStart = lineEnd + 1;

        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#'))) {
            continue;
        }
        if (line.startsWith(QLatin1Char('['))) {
            const QString name = line.endsWith(QLatin1Char(']'))
                ? QStringView(line).sliced(1, line.size() - 2).trimmed().toString()
                : QString();
            skipSection = name.isEmpty() || name.size() > maxGroupNameLength;
            // Malformed sections and lines are skipped silently: the library logs nothing about them.
            if (Q_UNLIKELY(skipSection))
                continue;
            // Files written by QSettings spell the group "General" so.
            group = name == QLatin1String("%General") ? generalGroup() : name;
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        const QString key = equals > 0 ? line.left(equals).trimmed() : QString();
        if (Q_UNLIKELY(key.isEmpty()))
            continue;
        if (!skipSection) {
            map.insert(group + QLatin1Char('/') + key, unquoted(line.mid(equals + 1).trimmed()));
        }
    }
    return true;
}

bool writeNothing(QIODevice &, const QSettings::SettingsMap &)
{
    return false;
}

QSettings::Format plainIniFormat()
{
    static const QSettings::Format format
        = QSettings::registerFormat(QStringLiteral("ini"), readPlainIni, writeNothing, Qt::CaseSensitive);
    return format;
}

QStringList candidateFiles(const QString &name, bool systemFiles, QStandardPaths::StandardLocation location)
{
    if (QDir::isAbsolutePath(name)) {
        return { QDir::cleanPath(name) };
    }
    QStringList files;
    const QString writable = QStandardPaths::writableLocation(location);
    if (!writable.isEmpty()) {
        files.append(writable + QLatin1Char('/') + name);
    }
    if (systemFiles) {
        const QStringList dirs = QStandardPaths::standardLocations(location);
        for (const QString &dir : dirs) {
            const QString file = dir + QLatin1Char('/') + name;
            if (!files.contains(file)) {
                files.append(file);
            }
        }
    }
    return files;
}
} // namespace

TuoSharedConfig::TuoSharedConfig() = default;

TuoSharedConfig::~TuoSharedConfig() = default;

TuoSharedConfig::Ptr TuoSharedConfig::openConfig(
    const QString &fileName, TuoConfig::OpenFlags flags, QStandardPaths::StandardLocation location)
{
    const bool systemFiles = flags.testFlag(TuoConfig::ReadSystemFiles);
    const QString name = fileName.isEmpty() ? globalsName() : fileName;
    QStringList files = candidateFiles(name, systemFiles, location);
    if (flags.testFlag(TuoConfig::ReadGlobals) && name != globalsName()) {
        const QStringList globals = candidateFiles(globalsName(), systemFiles, location);
        for (const QString &file : globals) {
            if (!files.contains(file)) {
                files.append(file);
            }
        }
    }

    Ptr config(new TuoSharedConfig);
    const QSettings::Format format = plainIniFormat();
    if (Q_UNLIKELY(format == QSettings::InvalidFormat))
        return config; // reads as empty: defaults apply
    config->sources.reserve(files.size());
    for (const QString &file : std::as_const(files)) {
        // QSettings only writes when a value was set, which never happens here.
        config->sources.push_back(std::make_unique<QSettings>(file, format));
    }
    return config;
}

QStringList TuoSharedConfig::files() const
{
    QStringList result;
    for (const auto &settings : sources) {
        result.append(settings->fileName());
    }
    return result;
}

bool TuoSharedConfig::lookup(const QString &group, const QString &key, QVariant *value) const
{
    // The top level and "General" are one, as in QSettings.
    const QString path = (group.isEmpty() ? generalGroup() : group) + QLatin1Char('/') + key;
    for (const auto &settings : sources) {
        if (settings->contains(path)) {
            *value = settings->value(path);
            return true;
        }
    }
    return false;
}

TuoConfigGroup::TuoConfigGroup(
    const QExplicitlySharedDataPointer<TuoSharedConfig> &sharedConfig, const QString &groupName)
    : config(sharedConfig)
    , group(groupName)
{ }

TuoConfigGroup::~TuoConfigGroup() = default;

QString TuoConfigGroup::name() const
{
    return group;
}

bool TuoConfigGroup::hasKey(const char *key) const
{
    return hasKey(QString::fromUtf8(key));
}

bool TuoConfigGroup::hasKey(const QString &key) const
{
    QVariant value;
    return config && !key.isEmpty() && config->lookup(group, key, &value);
}

QVariant TuoConfigGroup::readEntry(const char *key, const QVariant &defaultValue) const
{
    return readEntry(QString::fromUtf8(key), defaultValue);
}

QVariant TuoConfigGroup::readEntry(const QString &key, const QVariant &defaultValue) const
{
    QVariant value;
    if (config && !key.isEmpty() && config->lookup(group, key, &value)) {
        return value;
    }
    return defaultValue;
}
