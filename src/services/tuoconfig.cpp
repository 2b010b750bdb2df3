// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#include "tuoconfig_p.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {
const QString globalsName()
{
    return QStringLiteral("tuoglobals");
}

QString generalGroup()
{
    return QStringLiteral("General");
}

// Names of the malformed kind are skipped as a whole; a bound keeps hostile headers from being
// kept and hashed at any length.
constexpr qsizetype maxGroupNameLength = 256;

QString unquoted(QStringView value)
{
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"'))) {
        const QStringView inner = value.sliced(1, value.size() - 2);
        if (!inner.contains(QLatin1Char('"'))) {
            return inner.toString();
        }
    }
    return value.toString();
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// The value of the hexadecimal digits at name[at, at + count), or -1.
int hexAt(QStringView name, qsizetype at, qsizetype count)
{
    if (at + count > name.size())
        return -1;
    int value = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        const int digit = hexValue(name.at(i));
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

// QSettings writes the names of keys and groups with "%XX" and "%UXXXX" escapes (a space as
// "%20"); an application that rewrites the file through QSettings must not hide the user's keys
// from us. A '%' that starts no escape stays as it is.
QString unescapedName(QStringView name)
{
    if (!name.contains(QLatin1Char('%')))
        return name.toString();
    QString result;
    result.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name.at(i) == QLatin1Char('%')) {
            if (i + 1 < name.size() && name.at(i + 1) == QLatin1Char('U')) {
                const int code = hexAt(name, i + 2, 4);
                if (code >= 0) {
                    result.append(QChar(char16_t(code)));
                    i += 5;
                    continue;
                }
            }
            const int code = hexAt(name, i + 1, 2);
            if (code >= 0) {
                result.append(QChar(char16_t(code)));
                i += 2;
                continue;
            }
        }
        result.append(name.at(i));
    }
    return result;
}

// Plain INI as users write it: QSettings' own INI parser would end a value at an unquoted ';',
// split it at commas, unescape backslashes and file [General] at the top level.
TuoSharedConfig::Groups parsePlainIni(QStringView text)
{
    TuoSharedConfig::Groups groups;
    const qsizetype size = text.size();
    qsizetype lineStart = 0;

    // Keys before the first header belong to "General", as in QSettings' files. Only a header
    // adds to the outer table, so the pointer stays valid until the next one.
    QHash<QString, QString> *group = &groups[generalGroup()];
    // After a malformed header nothing is read until the next good one, so that no key lands in
    // a group the user did not put it in.
    bool skipSection = false;
    while (lineStart < size) {
        qsizetype lineEnd = lineStart;
        while (lineEnd < size && text[lineEnd] != u'\n' && text[lineEnd] != u'\r') {
            ++lineEnd;
        }
        const QStringView line = text.sliced(lineStart, lineEnd - lineStart).trimmed();
        lineStart = lineEnd + 1;

        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#'))) {
            continue;
        }
        if (line.startsWith(QLatin1Char('['))) {
            const QStringView name
                = line.endsWith(QLatin1Char(']')) ? line.sliced(1, line.size() - 2).trimmed() : QStringView();
            skipSection = name.isEmpty() || name.size() > maxGroupNameLength;
            // Malformed sections and lines are skipped silently: the library logs nothing about them.
            if (Q_UNLIKELY(skipSection))
                continue;
            // Files written by QSettings spell the group "General" so.
            group = &groups[name == QLatin1String("%General") ? generalGroup() : unescapedName(name)];
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        const QStringView key = equals > 0 ? line.left(equals).trimmed() : QStringView();
        if (Q_UNLIKELY(key.isEmpty()))
            continue;
        if (!skipSection) {
            group->insert(unescapedName(key), unquoted(line.sliced(equals + 1).trimmed()));
        }
    }
    return groups;
}

TuoSharedConfig::Groups readFile(const QString &path)
{
    // A FIFO would block the first line edit until someone writes to it, a device such as
    // /dev/zero would never end.
    if (!QFileInfo(path).isFile()) {
        return {};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return {};
    }
    // Stateless, so that a sequence cut off at the end of the file counts as an error too. The
    // decoder drops a leading byte order mark.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(data);
    if (decoder.hasError()) {
        return {};
    }
    return parsePlainIni(text);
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
    config->fileNames = files;
    config->sources.reserve(files.size());
    for (const QString &file : std::as_const(files)) {
        config->sources.push_back(readFile(file));
    }
    return config;
}

QStringList TuoSharedConfig::files() const
{
    return fileNames;
}

bool TuoSharedConfig::lookup(const QString &group, const QString &key, QVariant *value) const
{
    // The top level and "General" are one, as in QSettings.
    const QString name = group.isEmpty() ? generalGroup() : group;
    for (const Groups &groups : sources) {
        const auto found = groups.constFind(name);
        if (found == groups.cend()) {
            continue;
        }
        const auto entry = found->constFind(key);
        if (entry != found->cend()) {
            *value = *entry;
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

bool TuoConfigGroup::readBoolEntry(const char *key, bool defaultValue) const
{
    return readBoolEntry(QString::fromUtf8(key), defaultValue);
}

bool TuoConfigGroup::readBoolEntry(const QString &key, bool defaultValue) const
{
    const QString text = readEntry(key, QVariant()).toString().trimmed();
    // ASCII only: a caseless comparison by Unicode rules would take "yeſ" (long s) for "yes".
    for (const QChar c : text) {
        if (c.unicode() >= 0x80) {
            return defaultValue;
        }
    }
    const QString word = text.toLower();
    for (const char *truth : { "true", "yes", "on", "1" }) {
        if (word == QLatin1String(truth)) {
            return true;
        }
    }
    for (const char *falsehood : { "false", "no", "off", "0" }) {
        if (word == QLatin1String(falsehood)) {
            return false;
        }
    }
    return defaultValue;
}
