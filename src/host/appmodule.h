// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLibrary>
#include <QString>
#include <QStringList>

class QQmlEngine;
class QQuickWindow;

// The application module (data/app.so, data/app.dll on Windows) and its two entry points.
// The host knows nothing else of it: it hands over the engine, the window and the command
// line, and the module builds everything inside the window; files that later starts of the
// program hand over go to the module as if they had been on the command line.
class AppModule
{
public:
    // The entry point's C name and signature; the module reports false when it could not
    // show its user interface.
    using EntryPoint = bool (*)(QQmlEngine *engine, QQuickWindow *window,
                                const QStringList &arguments);
    static constexpr const char *entryPointName = "pebblecastAppMain";
    using OpenFiles = void (*)(const QStringList &paths);
    static constexpr const char *openFilesName = "pebblecastAppOpenFiles";

    // dataDir: the folder that holds the module, "data" next to the program.
    explicit AppModule(const QString &dataDir);
    Q_DISABLE_COPY_MOVE(AppModule)

    // Loads the module and finds its entry points. The module stays loaded for the rest of the
    // process, since the objects it creates live until the very end.
    bool load();
    QString errorString() const { return m_error; }

    bool run(QQmlEngine *engine, QQuickWindow *window, const QStringList &arguments) const;
    // After run: more files to send, handed over by another start of the program.
    void openFiles(const QStringList &paths) const;

private:
    QLibrary m_library;
    EntryPoint m_entry = nullptr;
    OpenFiles m_openFiles = nullptr;
    QString m_error;
};
