// wren_relay: opens the window, starts the QML engine and hands both to the application
// module in data/ next to the program. It holds no application logic of its own.

#include "host/appmodule.h"
#include "host/hostwindow.h"

#ifdef Q_OS_WIN
#include "host/windowsplatform.h"
#else
#include "host/closeonsignal.h"
#endif

#include <QDir>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickStyle>

#include <cstdio>

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "wren_relay: %s\n", qUtf8Printable(message));
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
#ifdef Q_OS_WIN
    WindowsPlatform::attachConsole();
    WindowsPlatform platform;
#endif
    // Dialogs are drawn inside the window and controls in one pinned style, so the program
    // looks the same on every desktop.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    // Log lines carry their own "[Area]" tag; the category's name is not printed before them.
    qSetMessagePattern(QStringLiteral("%{message}"));
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));

    const QString dataDir =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data"));
    AppModule module(dataDir);
    if (!module.load())
        return fail(QStringLiteral("cannot load the application module from %1: %2")
                        .arg(QDir::toNativeSeparators(dataDir), module.errorString()));

    QQmlEngine engine;
    HostWindow window;
    window.create();
    if (!window.handle())
        return fail(QStringLiteral("cannot create the window"));
#ifdef Q_OS_WIN
    platform.followFrameTheme(&window);
#else
    new CloseOnSignal(&window);
#endif

    if (!module.run(&engine, &window, QCoreApplication::arguments().mid(1)))
        return fail(QStringLiteral("the application module could not start its user interface"));
    window.showWhenDrawn();
    return app.exec();
}
