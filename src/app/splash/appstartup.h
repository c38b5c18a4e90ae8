#pragma once

#include "app/foreign/servicesingleton.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class Startup;

// The start-up routine as the splash screen sees it: doInit() starts the initialisation, which
// ends with initDone (the own device record and whether to show the onboarding pages) or
// initFailed.
class AppStartup : public QObject, public ServiceSingleton<AppStartup>
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit AppStartup(Startup *startup, QObject *parent = nullptr);

    Q_INVOKABLE void doInit();

Q_SIGNALS:
    void initDone(const QVariant &own, bool showOnboarding);
    void initFailed(const QString &reason);

private:
    Startup *m_startup;
};
