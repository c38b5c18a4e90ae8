// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/services/settingsservice.h"

#include "core/services/settingskeys.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString lightText = QStringLiteral("light");
const QString darkText = QStringLiteral("dark");

// Makes the folder with its parents when missing. A relative path is refused: it would
// depend on the folder the program happened to be started from.
bool makeUsableFolder(const QString &path)
{
    if (!QDir::isAbsolutePath(path) || !QDir().mkpath(path))
        return false;
    const QFileInfo folder(path);
    return folder.isDir() && folder.isWritable();
}

} // namespace

SettingsService::SettingsService(std::unique_ptr<KeyValueStore> store, QObject *parent)
    : QObject(parent)
    , m_store(std::move(store))
{ }

SettingsService::~SettingsService() = default;

KeyValueStore &SettingsService::store()
{
    return *m_store;
}

QString SettingsService::deviceName() const
{
    return m_customName.isEmpty() ? m_funName : m_customName;
}

void SettingsService::load()
{
    // Only the exact word selects the light theme; anything else, or nothing, is dark.
    m_themeMode =
        m_store->text(SettingsKeys::ThemeMode) == lightText ? ThemeMode::Light : ThemeMode::Dark;
    m_savePath.reset();
    if (m_store->contains(SettingsKeys::SavePath))
        m_savePath = m_store->text(SettingsKeys::SavePath);
    m_customName = m_store->text(SettingsKeys::DeviceName);
    m_funName = m_store->text(SettingsKeys::DeviceFunName);
    m_onboardingSeen = m_store->boolean(SettingsKeys::OnboardingSeen);
    m_visibleWhileOpen = m_store->boolean(SettingsKeys::VisibleWhileOpen);
    m_encryptTransfers = !m_store->contains(SettingsKeys::EncryptTransfers)
        || m_store->boolean(SettingsKeys::EncryptTransfers);
    Q_EMIT changed();
}

bool SettingsService::setDeviceName(const QString &name)
{
    m_customName = name.trimmed();
    return notifyAfter(m_customName.isEmpty()
                           ? m_store->remove(SettingsKeys::DeviceName)
                           : m_store->setText(SettingsKeys::DeviceName, m_customName));
}

bool SettingsService::setSavePath(const QString &path)
{
    m_savePath = path;
    Q_EMIT changed();
    return m_store->setText(SettingsKeys::SavePath, path);
}

bool SettingsService::resetSavePath()
{
    m_savePath.reset();
    Q_EMIT changed();
    return m_store->remove(SettingsKeys::SavePath);
}

bool SettingsService::setThemeMode(ThemeMode mode)
{
    m_themeMode = mode;
    return notifyAfter(
        m_store->setText(SettingsKeys::ThemeMode, mode == ThemeMode::Light ? lightText : darkText));
}

bool SettingsService::markOnboardingSeen()
{
    m_onboardingSeen = true;
    return notifyAfter(m_store->setBoolean(SettingsKeys::OnboardingSeen, true));
}

bool SettingsService::setVisibleWhileOpen(bool visible)
{
    m_visibleWhileOpen = visible;
    return notifyAfter(m_store->setBoolean(SettingsKeys::VisibleWhileOpen, visible));
}

bool SettingsService::setEncryptTransfers(bool encrypt)
{
    m_encryptTransfers = encrypt;
    return notifyAfter(m_store->setBoolean(SettingsKeys::EncryptTransfers, encrypt));
}

QString SettingsService::effectiveSaveDirectory()
{
    // An unusable chosen folder falls back silently and stays chosen: it may be usable again
    // at the next transfer (a removable drive plugged back in).
    if (m_savePath && makeUsableFolder(*m_savePath))
        return *m_savePath;
    const QString fallback = defaultSaveDirectory();
    if (fallback.isEmpty() || !QDir().mkpath(fallback) || !QFileInfo(fallback).isDir())
        return {};
    return fallback;
}

QString SettingsService::defaultSaveDirectory()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        return {};
    return QDir::toNativeSeparators(documents + QStringLiteral("/WrenRelay/received"));
}

// The store has written: tell the observers. A failed write leaves them untold, the caller
// learns of it from the result.
bool SettingsService::notifyAfter(bool written)
{
    if (written)
        Q_EMIT changed();
    return written;
}
