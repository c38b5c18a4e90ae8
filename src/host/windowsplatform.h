// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>

#ifdef Q_OS_WIN

#include <QAbstractNativeEventFilter>

class QWindow;

// What only Windows needs from the host; elsewhere Qt's own handling serves. Per-monitor DPI
// awareness (version 2, non-client areas included) is declared in the program's manifest
// (wren_relay.manifest), the same that Qt 6 would set up by itself.
class WindowsPlatform : public QAbstractNativeEventFilter
{
public:
    // A GUI program has no console: print to the console it was started from, or to a new
    // one when it runs under a debugger without one.
    static void attachConsole();

    // COM for this thread (single-threaded apartment) for as long as the object lives.
    WindowsPlatform();
    ~WindowsPlatform() override;
    Q_DISABLE_COPY_MOVE(WindowsPlatform)

    // Gives the window's frame the system's light or dark look ("AppsUseLightTheme"), now and
    // whenever the setting changes. The theme inside the window is the program's own.
    void followFrameTheme(QWindow *window);

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    void applyFrameTheme() const;

    QWindow *m_window = nullptr;
    bool m_comReady = false;
};

#endif
