// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The application module's entry point: the core's start-up steps, the services made
// available to QML, and WrenRelayApp shown in the host's window.

#include "app/foreign/discoveryserviceforeign.h"
#include "app/foreign/filetransferserviceforeign.h"
#include "app/foreign/settingsserviceforeign.h"
#include "app/foreign/shareintentserviceforeign.h"
#include "app/foreign/startupforeign.h"
#include "app/logcategories.h"
#include "app/theme/appfonts.h"
#include "core/services/droppeditemsindexer.h"
#include "core/startup.h"
#include "core/version.h"

#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QLocale>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <cstdio>

namespace {

// The holder of files to send, for files that later starts of the program hand over.
QPointer<ShareIntentService> s_shareIntent;

void holdFiles(ShareIntentService *holder, const QList<FileSource> &sources)
{
    // The names are gathered only for the log line, so only when it is written.
    if (lcShare().isDebugEnabled() && !sources.isEmpty()) {
        QStringList names;
        for (const FileSource &source : sources)
            names.append(source.relativeName());
        qCDebug(lcShare).noquote()
            << QStringLiteral("[Share] To send: %1").arg(names.join(QStringLiteral(", ")));
    }
    holder->addFileSources(sources);
}

// Indexed off the user-interface thread as dropped items are, so that a large folder never
// holds up the window; the files join the holder when their indexing ends.
void takeFiles(const QStringList &paths)
{
    ShareIntentService *holder = s_shareIntent;
    if (!holder || paths.isEmpty())
        return;
    DroppedItemsIndexer::indexInBackground(
        paths, holder, [holder](const QList<FileSource> &sources) { holdFiles(holder, sources); });
}

// Everything inside the window: the root of the user interface over the window's content.
bool showRoot(QQmlEngine *engine, QQuickWindow *window)
{
    QQmlComponent component(engine,
                            QUrl(QStringLiteral("qrc:/qt/qml/Pebblecast/WrenRelayApp.qml")));
    if (component.isError()) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(component.errorString()));
        return false;
    }
    // Popups need a window, so the root item has its parent before it completes.
    auto *root = qobject_cast<QQuickItem *>(component.beginCreate(engine->rootContext()));
    if (!root) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(component.errorString()));
        return false;
    }
    root->setParent(window->contentItem());
    root->setParentItem(window->contentItem());
    component.completeCreate();
    return true;
}

} // namespace

// The command-line arguments are files and folders to send: they wait in the share-intent
// holder until the home screen takes them.
extern "C" Q_DECL_EXPORT bool pebblecastAppMain(QQmlEngine *engine, QQuickWindow *window,
                                                const QStringList &arguments)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The About section shows it.
    QCoreApplication::setApplicationVersion(QStringLiteral(PEBBLECAST_VERSION));
    AppFonts::install(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data/assets/fonts")));
    QGuiApplication::setFont(QFont(AppFonts().sans()));

    // Settings loaded, identity made sure of, the four services created; they live as long as
    // the engine.
    auto *startup = new Startup(engine);
    ServiceSingleton<SettingsService>::setInstance(startup->settings());
    ServiceSingleton<DiscoveryService>::setInstance(startup->discovery());
    ServiceSingleton<FileTransferService>::setInstance(startup->transfers());
    ServiceSingleton<ShareIntentService>::setInstance(startup->shareIntent());
    s_shareIntent = startup->shareIntent();
    takeFiles(arguments);
    ServiceSingleton<Startup>::setInstance(startup);

    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    return showRoot(engine, window);
}

// Files and folders handed over by a later start of the program: they join the holder as the
// command line's do.
extern "C" Q_DECL_EXPORT void pebblecastAppOpenFiles(const QStringList &paths)
{
    takeFiles(paths);
}
