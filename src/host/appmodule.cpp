#include "appmodule.h"

#include <QDir>

AppModule::AppModule(const QString &dataDir)
    : m_library(QDir(dataDir).filePath(QStringLiteral("app")))
{ }

bool AppModule::load()
{
    m_entry = reinterpret_cast<EntryPoint>(m_library.resolve(entryPointName));
    return m_entry != nullptr;
}

bool AppModule::run(QQmlEngine *engine, QQuickWindow *window, const QStringList &arguments) const
{
    return m_entry(engine, window, arguments);
}
