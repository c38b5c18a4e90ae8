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
}

void StartupFlow::initDone(const QVariant &own, bool showOnboarding)
{
    if (m_initOver)
        return;
    m_initOver = true;
    m_own = own;
    m_showOnboarding = showOnboarding;
    Q_EMIT progressed();
    finishIfDone();
}

void StartupFlow::initFailed(const QString &reason)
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
