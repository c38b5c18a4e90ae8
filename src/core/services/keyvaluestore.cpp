// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/services/keyvaluestore.h"
#include "core/utils/logcategories.h"

#include <QDebug>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

KeyValueStore::KeyValueStore() = default;

KeyValueStore::KeyValueStore(const QString &filePath)
    : m_filePath(filePath)
{ }

KeyValueStore::~KeyValueStore() = default;

QString KeyValueStore::folder() const
{
#ifdef Q_OS_WIN
    // The native store is the registry there, which has no folder.
    if (m_filePath.isEmpty())
        return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
#endif
    return QFileInfo(open()->fileName()).absolutePath();
}

bool KeyValueStore::contains(const QString &key) const
{
    return open()->contains(key);
}

QString KeyValueStore::text(const QString &key) const
{
    return open()->value(key).toString();
}

bool KeyValueStore::boolean(const QString &key) const
{
    return open()->value(key, false).toBool();
}

QStringList KeyValueStore::textList(const QString &key) const
{
    return open()->value(key).toStringList();
}

bool KeyValueStore::setText(const QString &key, const QString &value)
{
    return write(key, [&](QSettings &settings) { settings.setValue(key, value); });
}

bool KeyValueStore::setBoolean(const QString &key, bool value)
{
    return write(key, [&](QSettings &settings) { settings.setValue(key, value); });
}

bool KeyValueStore::setTextList(const QString &key, const QStringList &value)
{
    return write(key, [&](QSettings &settings) { settings.setValue(key, value); });
}

bool KeyValueStore::remove(const QString &key)
{
    return write(key, [&](QSettings &settings) { settings.remove(key); });
}

// A QSettings object keeps the first error it met for the rest of its life, so every
// operation opens its own: the status after sync() then tells about this write alone.
// Opening is cheap, QSettings shares the parsed file between objects until it changes on disk.
std::unique_ptr<QSettings> KeyValueStore::open() const
{
    if (m_filePath.isEmpty()) {
        return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                           QStringLiteral("Pebblecast"),
                                           QStringLiteral("Pebblecast"));
    }
    return std::make_unique<QSettings>(m_filePath, QSettings::IniFormat);
}

bool KeyValueStore::write(const QString &key, const std::function<void(QSettings &)> &change)
{
    const std::unique_ptr<QSettings> settings = open();
    change(*settings);
    settings->sync();
    if (settings->status() == QSettings::NoError)
        return true;
    qCWarning(lcStore).noquote()
        << QStringLiteral("[Store] could not store \"%1\" in %2").arg(key, settings->fileName());
    return false;
}
