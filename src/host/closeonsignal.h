// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

class QSocketNotifier;
class QWindow;

// Closes the window when the process is asked to end (SIGTERM, SIGINT, SIGHUP), as when the
// desktop session logs out: the program then leaves through its ordinary close path and exits
// with 0 instead of being cut off. The handler only writes a byte to a socket pair; the window
// is closed from the event loop.
class CloseOnSignal : public QObject
{
    Q_OBJECT

public:
    explicit CloseOnSignal(QWindow *window);
    ~CloseOnSignal() override;
    Q_DISABLE_COPY_MOVE(CloseOnSignal)

private:
    static void handle(int signal);
    void closeWindow();

    static inline int s_fds[2] = {-1, -1};
    QWindow *m_window;
    QSocketNotifier *m_notifier = nullptr;
};
