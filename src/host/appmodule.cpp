// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/appmodule.h"

#include <QDir>

namespace {
#ifdef Q_OS_WIN
const auto moduleFileName = QStringLiteral("app.dll");
#else
const auto moduleFileName = QStringLiteral("app.so");
#endif
} // namespace

AppModule::AppModule(const QString &dataDir)
    : m_library(QDir(dataDir).filePath(moduleFileName))
{ }

bool AppModule::load()
{
    if (!m_library.load()) {
        m_error = m_library.errorString();
        return false;
    }
    // resolve() returns an untyped pointer, so nothing checks that the module's functions really
    // have these signatures; both sides must change together.
    m_entry = reinterpret_cast<EntryPoint>(m_library.resolve(entryPointName));
    m_openFiles = reinterpret_cast<OpenFiles>(m_library.resolve(openFilesName));
    const char *missing = !m_entry ? entryPointName : !m_openFiles ? openFilesName : nullptr;
    if (missing)
        m_error = QStringLiteral("%1 has no entry point %2")
                      .arg(m_library.fileName(), QLatin1String(missing));
    return !missing;
}

bool AppModule::run(QQmlEngine *engine, QQuickWindow *window, const QStringList &arguments) const
{
    return m_entry(engine, window, arguments);
}

void AppModule::openFiles(const QStringList &paths) const
{
    m_openFiles(paths);
}
