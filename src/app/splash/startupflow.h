// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/startuproutine.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// What the splash screen waits for before it gives way: the start-up initialisation and a
// minimum time on screen (2.2 s), started together. When both are over it names the next
// screen: the onboarding pages on a first run, else the home screen. A failed initialisation
// is reported instead, also not before the minimum time, so the splash never flashes by.
class StartupFlow : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(StartupRoutine *startup READ startup WRITE setStartup NOTIFY startupChanged)
    Q_PROPERTY(int minimumDuration READ minimumDuration WRITE setMinimumDuration NOTIFY
                   minimumDurationChanged)
    Q_PROPERTY(bool waitingForInit READ waitingForInit NOTIFY progressed)
    Q_PROPERTY(bool waitingForDelay READ waitingForDelay NOTIFY progressed)

public:
    enum class NextScreen { Onboarding, Home };
    Q_ENUM(NextScreen)

    explicit StartupFlow(QObject *parent = nullptr);

    StartupRoutine *startup() const { return m_startup; }
    // The start-up routine to run and wait for.
    void setStartup(StartupRoutine *startup);
    int minimumDuration() const { return m_minimumDuration; }
    void setMinimumDuration(int milliseconds);
    bool waitingForInit() const { return m_started && !m_initOver; }
    bool waitingForDelay() const { return m_delay.isActive(); }

    // Starts the minimum time and the start-up routine together. Runs once.
    Q_INVOKABLE void start();

Q_SIGNALS:
    void startupChanged();
    void minimumDurationChanged();
    void progressed();
    // Exactly one of these, once.
    void navigate(StartupFlow::NextScreen next, const QVariant &own);
    void failed(const QString &reason);

private:
    void _initDone(const DeviceInfo &own, bool showOnboarding);
    void _initFailed(const QString &reason);
    void finishIfDone();

    QPointer<StartupRoutine> m_startup;
    QMetaObject::Connection m_doneConnection;
    QMetaObject::Connection m_failedConnection;
    QTimer m_delay;
    int m_minimumDuration = 2200;
    bool m_started = false;
    bool m_initOver = false;
    bool m_finished = false;
    QVariant m_own;
    bool m_showOnboarding = false;
    bool m_failed = false;
    QString m_failure;
};
