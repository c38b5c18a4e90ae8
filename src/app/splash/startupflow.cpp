// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/splash/startupflow.h"

StartupFlow::StartupFlow(QObject *parent)
    : QObject(parent)
{
    m_delay.setSingleShot(true);
    connect(&m_delay, &QTimer::timeout, this, [this] {
        Q_EMIT progressed();
        finishIfDone();
    });
}

void StartupFlow::setStartup(StartupRoutine *startup)
{
    if (m_startup == startup)
        return;
    disconnect(m_doneConnection);
    disconnect(m_failedConnection);
    m_startup = startup;
    if (startup) {
        m_doneConnection =
            connect(startup, &StartupRoutine::initDone, this, &StartupFlow::_initDone);
        m_failedConnection =
            connect(startup, &StartupRoutine::initFailed, this, &StartupFlow::_initFailed);
    }
    Q_EMIT startupChanged();
}

void StartupFlow::setMinimumDuration(int milliseconds)
{
    if (milliseconds == m_minimumDuration)
        return;
    m_minimumDuration = milliseconds;
    Q_EMIT minimumDurationChanged();
}

void StartupFlow::start()
{
    if (m_started)
        return;
    m_started = true;
    m_delay.start(m_minimumDuration);
    Q_EMIT progressed();
    if (m_startup)
        m_startup->doInit();
}

void StartupFlow::_initDone(const DeviceInfo &own, bool showOnboarding)
{
    if (m_initOver)
        return;
    m_initOver = true;
    m_own = QVariant::fromValue(own);
    m_showOnboarding = showOnboarding;
    Q_EMIT progressed();
    finishIfDone();
}

void StartupFlow::_initFailed(const QString &reason)
{
    if (m_initOver)
        return;
    m_initOver = true;
    m_failed = true;
    m_failure = reason;
    Q_EMIT progressed();
    finishIfDone();
}

void StartupFlow::finishIfDone()
{
    if (m_finished || !m_started || !m_initOver || m_delay.isActive())
        return;
    m_finished = true;
    if (m_failed)
        Q_EMIT failed(m_failure);
    else
        Q_EMIT navigate(m_showOnboarding ? NextScreen::Onboarding : NextScreen::Home, m_own);
}
