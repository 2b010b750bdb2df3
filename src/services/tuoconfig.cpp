// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#include "tuoconfig_p.h"

#include <QDir>
#include <QSettings>

namespace {
const QString globalsName()
{
    return QStringLiteral("tuoglobals");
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
    config->sources.reserve(files.size());
    for (const QString &file : std::as_const(files)) {
        // QSettings only writes when a value was set, which never happens here.
        config->sources.push_back(std::make_unique<QSettings>(file, QSettings::IniFormat));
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
    // QSettings files the keys of the INI section [General] at the top level and keeps the group
    // "General" for a section it spells [%General]; users write the former.
    const bool general = group == QLatin1String("General");
    const QString path = group.isEmpty() || general ? key : group + QLatin1Char('/') + key;
    const QString altPath = general ? group + QLatin1Char('/') + key : QString();
    for (const auto &settings : sources) {
        if (settings->contains(path)) {
            *value = settings->value(path);
            return true;
        }
        if (!altPath.isEmpty() && settings->contains(altPath)) {
            *value = settings->value(altPath);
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
