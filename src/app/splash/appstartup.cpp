#include "app/splash/appstartup.h"

#include "core/startup.h"

AppStartup::AppStartup(Startup *startup, QObject *parent)
    : QObject(parent)
    , m_startup(startup)
{
    connect(startup, &Startup::initDone, this, [this](const DeviceInfo &own, bool showOnboarding) {
        Q_EMIT initDone(QVariant::fromValue(own), showOnboarding);
    });
    connect(startup, &Startup::initFailed, this, &AppStartup::initFailed);
}

void AppStartup::doInit()
{
    m_startup->doInit();
}
