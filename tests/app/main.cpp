// One Qt Quick Test runner for every screen test (tst_*.qml): the screens see a real settings
// store in a temporary folder and the program's own fonts.

#include "appfixture.h"
#include "appfonts.h"
#include "servicesingleton.h"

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
        AppFonts::install(QStringLiteral(PEBBLECAST_FONT_DIR));
        QGuiApplication::setFont(QFont(AppFonts().sans()));
        m_fixture = new AppFixture(this);
        ServiceSingleton<SettingsService>::setInstance(m_fixture->settings());
        qmlRegisterSingletonInstance("PebblecastTest", 1, 0, "AppFixture", m_fixture);
    }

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
