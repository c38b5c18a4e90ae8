// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

// wren_relay: opens the window, starts the QML engine and hands both to the application
// module in data/ next to the program. It holds no application logic of its own. One window
// runs per user: a later start hands its files to that window and ends.

#include "host/appmodule.h"
#include "host/hostwindow.h"
#include "host/singleinstance.h"

#ifdef Q_OS_WIN
#include "host/windowsplatform.h"
#else
#include "host/closeonsignal.h"
#endif

#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QQmlEngine>
#include <QQuickStyle>

#include <cstdio>

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "wren_relay: %s\n", qUtf8Printable(message));
    return 1;
}

// The pictures of the program's icon that the build rendered from its drawing, in every size.
QIcon programIcon()
{
    QIcon icon;
    const QDir pictures(QStringLiteral(":/icons"));
    for (const QString &name : pictures.entryList(QDir::Files))
        icon.addFile(pictures.filePath(name));
    return icon;
}

} // namespace

int main(int argc, char *argv[])
{
#ifdef Q_OS_WIN
    WindowsPlatform::attachConsole();
    WindowsPlatform platform;
#endif
    // Log lines carry their own "[Area]" tag; the category's name is not printed before them.
    qSetMessagePattern(QStringLiteral("%{message}"));
    QGuiApplication app(argc, argv);
    // Desktops match the window to its menu entry, pebblecast.desktop, by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("pebblecast"));
    // The title bar, the task bar and the window switcher show it.
    QGuiApplication::setWindowIcon(programIcon());
    // Controls in one pinned style, so the window looks the same on every desktop. Files and
    // folders are chosen with the desktop's own chooser where there is one (the application
    // module's FileChooser), so Qt's native dialogs stay allowed.
    QQuickStyle::setStyle(QStringLiteral("Basic"));

    const QStringList files = QCoreApplication::arguments().mid(1);
    SingleInstance instance(SingleInstance::defaultServerName());
    switch (instance.start(files)) {
    case SingleInstance::Start::HandedOver:
        return 0;
    case SingleInstance::Start::Failed:
        return fail(QStringLiteral("cannot hand the files to the running window: %1")
                        .arg(instance.errorString()));
    case SingleInstance::Start::First:
        break;
    }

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

    if (!module.run(&engine, &window, files))
        return fail(QStringLiteral("the application module could not start its user interface"));
    QObject::connect(&instance, &SingleInstance::filesReceived, &window,
                     [&module, &window](const QStringList &paths) {
                         module.openFiles(paths);
                         window.bringForward();
                     });
    window.showWhenDrawn();
    return app.exec();
}
