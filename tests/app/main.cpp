// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One Qt Quick Test runner for every screen test (tst_*.qml): the screens see a real settings
// store in a temporary folder, services that are never started, and the program's own fonts.

#include "app/fixtures/appfixture.h"
#include "app/fixtures/discoveryfixture.h"
#include "app/fixtures/scriptedreceiver.h"
#include "app/fixtures/startupfixture.h"
#include "app/fixtures/transferlistfixture.h"
#include "app/foreign/discoveryserviceforeign.h"
#include "app/foreign/filetransferserviceforeign.h"
#include "app/foreign/servicesingleton.h"
#include "app/foreign/shareintentserviceforeign.h"
#include "app/theme/appfonts.h"
#include "core/version.h"

#include <QFont>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QtQuickTest>

class AppTestSetup : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    void applicationAvailable()
    {
        QQuickStyle::setStyle(QStringLiteral("Basic"));
        // As the application module's entry point sets it.
        QCoreApplication::setApplicationVersion(QStringLiteral(PEBBLECAST_VERSION));
        AppFonts::install(QStringLiteral(PEBBLECAST_FONT_DIR));
        QGuiApplication::setFont(QFont(AppFonts().sans()));
        m_fixture = new AppFixture(this);
        ServiceSingleton<SettingsService>::setInstance(m_fixture->settings());
        ServiceSingleton<DiscoveryService>::setInstance(m_fixture->discovery());
        ServiceSingleton<FileTransferService>::setInstance(m_fixture->transfers());
        ServiceSingleton<ShareIntentService>::setInstance(m_fixture->shareIntent());
        qmlRegisterSingletonInstance("PebblecastTest", 1, 0, "AppFixture", m_fixture);
        qmlRegisterType<TransferListFixture>("PebblecastTest", 1, 0, "TransferListFixture");
        qmlRegisterType<DiscoveryFixture>("PebblecastTest", 1, 0, "DiscoveryFixture");
        qmlRegisterType<ScriptedReceiver>("PebblecastTest", 1, 0, "ScriptedReceiver");
        qmlRegisterType<StartupFixture>("PebblecastTest", 1, 0, "StartupFixture");
    }

    // Runs once for each test file, as each gets an engine of its own. Settings are reset here, so
    // they do not leak between files; tests within one file still share them.
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        m_fixture->resetSettings();
    }

private:
    AppFixture *m_fixture = nullptr;
};

QUICK_TEST_MAIN_WITH_SETUP(app, AppTestSetup)

#include "main.moc"
